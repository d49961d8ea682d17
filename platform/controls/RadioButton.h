#pragma once
// Radio buttons: a round indicator beside the caption. A click checks it, never unchecks it;
// becoming checked unchecks the other radio buttons of the same parent and fires OnClick.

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

 protected:
  void Activate() override { SetChecked(true); }
  void PaintWindow(TCanvas& canvas) override;
  void PaintIndicator(TCanvas& canvas, const TRect& box) override;

 private:
  void UncheckSiblings();

  bool checked_ = false;
  TAlignment alignment_ = taRightJustify;
};

}  // namespace ui
