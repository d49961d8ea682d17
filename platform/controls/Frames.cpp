#include "controls/Frames.h"

#include "controls/WinControl.h"

namespace ui {

void FillSolid(TCanvas& canvas, const TRect& rect, TColor color) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = color;
  canvas.FillRect(rect);
}

void DrawRing(TCanvas& canvas, TRect& rect, TColor topLeft, TColor bottomRight) {
  if (rect.IsEmpty()) return;
  FillSolid(canvas, {rect.Left, rect.Top, rect.Right - 1, rect.Top + 1}, topLeft);
  FillSolid(canvas, {rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1}, topLeft);
  FillSolid(canvas, {rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, bottomRight);
  FillSolid(canvas, {rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, bottomRight);
  rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
}

void DrawRaisedEdge(TCanvas& canvas, TRect& rect) {
  DrawRing(canvas, rect, clBtnHighlight, cl3DDkShadow);
  DrawRing(canvas, rect, cl3DLight, clBtnShadow);
}

void DrawSunkenEdge(TCanvas& canvas, TRect& rect) {
  DrawRing(canvas, rect, clBtnShadow, clBtnHighlight);
  DrawRing(canvas, rect, cl3DDkShadow, cl3DLight);
}

void DrawFlatFrame(TCanvas& canvas, TRect& rect, TColor color) {
  DrawRing(canvas, rect, color, color);
}

void DrawButtonFrame(TCanvas& canvas, TRect& rect, bool pushed) {
  if (pushed) {
    DrawFlatFrame(canvas, rect, clBtnShadow);
    // The face moves by a pixel, as if pressed into the screen.
    rect.Left += 1;
    rect.Top += 1;
  } else {
    DrawRaisedEdge(canvas, rect);
  }
}

void DrawFocusRect(TCanvas& canvas, const TRect& rect) {
  if (rect.IsEmpty()) return;
  auto dot = [&](int x, int y) {
    if ((x + y) % 2 == 0) canvas.SetPixel(x, y, clBlack);
  };
  for (int x = rect.Left; x < rect.Right; ++x) {
    dot(x, rect.Top);
    dot(x, rect.Bottom - 1);
  }
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    dot(rect.Left, y);
    dot(rect.Right - 1, y);
  }
}

void DrawArrow(TCanvas& canvas, const TRect& area, ArrowDirection direction, TColor color) {
  constexpr int kRows = 4;  // 7, 5, 3 and 1 pixels wide
  int left = area.Left + (area.Width() - 7) / 2;
  int top = area.Top + (area.Height() - kRows) / 2;
  for (int i = 0; i < kRows; ++i) {
    int row = direction == ArrowDirection::Down ? top + i : top + kRows - 1 - i;
    FillSolid(canvas, {left + i, row, left + 7 - i, row + 1}, color);
  }
}

void DrawDisabledArrow(TCanvas& canvas, const TRect& area, ArrowDirection direction) {
  DrawArrow(canvas, area.Offset(1, 1), direction, clBtnHighlight);
  DrawArrow(canvas, area, direction, clBtnShadow);
}

TColor BackgroundColor(const TControl& control) {
  if (control.ParentColor() && control.Parent() != nullptr) return control.Parent()->Color();
  return control.Color();
}

}  // namespace ui
