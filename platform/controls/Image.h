#pragma once
// Images: a picture (bitmap or JPEG) drawn at its own size in the top-left corner, centred
// with Center, or stretched over the control with Stretch. With AutoSize the control takes
// the picture's size. Where there is no picture the parent shows through.

#include "controls/GraphicControl.h"
#include "graphics/Picture.h"

namespace ui {

class TImage : public TGraphicControl {
  UI_CLASS(TImage, TGraphicControl)
 public:
  explicit TImage(TComponent* owner);

  TPicture* Picture() { return &picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  // Pixels of the picture's bottom-left colour are left out.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);

  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;

  AccRole AccRoleOf() const override { return AccRole::Image; }

 protected:
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;

 private:
  void PictureChanged();

  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool transparent_ = false;
};

}  // namespace ui
