#pragma once
// What push buttons, check boxes and radio buttons share: they take the focus when clicked,
// look pressed while the left button is held over them, act when it is released over them or
// when Space is pressed while they have the focus, and show the focus. Check boxes and radio
// buttons also share their layout: an indicator box beside the caption.

#include "controls/WinControl.h"

namespace ui {

class TButtonControl : public TWinControl {
  UI_CLASS(TButtonControl, TWinControl)
 public:
  explicit TButtonControl(TComponent* owner);

  bool KeyDown(Key key, InputState state) override;
  bool KeyPress(const std::string& character) override;
  bool FocusOnClick() const override { return true; }

  // One action, "click": what a click or Space does.
  std::vector<AccAction> AccActions() const override;
  bool AccDoAction(int index) override;

 protected:
  // What a click or Space does: press, toggle or check.
  virtual void Activate() = 0;
  // The left button went down on the control and is over it now.
  bool Pushed() const { return held_ && over_; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CancelMode() override;
  void DoEnter() override;
  void DoExit() override;

  // Check boxes and radio buttons: the background, the indicator box (its size given) beside
  // the caption on the side Alignment names, and a focus rectangle around the caption.
  void PaintWithIndicator(TCanvas& canvas, TSize indicator, TAlignment alignment);
  virtual void PaintIndicator(TCanvas&, const TRect&) {}

 private:
  bool held_ = false;
  bool over_ = false;
};

}  // namespace ui
