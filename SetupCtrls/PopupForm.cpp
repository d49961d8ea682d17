#include "SetupCtrls/PopupForm.h"

#include "SetupCtrls/BoardHighlight.h"
#include "SetupCtrls/BoardImage.h"
#include "backend/Backend.h"
#include "controls/Application.h"

using namespace ui;

UI_DEFINE_CLASS(TPopupForm, TForm) {}

TPopupForm::TPopupForm(TComponent* owner) : TForm(owner) {}

void TPopupForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ACTIVATE:
      ActivateMessage(message);
      return;
    case CM_MOUSELEAVE:
      PointerLeave(message);
      return;
    default:
      TForm::Dispatch(message);
  }
}

// Fully handled here: the rings of the group show whether their popup is the active window.
void TPopupForm::ActivateMessage(TMessage& message) {
  if (Highlight != nullptr) Highlight->SetPopupActive(message.WParam != WA_INACTIVE, true);
  message.Result = 0;
}

// The window also hears this when the pointer only leaves one of its own controls; the
// rectangle test keeps it open while the pointer moves between them.
void TPopupForm::PointerLeave(TMessage& message) {
  TPoint p = GetCursorPos();
  TPoint local{p.X - Left(), p.Y - Top()};
  if (PtInRect({0, 0, Width(), Height()}, local) || !mouseEntered_) {
    TForm::Dispatch(message);
    return;
  }
  Close();
}

TBoardImage* TPopupForm::Board() const {
  return Highlight != nullptr ? dynamic_cast<TBoardImage*>(Highlight->Parent()) : nullptr;
}

void TPopupForm::DoShow() {
  TForm::DoShow();
  if (TBoardImage* board = Board()) board->PopupShown(this);
}

void TPopupForm::DoHide() {
  openedByKeyboard_ = false;
  if (TBoardImage* board = Board()) board->PopupHidden(this);
  TForm::DoHide();
}

bool TPopupForm::KeyDown(Key key, InputState state) {
  if (state.alt || state.ctrl) return false;
  TBoardImage* board = Board();
  if (board == nullptr) return false;
  if (key == Key::Escape && openedByKeyboard_) {
    TBoardHighlight* ring = Highlight;
    Close();
    board->FocusFromKeyboard(ring);
    return true;
  }
  if (key == Key::F6) {
    board->FocusNextWindow(this, !state.shift);
    return true;
  }
  return false;
}
