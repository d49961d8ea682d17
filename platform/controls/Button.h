#pragma once
// Push buttons: a raised face with the caption centred. Enter presses the default button
// (or the focused button, which stands in for it), Escape the cancel button.

#include "controls/ButtonControl.h"

namespace ui {

class TButton : public TButtonControl {
  UI_CLASS(TButton, TButtonControl)
 public:
  explicit TButton(TComponent* owner);

  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // Kept for the forms that name it; closing a modal form with it is the dialogs' business.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int value) { modalResult_ = value; }

  bool DialogKey(Key key) override;
  AccRole AccRoleOf() const override { return AccRole::PushButton; }

 protected:
  void Activate() override { Click(); }

  void PaintWindow(TCanvas& canvas) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  // Whether Enter would press this button now: the focused button takes Enter, the default
  // button only while no other button has the focus.
  bool TakesEnter() const;
  void InvalidateDefaultButtons();

  bool default_ = false;
  bool cancel_ = false;
  int modalResult_ = 0;
};

}  // namespace ui
