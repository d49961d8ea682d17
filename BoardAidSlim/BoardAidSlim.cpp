// The settings program of the low-profile board.

#include "BoardAidSlim/MainForm.h"
#include "template/SettingsProgram.h"

int main() { return RunSettingsProgram<TMainForm>("BoardAidSlim"); }
