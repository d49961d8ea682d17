#pragma once
// What the two-pin and three-pin jumpers share in painting. A jumper is always drawn upright
// (pins in a horizontal row) into an off-screen bitmap, turned into a second bitmap facing its
// orientation, and that one is copied to the screen in one go, so no half-drawn state shows.

#include "SetupCtrls/Types.h"
#include "controls/GraphicControl.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

// otUp and otDown are opposites, and so are otLeft and otRight: turning between opposites
// keeps a jumper's width and height.
bool AreOpposite(TOrientationType a, TOrientationType b);

// Stores value and repaints the jumper, only when value differs from what is stored.
template <class T>
void SetAndRepaint(ui::TControl& jumper, T& field, T value) {
  if (field == value) return;
  field = value;
  jumper.Invalidate();
}

// Fills the whole upright drawing, pen included, with the colour the jumper stands on: the
// colour of a radio panel it sits in directly, else the button face.
void DrawJumperBackground(ui::TCanvas& canvas, const ui::TControl& jumper);

// Puts the pen and brush of a canvas back as they were, so that every paint starts from the
// canvas's own settings whatever the previous one left.
class TPenBrushKeeper {
 public:
  explicit TPenBrushKeeper(ui::TCanvas& canvas)
      : canvas_(canvas), pen_(canvas.Pen), brush_(canvas.Brush) {}
  ~TPenBrushKeeper() {
    canvas_.Pen = pen_;
    canvas_.Brush = brush_;
  }
  TPenBrushKeeper(const TPenBrushKeeper&) = delete;
  TPenBrushKeeper& operator=(const TPenBrushKeeper&) = delete;

 private:
  ui::TCanvas& canvas_;
  ui::TPen pen_;
  ui::TBrush brush_;
};

// The two bitmaps of a jumper and the bookkeeping of its size exchange.
class TJumperDrawing {
 public:
  // The upright drawing, sized for a control of width x height facing orientation: a
  // quarter-turned jumper's sides are exchanged so that the pins still lie in a row. It has the
  // scale of the surface the jumper is shown on, so that it is drawn at the screen's resolution.
  ui::TBitmap& Upright(TOrientationType orientation, int width, int height, int scale);

  // An orientation change across the pairs of opposites: the control's width and height are
  // exchanged at the next paint.
  void SwapSizeAtNextPaint() { sizeSwapPending_ = true; }

  // Just before a paint: exchanges the jumper's width and height if an orientation change asked
  // for it. Not before the first paint, so that the size a description gives together with an
  // orientation stands as given.
  void SwapSizeIfPending(ui::TGraphicControl& jumper);

  // Turns the upright drawing to orientation and copies it to the jumper.
  void Present(ui::TGraphicControl& jumper, TOrientationType orientation);

 private:
  void Turn(TOrientationType orientation);

  ui::TBitmap oriented_;
  ui::TBitmap upright_;
  bool sizeSwapPending_ = false;
  bool paintedOnce_ = false;
};
