#include "SetupCtrls/TwoJumper.h"

#include <algorithm>

#include "SetupCtrls/RadioPanel.h"

using namespace ui;

UI_DEFINE_CLASS(TTwoJumper, TJumper) {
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

TTwoJumper::TTwoJumper(TComponent* owner) : TJumper(owner, 34, 18) {}

void TTwoJumper::SetClosed(bool value) { SetAndRepaint(*this, closed_, value); }

void TTwoJumper::Click() {
  closed_ = !closed_;
  Invalidate();
  // OnClick comes last, so that it sees the group as the radio rule left it.
  TRadioPanel* panel = ExactRadioPanel(Parent());
  if (panel != nullptr && panel->RadioEnabled()) panel->JumperClicked(this);
  inherited::Click();
}

void TTwoJumper::DrawUpright(TCanvas& canvas) const {
  const TPenBrushKeeper keeper(canvas);
  const int bw = canvas.TargetSize().cx;
  const int bh = canvas.TargetSize().cy;
  DrawJumperBackground(canvas, *this);
  const bool outlined = BorderStyle() == bsSingle;
  canvas.Pen.Style = psSolid;
  if (closed_) {
    // The cap covers the whole drawing; no body shows under it.
    canvas.Pen.Color = outlined ? clBlack : JumperColor();
    canvas.Brush.Color = JumperColor();
    canvas.Rectangle(0, 0, bw, bh);
  } else {
    // The 1-pixel margin keeps the background colour round the body.
    canvas.Pen.Color = outlined ? clBlack : BaseColor();
    canvas.Brush.Color = BaseColor();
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
  canvas.Brush.Color = PinColor();
  canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
  canvas.Ellipse(bw - cx - r, cy - r, bw - cx + r, cy + r);
}
