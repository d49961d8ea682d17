#include "SetupCtrls/SetupSupporter.h"

#include <algorithm>

#include "LLCARDDRV/LLCARDDRV.h"
#include "SetupCtrls/SupporterWindows.h"
#include "controls/Application.h"
#include "controls/Label.h"
#include "controls/Menus.h"
#include "core/Exceptions.h"

using namespace ui;

namespace {
constexpr uintptr_t kTimerId = 1;
constexpr uint32_t kTimerPeriodMs = 100;
// More cards than any machine has slots for: a driver that reports more is wrong.
constexpr std::int32_t kMaxCards = 64;
}  // namespace

UI_DEFINE_CLASS(TSetupSupporter, TComponent) {
  c.Creatable();
  c.Property("CompanyName", &TSetupSupporter::CompanyName, &TSetupSupporter::SetCompanyName,
             std::string());
  c.Property("CardNameA", &TSetupSupporter::CardNameA, &TSetupSupporter::SetCardNameA,
             std::string());
  c.Property("CardNameB", &TSetupSupporter::CardNameB, &TSetupSupporter::SetCardNameB,
             std::string());
  c.Property("UseCardNameB", &TSetupSupporter::UseCardNameB, &TSetupSupporter::SetUseCardNameB,
             false);
  c.Property("CallHow", &TSetupSupporter::CallHow, &TSetupSupporter::SetCallHow, std::string());
  c.Property("MultiPort", &TSetupSupporter::MultiPort, &TSetupSupporter::SetMultiPort, false);
  c.Property("Channels", &TSetupSupporter::Channels, &TSetupSupporter::SetChannels, 8);
  // Declared False although every new supporter starts True: a description can
  // record True but never False.
  c.Property("ChangeButtons", &TSetupSupporter::ChangeButtons, &TSetupSupporter::SetChangeButtons,
             false);
  c.Property("bSeries", &TSetupSupporter::bSeries, &TSetupSupporter::SetbSeries, true);
  c.Property("OnBeginCalib", &TSetupSupporter::OnBeginCalib, &TSetupSupporter::SetOnBeginCalib);
  c.Field("OnGetCardString", &TSetupSupporter::OnGetCardString);
  c.Field("OnGetCalibString", &TSetupSupporter::OnGetCalibString);
  c.Field("OnStopButtonClick", &TSetupSupporter::OnStopButtonClick);
  c.Field("OnStartButtonClick", &TSetupSupporter::OnStartButtonClick);
}

TSetupSupporter::TSetupSupporter(TComponent* owner)
    : TComponent(owner),
      utility_(std::make_unique<TUtilityWindow>([this](TMessage& m) { WindowProc(m); })) {}

TSetupSupporter::~TSetupSupporter() {
  calibrating_ = false;
  // A supporter that goes before its first tick must not start the timer again on its way
  // out (nor fail to, with nowhere to report it).
  helpPending_ = false;
  UpdateTimer();
  utility_.reset();
}

void TSetupSupporter::StartUp() {
  if (InState(csDesigning)) return;
  TCustomForm* main = Application->MainForm();
  headerLabel_ = new TLabel(main);
  headerLabel_->SetName("HeaderLabel");
  headerLabel_->SetParent(main);
  headerLabel_->SetAlign(alTop);
  headerLabel_->SetAlignment(taCenter);
  // The header's font in one change: the label measures itself again at each, and each font
  // on the way would open a face of its own before the first frame.
  TFont font;
  font.Assign(*headerLabel_->Font());
  font.SetName("Tahoma");
  font.SetSize(18);
  font.SetStyle({fsBold});
  font.SetColor(clBlack);
  headerLabel_->Font()->Assign(font);
  headerLabel_->SetAutoSize(true);

  toolWindowsDue_ = true;
  bool found = true;
  if (OnGetCardString) {
    // The card list window, shown at once, comes after them.
    BuildToolWindows();
    AddCardListMenuItem();
    pciForm_ = new TPCIForm(main, *this);
    found = CountCards();
  } else {
    pciForm_ = nullptr;
    // Nobody sees the help and support windows before the first tick: they are built once
    // the main window is on the screen.
    Application->WhenIdle(this, [this] { BuildToolWindows(); });
  }
  SetHeaderText(found);
  helpPending_ = true;
  UpdateTimer();
}

void TSetupSupporter::BuildToolWindows() {
  if (!toolWindowsDue_) return;
  toolWindowsDue_ = false;
  TCustomForm* main = Application->MainForm();
  helpForm_ = new THelpForm(main, *this);
  techForm_ = new TTechForm(main, *this);
}

