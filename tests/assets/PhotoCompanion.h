#pragma once
// A board photograph X.jpg has a companion X@2x.jpg for screens drawn at twice the density: the
// same framing with twice the pixels each way. These helpers load both from the resources
// compiled into the test program and compare them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Resources.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"

namespace ui::test {

inline std::string CompanionName(std::string_view name) {
  const size_t dot = name.rfind('.');
  return std::string(name.substr(0, dot)) + "@2x" + std::string(name.substr(dot));
}

struct PhotoPair {
  TJPEGImage one;
  TJPEGImage two;
};

// Decodes the embedded photograph and its companion; a missing or undecodable one, or a
// companion that is not exactly twice the size, fails the calling test.
inline void LoadPhotoPair(std::string_view name, PhotoPair& pair) {
  for (auto [resource, image] : {std::pair{std::string(name), &pair.one},
                                 std::pair{CompanionName(name), &pair.two}}) {
    auto data = FindResource(resource);
    ASSERT_TRUE(data.has_value()) << resource << " is not embedded";
    image->LoadFromBytes(Bytes(data->begin(), data->end()));
  }
  ASSERT_EQ(pair.two.Width(), 2 * pair.one.Width());
  ASSERT_EQ(pair.two.Height(), 2 * pair.one.Height());
}

// Mean absolute difference per colour channel between the 1x picture and the 2x one averaged
// over 2 x 2 blocks, the 2x picture first moved by (dx, dy) of its own pixels (|dx|, |dy| <= 1).
// The outermost 1x pixels are left out, so that every moved block lies inside the picture.
inline double BoxedDifference(const TBitmap& one, const TBitmap& two, int dx, int dy) {
  long long sum = 0;
  long long count = 0;
  for (int y = 1; y + 1 < one.Height(); ++y) {
    const uint8_t* row = one.ScanLine(y);
    const uint8_t* top = two.ScanLine(2 * y - dy);
    const uint8_t* bottom = two.ScanLine(2 * y + 1 - dy);
    for (int x = 1; x + 1 < one.Width(); ++x) {
      const int left = 4 * (2 * x - dx);
      for (int c = 0; c < 3; ++c) {
        const int block = top[left + c] + top[left + 4 + c] + bottom[left + c] + bottom[left + 4 + c];
        sum += std::abs(4 * row[4 * x + c] - block);
        ++count;
      }
    }
  }
  return static_cast<double>(sum) / (4.0 * static_cast<double>(count));
}

// picture brought to size as a canvas of scale 2 brings a photograph to the device pixels it
// covers: taken as it is when it already has that size, otherwise resampled smoothly.
inline void Resampled(const TBitmap& picture, TSize size, TBitmap& into) {
  if (picture.Width() == size.cx && picture.Height() == size.cy) {
    into.Assign(picture);
    return;
  }
  into.SetSize(size.cx, size.cy);
  into.Canvas().SmoothStretchBitmap(Rect(0, 0, size.cx, size.cy), picture,
                                    Rect(0, 0, picture.Width(), picture.Height()));
}

// How far a photograph on the screen is, in mean absolute difference per colour channel, from
// the companion and from the 1x picture, each brought to the size it is drawn at.
struct DrawnDistance {
  double fromCompanion;
  double fromEnlarged;
  long long pixels;  // how many were compared
};

// shown gives the screen pixel at a point of the drawn size (device pixels from the
// photograph's top-left corner), or nothing where something else covers the photograph.
inline DrawnDistance DistanceOfDrawn(const PhotoPair& pair, TSize drawn,
                                     const std::function<std::optional<uint32_t>(TPoint)>& shown) {
  TBitmap companion;
  TBitmap enlarged;
  Resampled(pair.two.Bitmap(), drawn, companion);
  Resampled(pair.one.Bitmap(), drawn, enlarged);
  auto channels = [](uint32_t a, uint32_t b) {
    long long sum = 0;
    for (int shift : {0, 8, 16}) {
      const int channelA = static_cast<int>((a >> shift) & 0xFF);
      sum += std::abs(channelA - static_cast<int>((b >> shift) & 0xFF));
    }
    return sum;
  };
  long long toCompanion = 0;
  long long toEnlarged = 0;
  long long pixels = 0;
  for (int y = 0; y < drawn.cy; ++y) {
    for (int x = 0; x < drawn.cx; ++x) {
      const std::optional<uint32_t> pixel = shown({x, y});
      if (!pixel) continue;
      toCompanion += channels(*pixel, companion.Pixel(x, y));
      toEnlarged += channels(*pixel, enlarged.Pixel(x, y));
      ++pixels;
    }
  }
  // Nothing seen is no match: the callers' pixel counts say why.
  if (pixels == 0) return {-1, -1, 0};
  return {static_cast<double>(toCompanion) / (3.0 * static_cast<double>(pixels)),
          static_cast<double>(toEnlarged) / (3.0 * static_cast<double>(pixels)), pixels};
}

}  // namespace ui::test
