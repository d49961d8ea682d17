#pragma once
// The small window a highlight opens: the highlight's configuration group at the top, its
// description below, "Previous", "Next" and "Done", and an empty status bar. It floats above
// the main window and is hidden, never destroyed, when it closes.

#include "controls/Form.h"
#include "controls/StatusBar.h"

class TBoardHighlight;

class TPopupForm : public ui::TForm {
  UI_CLASS(TPopupForm, ui::TForm)
 public:
  explicit TPopupForm(ui::TComponent* owner);

  ui::TStatusBar* PopupStatus = nullptr;
  TBoardHighlight* Highlight = nullptr;

  bool MouseEntered() const { return mouseEntered_; }
  void SetMouseEntered(bool value) { mouseEntered_ = value; }

  void Dispatch(ui::TMessage& message) override;

 private:
  void ActivateMessage(ui::TMessage& message);
  void PointerLeave(ui::TMessage& message);

  bool mouseEntered_ = false;
};
