#include "controls/CheckBox.h"

#include "controls/Frames.h"

namespace ui {

UI_DEFINE_CLASS(TCheckBox, TButtonControl) {
  c.Creatable();
  c.Property("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, taRightJustify);
  c.Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false);
  c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
  c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  c.Publish({"Anchors", "Caption", "Color", "Constraints", "Enabled", "Font", "Hint", "ParentFont",
             "ParentShowHint", "ShowHint", "TabOrder", "Visible", "OnClick", "OnEnter", "OnExit",
             "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetParentColor(true);
}

void TCheckBox::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  Invalidate();
  // Reading a description is not a change the program's handlers should hear of.
  if (!InState(csLoading)) Click();
}

void TCheckBox::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void TCheckBox::PaintWindow(TCanvas& canvas) { PaintWithIndicator(canvas, {13, 13}, alignment_); }

void TCheckBox::PaintIndicator(TCanvas& canvas, const TRect& box) {
  TRect inside = box;
  DrawSunkenEdge(canvas, inside);
  FillSolid(canvas, inside, Pushed() || !Enabled() ? clBtnFace : clWindow);
  if (!checked_) return;
  // The classic mark: seven columns, each three pixels tall, down to the fourth and up again.
  static constexpr int kColumnTops[] = {2, 3, 4, 3, 2, 1, 0};
  TColor color = Enabled() ? clWindowText : clBtnShadow;
  for (int i = 0; i < 7; ++i) {
    int x = inside.Left + 1 + i;
    int y = inside.Top + 1 + kColumnTops[i];
    FillSolid(canvas, {x, y, x + 1, y + 3}, color);
  }
}

}  // namespace ui
