#include "BoardAidSlim/MainForm.h"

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
  ClockJumper = Published<TTwoJumper>("ClockJumper");
}

// No item selected counts as 8X, like item 1.
void TMainForm::ClockBoxChange(TObject* /*Sender*/) {
  ClockJumper->SetClosed(ClockBox->ItemIndex() != 0);
}

void TMainForm::ClockJumperClick(TObject* /*Sender*/) { ClockBox->SetItemIndex(DrawnClockItem()); }

int TMainForm::DrawnClockItem() const { return ClockJumper->Closed() ? 1 : 0; }
