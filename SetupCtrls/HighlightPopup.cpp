// Building, showing and closing a highlight's popup.

#include <algorithm>

#include "SetupCtrls/BoardHighlight.h"
#include "SetupCtrls/BoardImage.h"
#include "SetupCtrls/PopupForm.h"
#include "SetupCtrls/RadioPanel.h"
#include "controls/Application.h"
#include "controls/Button.h"
#include "controls/Memo.h"
#include "controls/StatusBar.h"

using namespace ui;

namespace {

constexpr int kMinWidth = 194;
constexpr int kMinHeight = 122;
// A popup without a radio panel.
constexpr int kBareWidth = 194;
constexpr int kBareHeight = 141;
constexpr int kBareMemoHeight = 58;
constexpr int kBareBelowPhotograph = 38;  // its top, below the photograph's bottom
// From the bottom up: the status bar, the row of buttons, the status memo, the radio panel.
constexpr int kStatusHeight = 19;
constexpr int kMargin = 6;  // around the buttons and beside the memo
constexpr int kButtonWidth = 58;
constexpr int kButtonHeight = 25;
constexpr int kButtonsTopAboveBottom = 44;  // of the client area
constexpr int kMemoBottomAboveBottom = kButtonsTopAboveBottom + kMargin;
// What the buttons add to the height of a popup with a panel; the memo starts a pixel below it.
constexpr int kButtonRowHeight = 32;

TButton* MakeButton(TPopupForm& popup, const char* name, const char* caption, TRect bounds,
                    TAnchors anchors, TNotifyEvent onClick) {
  auto* button = new TButton(&popup);
  button->SetName(name);
  button->SetParent(&popup);
  button->SetCaption(caption);
  button->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  button->SetAnchors(anchors);
  button->OnClick = std::move(onClick);
  return button;
}

// Pulls the window back onto the screen; a window larger than the screen keeps its top-left
// corner off it rather than its bottom-right.
void KeepOnScreen(TPopupForm& popup) {
  TSize screen = Application->GetBackend().ScreenSize();
  if (popup.Left() < 0) {
    popup.SetLeft(0);
  } else if (popup.Left() + popup.Width() > screen.cx) {
    popup.SetLeft(screen.cx - popup.Width());
  }
  if (popup.Top() < 0) {
    popup.SetTop(0);
  } else if (popup.Top() + popup.Height() > screen.cy) {
    popup.SetTop(screen.cy - popup.Height());
  }
}

}  // namespace

void TBoardHighlight::ShowPopup() {
  if (popup_ != nullptr) {
    if (!popup_->Visible()) pinned_ = false;
    popup_->Show();
    popup_->BringToFront();
    return;
  }
  TScreen& screen = Screen();
  for (int i = 0; i < screen.FormCount(); ++i) {
    TCustomForm* form = screen.Forms(i);
    // A companion built the group's popup already (or another window carries that caption).
    if (form->Caption() == plainTitle_ && form->Tag() == static_cast<int>(highlightType_)) return;
  }
  BuildPopup();
}

