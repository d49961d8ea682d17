// A window with every standard control of the platform layer, for looking at them as a user
// would.

#include "demo/DemoForm.h"
#include "program/ProgramMain.h"
#include "controls/Application.h"

int main() {
  return ui::RunProgram("UiDemo", [](ui::TApplication& app) {
    ui::BuildDemoForm(app.CreateForm<ui::TForm>());
  });
}
