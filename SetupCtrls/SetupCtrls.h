#pragma once
// The board-setup controls that both settings programs and their form descriptions use.

#include "SetupCtrls/BoardHighlight.h"
#include "SetupCtrls/BoardImage.h"
#include "SetupCtrls/PopupForm.h"
#include "SetupCtrls/RadioPanel.h"
#include "SetupCtrls/SetupSupporter.h"
#include "SetupCtrls/SupporterWindows.h"
#include "SetupCtrls/ThreeJumper.h"
#include "SetupCtrls/TwoJumper.h"
#include "SetupCtrls/Types.h"

// Makes the controls and the setup supporter known by name to the form description reader. Call once before loading a
// form that uses them.
void RegisterSetupControls();
