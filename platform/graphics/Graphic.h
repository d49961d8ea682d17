#pragma once
// A picture that can draw itself: bitmap or JPEG.

#include "core/ClassInfo.h"
#include "core/Object.h"
#include "core/Strings.h"
#include "core/Types.h"

namespace ui {

class TCanvas;

class TGraphic : public TPersistent {
  UI_CLASS(TGraphic, TPersistent)
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() <= 0 || Height() <= 0; }
  // The size a canvas gives it when drawing it at its own size, in the canvas's units.
  virtual TSize DrawnSize() const { return {Width(), Height()}; }

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);

  // This platform draws on 32-bit surfaces only, so no graphic carries a palette.
  bool PaletteModified() const { return false; }
  void* Palette() const { return nullptr; }

  // Draws the whole graphic stretched into rect of the canvas.
  virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;

  // Fires after the graphic's contents or size changed.
  TNotifyEvent OnChange;

 protected:
  void Changed();

 private:
  bool transparent_ = false;
};

}  // namespace ui
