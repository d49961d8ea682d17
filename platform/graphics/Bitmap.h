#pragma once
// 32-bit bitmaps: rows of blue, green, red and one unused byte, top row first.

#include <cstdint>
#include <memory>

#include "graphics/Color.h"
#include "graphics/Graphic.h"
#include "graphics/PixelMemory.h"

namespace ui {

class TCanvas;

class TBitmap : public TGraphic {
  UI_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  ~TBitmap() override;

  // In pixels of the bitmap, whatever its scale.
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Pixels per logical pixel each way: a window's surface on a high-density screen holds N x N
  // pixels for every pixel the forms place, and its canvas draws at that resolution. 1 for
  // every other bitmap.
  int Scale() const { return scale_; }
  void SetScale(int scale);
  // The size a canvas drawing it places: its pixels over its scale.
  TSize DrawnSize() const override;
  // Resizes; the contents are undefined afterwards except that new pixels are white.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  // Resizes and drops the contents: for a bitmap about to be painted whole. The old pixels go
  // before the new ones come, and the new ones are not written until painted, so a large
  // window's surface costs its size once and no more.
  void Reallocate(int width, int height);
  // Whether the pixels, from the next time they are allocated, go where the window system can
  // read them without a copy (graphics/PixelMemory.h): for a window's surface.
  void SetShared(bool shared) { shared_ = shared; }
  // The shared memory segment the pixels are, or -1.
  int SharedMemoryId() const { return pixels_ ? pixels_.get_deleter().sharedId : -1; }
  // Takes pixels already laid out as this class keeps them: width * height * 4 bytes.
  void Adopt(int width, int height, std::unique_ptr<uint8_t[]> pixels);

  // Direct access to row y: Width() pixels of 4 bytes each (B, G, R, unused).
  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;

  // The pixel at (x, y) as $00BBGGRR; out-of-range reads give 0.
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t bbggrr);

  TCanvas& Canvas();

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  void Assign(const TPersistent& source) override;

 private:
  int width_ = 0;
  int height_ = 0;
  int scale_ = 1;
  size_t ByteCount() const;
  PixelBlock Allocate(size_t bytes) const;
  // After new pixels: the canvas draws on all of them, and those watching hear of the change.
  void Resized();

  bool shared_ = false;
  PixelBlock pixels_;
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace ui
