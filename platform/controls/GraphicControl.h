#pragma once
// A control without a window of its own: it paints on its parent's surface and takes no focus.

#include <memory>

#include "controls/Control.h"

namespace ui {

class TGraphicControl : public TControl {
  UI_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

  // The parent's painted surface under this control; drawing is clipped to the control.
  TCanvas& Canvas();
  // Paints the control now, on its canvas; the parent calls it in its painting order.
  void PaintOn(TBitmap& surface, TPoint origin, const TRect& clip);

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace ui