void TSetupSupporter::AddCardListMenuItem() {
  TMainMenu* menu = Application->MainForm()->Menu();
  if (menu == nullptr) return;
  TMenuItem* root = menu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* file = root->Items(i);
    if (file->Caption() != "&File") continue;
    auto* item = new TMenuItem(file);
    item->SetName("DisplayPCI");
    item->SetCaption("Display " + BoardName() + " Cards Installed");
    item->OnClick = [this](TObject* sender) { ShowCardList(sender); };
    file->Insert(0, item);
    return;
  }
}

// A driver library that is missing, or lacks GetNumCards, counts as no card installed. The count
// is the driver's word, so it is held to what a machine can carry; the list is filled in one go,
// as every change of the memo's lines wraps them all again.
bool TSetupSupporter::CountCards() {
  LoadCardDriver();
  const std::int32_t count = GetNumCards != nullptr ? GetNumCards() : 0;
  if (count < 1) return false;
  const std::int32_t listed = std::min(count, kMaxCards);
  std::vector<std::string> cards;
  for (std::int32_t index = 0; index < listed; ++index) {
    std::string text = OnGetCardString(this, index);
    if (!text.empty()) cards.push_back(std::move(text));
  }
  if (cards.empty()) return false;
  if (count > listed) {
    cards.push_back("The driver reports " + std::to_string(count) + " cards; the first " +
                    std::to_string(listed) + " are listed.");
  }
  pciForm_->PCIMemo->Lines()->SetItems(std::move(cards));
  return true;
}

void TSetupSupporter::SetHeaderText(bool found) {
  const std::string& name = BoardName();
  if (found) {
    headerLabel_->SetCaption(name + (bSeries_ ? " Series" : "") + " Settings Program");
    return;
  }
  pciForm_->PCIMemo->SetText("No Card Found");
  headerLabel_->SetCaption("No " + name + (bSeries_ ? " Series Card" : "") + " Found");
}

void TSetupSupporter::ShowCardList(TObject*) {
  if (pciForm_ == nullptr) return;
  pciForm_->Show();
  pciForm_->BringToFront();
}

void TSetupSupporter::CloseButtonClick(TObject* Sender) {
  auto* button = dynamic_cast<TControl*>(Sender);
  if (button != nullptr && button->Parent() != nullptr) button->Parent()->Hide();
}

const std::string& TSetupSupporter::BoardName() const {
  return useCardNameB_ ? cardNameB_ : cardNameA_;
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent value) {
  onBeginCalib_ = std::move(value);
  UpdateTimer();
}

void TSetupSupporter::SetCalibrating(bool value) {
  if (value == calibrating_) return;
  calibrating_ = value;
  UpdateTimer();
}

void TSetupSupporter::UpdateTimer() {
  KillTimer(utility_->Handle(), kTimerId);
  if (!calibrating_ && !helpPending_) return;
  if (!SetTimer(utility_->Handle(), kTimerId, kTimerPeriodMs))
    throw EOutOfResources("Not enough timers available");
}

void TSetupSupporter::WindowProc(TMessage& message) {
  if (message.Msg == WM_TIMER) TimerMessage();
}

// A failed tick is reported in a modal box whose loop goes on delivering this timer; ticks that
// arrive while one is still running make no pass. A failed calibration pass ends the calibration
// before its report goes up: a handler that fails every time would otherwise bring a new report
// a period after each one is closed, and nothing but killing the program would end it.
void TSetupSupporter::TimerMessage() {
  if (tickRunning_) return;
  tickRunning_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{tickRunning_};
  try {
    TimerTick();
  } catch (const EDisplayLost&) {
    throw;
  } catch (const std::exception& e) {
    ReportFailedTick(e);
  }
}

void TSetupSupporter::ReportFailedTick(const std::exception& e) {
  if (!calibrating_) {
    Application->HandleException(e);
    // The next try comes a full period after the report was closed.
    UpdateTimer();
    return;
  }
  StopCalibration(this);
  Application->HandleException(
      Exception(std::string(e.what()) + "\n\nCalibration stopped. Press Start to try again."));
}

void TSetupSupporter::TimerTick() {
  if (helpPending_) {
    HelpForm()->Show();
    helpForm_->BringToFront();
    helpPending_ = false;
    UpdateTimer();
    return;
  }
  CalibrationPass();
}
