#pragma once
// JPEG pictures decoded through libjpeg-turbo. Decoding errors become EInvalidGraphic; they
// never end the process.

#include <memory>

#include "core/ClassInfo.h"
#include "graphics/Bitmap.h"
#include "graphics/Graphic.h"

namespace ui {

class TJPEGImage : public TGraphic {
  UI_CLASS(TJPEGImage, TGraphic)
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  // Decodes data; throws EInvalidGraphic naming what is wrong (not a JPEG, corrupt,
  // truncated). A failed load leaves the image as it was.
  void LoadFromBytes(const Bytes& data);

  int Width() const override { return bitmap_.Width(); }
  int Height() const override { return bitmap_.Height(); }
  const TBitmap& Bitmap() const { return bitmap_; }
  const Bytes& Encoded() const { return encoded_; }

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  void Assign(const TPersistent& source) override;

 private:
  TBitmap bitmap_;
  Bytes encoded_;
};

// Decodes JPEG data into a 32-bit bitmap, which keeps what it had when the data does not
// decode; throws EInvalidGraphic.
void DecodeJpeg(const Bytes& data, TBitmap& into);

}  // namespace ui
