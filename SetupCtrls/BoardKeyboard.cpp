// The photograph by keyboard: one spot current, arrows between spots, Enter or Space to open
// the spot's popup, F6 between the main window and the pinned popups, and the focus mark.

#include <algorithm>
#include <tuple>

#include "SetupCtrls/BoardHighlight.h"
#include "SetupCtrls/BoardImage.h"
#include "SetupCtrls/PopupForm.h"
#include "SetupCtrls/SpotNavigation.h"
#include "backend/Backend.h"

using namespace ui;

namespace {

// Matches the exact class name, and Spots relies on it before its static_cast.
bool IsRing(const TControl* control) { return control->ClassName() == "TBoardHighlight"; }

// Title and kind must both agree, so an option and a setting with the same title remain two spots.
bool SameSpot(const TBoardHighlight& a, const TBoardHighlight& b) {
  return a.Title() == b.Title() && a.HighlightType() == b.HighlightType();
}

// The owner's component list stands in for creation time. A component without an owner counts as
// 0, and one the owner doesn't list comes after all that are listed.
int CreationIndex(const TComponent& component) {
  const TComponent* owner = component.Owner();
  if (owner == nullptr) return 0;
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    if (owner->Components(i) == &component) return i;
  }
  return owner->ComponentCount();
}

// Where a ring comes in the keyboard's order: by its menu entry (the kind item, then the entry
// under it), rings without one after those, by when they were made.
std::tuple<int, int, int, int> OrderOf(const TBoardHighlight& ring) {
  // Tuples compare from left to right, so the creation index decides only between rings equal in
  // everything before it. The second entry under the first kind item gives {0, 0, 1, made}, which
  // sorts before any {1, 0, 0, made}.
  const int made = CreationIndex(ring);
  if (ring.MenuEntry() != nullptr && ring.HostMenu() != nullptr) {
    const TMenuItem* top = ring.HostMenu()->Items();
    for (int i = 0; i < top->Count(); ++i) {
      for (int j = 0; j < top->Items(i)->Count(); ++j) {
        if (top->Items(i)->Items(j) == ring.MenuEntry()) return {0, i, j, made};
      }
    }
  }
  return {1, 0, 0, made};
}

// Twice the centre keeps whole numbers exact: left 10 and width 5 give 25, where the centre itself
// would be 12.5.
TPoint DoubledCentre(const TControl& control) {
  return {2 * control.Left() + control.Width(), 2 * control.Top() + control.Height()};
}

// KeyDown sends only the four arrows this way, so the default stands for Down.
SpotDirection DirectionOf(Key key) {
  switch (key) {
    case Key::Left: return SpotDirection::Left;
    case Key::Right: return SpotDirection::Right;
    case Key::Up: return SpotDirection::Up;
    default: return SpotDirection::Down;
  }
}

}  // namespace

std::vector<TBoardHighlight*> TBoardImage::Spots() const {
  std::vector<TBoardHighlight*> spots;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    // Hidden rings don't count, so a spot disappears from the keyboard's round once all its rings
    // are hidden.
    if (!IsRing(child) || !child->Visible()) continue;
    auto* ring = static_cast<TBoardHighlight*>(child);
    auto same = std::find_if(spots.begin(), spots.end(),
                             [&](TBoardHighlight* spot) { return SameSpot(*spot, *ring); });
    // One ring stands for all companions: the one earliest in the order, whichever child comes
    // first. A companion without a menu entry therefore gives way to the one that has it.
    if (same == spots.end()) {
      spots.push_back(ring);
    } else if (OrderOf(*ring) < OrderOf(**same)) {
      *same = ring;
    }
  }
  std::sort(spots.begin(), spots.end(),
            [](TBoardHighlight* a, TBoardHighlight* b) { return OrderOf(*a) < OrderOf(*b); });
  return spots;
}

// Gives null for a null ring and for a spot with no visible ring; EnsureCurrent uses that to tell
// whether a ring can still be current.
TBoardHighlight* TBoardImage::SpotOf(TBoardHighlight* ring) const {
  if (ring == nullptr) return nullptr;
  for (TBoardHighlight* spot : Spots()) {
    if (SameSpot(*spot, *ring)) return spot;
  }
  return nullptr;
}

