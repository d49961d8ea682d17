// A window with every standard control of the platform layer, for looking at them as a user
// would.

#include "demo/DemoForm.h"
#include "program/ProgramMain.h"
#include "controls/Application.h"

int main(int argc, char** argv) {
  return ui::RunProgram(argc, argv, "UiDemo", [](ui::TApplication& app) {
    ui::BuildDemoForm(app.CreateForm<ui::TForm>());
  });
}
