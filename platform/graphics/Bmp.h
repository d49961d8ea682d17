#pragma once
// BMP files, as far as pictures of this program go: uncompressed 24- and 32-bit ones.

#include "core/ClassInfo.h"
#include "graphics/Bitmap.h"

namespace ui {

bool LooksLikeBmp(const Bytes& data);
// Throws EInvalidGraphic naming what is wrong; into is unchanged then.
void DecodeBmp(const Bytes& data, TBitmap& into);
// A 32-bit uncompressed BMP file of bitmap.
Bytes EncodeBmp(const TBitmap& bitmap);

}  // namespace ui
