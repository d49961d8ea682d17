#pragma once
// JPEG pictures decoded through libjpeg-turbo. Decoding errors become EInvalidGraphic; they
// never end the process.

#include <memory>
#include <optional>

#include "core/ClassInfo.h"
#include "core/Resources.h"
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

  // A compiled-in encoding of the same picture with twice the pixels each way, for canvases
  // of scale 2 and more. It is decoded the first time such a canvas draws the picture.
  void SetDenserSource(ResourceData data);
  bool HasDenserSource() const { return denserSource_.has_value(); }

  // On a scaled canvas the picture comes from the denser source where there is one, and is
  // otherwise enlarged smoothly.
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  void Assign(const TPersistent& source) override;

 private:
  // The denser source decoded, or nullptr when it is missing or does not decode to twice the
  // size (said once on the error output).
  const TBitmap* Denser() const;

  TBitmap bitmap_;
  Bytes encoded_;
  std::optional<ResourceData> denserSource_;
  mutable std::unique_ptr<TBitmap> denser_;
  mutable bool denserFailed_ = false;
  // The picture enlarged smoothly to the size it was last drawn at on a scaled canvas: a
  // photograph is painted again in parts, each of which then is a copy.
  mutable TBitmap enlarged_;
};

// Decodes JPEG data into a 32-bit bitmap, which keeps what it had when the data does not
// decode; throws EInvalidGraphic.
void DecodeJpeg(const Bytes& data, TBitmap& into);

// Starts decoding a picture compiled into the program on a thread of its own, for a program
// that knows which picture its first window shows: the decoding overlaps the program's own
// start.
// The first DecodeJpeg of the same bytes takes the result, or its error, as if it had decoded
// them itself.
void DecodeJpegAhead(ResourceData data);

}  // namespace ui
