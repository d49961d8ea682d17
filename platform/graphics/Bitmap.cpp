#include "graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "core/Exceptions.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"

namespace ui {

namespace {
constexpr size_t kBytesPerPixel = 4;
}  // namespace

UI_DEFINE_CLASS(TBitmap, TGraphic) {}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // Keeping the overlapping part costs little and spares callers that grow a surface a redraw
  // of what they had.
  const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
  PixelBlock resized = Allocate(rowBytes * static_cast<size_t>(height));
  std::memset(resized.get(), 0xFF, rowBytes * static_cast<size_t>(height));
  const size_t keptRow = std::min(rowBytes, static_cast<size_t>(width_) * kBytesPerPixel);
  // A side of zero keeps nothing, and its rows have no bytes to copy from or to.
  for (int y = 0; keptRow > 0 && y < std::min(height, height_); ++y) {
    std::memcpy(resized.get() + static_cast<size_t>(y) * rowBytes, ScanLine(y), keptRow);
  }
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
  Resized();
}

void TBitmap::Reallocate(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // A shared segment that holds the new size without wasting half of itself is kept: its pages
  // are there already, and the window system has it attached.
  const PixelRelease& block = pixels_.get_deleter();
  const bool keep = pixels_ && block.sharedId >= 0 && ByteCount() <= block.mappedBytes &&
                    ByteCount() > block.mappedBytes / 2;
  if (!keep) {
    pixels_.reset();
    pixels_ = Allocate(ByteCount());
  }
  Resized();
}

void TBitmap::Adopt(int width, int height, std::unique_ptr<uint8_t[]> pixels) {
  pixels_ = AdoptPixels(std::move(pixels));
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  Resized();
}

void TBitmap::SetScale(int scale) {
  scale = std::max(scale, 1);
  if (scale == scale_) return;
  scale_ = scale;
  Resized();
}

TSize TBitmap::DrawnSize() const {
  return {(width_ + scale_ - 1) / scale_, (height_ + scale_ - 1) / scale_};
}

void TBitmap::Resized() {
  if (canvas_) {
    const TSize drawn = DrawnSize();
    canvas_->SetClipRect(Rect(0, 0, drawn.cx, drawn.cy));
  }
  Changed();
}

PixelBlock TBitmap::Allocate(size_t bytes) const {
  return shared_ ? AllocateSharedPixels(bytes) : AllocatePixels(bytes);
}

size_t TBitmap::ByteCount() const {
  return static_cast<size_t>(width_) * static_cast<size_t>(height_) * kBytesPerPixel;
}

uint8_t* TBitmap::ScanLine(int y) {
  return const_cast<uint8_t*>(std::as_const(*this).ScanLine(y));
}

const uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= height_) {
    throw EInvalidGraphic("Scan line index " + std::to_string(y) + " out of range (height " +
                          std::to_string(height_) + ")");
  }
  // Not &pixels_[...]: a bitmap of width zero has rows but no bytes.
  return pixels_.get() + static_cast<size_t>(y) * static_cast<size_t>(width_) * kBytesPerPixel;
}

uint32_t TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * kBytesPerPixel;
  return uint32_t{p[2]} | (uint32_t{p[1]} << 8) | (uint32_t{p[0]} << 16);
}

void TBitmap::SetPixel(int x, int y, uint32_t bbggrr) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * kBytesPerPixel;
  p[0] = GetBValue(bbggrr);
  p[1] = GetGValue(bbggrr);
  p[2] = GetRValue(bbggrr);
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty()) return;
  // A transparent bitmap leaves out the colour of its bottom-left pixel, as the window
  // system's pictures always did.
  std::optional<uint32_t> transparentColor;
  if (Transparent()) transparentColor = Pixel(0, height_ - 1);
  canvas.StretchBitmap(rect, *this, Rect(0, 0, width_, height_), transparentColor);
}

void TBitmap::Assign(const TPersistent& source) {
  if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(&source)) {
    Assign(jpeg->Bitmap());
    return;
  }
  const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
  if (bitmap == nullptr) {
    inherited::Assign(source);
    return;
  }
  if (bitmap == this) return;
  if (ByteCount() != bitmap->ByteCount()) pixels_.reset();
  width_ = bitmap->width_;
  height_ = bitmap->height_;
  scale_ = bitmap->scale_;
  if (!pixels_) pixels_ = Allocate(ByteCount());
  if (ByteCount() > 0) std::memcpy(pixels_.get(), bitmap->pixels_.get(), ByteCount());
  Resized();
}

}  // namespace ui
