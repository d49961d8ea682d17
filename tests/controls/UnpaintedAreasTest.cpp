// The unpainted areas of a bitmap stay exact through additions and paints: a pixel claimed
// painted that never was would reach the screen as garbage, and one claimed unpainted that was
// painted would never be sent.

#include <gtest/gtest.h>

#include "controls/UnpaintedAreas.h"

namespace ui::test {
namespace {

constexpr int kGrid = 24;

bool InAny(const std::vector<TRect>& rects, TPoint p) {
  for (const TRect& r : rects) {
    if (r.Contains(p)) return true;
  }
  return false;
}

// How many of rects hold p: apart rectangles hold each pixel at most once.
int Holding(const std::vector<TRect>& rects, TPoint p) {
  int count = 0;
  for (const TRect& r : rects) count += r.Contains(p);
  return count;
}

struct Case {
  const char* name;
  TRect area;                // left unpainted, but for kept
  std::vector<TRect> kept;   // painted when area was
  TRect painted;             // painted later
  std::vector<TRect> sent;   // asked to be sent afterwards
};

TEST(UnpaintedAreasTest, StayExactThroughAddingPaintingAndSending) {
  const std::vector<Case> cases = {
      {"nothing kept", {2, 2, 20, 20}, {}, {}, {{0, 0, kGrid, kGrid}}},
      {"a control in the middle", {0, 0, 20, 20}, {{5, 5, 10, 12}}, {}, {{0, 0, 20, 20}}},
      {"overlapping controls", {0, 0, 20, 20}, {{2, 2, 10, 10}, {6, 6, 14, 16}}, {8, 0, 12, 20},
       {{0, 0, 24, 24}}},
      {"controls reaching out of the area", {4, 4, 16, 16}, {{0, 0, 8, 8}, {12, 10, 24, 12}},
       {0, 14, 24, 15}, {{3, 3, 17, 17}, {10, 0, 11, 24}}},
      {"a paint that covers all", {0, 0, 10, 10}, {{1, 1, 2, 2}}, {0, 0, 24, 24},
       {{0, 0, 24, 24}}},
      {"empty area", {5, 5, 5, 9}, {}, {3, 3, 4, 4}, {{0, 0, 24, 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUnpaintedAreas unpainted;
    unpainted.AddOutside(c.area, c.kept);
    // Adding the same again changes nothing: what is unpainted already is not added twice.
    unpainted.AddOutside(c.area, c.kept);
    unpainted.Remove(c.painted);
    const std::vector<TRect> sent = unpainted.PaintedOf(c.sent);
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) {
        const TPoint p{x, y};
        const bool left = c.area.Contains(p) && !InAny(c.kept, p) && !c.painted.Contains(p);
        ASSERT_EQ(Holding(unpainted.Rects(), p), left ? 1 : 0) << x << "," << y;
        ASSERT_EQ(InAny(unpainted.Inside({0, 0, kGrid, kGrid}), p), left) << x << "," << y;
        ASSERT_EQ(InAny(sent, p), InAny(c.sent, p) && !left) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace ui::test
