#include "SetupCtrls/ThreeJumper.h"

#include <algorithm>

using namespace ui;

namespace {

// Pin centres lie at cx, mid and bw - cx on the row cy; q is the reach of a cap from mid.
struct PinRow {
  int bw, bh, cx, r, cy, mid, q;
};

PinRow LayOutPins(int bw, int bh) {
  const int n = Round((bw - 2) / 4.5);
  const int cx = n + 1;
  const int mid = bw / 2;
  return {bw, bh, cx, std::min(n / 3, Round((bh - 2) / 4.0)), bh / 2, mid, mid - cx + 2};
}

void DrawCap(TCanvas& canvas, const PinRow& row, TJumperState state, TColor colour) {
  // The cap keeps its black outline whatever BorderStyle says.
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = colour;
  if (state == jsLeft) canvas.Rectangle(0, 0, row.mid + row.q / 2, row.bh);
  if (state == jsRight) canvas.Rectangle(row.mid - row.q / 2, 0, row.bw, row.bh);
}

}  // namespace

// JumperState comes before AllowOpen, so a description that sets both applies the state first
// and clearing AllowOpen afterwards cannot leave the jumper open.
UI_DEFINE_CLASS(TThreeJumper, TJumper) {
  c.Creatable();
  c.Property("JumperState", &TThreeJumper::JumperState, &TThreeJumper::SetJumperState, jsOpen);
  c.Property("BaseColor", &TThreeJumper::BaseColor, &TThreeJumper::SetBaseColor, clGray);
  c.Property("PinColor", &TThreeJumper::PinColor, &TThreeJumper::SetPinColor, clYellow);
  c.Property("JumperColor", &TThreeJumper::JumperColor, &TThreeJumper::SetJumperColor, clMaroon);
  c.Property("Orientation", &TThreeJumper::Orientation, &TThreeJumper::SetOrientation, otUp);
  c.Property("BorderStyle", &TThreeJumper::BorderStyle, &TThreeJumper::SetBorderStyle, bsSingle);
  c.Property("AllowOpen", &TThreeJumper::AllowOpen, &TThreeJumper::SetAllowOpen, true);
  c.Publish({"Align", "Anchors", "Enabled", "Constraints", "ParentShowHint", "ShowHint", "Visible",
             "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnClick"});
}

TThreeJumper::TThreeJumper(TComponent* owner) : TJumper(owner, 43, 18) {}

void TThreeJumper::SetJumperState(TJumperState value) {
  if (value == jsOpen && !allowOpen_) return;
  SetAndRepaint(*this, jumperState_, value);
}

void TThreeJumper::SetAllowOpen(bool value) {
  if (value == allowOpen_) return;
  allowOpen_ = value;
  if (!allowOpen_ && jumperState_ == jsOpen) SetJumperState(jsLeft);
  Invalidate();
}

TJumperState TThreeJumper::NextState() const {
  switch (jumperState_) {
    case jsOpen:
      return jsLeft;
    case jsLeft:
      return jsRight;
    case jsRight:
      break;
  }
  return allowOpen_ ? jsOpen : jsLeft;
}

void TThreeJumper::Click() {
  SetJumperState(NextState());
  inherited::Click();
}

void TThreeJumper::DrawUpright(TCanvas& canvas) const {
  const TPenBrushKeeper keeper(canvas);
  const PinRow row = LayOutPins(canvas.TargetSize().cx, canvas.TargetSize().cy);
  DrawJumperBackground(canvas, *this);
  // The pen is solid here: every paint hands the canvas back with its own solid pen.
  canvas.Pen.Color = BorderStyle() == bsSingle ? clBlack : BaseColor();
  canvas.Brush.Color = BaseColor();
  canvas.RoundRect(1, 1, row.bw - 1, row.bh - 1, row.bh / 2, row.bh / 2);
  DrawCap(canvas, row, jumperState_, JumperColor());
  canvas.Pen.Style = psClear;
  canvas.Brush.Color = PinColor();
  for (const int x : {row.cx, row.mid, row.bw - row.cx}) {
    canvas.Ellipse(x - row.r, row.cy - row.r, x + row.r, row.cy + row.r);
  }
}
