#pragma once
// The full-height board's page. Its clock jumper has three pins: the cap on the left pair ("8X"
// above it) selects the 8X UART clock, on the right pair ("1X") the plain one.

#include "template/BoardPage.h"

class TMainForm : public TBoardPage {
  UI_CLASS(TMainForm, TBoardPage)
 public:
  explicit TMainForm(ui::TComponent* owner);

  // Item 0 of the box is "1X", item 1 "8X".
  void ClockBoxChange(ui::TObject* Sender);
  void ClockJumperClick(ui::TObject* Sender);

  TThreeJumper* ClockJumper = nullptr;

 protected:
  void Loaded() override;
  int DrawnClockItem() const override;
};
