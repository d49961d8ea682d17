// The setup selector: shows both board models and starts the settings program of the one
// clicked, from its own folder.

#include "Setupu.h"
#include "controls/Application.h"
#include "program/ProgramMain.h"

int main(int argc, char** argv) {
  return ui::RunProgram(argc, argv, "BoardAidPick",
                        [](ui::TApplication& app) { app.CreateForm<ui::TForm1>(); });
}
