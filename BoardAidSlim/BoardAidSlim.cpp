// The settings program of the low-profile board.

#include "BoardAidSlim/MainForm.h"
#include "template/SettingsProgram.h"

int main(int argc, char** argv) {
  return RunSettingsProgram<TMainForm>(argc, argv, "BoardAidSlim", "slim-board.jpg");
}
