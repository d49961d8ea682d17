#pragma once
// What the focus mark round a ring must be, seen on the screen: a dark and a light line, each
// as wide as a logical pixel, closed round the ring's ellipse, on pixels the ring leaves to the
// photograph, and standing out from the photograph and the glow under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "SetupCtrls/FocusMark.h"
#include "core/Types.h"
#include "graphics/Bitmap.h"

namespace ui::test {

// Device pixels of a part of the screen.
struct ScreenArea {
  TRect area;
  std::vector<uint32_t> pixels;

  static ScreenArea Grab(TRect area, const std::function<uint32_t(TPoint)>& pixel) {
    ScreenArea a{area, {}};
    for (int y = area.Top; y < area.Bottom; ++y) {
      for (int x = area.Left; x < area.Right; ++x) a.pixels.push_back(pixel({x, y}));
    }
    return a;
  }
  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>((y - area.Top) * area.Width() + (x - area.Left))];
  }
};

// WCAG's relative luminance of a $00BBGGRR colour and the contrast ratio of two colours.
inline double Luminance(uint32_t bbggrr) {
  auto linear = [](uint32_t channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(bbggrr & 0xFF) + 0.7152 * linear((bbggrr >> 8) & 0xFF) +
         0.0722 * linear((bbggrr >> 16) & 0xFF);
}
inline double Contrast(uint32_t a, uint32_t b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// How well the pair of tones stands out from a colour: by the better of the two.
inline double MarkContrast(uint32_t background) {
  return std::max(Contrast(TFocusMark::kDark, background), Contrast(TFocusMark::kLight, background));
}

// Whether the ring of w x h device pixels blends its pixel (x, y): as the ring works it out.
inline bool InRing(int x, int y, int w, int h) {
  if (x < 0 || y < 0 || x >= w || y >= h || w < 2 || h < 2) return false;
  float u = static_cast<float>(x) * (2.0f / static_cast<float>(w - 1)) - 1.0f;
  float v = static_cast<float>(y) * (2.0f / static_cast<float>(h - 1)) - 1.0f;
  return u * u + v * v < 1.0f;
}

// ring: the ring's device pixels on the screen; before, after: the screen round it (reaching
// past the ring by TFocusMark::kReach logical pixels) without and with the mark; line: device
// pixels a logical pixel; looks: the ring's three images, whose glow the mark meets.
inline void ExpectFocusMark(const ScreenArea& before, const ScreenArea& after, TRect ring,
                            int line, const std::vector<const TBitmap*>& looks) {
  const int w = ring.Width(), h = ring.Height();
  auto inRing = [&](int x, int y) { return InRing(x - ring.Left, y - ring.Top, w, h); };
  int changedInRing = 0, otherColours = 0, marked = 0, weakOnPhotograph = 0;
  for (int y = after.area.Top; y < after.area.Bottom; ++y) {
    for (int x = after.area.Left; x < after.area.Right; ++x) {
      const uint32_t was = before.At(x, y), now = after.At(x, y);
      if (inRing(x, y)) {
        changedInRing += was != now;
        continue;
      }
      if (was == now) continue;
      ++marked;
      otherColours += now != TFocusMark::kDark && now != TFocusMark::kLight;
      weakOnPhotograph += MarkContrast(was) < 3.0;
    }
  }
  EXPECT_EQ(changedInRing, 0) << "the mark changed the ring's own pixels";
  EXPECT_GT(marked, 0) << "no mark";
  EXPECT_EQ(otherColours, 0) << "the mark is of the two tones only";
  EXPECT_EQ(weakOnPhotograph, 0) << "pixels of the photograph the mark does not stand out from";

  // Closed round the ellipse: every pixel beside a ring pixel is dark.
  int openings = 0;
  for (int y = ring.Top - 1; y <= ring.Bottom; ++y) {
    for (int x = ring.Left - 1; x <= ring.Right; ++x) {
      if (inRing(x, y)) continue;
      bool besideRing = inRing(x - 1, y) || inRing(x + 1, y) || inRing(x, y - 1) || inRing(x, y + 1);
      if (besideRing && after.At(x, y) != TFocusMark::kDark) ++openings;
    }
  }
  EXPECT_EQ(openings, 0) << "pixels next to the ring without the dark line";

  // Outward from the ends of both axes: line dark pixels, line light ones, then the photograph.
  struct Ray {
    TPoint start, step;
  };
  const int midX = ring.Left + w / 2, midY = ring.Top + h / 2;
  for (Ray ray : {Ray{{ring.Left, midY}, {-1, 0}}, Ray{{ring.Right - 1, midY}, {1, 0}},
                  Ray{{midX, ring.Top}, {0, -1}}, Ray{{midX, ring.Bottom - 1}, {0, 1}}}) {
    TPoint p = ray.start;
    while (inRing(p.X, p.Y)) p = {p.X + ray.step.X, p.Y + ray.step.Y};
    std::vector<uint32_t> seen;
    for (int i = 0; i < 2 * line; ++i, p = {p.X + ray.step.X, p.Y + ray.step.Y}) {
      seen.push_back(after.At(p.X, p.Y));
    }
    std::vector<uint32_t> expected(static_cast<size_t>(line), TFocusMark::kDark);
    expected.resize(static_cast<size_t>(2 * line), TFocusMark::kLight);
    EXPECT_EQ(seen, expected) << "outward from (" << ray.start.X << ", " << ray.start.Y << ")";
    EXPECT_EQ(after.At(p.X, p.Y), before.At(p.X, p.Y)) << "the mark is wider than two lines";
  }

  // The glow where the mark meets it, in every look of the ring.
  int weakOnGlow = 0, glowMet = 0;
  for (const TBitmap* look : looks) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!InRing(x, y, w, h)) continue;
        bool edge = !InRing(x - 1, y, w, h) || !InRing(x + 1, y, w, h) ||
                    !InRing(x, y - 1, w, h) || !InRing(x, y + 1, w, h);
        if (!edge) continue;
        ++glowMet;
        weakOnGlow += MarkContrast(look->Pixel(x, y)) < 3.0;
      }
    }
  }
  EXPECT_GT(glowMet, 0);
  EXPECT_EQ(weakOnGlow, 0) << "pixels of the glow the mark does not stand out from";
}

}  // namespace ui::test
