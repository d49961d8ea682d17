#include "controls/Panel.h"

namespace ui {

UI_DEFINE_CLASS(TCustomPanel, TCustomControl) {
  c.Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bvRaised)
      .Unpublished();
  c.Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bvNone)
      .Unpublished();
  c.Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1)
      .Unpublished();
  c.Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth, 0)
      .Unpublished();
  c.Property("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle, bsNone)
      .Unpublished();
  c.Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, taCenter)
      .Unpublished();
  c.Property("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint, true)
      .Unpublished();
}

UI_DEFINE_CLASS(TPanel, TCustomPanel) {
  c.Creatable();
  c.Publish({"Align",       "Alignment",   "Anchors",        "AutoSize",    "BevelInner",
             "BevelOuter",  "BevelWidth",  "BorderWidth",    "BorderStyle", "Caption",
             "Color",       "Constraints", "Enabled",        "Font",        "FullRepaint",
             "ParentColor", "ParentFont",  "ParentShowHint", "ShowHint",    "TabOrder",
             "TabStop",     "Visible",     "OnClick",        "OnDblClick",  "OnEnter",
             "OnExit",      "OnMouseDown", "OnMouseMove",    "OnMouseUp",   "OnResize"});
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(ControlStyle().Include(csOpaque));
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

TPanel::TPanel(TComponent* owner) : TCustomPanel(owner) {}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
  if (bevelOuter_ == value) return;
  bevelOuter_ = value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
  if (bevelInner_ == value) return;
  bevelInner_ = value;
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int value) {
  if (bevelWidth_ == value) return;
  bevelWidth_ = value;
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int value) {
  if (borderWidth_ == value) return;
  borderWidth_ = value;
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  uint32_t light = ColorToRGB(clBtnHighlight);
  uint32_t dark = ColorToRGB(clBtnShadow);
  if (cut == bvLowered) std::swap(light, dark);
  for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
    if (cut != bvSpace) {
      canvas.Pen.Style = psSolid;
      canvas.Pen.Color = static_cast<TColor>(light);
      canvas.MoveTo(rect.Left, rect.Bottom - 1);
      canvas.LineTo(rect.Left, rect.Top);
      canvas.LineTo(rect.Right - 1, rect.Top);
      canvas.Pen.Color = static_cast<TColor>(dark);
      canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
      canvas.LineTo(rect.Left - 1, rect.Bottom - 1);
    }
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
}

void TCustomPanel::Paint() {
  TCanvas& canvas = Canvas();
  TRect rect = ClientRect();
  if (borderStyle_ == bsSingle) {
    canvas.Brush.Color = clWindowFrame;
    canvas.FrameRect(rect);
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  DrawBevel(canvas, rect, bevelOuter_, bevelWidth_);
  rect = {rect.Left + borderWidth_, rect.Top + borderWidth_, rect.Right - borderWidth_,
          rect.Bottom - borderWidth_};
  DrawBevel(canvas, rect, bevelInner_, bevelWidth_);
  canvas.Brush.Color = Color();
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(rect);
  if (Caption().empty()) return;
  canvas.Brush.Style = bsClear;
  canvas.Font.Assign(GetFont());
  TSize extent = canvas.TextExtent(Caption());
  int x = rect.Left;
  if (alignment_ == taCenter) x = (rect.Left + rect.Right - extent.cx) / 2;
  if (alignment_ == taRightJustify) x = rect.Right - extent.cx;
  canvas.TextRect(rect, x, (rect.Top + rect.Bottom - extent.cy) / 2, Caption());
}

}  // namespace ui
