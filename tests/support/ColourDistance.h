#pragma once
// How far apart two colours ($00BBGGRR) are: the largest difference of their channels. Screens
// captured from a window system may round a colour by a step or two.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ui::test {

inline int Distance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

}  // namespace ui::test
