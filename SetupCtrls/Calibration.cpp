// The calibration display: while a calibration runs, every tick of the supporter's timer asks
// the program for one reading per channel and shows it in the registered channel boxes. The
// timer is off while a warning box is up, so that no pass runs inside the box's own loop.

#include "SetupCtrls/SetupSupporter.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Dialogs.h"

using namespace ui;

namespace {

constexpr unsigned kWarningBox = MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST;

}  // namespace

void TSetupSupporter::CalibrationPass() {
  if (onBeginCalib_) onBeginCalib_(this);
  if (CalibStringMissing()) return;
  for (const TCalibChannelControls& record : calibControls_) {
    if (record.HideOnRun != nullptr && *record.HideOnRun != nullptr) (*record.HideOnRun)->Hide();
  }
  bool itsAllBad = true;
  for (unsigned channel = 0; channel < channels_; ++channel) {
    const auto number = static_cast<std::uint8_t>(channel);
    ShowCalibString(number, OnGetCalibString(this, number, itsAllBad));
  }
  if (itsAllBad) AskAfterTotalFailure();
}

bool TSetupSupporter::CalibStringMissing() {
  if (OnGetCalibString) return false;
  SetCalibrating(false);
  MessageBox("Error: calibration begun, but OnGetCalibString isn't assigned.",
             "OnGetCalibString Not Assigned", MB_OK | kWarningBox);
  StopCalibration(this);
  return true;
}

void TSetupSupporter::AskAfterTotalFailure() {
  SetCalibrating(false);
  const int answer = MessageBox(
      "Total A/D failure. The card may not be installed, or it may be installed at a "
      "different base address.",
      "Total A/D failure", MB_RETRYCANCEL | MB_DEFBUTTON2 | kWarningBox);
  if (answer == IDRETRY) {
    SetCalibrating(true);
  } else {
    StopCalibration(this);
  }
}

void TSetupSupporter::StopCalibration(TObject*) {
  if (changeButtons_) {
    for (const TCalibChannelControls& record : calibControls_) {
      if (record.StartStopButton == nullptr || *record.StartStopButton == nullptr) continue;
      TButton* button = *record.StartStopButton;
      button->OnClick = OnStartButtonClick;
      button->SetCaption("Start");
    }
  }
  SetCalibrating(false);
}

// A record whose place holds no control yet shows nothing.
void TSetupSupporter::ShowCalibString(std::uint8_t Channel, const std::string& Text) {
  const std::string item = "Channel " + std::to_string(Channel) + "\t" + Text;
  for (const TCalibChannelControls& record : calibControls_) {
    if (record.ChannelBox == nullptr || *record.ChannelBox == nullptr) continue;
    (*record.ChannelBox)->Items()->Put(Channel, item);
  }
}
