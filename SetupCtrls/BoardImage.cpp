#include "SetupCtrls/BoardImage.h"

#include <algorithm>
#include <cmath>

#include "SetupCtrls/BoardHighlight.h"
#include "SetupCtrls/PopupForm.h"
#include "controls/Form.h"

using namespace ui;

UI_DEFINE_CLASS(TBoardImage, TCustomPanel) {
  c.Creatable();
  c.Reference("First", &TBoardImage::First, &TBoardImage::SetFirst);
  c.Reference("Menu", &TBoardImage::Menu, &TBoardImage::SetMenu);
  c.Property("CenterOnForm", &TBoardImage::CenterOnForm, &TBoardImage::SetCenterOnForm, true);
  c.Property("Scale", &TBoardImage::Scale, &TBoardImage::SetScale, true);
  c.Publish({"Align", "Anchors"});
  c.Property("AutoSize", &TBoardImage::AutoSize, &TBoardImage::SetAutoSize, true);
  c.Property("Center", &TBoardImage::Center, &TBoardImage::SetCenter, false);
  c.Publish({"Constraints", "Enabled", "ParentShowHint"});
  c.Object<TPicture>("Picture", &TBoardImage::Picture);
  c.Publish({"ShowHint"});
  c.Property("Stretch", &TBoardImage::Stretch, &TBoardImage::SetStretch, false);
  c.Property("Transparent", &TBoardImage::Transparent, &TBoardImage::SetTransparent, false);
  c.Publish({"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

TBoardImage::TBoardImage(TComponent* owner) : TCustomPanel(owner) {
  picture_.OnChange = [this](TObject*) { PictureUpdated(); };
  SetHeight(105);
  SetWidth(105);
  aspect_ = 1.0;
  SetAutoSize(true);
  scale_ = true;
  menu_ = nullptr;
  centerOnForm_ = true;
  designPosSaved_ = false;
  SetStretch(false);
  // The keyboard's way to the rings.
  SetTabStop(true);
}

TBoardImage::~TBoardImage() { picture_.OnChange = nullptr; }

void TBoardImage::SetFirst(TBoardHighlight* value) {
  first_ = value;
  if (value != nullptr) value->FreeNotification(this);
}

void TBoardImage::SetMenu(TMainMenu* value) {
  menu_ = value;
  if (value != nullptr) value->FreeNotification(this);
}

void TBoardImage::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == first_) first_ = nullptr;
  if (component == menu_) menu_ = nullptr;
  if (component == current_) current_ = nullptr;
  shownPopups_.erase(std::remove_if(shownPopups_.begin(), shownPopups_.end(),
                                    [component](TPopupForm* popup) {
                                      return static_cast<TComponent*>(popup) == component;
                                    }),
                     shownPopups_.end());
}

void TBoardImage::SetScale(bool value) {
  if (scale_ == value) return;
  scale_ = value;
  PictureUpdated();
}

void TBoardImage::SetCenter(bool value) {
  if (center_ == value) return;
  center_ = value;
  PictureUpdated();
}

void TBoardImage::SetStretch(bool value) {
  if (stretch_ == value) return;
  stretch_ = value;
  PictureUpdated();
}

void TBoardImage::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  PictureUpdated();
}

void* TBoardImage::GetPalette() const {
  return picture_.Graphic() != nullptr ? picture_.Graphic()->Palette() : nullptr;
}

TRect TBoardImage::PictureRect() const {
  if (stretch_) return ClientRect();
  int w = picture_.Width();
  int h = picture_.Height();
  if (center_) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
  return {0, 0, w, h};
}

void TBoardImage::PictureUpdated() {
  int w = picture_.Width();
  int h = picture_.Height();
  if (w > 0 && h > 0) {
    double ratio = static_cast<double>(h) / static_cast<double>(w);
    aspect_ = std::isfinite(ratio) ? ratio : 1.0;
    if (AutoSize()) SetBounds(Left(), Top(), w, h);
  }
  TGraphic* graphic = picture_.Graphic();
  TControlStyle style = ControlStyle();
  if (graphic != nullptr) {
    graphic->SetTransparent(transparent_);
    bool covers = stretch_ || (graphic->Width() >= Width() && graphic->Height() >= Height());
    if (!graphic->Transparent() && covers) {
      style.Include(csOpaque);
    } else {
      style.Exclude(csOpaque);
    }
    SetControlStyle(style);
    if (PaletteUpdated() && drawing_) Update();
  } else {
    SetControlStyle(style.Exclude(csOpaque));
  }
  if (!drawing_) Invalidate();
}

bool TBoardImage::PaletteUpdated() {
  TGraphic* graphic = picture_.Graphic();
  if (!Visible() || InState(csLoading) || graphic == nullptr || !graphic->PaletteModified()) {
    return false;
  }
  // Graphics on this platform never report a modified palette, so nothing needs realising.
  return false;
}

bool TBoardImage::CanAutoSize(int& newWidth, int& newHeight) {
  int w = picture_.Width();
  int h = picture_.Height();
  if (IsDesigning() && (w <= 0 || h <= 0)) return true;
  if (Align() == alNone || Align() == alLeft || Align() == alRight) newWidth = w;
  if (Align() == alNone || Align() == alTop || Align() == alBottom) newHeight = h;
  return true;
}

void TBoardImage::BeforePaint() {
  if (!designPosSaved_) {
    designLeft_ = Left();
    designTop_ = Top();
    designPosSaved_ = true;
  }
  // The outer size of the parent counts: for the main form, frame, caption and menu bar too.
  if (centerOnForm_ && !IsDesigning() && Parent() != nullptr) {
    SetLeft((Parent()->Width() - Width()) / 2);
    SetTop((Parent()->Height() - Height()) / 2);
  }
  if (IsDesigning() && scale_) SetHeight(Round(Width() * aspect_));
}

void TBoardImage::Paint() {
  TCanvas& canvas = Canvas();
  if (IsDesigning()) {
    canvas.Pen.Style = psDash;
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(0, 0, Width(), Height());
  }
  bool saved = drawing_;
  drawing_ = true;
  try {
    if (TGraphic* graphic = picture_.Graphic()) canvas.StretchDraw(PictureRect(), *graphic);
  } catch (...) {
    drawing_ = saved;
    throw;
  }
  drawing_ = saved;
}

void TBoardImage::OpenFirst(TMessage& message) {
  if (first_ == nullptr) return;
  first_->Perform(CM_MOUSEENTER, message.WParam, message.LParam);
  first_->Click();
  first_->Perform(CM_MOUSELEAVE, message.WParam, message.LParam);
}

void TBoardImage::Dispatch(TMessage& message) {
  if (message.Msg == WM_OPENFIRST) {
    OpenFirst(message);
    return;
  }
  TCustomPanel::Dispatch(message);
}
