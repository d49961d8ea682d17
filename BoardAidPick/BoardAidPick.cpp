// The setup selector: shows both board models and starts the settings program of the one
// clicked, from its own folder.

#include "Setupu.h"
#include "controls/Application.h"
#include "program/ProgramMain.h"

int main(int argc, char** argv) {
  // The two photographs the selector shows are decoded on threads during the start.
  return ui::RunProgram(
      argc, argv, "BoardAidPick", [](ui::TApplication& app) { app.CreateForm<ui::TForm1>(); },
      {{}, {"full-board-pick.jpg", "slim-board-pick.jpg"}});
}
