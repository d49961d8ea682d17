#include "BoardAidFull/MainForm.h"

#include "controls/ComboBox.h"

using namespace ui;

UI_DEFINE_CLASS(TMainForm, TBoardPage) {
  c.Creatable();
  c.Method("ClockBoxChange", &TMainForm::ClockBoxChange);
  c.Method("ClockJumperClick", &TMainForm::ClockJumperClick);
}

TMainForm::TMainForm(TComponent* owner) : TBoardPage(owner) {}

void TMainForm::Loaded() {
  TBoardPage::Loaded();
  ClockJumper = Published<TThreeJumper>("ClockJumper");
}

// No item selected counts as 8X, like item 1.
void TMainForm::ClockBoxChange(TObject* /*Sender*/) {
  ClockJumper->SetJumperState(ClockBox->ItemIndex() == 0 ? jsRight : jsLeft);
}

void TMainForm::ClockJumperClick(TObject* /*Sender*/) { ClockBox->SetItemIndex(DrawnClockItem()); }

// An open jumper leaves the UART at its plain clock, which the box calls 1X.
int TMainForm::DrawnClockItem() const { return ClockJumper->JumperState() == jsLeft ? 1 : 0; }
