// Building, showing and closing a highlight's popup.

#include <algorithm>
#include <utility>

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

void MakeButton(TPopupForm& popup, const char* name, const char* caption) {
  auto* button = new TButton(&popup);
  button->SetName(name);
  button->SetParent(&popup);
  button->SetCaption(caption);
}

void Place(TControl* control, TRect bounds, TAnchors anchors) {
  control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  control->SetAnchors(anchors);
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

// The first control inside container that the keyboard reaches with Tab, or nullptr.
TWinControl* FirstTabStop(TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(container.Controls(i));
    if (child == nullptr || !child->CanFocus()) continue;
    if (child->TabStop()) return child;
    if (TWinControl* inner = FirstTabStop(*child)) return inner;
  }
  return nullptr;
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
    // One made ahead is nobody's popup yet.
    if (auto* made = dynamic_cast<TPopupForm*>(form); made != nullptr && made->Highlight == nullptr) {
      continue;
    }
    // A companion built the group's popup already (or another window carries that caption).
    if (form->Caption() == plainTitle_ && form->Tag() == static_cast<int>(highlightType_)) return;
  }
  BuildPopup();
}

TPopupForm* TBoardHighlight::NewPopupForm() {
  auto* popup = new TPopupForm(this);
  popup->SetAutoScroll(false);
  popup->SetBorderStyle(bsSizeToolWin);
  popup->SetFormStyle(fsStayOnTop);
  auto* status = new TStatusBar(popup);
  status->SetName("PopupStatus");
  status->SetParent(popup);
  status->SetAlign(alNone);
  status->Panels()->Add()->SetBevel(pbNone);
  popup->PopupStatus = status;
  MakeButton(*popup, "PreviousButton", "Previous");
  MakeButton(*popup, "NextButton", "Next");
  MakeButton(*popup, "DoneButton", "Done");
  auto* memo = new TMemo(popup);
  memo->SetName("StatusMemo");
  memo->SetParent(popup);
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  return popup;
}

void TBoardHighlight::PrepareSparePopup() {
  if (!createPopup_ || popup_ != nullptr || spare_ != nullptr) return;
  spare_ = NewPopupForm();
  spare_->PrepareSurface();
}

void TBoardHighlight::BuildPopup() {
  TPopupForm* popup = spare_ != nullptr ? std::exchange(spare_, nullptr) : NewPopupForm();
  popup_ = popup;
  popup->Highlight = this;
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
    // The panel comes first among the popup's controls, before the ones made with the popup.
    panel->SendToBack();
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
  Place(popup->PopupStatus, Bounds(0, ch - kStatusHeight, cw, kStatusHeight),
        {akLeft, akRight, akBottom});
  auto* previous = static_cast<TButton*>(popup->FindComponent("PreviousButton"));
  auto* next = static_cast<TButton*>(popup->FindComponent("NextButton"));
  auto* done = static_cast<TButton*>(popup->FindComponent("DoneButton"));
  auto* memo = static_cast<TMemo*>(popup->FindComponent("StatusMemo"));
  const int buttonsTop = ch - kButtonsTopAboveBottom;
  Place(previous, Bounds(kMargin, buttonsTop, kButtonWidth, kButtonHeight), {akLeft, akBottom});
  previous->OnClick = [this](TObject* s) { PreviousClick(s); };
  Place(next, Bounds((cw - kButtonWidth) / 2, buttonsTop, kButtonWidth, kButtonHeight),
        {akBottom});
  next->OnClick = [this](TObject* s) { NextClick(s); };
  Place(done, Bounds(cw - kButtonWidth - kMargin, buttonsTop, kButtonWidth, kButtonHeight),
        {akRight, akBottom});
  done->OnClick = [this](TObject* s) { DoneClick(s); };
  Place(memo, Bounds(kMargin, ch - kMemoBottomAboveBottom - memoHeight, cw - 2 * kMargin,
                     memoHeight),
        {akLeft, akTop, akRight, akBottom});
  if (panel != nullptr) memo->Lines()->Assign(*panel->Lines());

  KeepOnScreen(*popup);
  popup->Show();
  FocusPopupStart();
}

void TBoardHighlight::FocusPopupStart() {
  if (popup_ == nullptr || !popup_->Visible()) return;
  TRadioPanel* panel = radioPanel_;
  if (panel != nullptr && panel->Parent() == popup_) {
    // Into the panel, which fires its OnEnter, and on to its first control, so that the keys
    // work at once: a bare panel with the focus uses none.
    TWinControl* first = FirstTabStop(*panel);
    (first != nullptr ? first : static_cast<TWinControl*>(panel))->SetFocus();
  } else if (auto* done = static_cast<TButton*>(popup_->FindComponent("DoneButton"))) {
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
