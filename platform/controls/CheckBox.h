#pragma once
// Check boxes: a small sunken box with a check mark beside the caption. A click or Space
// toggles it; OnClick fires whenever the checked state changes, whether the user or the
// program changed it.

#include "controls/ButtonControl.h"

namespace ui {

class TCheckBox : public TButtonControl {
  UI_CLASS(TCheckBox, TButtonControl)
 public:
  explicit TCheckBox(TComponent* owner);

  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  // Which side of the box the caption is on: taRightJustify puts it on the right.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

  AccRole AccRoleOf() const override { return AccRole::CheckBox; }
  AccStates AccStatesOf() const override {
    AccStates states = TButtonControl::AccStatesOf().Include(AccState::Checkable);
    return checked_ ? states.Include(AccState::Checked) : states;
  }

 protected:
  void Activate() override { SetChecked(!checked_); }
  void PaintWindow(TCanvas& canvas) override;
  void PaintIndicator(TCanvas& canvas, const TRect& box) override;

 private:
  bool checked_ = false;
  TAlignment alignment_ = taRightJustify;
};

}  // namespace ui
