#include "SetupCtrls/JumperDrawing.h"

#include "SetupCtrls/RadioPanel.h"

using namespace ui;

namespace {

bool IsQuarterTurn(TOrientationType orientation) {
  return orientation == otLeft || orientation == otRight;
}

// Where pixel (x, y) of a bw x bh upright drawing lands in the turned image.
TPoint Turned(TOrientationType orientation, int x, int y, int bw, int bh) {
  switch (orientation) {
    case otDown:
      return {bw - 1 - x, bh - 1 - y};
    case otLeft:
      return {y, bw - 1 - x};
    case otRight:
      return {bh - 1 - y, x};
    case otUp:
      break;
  }
  return {x, y};
}

}  // namespace

bool AreOpposite(TOrientationType a, TOrientationType b) {
  return a != b && IsQuarterTurn(a) == IsQuarterTurn(b);
}

void DrawJumperBackground(TCanvas& canvas, const TControl& jumper) {
  const TRadioPanel* panel = ExactRadioPanel(jumper.Parent());
  const TColor background = panel != nullptr ? panel->Color() : clBtnFace;
  canvas.Brush.Color = background;
  canvas.Pen.Color = background;
  canvas.Rectangle(0, 0, canvas.TargetSize().cx, canvas.TargetSize().cy);
}

TBitmap& TJumperDrawing::Upright(TOrientationType orientation, int width, int height,
                                 int scale) {
  upright_.SetScale(scale);
  if (IsQuarterTurn(orientation)) {
    upright_.SetSize(height * scale, width * scale);
  } else {
    upright_.SetSize(width * scale, height * scale);
  }
  return upright_;
}

void TJumperDrawing::SwapSizeIfPending(TGraphicControl& jumper) {
  if (!sizeSwapPending_) return;
  sizeSwapPending_ = false;
  if (!paintedOnce_) return;
  const int oldWidth = jumper.Width();
  const int oldHeight = jumper.Height();
  jumper.SetWidth(oldHeight);
  jumper.SetHeight(oldWidth);
}

void TJumperDrawing::Present(TGraphicControl& jumper, TOrientationType orientation) {
  Turn(orientation);
  const TRect area = Rect(0, 0, jumper.Width(), jumper.Height());
  jumper.Canvas().CopyRect(area, oriented_.Canvas(), area);
  paintedOnce_ = true;
}

void TJumperDrawing::Turn(TOrientationType orientation) {
  const int bw = upright_.Width();
  const int bh = upright_.Height();
  oriented_.SetScale(upright_.Scale());
  if (IsQuarterTurn(orientation)) {
    oriented_.SetSize(bh, bw);
  } else {
    oriented_.SetSize(bw, bh);
  }
  for (int y = 0; y < bh; ++y) {
    for (int x = 0; x < bw; ++x) {
      const TPoint to = Turned(orientation, x, y, bw, bh);
      oriented_.SetPixel(to.X, to.Y, upright_.Pixel(x, y));
    }
  }
}
