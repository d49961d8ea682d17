// Form descriptions from arbitrary bytes: the reader either builds the form or throws a read
// error naming the line; it must never crash, leak or throw anything else.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "SetupCtrls/SetupCtrls.h"
#include "backend/headless/HeadlessBackend.h"
#include "controls/Application.h"
#include "controls/Form.h"
#include "controls/StandardControls.h"
#include "core/Exceptions.h"
#include "streaming/Reader.h"

namespace {

// Controls look for the application while they are created and placed; one is enough for the
// whole run.
ui::TApplication& FuzzApplication() {
  static ui::TApplication* app = [] {
    auto* made = new ui::TApplication(std::make_unique<ui::HeadlessBackend>());
    ui::RegisterStandardControls();
    RegisterSetupControls();
    return made;
  }();
  return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui::TApplication& app = FuzzApplication();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto form = std::make_unique<ui::TForm>(&app);
  try {
    ui::ReadComponent(*form, text, "fuzz.form");
  } catch (const ui::EReadError&) {
    // A description it cannot read is refused with a message: the expected outcome.
  }
  return 0;
}
