#include "controls/RadioButton.h"

#include <cmath>

#include "controls/Frames.h"

namespace ui {

UI_DEFINE_CLASS(TRadioButton, TButtonControl, c.Creatable();
                c.Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment,
                           taRightJustify);
                c.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
                c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
                c.Publish({"Anchors",  "Caption", "Color",       "Constraints",    "Enabled",
                           "Font",     "Hint",    "ParentFont",  "ParentShowHint", "ShowHint",
                           "TabOrder", "TabStop", "Visible",     "OnClick",        "OnDblClick",
                           "OnEnter",  "OnExit",  "OnMouseDown", "OnMouseMove",    "OnMouseUp"}))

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

}  // namespace ui