void TBoardHighlight::BuildPopup() {
  auto* popup = new TPopupForm(this);
  popup_ = popup;
  popup->Highlight = this;
  popup->SetAutoScroll(false);
  popup->SetBorderStyle(bsSizeToolWin);
  popup->SetFormStyle(fsStayOnTop);
  pinned_ = false;

  TRadioPanel* panel = radioPanel_;
  int memoHeight = kBareMemoHeight;
  int panelLeft = 0;
  int panelTop = 0;
  if (panel != nullptr) {
    memoHeight = panel->MemoHeight();
    popup->OnActivate = panel->OnActivate;
    popup->OnDeactivate = panel->OnDeactivate;
    panelLeft = panel->Left();
    panelTop = panel->Top();
    panel->SetLeft(0);
    panel->SetTop(0);
    panel->SetVisible(true);
    popup->SetClientSize(panel->Width(),
                         panel->Height() + kButtonRowHeight + memoHeight + kStatusHeight);
    panel->SetParent(popup);
    panel->SetAnchors(panel->FinalAnchors());
    panel->SetHosted(true);
  } else {
    popup->SetBounds(popup->Left(), popup->Top(), kBareWidth, kBareHeight);
  }

  popup->SetCaption(plainTitle_);
  popup->SetWidth(std::max(kMinWidth, popup->Width()));
  popup->SetHeight(std::max(kMinHeight, popup->Height()));
  popup->Constraints()->SetMinWidth(popup->Width());
  popup->Constraints()->SetMinHeight(popup->Height());
  popup->SetTag(static_cast<int>(highlightType_));
  popup->SetPosition(poDesigned);

  // With a panel the popup goes where the panel was designed, moved as far as the photograph
  // moved when it centred itself; without one, just below the photograph.
  TWinControl* image = Parent();
  int dx = 0;
  int dy = 0;
  if (image != nullptr && image->ClassName() == "TBoardImage") {
    auto* board = static_cast<TBoardImage*>(image);
    dx = board->DesignLeft() - panelLeft;
    dy = board->DesignTop() - panelTop;
  }
  if (panel == nullptr) {
    dx = 0;
    dy = image != nullptr ? -(image->Height() + kBareBelowPhotograph) : 0;
  }
  if (image != nullptr) popup->SetBounds(image->Left() - dx, image->Top() - dy, popup->Width(),
                                         popup->Height());

  popup->OnClose = [this](TObject* sender, TCloseAction& action) { PopupClose(sender, action); };

  int cw = popup->ClientWidth();
  int ch = popup->ClientHeight();
  auto* status = new TStatusBar(popup);
  status->SetName("PopupStatus");
  status->SetParent(popup);
  status->SetAlign(alNone);
  status->SetBounds(0, ch - kStatusHeight, cw, kStatusHeight);
  status->SetAnchors({akLeft, akRight, akBottom});
  status->Panels()->Add()->SetBevel(pbNone);
  popup->PopupStatus = status;
  const int buttonsTop = ch - kButtonsTopAboveBottom;
  MakeButton(*popup, "PreviousButton", "Previous",
             Bounds(kMargin, buttonsTop, kButtonWidth, kButtonHeight), {akLeft, akBottom},
             [this](TObject* s) { PreviousClick(s); });
  MakeButton(*popup, "NextButton", "Next",
             Bounds((cw - kButtonWidth) / 2, buttonsTop, kButtonWidth, kButtonHeight), {akBottom},
             [this](TObject* s) { NextClick(s); });
  TButton* done = MakeButton(
      *popup, "DoneButton", "Done",
      Bounds(cw - kButtonWidth - kMargin, buttonsTop, kButtonWidth, kButtonHeight),
      {akRight, akBottom}, [this](TObject* s) { DoneClick(s); });
  auto* memo = new TMemo(popup);
  memo->SetName("StatusMemo");
  memo->SetParent(popup);
  memo->SetBounds(kMargin, ch - kMemoBottomAboveBottom - memoHeight, cw - 2 * kMargin,
                  memoHeight);
  memo->SetAnchors({akLeft, akTop, akRight, akBottom});
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  if (panel != nullptr) memo->Lines()->Assign(*panel->Lines());

  KeepOnScreen(*popup);
  popup->Show();
  if (panel != nullptr) {
    panel->SetFocus();
  } else {
    done->SetFocus();
  }
}

void TBoardHighlight::PopupClose(TObject*, TCloseAction&) {
  CheckMenuEntry(false);
  if (popup_ != nullptr) popup_->SetMouseEntered(false);
  Unlight();
  ForEachCompanion([](TBoardHighlight& h) { h.Unlight(); }, true);
}

void TBoardHighlight::DoneClick(TObject*) {
  if (popup_ != nullptr) popup_->Close();
}
