#pragma once
// A board photograph X.jpg has a companion X@2x.jpg for screens drawn at twice the density: the
// same framing with twice the pixels each way. These helpers load both from the resources
// compiled into the test program and compare them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/Resources.h"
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

}  // namespace ui::test
