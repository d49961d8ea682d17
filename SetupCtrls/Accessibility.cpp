// What the board view and the jumpers tell assistive technology.

#include "SetupCtrls/BoardHighlight.h"
#include "SetupCtrls/BoardImage.h"
#include "SetupCtrls/PopupForm.h"
#include "SetupCtrls/ThreeJumper.h"
#include "SetupCtrls/TwoJumper.h"

using namespace ui;

namespace {
// A graphic control's click, for the controls that change on one.
std::vector<AccAction> ClickAction() { return {{"click", "Does what a click does", ""}}; }

bool DoClick(TControl& control, int index) {
  if (index != 0 || !control.AccStatesOf().Has(AccState::Enabled)) return false;
  control.Click();
  return true;
}
}  // namespace

std::vector<TAccessible*> TBoardImage::AccChildren() const {
  std::vector<TAccessible*> spots;
  for (TAccessible* child : TCustomPanel::AccChildren()) {
    auto* ring = dynamic_cast<TBoardHighlight*>(child);
    if (ring == nullptr || ring->LeadsCompanions()) spots.push_back(child);
  }
  return spots;
}

bool TBoardHighlight::LeadsCompanions() const {
  TWinControl* parent = Parent();
  if (parent == nullptr) return true;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* other = parent->Controls(i);
    if (other == this) return true;
    if (other->Visible() && IsCompanion(other)) return false;
  }
  return true;
}

AccStates TBoardHighlight::AccStatesOf() const {
  AccStates states = TGraphicControl::AccStatesOf();
  if (createPopup_) states.Include(AccState::HasPopup).Include(AccState::Expandable);
  bool shown = popup_ != nullptr && popup_->Visible();
  if (createPopup_) states.Include(shown ? AccState::Expanded : AccState::Collapsed);
  return states;
}

// The spot covers every ring of its companions.
std::optional<TRect> TBoardHighlight::AccBounds() const {
  std::optional<TRect> bounds = TGraphicControl::AccBounds();
  TWinControl* parent = Parent();
  if (!bounds || parent == nullptr) return bounds;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* other = parent->Controls(i);
    if (other == this || !other->Visible() || !IsCompanion(other)) continue;
    if (std::optional<TRect> r = other->TControl::AccBounds()) {
      bounds = TRect{std::min(bounds->Left, r->Left), std::min(bounds->Top, r->Top),
                     std::max(bounds->Right, r->Right), std::max(bounds->Bottom, r->Bottom)};
    }
  }
  return bounds;
}

std::vector<AccAction> TBoardHighlight::AccActions() const {
  return {{"click", "Opens the spot's popup and keeps it open", ""}};
}

// The pointer's arrival opens the popup; the click then pins it and gives it the focus.
bool TBoardHighlight::AccDoAction(int index) {
  if (index != 0 || !AccStatesOf().Has(AccState::Enabled)) return false;
  if (!lit_) Perform(CM_MOUSEENTER, 0, 0);
  Click();
  return true;
}

std::vector<AccAction> TTwoJumper::AccActions() const { return ClickAction(); }
bool TTwoJumper::AccDoAction(int index) { return DoClick(*this, index); }

std::string TThreeJumper::AccName() const {
  switch (jumperState_) {
    case jsLeft: return "cap on the left pair";
    case jsRight: return "cap on the right pair";
    case jsOpen: break;
  }
  return "open";
}

std::vector<AccAction> TThreeJumper::AccActions() const { return ClickAction(); }
bool TThreeJumper::AccDoAction(int index) { return DoClick(*this, index); }
