#pragma once
// The entry of a settings program: its main window from the embedded description, then the loop.

#include <vector>

#include "SetupCtrls/SetupCtrls.h"
#include "controls/Application.h"
#include "program/ProgramMain.h"

// The support and help windows' headings: their fonts are named before their bold style is
// set, so both styles are asked for.
inline const std::vector<ui::FontRequest> kSettingsProgramFonts{
    {"Tahoma", false, false}, {"Tahoma", true, false},
    {"Verdana", false, false}, {"Verdana", true, false}};

// photograph: the board photograph the main form shows, decoded on a thread during the start.
template <class TMainForm>
int RunSettingsProgram(int argc, const char* const* argv, const char* programClass,
                       const char* photograph) {
  return ui::RunProgram(argc, argv, programClass, [](ui::TApplication& app) {
    RegisterSetupControls();
    app.CreateForm<TMainForm>();
  }, {kSettingsProgramFonts, {photograph}});
}
