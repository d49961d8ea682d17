#include "controls/GraphicControl.h"

#include "controls/Form.h"
#include "controls/WinControl.h"

namespace ui {

UI_DEFINE_CLASS(TGraphicControl, TControl) {}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() {
  TCustomForm* form = GetParentForm(this);
  static TBitmap nowhere;
  TBitmap& surface = form != nullptr ? form->SurfaceBitmap() : nowhere;
  TPoint origin = SurfaceOrigin();
  TRect clip = SurfaceRect().Offset(-origin.X, -origin.Y);
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(surface, origin, clip);
  canvas_->Bind(surface, origin, clip);
  return *canvas_;
}

void TGraphicControl::PaintOn(TBitmap& surface, TPoint parentOrigin, const TRect& clip) {
  const TRect bounds = BoundsRect();
  const TRect area = bounds.Offset(parentOrigin.X, parentOrigin.Y).Intersect(clip);
  if (area.IsEmpty()) return;
  const TPoint origin{parentOrigin.X + bounds.Left, parentOrigin.Y + bounds.Top};
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(surface, origin, TRect{});
  canvas_->Bind(surface, origin, area.Offset(-origin.X, -origin.Y));
  canvas_->Font.Assign(GetFont());
  Paint();
}

}  // namespace ui
