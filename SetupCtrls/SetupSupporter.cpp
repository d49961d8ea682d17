#include "SetupCtrls/SetupSupporter.h"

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
}  // namespace

UI_DEFINE_CLASS(TSetupSupporter, TComponent, c.Creatable();
                c.Property("CompanyName", &TSetupSupporter::CompanyName,
                           &TSetupSupporter::SetCompanyName, std::string());
                c.Property("CardNameA", &TSetupSupporter::CardNameA,
                           &TSetupSupporter::SetCardNameA, std::string());
                c.Property("CardNameB", &TSetupSupporter::CardNameB,
                           &TSetupSupporter::SetCardNameB, std::string());
                c.Property("UseCardNameB", &TSetupSupporter::UseCardNameB,
                           &TSetupSupporter::SetUseCardNameB, false);
                c.Property("CallHow", &TSetupSupporter::CallHow, &TSetupSupporter::SetCallHow,
                           std::string());
                c.Property("MultiPort", &TSetupSupporter::MultiPort,
                           &TSetupSupporter::SetMultiPort, false);
                c.Property("Channels", &TSetupSupporter::Channels, &TSetupSupporter::SetChannels,
                           8);
                // Declared False although every new supporter starts True: a description can
                // record True but never False.
                c.Property("ChangeButtons", &TSetupSupporter::ChangeButtons,
                           &TSetupSupporter::SetChangeButtons, false);
                c.Property("bSeries", &TSetupSupporter::bSeries, &TSetupSupporter::SetbSeries,
                           true);
                c.Property("OnBeginCalib", &TSetupSupporter::OnBeginCalib,
                           &TSetupSupporter::SetOnBeginCalib);
                c.Field("OnGetCardString", &TSetupSupporter::OnGetCardString);
                c.Field("OnGetCalibString", &TSetupSupporter::OnGetCalibString);
                c.Field("OnStopButtonClick", &TSetupSupporter::OnStopButtonClick);
                c.Field("OnStartButtonClick", &TSetupSupporter::OnStartButtonClick))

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
  headerLabel_->Font()->SetName("Tahoma");
  headerLabel_->Font()->SetSize(18);
  headerLabel_->Font()->SetStyle({fsBold});
  headerLabel_->Font()->SetColor(clBlack);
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

// A driver library that is missing, or lacks GetNumCards, counts as no card installed.
bool TSetupSupporter::CountCards() {
  LoadCardDriver();
  const std::int32_t count = GetNumCards != nullptr ? GetNumCards() : 0;
  if (count < 1) return false;
  TStrings* lines = pciForm_->PCIMemo->Lines();
  lines->Clear();
  bool found = false;
  for (std::int32_t index = 0; index < count; ++index) {
    const std::string text = OnGetCardString(this, index);
    if (text.empty()) continue;
    lines->Add(text);
    found = true;
  }
  return found;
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
// arrive while one is still running make no pass, or a handler that fails every time would stack
// a new report every 100 ms.
void TSetupSupporter::TimerMessage() {
  if (tickRunning_) return;
  tickRunning_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{tickRunning_};
  bool failed = true;
  Application->Guard([&] {
    TimerTick();
    failed = false;
  });
  // The next pass comes a full period after the report was closed.
  if (failed) UpdateTimer();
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
