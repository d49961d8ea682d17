/*
 * Turns property changes into repaints, and each paint into an upright drawing by the derived
 * class, which drawing_ then rotates and copies to the control.
 */
#include "SetupCtrls/Jumper.h"

using namespace ui;

UI_DEFINE_CLASS(TJumper, TGraphicControl) {}

TJumper::TJumper(TComponent* owner, int width, int height) : TGraphicControl(owner) {
  SetWidth(width);
  SetHeight(height);
}

void TJumper::SetOrientation(TOrientationType value) {
  if (value == orientation_) return;
  // Once painted, a 40 x 20 jumper going from otUp to otLeft becomes 20 x 40; going to otDown it
  // keeps its size.
  if (!AreOpposite(orientation_, value)) drawing_.SwapSizeAtNextPaint();
  orientation_ = value;
  Invalidate();
}

void TJumper::SetBaseColor(TColor value) { SetAndRepaint(*this, baseColor_, value); }
void TJumper::SetJumperColor(TColor value) { SetAndRepaint(*this, jumperColor_, value); }
void TJumper::SetPinColor(TColor value) { SetAndRepaint(*this, pinColor_, value); }
void TJumper::SetBorderStyle(TBorderStyle value) { SetAndRepaint(*this, borderStyle_, value); }

void TJumper::BeforePaint() { drawing_.SwapSizeIfPending(*this); }

void TJumper::Paint() {
  DrawUpright(drawing_.Upright(orientation_, Width(), Height(), Canvas().Scale()).Canvas());
  drawing_.Present(*this, orientation_);
}
