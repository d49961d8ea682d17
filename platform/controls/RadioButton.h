#pragma once
// Radio buttons: a round indicator beside the caption. A click checks it, never unchecks it;
// becoming checked unchecks the other radio buttons of the same parent and fires OnClick. The
// arrow keys move the focus to the next or previous radio button of the same parent, going
// round, and check it, so a button without a tab stop is reached from its checked sibling.

#include "controls/ButtonControl.h"

namespace ui {

class TRadioButton : public TButtonControl {
  UI_CLASS(TRadioButton, TButtonControl)
 public:
  explicit TRadioButton(TComponent* owner);

  bool Checked() const { return checked_; }
  // Checking unchecks the siblings and fires OnClick; unchecking fires nothing.
  void SetChecked(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

  AccRole AccRoleOf() const override { return AccRole::RadioButton; }
  AccStates AccStatesOf() const override {
    AccStates states = TButtonControl::AccStatesOf().Include(AccState::Checkable);
    return checked_ ? states.Include(AccState::Checked) : states;
  }
  // Member of the group of radio buttons that share its parent.
  std::vector<AccRelation> AccRelations() const override;

  bool KeyDown(Key key, InputState state) override;

 protected:
  void Activate() override { SetChecked(true); }
  void PaintWindow(TCanvas& canvas) override;
  void PaintIndicator(TCanvas& canvas, const TRect& box) override;

 private:
  void UncheckSiblings();
  // The radio button step places away among the parent's focusable ones, or nullptr.
  TRadioButton* Neighbour(int step) const;

  bool checked_ = false;
  TAlignment alignment_ = taRightJustify;
};

}  // namespace ui
