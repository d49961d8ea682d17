#include "SetupCtrls/FocusMark.h"

#include <algorithm>
#include <limits>

using namespace ui;

namespace {

// The pixels the ring blends, as the ring works them out: those strictly inside the ellipse
// that touches the sides of its width x height pixels.
std::vector<bool> RingPixels(int width, int height) {
  std::vector<bool> inside(static_cast<size_t>(width) * static_cast<size_t>(height), false);
  const int a = width - 1;
  const int b = height - 1;
  if (a <= 0 || b <= 0) return inside;
  const float sx = 2.0f / static_cast<float>(a);
  const float sy = 2.0f / static_cast<float>(b);
  for (int y = 0; y <= b; ++y) {
    for (int x = 0; x <= a; ++x) {
      float u = static_cast<float>(x) * sx - 1.0f;
      float v = static_cast<float>(y) * sy - 1.0f;
      inside[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          u * u + v * v < 1.0f;
    }
  }
  return inside;
}

}  // namespace

void TFocusMark::Shape(int width, int height, int lineWidth) {
  if (width == width_ && height == height_ && lineWidth == lineWidth_) return;
  width_ = width;
  height_ = height;
  lineWidth_ = lineWidth;
  dots_.clear();
  const std::vector<bool> inside = RingPixels(width, height);
  auto isRing = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height &&
           inside[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  };
  // A pixel off the ring belongs to the dark line when a ring pixel lies within one line width
  // of it, to the light line within two.
  const int reach = 2 * lineWidth;
  for (int y = -reach; y < height + reach; ++y) {
    for (int x = -reach; x < width + reach; ++x) {
      if (isRing(x, y)) continue;
      int nearest = std::numeric_limits<int>::max();
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          if (isRing(x + dx, y + dy)) nearest = std::min(nearest, dx * dx + dy * dy);
        }
      }
      if (nearest <= lineWidth * lineWidth) {
        dots_.push_back({x, y, kDark});
      } else if (nearest <= reach * reach) {
        dots_.push_back({x, y, kLight});
      }
    }
  }
}

void TFocusMark::Paint(TCanvas& canvas, TPoint corner) const {
  TBitmap& target = canvas.Target();
  const int scale = canvas.Scale();
  const TRect clip = canvas.ClipRect().Offset(canvas.Origin().X, canvas.Origin().Y);
  const TRect visible{std::max(0, clip.Left * scale), std::max(0, clip.Top * scale),
                      std::min(target.Width(), clip.Right * scale),
                      std::min(target.Height(), clip.Bottom * scale)};
  for (const Dot& dot : dots_) {
    const int x = corner.X + dot.x;
    const int y = corner.Y + dot.y;
    if (x < visible.Left || y < visible.Top || x >= visible.Right || y >= visible.Bottom) continue;
    target.SetPixel(x, y, dot.colour);
  }
}
