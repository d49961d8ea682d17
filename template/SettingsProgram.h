#pragma once
// The entry of a settings program: its main window from the embedded description, then the loop.

#include "SetupCtrls/SetupCtrls.h"
#include "controls/Application.h"
#include "controls/StandardControls.h"
#include "program/ProgramMain.h"

template <class TMainForm>
int RunSettingsProgram(const char* programClass) {
  return ui::RunProgram(programClass, [](ui::TApplication& app) {
    ui::RegisterStandardControls();
    RegisterSetupControls();
    app.CreateForm<TMainForm>();
  });
}
