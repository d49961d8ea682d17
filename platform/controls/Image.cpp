#include "controls/Image.h"

namespace ui {

UI_DEFINE_CLASS(TImage, TGraphicControl) {
  c.Creatable();
  c.Property("Center", &TImage::Center, &TImage::SetCenter, false);
  c.Object<TPicture>("Picture", &TImage::Picture);
  c.Property("Stretch", &TImage::Stretch, &TImage::SetStretch, false);
  c.Property("Transparent", &TImage::Transparent, &TImage::SetTransparent, false);
  c.Publish({"Align", "Anchors", "AutoSize", "Constraints", "Enabled", "Hint", "ParentShowHint",
             "ShowHint", "Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove",
             "OnMouseUp"});
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::PictureChanged() {
  if (TGraphic* graphic = picture_.Graphic(); graphic != nullptr && transparent_) {
    graphic->SetTransparent(true);
  }
  AdjustSize();
  Invalidate();
}

void TImage::SetStretch(bool value) {
  if (stretch_ == value) return;
  stretch_ = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  if (center_ == value) return;
  center_ = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  if (TGraphic* graphic = picture_.Graphic()) graphic->SetTransparent(value);
  Invalidate();
}

bool TImage::CanAutoSize(int& newWidth, int& newHeight) {
  if (picture_.Width() <= 0 || picture_.Height() <= 0) return true;
  newWidth = picture_.Width();
  newHeight = picture_.Height();
  return true;
}

TRect TImage::DestRect() const {
  if (stretch_) return ClientRect();
  int left = center_ ? (Width() - picture_.Width()) / 2 : 0;
  int top = center_ ? (Height() - picture_.Height()) / 2 : 0;
  return Bounds(left, top, picture_.Width(), picture_.Height());
}

void TImage::Paint() {
  TCanvas& canvas = Canvas();
  if (IsDesigning()) {
    canvas.Pen.Style = psDash;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(ClientRect());
  }
  const TGraphic* graphic = picture_.Graphic();
  if (graphic == nullptr || graphic->Empty()) return;
  canvas.StretchDraw(DestRect(), *graphic);
}

}  // namespace ui
