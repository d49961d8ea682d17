#pragma once
// What the two board pages have in common: the photograph with its clock and termination rings,
// the two configuration groups, and the termination rules, which are the same on both boards.
// Each program's TMainForm adds its own clock jumper and the two clock rules that depend on it.

#include "template/MainFormShell.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TRadioButton;
}  // namespace ui

class TBoardPage : public TMainFormShell {
  UI_CLASS(TBoardPage, TMainFormShell)
 public:
  explicit TBoardPage(ui::TComponent* owner);

  // Whenever the focus comes into the clock group the box shows the setting the jumper is drawn
  // in: what the technician copies onto the board is the drawing, and the box must agree.
  void ClockPanelEnter(ui::TObject* Sender);
  // Termination: the check box and both jumpers always carry the same state; the radio buttons
  // pick which of the two jumpers is shown.
  void LDRadioClick(ui::TObject* Sender);
  void LDCheckClick(ui::TObject* Sender);
  void LDJumperClick(ui::TObject* Sender);

  ui::TMainMenu* MainMenu1 = nullptr;
  TBoardImage* BoardImage1 = nullptr;
  TBoardHighlight* ClockHighlight = nullptr;
  TBoardHighlight* TermHighlight = nullptr;
  TRadioPanel* ClockPanel = nullptr;
  ui::TComboBox* ClockBox = nullptr;
  TRadioPanel* TerminPanel = nullptr;
  TTwoJumper* LDOutJumper = nullptr;
  TTwoJumper* LDInJumper = nullptr;
  ui::TCheckBox* LDCheck = nullptr;
  ui::TRadioButton* LD485Radio = nullptr;
  ui::TRadioButton* LD422Radio = nullptr;

 protected:
  void Loaded() override;
  // The box's item for the clock jumper as drawn: 0 ("1X") or 1 ("8X").
  virtual int DrawnClockItem() const = 0;
};
