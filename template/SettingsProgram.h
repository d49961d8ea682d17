#pragma once
// The entry of a settings program: its main window from the embedded description, then the loop.

#include "SetupCtrls/SetupCtrls.h"
#include "controls/Application.h"
#include "program/ProgramMain.h"

template <class TMainForm>
int RunSettingsProgram(int argc, const char* const* argv, const char* programClass) {
  return ui::RunProgram(argc, argv, programClass, [](ui::TApplication& app) {
    RegisterSetupControls();
    app.CreateForm<TMainForm>();
  });
}
