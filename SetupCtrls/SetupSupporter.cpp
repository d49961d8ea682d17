#include "SetupCtrls/SetupSupporter.h"

#include "controls/Application.h"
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
  UpdateTimer();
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
