#pragma once
// A graphic control that fills its whole area with one colour and counts its paints, for tests
// of what is painted when.

#include "controls/GraphicControl.h"

namespace ui::test {

class TSwatch : public TGraphicControl {
 public:
  TSwatch(TComponent* owner, TColor colour) : TGraphicControl(owner), colour_(colour) {}
  void Paint() override {
    Canvas().Brush.Color = colour_;
    Canvas().FillRect(ClientRect());
    ++paints;
  }
  int paints = 0;

 private:
  TColor colour_;
};

}  // namespace ui::test
