#pragma once
// The low-profile board's page. Its clock jumper has two pins, marked "X8 CLK": with the cap
// fitted the UART runs at the 8X clock, without it at the plain one.

#include "template/BoardPage.h"

class TMainForm : public TBoardPage {
  UI_CLASS(TMainForm, TBoardPage)
 public:
  explicit TMainForm(ui::TComponent* owner);

  // Item 0 of the box is "1X", item 1 "8X".
  void ClockBoxChange(ui::TObject* Sender);
  void ClockJumperClick(ui::TObject* Sender);

  TTwoJumper* ClockJumper = nullptr;

 protected:
  void Loaded() override;
  int DrawnClockItem() const override;
};
