#include "core/Types.h"

#include <algorithm>
#include <cmath>

namespace ui {

TRect TRect::Intersect(const TRect& o) const {
  TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
          std::min(Bottom, o.Bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

TRect TRect::Union(const TRect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right),
          std::max(Bottom, o.Bottom)};
}

int Round(double value) {
  // nearbyint follows the current rounding mode, which is round-half-even unless someone
  // changed it; do not depend on that.
  double floor = std::floor(value);
  double diff = value - floor;
  double result;
  if (diff > 0.5) {
    result = floor + 1;
  } else if (diff < 0.5) {
    result = floor;
  } else {
    result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
  }
  return static_cast<int>(result);
}

}  // namespace ui
