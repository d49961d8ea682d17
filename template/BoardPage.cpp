#include "template/BoardPage.h"

#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/RadioButton.h"

using namespace ui;

UI_DEFINE_CLASS(TBoardPage, TMainFormShell) {
  c.Method("ClockPanelEnter", &TBoardPage::ClockPanelEnter);
  c.Method("LDRadioClick", &TBoardPage::LDRadioClick);
  c.Method("LDCheckClick", &TBoardPage::LDCheckClick);
  c.Method("LDJumperClick", &TBoardPage::LDJumperClick);
}

TBoardPage::TBoardPage(TComponent* owner) : TMainFormShell(owner) {}

void TBoardPage::Loaded() {
  TMainFormShell::Loaded();
  MainMenu1 = Published<TMainMenu>("MainMenu1");
  BoardImage1 = Published<TBoardImage>("BoardImage1");
  ClockHighlight = Published<TBoardHighlight>("ClockHighlight");
  TermHighlight = Published<TBoardHighlight>("TermHighlight");
  ClockPanel = Published<TRadioPanel>("ClockPanel");
  ClockBox = Published<TComboBox>("ClockBox");
  TerminPanel = Published<TRadioPanel>("TerminPanel");
  LDOutJumper = Published<TTwoJumper>("LDOutJumper");
  LDInJumper = Published<TTwoJumper>("LDInJumper");
  LDCheck = Published<TCheckBox>("LDCheck");
  LD485Radio = Published<TRadioButton>("LD485Radio");
  LD422Radio = Published<TRadioButton>("LD422Radio");
}

void TBoardPage::ClockPanelEnter(TObject* /*Sender*/) { ClockBox->SetItemIndex(DrawnClockItem()); }

void TBoardPage::LDRadioClick(TObject* /*Sender*/) {
  LDOutJumper->SetVisible(LD485Radio->Checked());
  LDInJumper->SetVisible(LD422Radio->Checked());
}

// The hidden jumper follows too, so switching the interface shows the same termination.
void TBoardPage::LDCheckClick(TObject* /*Sender*/) {
  LDOutJumper->SetClosed(LDCheck->Checked());
  LDInJumper->SetClosed(LDCheck->Checked());
}

// Setting the check box runs LDCheckClick, which brings the other jumper along.
void TBoardPage::LDJumperClick(TObject* Sender) {
  auto* jumper = dynamic_cast<TTwoJumper*>(Sender);
  if (jumper == nullptr) throw EInvalidCast("LDJumperClick: the sender is not a two-pin jumper");
  LDCheck->SetChecked(jumper->Closed());
}
