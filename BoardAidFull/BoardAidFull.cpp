// The settings program of the full-height board.

#include "BoardAidFull/MainForm.h"
#include "template/SettingsProgram.h"

int main() { return RunSettingsProgram<TMainForm>("BoardAidFull"); }
