#include "graphics/Bmp.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Exceptions.h"

namespace ui {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr long long kMaxPixels = 1ll << 26;

uint32_t Read32(const Bytes& data, size_t at) {
  return uint32_t{data[at]} | (uint32_t{data[at + 1]} << 8) | (uint32_t{data[at + 2]} << 16) |
         (uint32_t{data[at + 3]} << 24);
}

uint16_t Read16(const Bytes& data, size_t at) {
  return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
}

void Put32(Bytes& data, uint32_t value) {
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(Bytes& data, uint16_t value) {
  data.push_back(static_cast<uint8_t>(value));
  data.push_back(static_cast<uint8_t>(value >> 8));
}

struct BmpLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bytesPerPixel = 0;
  size_t stride = 0;
  size_t pixelsAt = 0;
};

BmpLayout ReadLayout(const Bytes& data) {
  if (!LooksLikeBmp(data) || data.size() < kFileHeaderSize + kInfoHeaderSize) {
    throw EInvalidGraphic("BMP picture is damaged: its header is incomplete");
  }
  if (Read32(data, 14) < kInfoHeaderSize) {
    throw EInvalidGraphic("BMP picture has an old-style header this program cannot read");
  }
  const auto width = static_cast<int32_t>(Read32(data, 18));
  const auto height = static_cast<int32_t>(Read32(data, 22));
  const uint16_t bits = Read16(data, 28);
  const uint32_t compression = Read32(data, 30);
  if ((bits != 24 && bits != 32) || compression != kUncompressed) {
    throw EInvalidGraphic("BMP picture uses a format this program cannot read (" +
                          std::to_string(bits) + " bits per pixel, compression " +
                          std::to_string(compression) + ")");
  }
  const long long rows = std::llabs(static_cast<long long>(height));
  if (width <= 0 || rows == 0 || width * rows > kMaxPixels) {
    throw EInvalidGraphic("BMP picture has an impossible size (" + std::to_string(width) + " x " +
                          std::to_string(height) + ")");
  }
  BmpLayout layout;
  layout.width = width;
  layout.height = static_cast<int>(rows);
  layout.topDown = height < 0;
  layout.bytesPerPixel = bits / 8;
  layout.stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  layout.pixelsAt = Read32(data, 10);
  if (layout.pixelsAt > data.size() ||
      (data.size() - layout.pixelsAt) / layout.stride < static_cast<size_t>(rows)) {
    throw EInvalidGraphic("BMP picture is damaged: its pixel data is cut short");
  }
  return layout;
}

}  // namespace

bool LooksLikeBmp(const Bytes& data) {
  return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

void DecodeBmp(const Bytes& data, TBitmap& into) {
  const BmpLayout layout = ReadLayout(data);
  into.SetSize(layout.width, layout.height);
  for (int row = 0; row < layout.height; ++row) {
    const uint8_t* source = &data[layout.pixelsAt + static_cast<size_t>(row) * layout.stride];
    uint8_t* dest = into.ScanLine(layout.topDown ? row : layout.height - 1 - row);
    for (int x = 0; x < layout.width; ++x) {
      std::memcpy(dest + static_cast<size_t>(x) * 4,
                  source + static_cast<size_t>(x) * static_cast<size_t>(layout.bytesPerPixel), 3);
      dest[x * 4 + 3] = 0;
    }
  }
}

Bytes EncodeBmp(const TBitmap& bitmap) {
  const size_t stride = static_cast<size_t>(bitmap.Width()) * 4;
  const size_t pixelBytes = stride * static_cast<size_t>(bitmap.Height());
  Bytes out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + pixelBytes));
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize));
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(bitmap.Width()));
  Put32(out, static_cast<uint32_t>(-bitmap.Height()));  // negative: rows top first, as ours
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, kUncompressed);
  Put32(out, static_cast<uint32_t>(pixelBytes));
  Put32(out, 3780);  // 96 pixels per inch, in pixels per metre
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    out.insert(out.end(), row, row + stride);
  }
  return out;
}

}  // namespace ui
