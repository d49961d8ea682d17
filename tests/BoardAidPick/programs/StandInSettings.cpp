// Stands in for a settings program until the real one lies beside the selector: a program of
// our platform whose main form is a normal 400 x 300 window, so that a maximised window proves
// that the request to show maximised reached it.

#include "controls/Application.h"
#include "controls/Form.h"
#include "program/ProgramMain.h"

int main(int argc, char** argv) {
  return ui::RunProgram(argc, argv, "BoardAidFull", [](ui::TApplication& app) {
    auto* form = app.CreateForm<ui::TForm>();
    form->SetCaption("Stand-in settings");
    form->SetPosition(ui::poScreenCenter);
    form->SetClientSize(400, 300);
  });
}
