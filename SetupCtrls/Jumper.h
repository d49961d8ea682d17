#pragma once
// What the two-pin and the three-pin jumper share: a graphic control facing one of four
// orientations, in a body, a cap and a pin colour, with black outlines or none. Each jumper
// draws itself upright; the drawing is turned and shown here (JumperDrawing.h). A form
// description never names this class: each jumper describes its properties itself, in its own
// order.

#include "SetupCtrls/JumperDrawing.h"
#include "SetupCtrls/Types.h"
#include "controls/GraphicControl.h"

class TJumper : public ui::TGraphicControl {
  UI_CLASS(TJumper, ui::TGraphicControl)
 public:
  TOrientationType Orientation() const { return orientation_; }
  // A turn between the pairs of opposites exchanges width and height at the next paint.
  void SetOrientation(TOrientationType value);
  ui::TColor BaseColor() const { return baseColor_; }
  void SetBaseColor(ui::TColor value);
  ui::TColor JumperColor() const { return jumperColor_; }
  void SetJumperColor(ui::TColor value);
  ui::TColor PinColor() const { return pinColor_; }
  void SetPinColor(ui::TColor value);
  ui::TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::TBorderStyle value);

 protected:
  TJumper(ui::TComponent* owner, int width, int height);
  // Draws the jumper upright, its pins in a horizontal row, over the whole of canvas.
  virtual void DrawUpright(ui::TCanvas& canvas) const = 0;
  void BeforePaint() override;
  void Paint() override;

 private:
  TOrientationType orientation_ = otUp;
  TJumperDrawing drawing_;
  ui::TColor baseColor_ = ui::clGray;
  ui::TColor jumperColor_ = ui::clMaroon;
  ui::TColor pinColor_ = ui::clYellow;
  ui::TBorderStyle borderStyle_ = ui::bsSingle;
};