// Stores the ring that stands for the spot, never a companion as passed in. The mark is
// invalidated on both sides of the change because InvalidateFocusMark works from current_: first
// the old place, then the new one.
void TBoardImage::SetCurrent(TBoardHighlight* ring) {
  TBoardHighlight* spot = SpotOf(ring);
  if (spot == current_) return;
  InvalidateFocusMark();
  current_ = spot;
  if (spot != nullptr) spot->FreeNotification(this);
  InvalidateFocusMark();
}

bool TBoardImage::FocusMarkShown() const {
  return keyboardUsed_ && current_ != nullptr && current_->Visible() && !IsDesigning() &&
         Focused();
}

// Doesn't ask for the focus, since the mark must also be wiped when the focus or the activation is
// lost. With the surface origin at 50, a ring from 20 to 50 invalidates 67 to 103, the reach of 3
// included, cut to the photograph's own area.
void TBoardImage::InvalidateFocusMark() {
  if (!keyboardUsed_ || current_ == nullptr || !Visible()) return;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return;
  const int reach = TFocusMark::kReach;
  const TRect around = current_->BoundsRect();
  const TPoint origin = SurfaceOrigin();
  const TRect mark{origin.X + around.Left - reach, origin.Y + around.Top - reach,
                   origin.X + around.Right + reach, origin.Y + around.Bottom + reach};
  form->InvalidateSurface(mark.Intersect(SurfaceRect()));
}

void TBoardImage::PaintOverChildren(TCanvas& canvas) {
  if (!FocusMarkShown()) return;
  const int scale = canvas.Scale();
  // The mark is shaped in device pixels, each line one logical pixel wide. Two lines reach two
  // logical pixels out, which stays within the kReach border that gets invalidated.
  focusMark_.Shape(current_->Width() * scale, current_->Height() * scale, scale);
  focusMark_.Paint(canvas, {(canvas.Origin().X + current_->Left()) * scale,
                            (canvas.Origin().Y + current_->Top()) * scale});
}

// At first the First ring's spot, or the first spot; afterwards the one that was current.
void TBoardImage::EnsureCurrent() {
  TBoardHighlight* wanted = SpotOf(current_) != nullptr ? current_ : first_;
  // Reached when the First ring is unset or hidden as well. With no spots at all the current one
  // becomes null, which the other methods accept.
  if (SpotOf(wanted) == nullptr) {
    std::vector<TBoardHighlight*> spots = Spots();
    wanted = spots.empty() ? nullptr : spots.front();
  }
  SetCurrent(wanted);
}

void TBoardImage::DoEnter() {
  TCustomPanel::DoEnter();
  EnsureCurrent();
  // SetCurrent returns early when the spot hasn't changed, so the mark needs its own repaint here.
  InvalidateFocusMark();
}

// The mark waits for the keyboard again, as focus marks do once the focus has gone elsewhere.
void TBoardImage::DoExit() {
  // Has to precede the reset of keyboardUsed_, because InvalidateFocusMark does nothing once that
  // is false and the old mark would stay on the screen.
  InvalidateFocusMark();
  keyboardUsed_ = false;
  TCustomPanel::DoExit();
}

bool TBoardImage::KeyDown(Key key, InputState state) {
  // Combinations with Alt or Ctrl are left unhandled and don't bring up the mark.
  if (state.alt || state.ctrl) return false;
  const bool wasUsed = keyboardUsed_;
  keyboardUsed_ = true;
  if (!wasUsed) InvalidateFocusMark();
  // Rings may have been hidden since the last key, so the current spot is settled before any key
  // acts on it.
  EnsureCurrent();
  switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: MoveInDirection(key); return true;
    case Key::Home:
    case Key::End: {
      std::vector<TBoardHighlight*> spots = Spots();
      if (!spots.empty()) SetCurrent(key == Key::Home ? spots.front() : spots.back());
      return true;
    }
    case Key::Enter:
    case Key::Space: OpenCurrent(); return true;
    case Key::F6: FocusNextWindow(GetParentForm(this), !state.shift); return true;
    default: return false;  // Tab among them: the form moves the focus
  }
}

