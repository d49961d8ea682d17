#pragma once
// The small window a highlight opens: the highlight's configuration group at the top, its
// description below, "Previous", "Next" and "Done", and an empty status bar. It floats above
// the main window and is hidden, never destroyed, when it closes.

#include "controls/Form.h"
#include "controls/StatusBar.h"

class TBoardHighlight;
class TBoardImage;

class TPopupForm : public ui::TForm {
  UI_CLASS(TPopupForm, ui::TForm)
 public:
  explicit TPopupForm(ui::TComponent* owner);

  ui::TStatusBar* PopupStatus = nullptr;
  TBoardHighlight* Highlight = nullptr;

  bool MouseEntered() const { return mouseEntered_; }
  void SetMouseEntered(bool value) { mouseEntered_ = value; }
  // Opened from the photograph by the keyboard: Escape closes it and goes back there. Cleared
  // when the popup is hidden.
  bool OpenedByKeyboard() const { return openedByKeyboard_; }
  void SetOpenedByKeyboard(bool value) { openedByKeyboard_ = value; }

  void Dispatch(ui::TMessage& message) override;
  // Escape and F6, where the focused control does not use them.
  bool KeyDown(ui::Key key, ui::InputState state) override;

 protected:
  void DoShow() override;
  void DoHide() override;

 private:
  void ActivateMessage(ui::TMessage& message);
  void PointerLeave(ui::TMessage& message);
  // The photograph the highlight sits on, or nullptr.
  TBoardImage* Board() const;

  bool mouseEntered_ = false;
  bool openedByKeyboard_ = false;
};
