#include "SetupCtrls/TwoJumper.h"

#include <algorithm>

#include "SetupCtrls/RadioPanel.h"

using namespace ui;

UI_DEFINE_CLASS(TTwoJumper, TGraphicControl) {
  c.Creatable();
  c.Property("Closed", &TTwoJumper::Closed, &TTwoJumper::SetClosed, false);
  c.Property("BaseColor", &TTwoJumper::BaseColor, &TTwoJumper::SetBaseColor, clGray);
  c.Property("PinColor", &TTwoJumper::PinColor, &TTwoJumper::SetPinColor, clYellow);
  c.Property("JumperColor", &TTwoJumper::JumperColor, &TTwoJumper::SetJumperColor, clMaroon);
  c.Property("Orientation", &TTwoJumper::Orientation, &TTwoJumper::SetOrientation, otUp);
  c.Property("BorderStyle", &TTwoJumper::BorderStyle, &TTwoJumper::SetBorderStyle, bsSingle);
  c.Publish({"OnClick", "Align", "Anchors", "Enabled", "Constraints", "ParentShowHint", "ShowHint",
             "Visible", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

TTwoJumper::TTwoJumper(TComponent* owner) : TGraphicControl(owner) {
  SetWidth(34);
  SetHeight(18);
}

void TTwoJumper::SetOrientation(TOrientationType value) {
  if (value == orientation_) return;
  if (!AreOpposite(orientation_, value)) drawing_.SwapSizeAtNextPaint();
  orientation_ = value;
  Invalidate();
}

void TTwoJumper::SetClosed(bool value) { SetAndRepaint(*this, closed_, value); }
void TTwoJumper::SetBaseColor(TColor value) { SetAndRepaint(*this, baseColor_, value); }
void TTwoJumper::SetJumperColor(TColor value) { SetAndRepaint(*this, jumperColor_, value); }
void TTwoJumper::SetPinColor(TColor value) { SetAndRepaint(*this, pinColor_, value); }
void TTwoJumper::SetBorderStyle(TBorderStyle value) { SetAndRepaint(*this, borderStyle_, value); }

void TTwoJumper::Click() {
  closed_ = !closed_;
  Invalidate();
  // OnClick comes last, so that it sees the group as the radio rule left it.
  TRadioPanel* panel = ExactRadioPanel(Parent());
  if (panel != nullptr && panel->RadioEnabled()) panel->JumperClicked(this);
  inherited::Click();
}

void TTwoJumper::BeforePaint() { drawing_.SwapSizeIfPending(*this); }

void TTwoJumper::Paint() {
  DrawUpright(drawing_.Upright(orientation_, Width(), Height(), Canvas().Scale()).Canvas());
  drawing_.Present(*this, orientation_);
}

void TTwoJumper::DrawUpright(TCanvas& canvas) const {
  const TPenBrushKeeper keeper(canvas);
  const int bw = canvas.TargetSize().cx;
  const int bh = canvas.TargetSize().cy;
  DrawJumperBackground(canvas, *this);
  const bool outlined = borderStyle_ == bsSingle;
  canvas.Pen.Style = psSolid;
  if (closed_) {
    // The cap covers the whole drawing; no body shows under it.
    canvas.Pen.Color = outlined ? clBlack : jumperColor_;
    canvas.Brush.Color = jumperColor_;
    canvas.Rectangle(0, 0, bw, bh);
  } else {
    // The 1-pixel margin keeps the background colour round the body.
    canvas.Pen.Color = outlined ? clBlack : baseColor_;
    canvas.Brush.Color = baseColor_;
    canvas.RoundRect(1, 1, bw - 1, bh - 1, bh / 2, bh / 2);
  }
  DrawPins(canvas);
}

void TTwoJumper::DrawPins(TCanvas& canvas) const {
  const int bw = canvas.TargetSize().cx;
  const int bh = canvas.TargetSize().cy;
  const int n = Round(bw / 3.5);
  const int cx = n + 1;
  const int r = std::min(n / 3, Round(bh / 4.0));
  const int cy = bh / 2;
  canvas.Pen.Style = psClear;
  canvas.Brush.Color = pinColor_;
  canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
  canvas.Ellipse(bw - cx - r, cy - r, bw - cx + r, cy + r);
}
