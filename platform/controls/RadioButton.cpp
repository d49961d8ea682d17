#include "controls/RadioButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/Backend.h"
#include "controls/Frames.h"

namespace ui {

UI_DEFINE_CLASS(TRadioButton, TButtonControl) {
  c.Creatable();
  c.Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, taRightJustify);
  c.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
  c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
  c.Publish({"Anchors",  "Caption", "Color",       "Constraints",    "Enabled",
             "Font",     "Hint",    "ParentFont",  "ParentShowHint", "ShowHint",
             "TabOrder", "TabStop", "Visible",     "OnClick",        "OnDblClick",
             "OnEnter",  "OnExit",  "OnMouseDown", "OnMouseMove",    "OnMouseUp"});
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 113, 17);
  SetParentColor(true);
  SetTabStop(false);
}

void TRadioButton::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  Invalidate();
  if (!value) return;
  UncheckSiblings();
  // Reading a description is not a change the program's handlers should hear of.
  if (!InState(csLoading)) Click();
}

void TRadioButton::UncheckSiblings() {
  TWinControl* parent = Parent();
  if (parent == nullptr) return;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
    if (sibling != nullptr && sibling != this) sibling->SetChecked(false);
  }
}

bool TRadioButton::KeyDown(Key key, InputState state) {
  int step = 0;
  if (key == Key::Down || key == Key::Right) step = 1;
  if (key == Key::Up || key == Key::Left) step = -1;
  if (step == 0 || state.alt || state.ctrl) return TButtonControl::KeyDown(key, state);
  if (TRadioButton* next = Neighbour(step)) {
    next->SetFocus();
    // The focus handlers may have taken it elsewhere; only the button that has it is checked.
    if (next->Focused()) next->SetChecked(true);
  }
  return true;
}

TRadioButton* TRadioButton::Neighbour(int step) const {
  TWinControl* parent = Parent();
  if (parent == nullptr) return nullptr;
  std::vector<TRadioButton*> group;  // in tab order
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* radio = dynamic_cast<TRadioButton*>(parent->Controls(i));
    if (radio != nullptr && (radio == this || radio->CanFocus())) group.push_back(radio);
  }
  const int count = static_cast<int>(group.size());
  if (count < 2) return nullptr;
  int at = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
  return group[static_cast<size_t>(((at + step) % count + count) % count)];
}

void TRadioButton::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void TRadioButton::PaintWindow(TCanvas& canvas) {
  PaintWithIndicator(canvas, {12, 12}, alignment_);
}

void TRadioButton::PaintIndicator(TCanvas& canvas, const TRect& box) {
  // Two rings, dark above and to the left, light below and to the right, around a white disc.
  const double centre = (box.Width() - 1) / 2.0;
  const TColor inside = Pushed() || !Enabled() ? clBtnFace : clWindow;
  const TColor dot = Enabled() ? clWindowText : clBtnShadow;
  for (int y = 0; y < box.Height(); ++y) {
    for (int x = 0; x < box.Width(); ++x) {
      double r = std::hypot(x - centre, y - centre);
      bool upperLeft = x + y < box.Width() - 1;
      TColor color;
      if (r > centre + 0.5) continue;
      if (r > centre - 0.5) {
        color = upperLeft ? clBtnShadow : clBtnHighlight;
      } else if (r > centre - 1.5) {
        color = upperLeft ? cl3DDkShadow : cl3DLight;
      } else {
        color = checked_ && r <= 1.6 ? dot : inside;
      }
      canvas.SetPixel(box.Left + x, box.Top + y, color);
    }
  }
}

std::vector<AccRelation> TRadioButton::AccRelations() const {
  std::vector<AccRelation> relations = TButtonControl::AccRelations();
  TWinControl* parent = Parent();
  if (parent == nullptr) return relations;
  AccRelation group{AccRelationKind::MemberOf, {}};
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* radio = dynamic_cast<TRadioButton*>(parent->Controls(i));
    if (radio != nullptr && radio->Visible()) group.targets.push_back(radio);
  }
  relations.push_back(group);
  return relations;
}

}  // namespace ui
