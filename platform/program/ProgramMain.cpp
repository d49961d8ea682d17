#include "program/ProgramMain.h"

#include <cstdio>
#include <exception>

#include "backend/x11/X11Backend.h"
#include "controls/Application.h"
#include "controls/StandardControls.h"
#include "core/Exceptions.h"

namespace ui {

int RunProgram(const std::string& programClass,
               const std::function<void(TApplication&)>& createForms) {
  try {
    TApplication app(CreateX11Backend(programClass));
    RegisterStandardControls();
    createForms(app);
    app.Run();
    return 0;
  } catch (const EDisplayLost& e) {
    std::fprintf(stderr, "%s: %s\n", programClass.c_str(), e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s cannot start: %s\n", programClass.c_str(), e.what());
  }
  return 1;
}

}  // namespace ui
