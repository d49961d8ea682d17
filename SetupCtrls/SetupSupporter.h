#pragma once
// The non-visual helper every settings program's main form carries. It holds the board's model
// names and the maker's contact text; once the main window is up, StartUp puts the header on the
// form, builds the help, support and card list windows, counts the installed cards and arms the
// short timer that brings up the help window. The same timer drives the calibration display.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/MessageQueue.h"
#include "core/Strings.h"

namespace ui {
class TButton;
class TComboBox;
class TControl;
class TLabel;
}  // namespace ui

class THelpForm;
class TTechForm;
class TPCIForm;

// Text line for one installed card (CardIndex is zero-based).
using TPCIEvent = std::function<std::string(ui::TObject* Sender, std::int32_t CardIndex)>;
// Reading text of one channel; a handler clears ItsAllBad to report a good reading.
using TCalibEvent =
    std::function<std::string(ui::TObject* Sender, std::uint8_t Channel, bool& ItsAllBad)>;

// Where the program keeps the controls of one calibration channel group. Each member is the
// address of the program's own pointer, so the supporter always reaches the control that place
// holds at the moment of use.
struct TCalibChannelControls {
  ui::TComboBox** ChannelBox = nullptr;
  ui::TButton** StartStopButton = nullptr;
  ui::TControl** HideOnRun = nullptr;
};

class TSetupSupporter : public ui::TComponent {
  UI_CLASS(TSetupSupporter, ui::TComponent)
 public:
  explicit TSetupSupporter(ui::TComponent* owner);
  ~TSetupSupporter() override;
  TSetupSupporter(const TSetupSupporter&) = delete;
  TSetupSupporter& operator=(const TSetupSupporter&) = delete;

  const std::string& CompanyName() const { return companyName_; }
  void SetCompanyName(const std::string& value) { companyName_ = value; }
  const std::string& CardNameA() const { return cardNameA_; }
  void SetCardNameA(const std::string& value) { cardNameA_ = value; }
  const std::string& CardNameB() const { return cardNameB_; }
  void SetCardNameB(const std::string& value) { cardNameB_ = value; }
  bool UseCardNameB() const { return useCardNameB_; }
  void SetUseCardNameB(bool value) { useCardNameB_ = value; }
  const std::string& CallHow() const { return callHow_; }
  void SetCallHow(const std::string& value) { callHow_ = value; }
  bool MultiPort() const { return multiPort_; }
  void SetMultiPort(bool value) { multiPort_ = value; }
  std::uint8_t Channels() const { return channels_; }
  void SetChannels(std::uint8_t value) { channels_ = value; }
  bool ChangeButtons() const { return changeButtons_; }
  void SetChangeButtons(bool value) { changeButtons_ = value; }
  bool bSeries() const { return bSeries_; }
  void SetbSeries(bool value) { bSeries_ = value; }
  const ui::TNotifyEvent& OnBeginCalib() const { return onBeginCalib_; }
  // Assigning it re-evaluates the timer.
  void SetOnBeginCalib(ui::TNotifyEvent value);

  TPCIEvent OnGetCardString;
  TCalibEvent OnGetCalibString;
  ui::TNotifyEvent OnStopButtonClick;
  ui::TNotifyEvent OnStartButtonClick;

  // The board name the texts use: CardNameB when UseCardNameB is set, else CardNameA.
  const std::string& BoardName() const;

  // Builds the header, the windows and the card list, then arms the help timer. Called once,
  // when the main window is on the screen; does nothing in a form designer.
  void StartUp();
  void ShowCardList(ui::TObject* Sender);
  // Hides the window of the button that was clicked.
  void CloseButtonClick(ui::TObject* Sender);

  bool HelpPending() const { return helpPending_; }
  bool Calibrating() const { return calibrating_; }
  void SetCalibrating(bool value);
  // Stops timer 1 and starts it again while there is something to do; raises EOutOfResources
  // "Not enough timers available" when the window system has no timer left.
  void UpdateTimer();
  // Shows the pending help window, or else makes one calibration pass.
  void TimerTick();
  // Hands every channel button its Start handler back (when ChangeButtons is set) and ends
  // the calibration.
  void StopCalibration(ui::TObject* Sender);
  // Writes "Channel <n>", a tab and Text into item Channel of every channel box.
  void ShowCalibString(std::uint8_t Channel, const std::string& Text);

  std::vector<TCalibChannelControls>& CalibControls() { return calibControls_; }
  ui::TLabel* HeaderLabel() const { return headerLabel_; }
  // The help and support windows. StartUp has them built once the main window is on the
  // screen and the loop is idle; asking for one before that builds them at once.
  THelpForm* HelpForm() {
    BuildToolWindows();
    return helpForm_;
  }
  TTechForm* TechForm() {
    BuildToolWindows();
    return techForm_;
  }
  TPCIForm* PCIForm() const { return pciForm_; }
  ui::HWND TimerWindow() const { return utility_->Handle(); }

 private:
  void WindowProc(ui::TMessage& message);
  void BuildToolWindows();
  void TimerMessage();
  // Reports what a tick threw; a failed calibration pass stops the calibration first.
  void ReportFailedTick(const std::exception& e);
  bool CountCards();
  void AddCardListMenuItem();
  void SetHeaderText(bool found);
  void CalibrationPass();
  bool CalibStringMissing();
  void AskAfterTotalFailure();

  std::string companyName_;
  std::string cardNameA_;
  std::string cardNameB_;
  bool useCardNameB_ = false;
  std::string callHow_;
  bool multiPort_ = false;
  std::uint8_t channels_ = 8;
  bool changeButtons_ = true;
  bool bSeries_ = true;
  ui::TNotifyEvent onBeginCalib_;

  bool toolWindowsDue_ = false;  // started up, the help and support windows not built yet
  bool helpPending_ = false;
  bool calibrating_ = false;
  // A failed tick's report is on screen; its modal loop still delivers our timer.
  bool tickRunning_ = false;
  std::unique_ptr<ui::TUtilityWindow> utility_;
  ui::TLabel* headerLabel_ = nullptr;
  TPCIForm* pciForm_ = nullptr;
  THelpForm* helpForm_ = nullptr;
  TTechForm* techForm_ = nullptr;
  std::vector<TCalibChannelControls> calibControls_;
};