// The window system gives Space as the text of a key, as it gives letters.
bool TBoardImage::KeyPress(const std::string& character) {
  if (character != " ") return false;
  keyboardUsed_ = true;
  OpenCurrent();
  return true;
}

void TBoardImage::MoveInDirection(Key key) {
  std::vector<TBoardHighlight*> spots = Spots();
  auto at = std::find(spots.begin(), spots.end(), current_);
  if (at == spots.end()) return;
  std::vector<TPoint> centres;
  for (TBoardHighlight* spot : spots) centres.push_back(DoubledCentre(*spot));
  // The centres keep the order of spots, so the returned index fits both lists. It is used without
  // a check and must lie within them.
  int to = SpotInDirection(centres, static_cast<int>(at - spots.begin()), DirectionOf(key));
  SetCurrent(spots[static_cast<size_t>(to)]);
}

void TBoardImage::OpenCurrent() {
  // Held locally so that all the calls reach the same ring even if current_ changes during the
  // click.
  TBoardHighlight* ring = current_;
  if (ring == nullptr) return;
  ring->Perform(CM_MOUSEENTER, 0, 0);
  ring->Click();
  ring->Perform(CM_MOUSELEAVE, 0, 0);
  TPopupForm* popup = ring->SpotPopup();
  // The focus moves only if the click has left a popup showing; otherwise it stays on the
  // photograph.
  if (popup == nullptr || !popup->Visible() || popup->Highlight == nullptr) return;
  popup->SetOpenedByKeyboard(true);
  popup->Highlight->FocusPopupStart();
}

// A null ring keeps the current spot. SetCurrent may have invalidated nothing, either because the
// spot is the same or because the keyboard wasn't in use, hence the separate call after the flag
// is set.
void TBoardImage::FocusFromKeyboard(TBoardHighlight* ring) {
  if (ring != nullptr) SetCurrent(ring);
  keyboardUsed_ = true;
  InvalidateFocusMark();
  if (CanFocus()) SetFocus();
}

// The main window always comes first, followed by visible pinned popups. A window outside that
// list, such as an unpinned popup, leads back to the main window.
TCustomForm* TBoardImage::NextWindow(const TCustomForm* window, bool forward) const {
  TCustomForm* main = GetParentForm(this);
  std::vector<TCustomForm*> windows{main};
  for (TPopupForm* popup : shownPopups_) {
    if (popup->Visible() && popup->Highlight != nullptr && popup->Highlight->Pinned()) {
      windows.push_back(popup);
    }
  }
  auto at = std::find(windows.begin(), windows.end(), window);
  if (at == windows.end()) return main;
  const size_t n = windows.size();
  const size_t i = static_cast<size_t>(at - windows.begin());
  // Adding n before subtracting keeps the unsigned index from wrapping below zero: of three
  // windows, going back from 0 gives (0 + 2) % 3 = 2.
  return windows[forward ? (i + 1) % n : (i + n - 1) % n];
}

void TBoardImage::FocusNextWindow(const TCustomForm* from, bool forward) {
  TCustomForm* to = NextWindow(from, forward);
  if (to == nullptr || to == from) return;
  // In the main window the photograph itself takes the focus, with its mark showing, rather than
  // the form.
  if (to == GetParentForm(this)) {
    FocusFromKeyboard(current_);
  } else {
    to->SetFocus();
  }
}

void TBoardImage::PopupShown(TPopupForm* popup) {
  // Removing it first prevents a double entry and moves a popup that is shown again to the end of
  // the order.
  PopupHidden(popup);
  shownPopups_.push_back(popup);
  popup->FreeNotification(this);
}

void TBoardImage::PopupHidden(TPopupForm* popup) {
  shownPopups_.erase(std::remove(shownPopups_.begin(), shownPopups_.end(), popup),
                     shownPopups_.end());
}
