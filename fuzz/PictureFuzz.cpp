// Pictures from arbitrary bytes, as a form description hands them over: a JPEG (decoded by
// libjpeg-turbo) or a BMP loads, anything else is refused with EInvalidGraphic.

#include <cstddef>
#include <cstdint>

#include "core/Exceptions.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui::TPicture picture;
  try {
    picture.LoadFromBytes(ui::Bytes(data, data + size));
  } catch (const ui::EInvalidGraphic&) {
    return 0;
  }
  // A loaded picture must be drawable at any size: stretch it onto a small canvas.
  ui::TBitmap target;
  target.SetSize(7, 5);
  picture.Graphic()->Draw(target.Canvas(), ui::Rect(0, 0, 7, 5));
  return 0;
}
