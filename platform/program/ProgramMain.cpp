#include "program/ProgramMain.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "accessibility/AccessibilityBridge.h"
#include "backend/wayland/WaylandBackend.h"
#include "backend/x11/X11Backend.h"
#include "controls/Application.h"
#include "controls/Dialogs.h"
#include "controls/StandardControls.h"
#include "core/Exceptions.h"
#include "core/Resources.h"
#include "graphics/Font.h"
#include "graphics/Jpeg.h"
#include "os/ShowRequest.h"
#include "program/CommandLine.h"

namespace ui {

namespace {

// The program's icon for window managers, in the layout CreateX11Backend takes.
const std::vector<uint32_t> kIcon = {
#include "BoardAidIcon.inc"  // beside this file, made by tools/icon/make-icon-data.sh
};

// A program started from a desktop menu has nobody reading its error output: say it in a box
// too, while the display is there.
void ReportStartFailure(const std::string& programClass, const std::exception& e) {
  std::string text = programClass + " cannot start: " + e.what();
  std::fprintf(stderr, "%s\n", text.c_str());
  try {
    MessageBox(text, programClass, MB_OK | MB_ICONERROR);
  } catch (const std::exception&) {
    // The message is on the error output already.
  }
}

void StartFontSetUpFor(const std::vector<FontRequest>& fonts) {
  std::vector<FontRequest> requests{{TFont().Name()}};
  requests.insert(requests.end(), fonts.begin(), fonts.end());
  StartFontSetUp(std::move(requests));
}

// A name that is not compiled in is left to the form that names it, which reports it.
void DecodePicturesAhead(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (std::optional<ResourceData> data = FindResource(name)) DecodeJpegAhead(*data);
  }
}

// Wayland where the desktop runs it, X11 otherwise; BOARDAID_BACKEND=wayland or x11 decides
// instead. A compositor that cannot serve us leaves X11 (Xwayland) to try, with one line why.
std::unique_ptr<Backend> CreateBackend(const std::string& programClass) {
  const char* forced = std::getenv("BOARDAID_BACKEND");
  const std::string choice = forced != nullptr ? forced : "";
  if (!choice.empty() && choice != "wayland" && choice != "x11") {
    std::fprintf(stderr, "%s: BOARDAID_BACKEND='%s' is neither wayland nor x11; it is left aside\n",
                 programClass.c_str(), choice.c_str());
  }
  const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  const bool onWayland = waylandDisplay != nullptr && *waylandDisplay != '\0';
  if (choice == "wayland" || (choice != "x11" && onWayland)) {
    try {
      return CreateWaylandBackend(programClass);
    } catch (const EDisplayLost& e) {
      std::fprintf(stderr, "%s: %s; trying X11 instead\n", programClass.c_str(), e.what());
    }
  }
  return CreateX11Backend(programClass, kIcon);
}

}  // namespace

void ApplyShowRequest(TApplication& app, TShowRequest request) {
  if (request == TShowRequest::Maximized && app.MainForm() != nullptr) {
    app.MainForm()->SetWindowState(wsMaximized);
  }
}

int RunProgram(int argc, const char* const* argv, const std::string& programClass,
               const std::function<void(TApplication&)>& createForms,
               const TStartAhead& ahead) {
  TCommandLine line = ParseCommandLine(argc, argv);
  if (line.help || line.version) {
    std::fputs((line.help ? UsageText(line, programClass) : VersionText(programClass)).c_str(),
               stdout);
    return 0;
  }
  StartFontSetUpFor(ahead.fonts);
  std::fputs(UnknownArgumentsText(line).c_str(), stderr);
  TShowRequest showRequest = TakeShowRequest();
  std::unique_ptr<TApplication> app;
  try {
    app = std::make_unique<TApplication>(CreateBackend(programClass));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", programClass.c_str(), e.what());
    return 1;
  }
  DecodePicturesAhead(ahead.pictures);
  app->SetTitle(programClass);
  app->WhenIdle(nullptr, CheckFontSetUp);
  try {
    RegisterStandardControls();
    createForms(*app);
    ApplyShowRequest(*app, showRequest);
  } catch (const EDisplayLost& e) {
    std::fprintf(stderr, "%s: %s\n", programClass.c_str(), e.what());
    return 1;
  } catch (const std::exception& e) {
    ReportStartFailure(programClass, e);
    return 1;
  }
  AccessibilityBridge accessibility(*app);
  try {
    app->Run();
  } catch (const EDisplayLost& e) {
    std::fprintf(stderr, "%s: %s\n", programClass.c_str(), e.what());
    return 1;
  }
  return 0;
}

}  // namespace ui
