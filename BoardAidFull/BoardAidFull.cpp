// The settings program of the full-height board.

#include "BoardAidFull/MainForm.h"
#include "template/SettingsProgram.h"

int main(int argc, char** argv) {
  return RunSettingsProgram<TMainForm>(argc, argv, "BoardAidFull", "full-board.jpg");
}
