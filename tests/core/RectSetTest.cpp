// The set of rectangles that wait for painting: near ones merge, far ones stay apart, and the
// set never grows past its limit.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/RectSet.h"

namespace ui {
namespace {

struct AddCase {
  const char* what;
  std::vector<TRect> added;
  std::vector<TRect> expected;
};

class RectSetAddTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(RectSetAddTest, KeepsTheExpectedRectangles) {
  TRectSet set;
  for (const TRect& r : GetParam().added) set.Add(r);
  EXPECT_EQ(set.Rects(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectSetAddTest,
    ::testing::Values(
        AddCase{"empty ones are ignored", {{5, 5, 5, 9}, {3, 3, 1, 1}}, {}},
        AddCase{"a contained one adds nothing", {{0, 0, 100, 100}, {10, 10, 20, 20}},
                {{0, 0, 100, 100}}},
        AddCase{"a covering one replaces", {{10, 10, 20, 20}, {0, 0, 100, 100}},
                {{0, 0, 100, 100}}},
        AddCase{"neighbours merge", {{0, 0, 50, 20}, {50, 0, 100, 20}}, {{0, 0, 100, 20}}},
        AddCase{"rings at opposite corners stay apart",
                {{0, 0, 65, 65}, {1215, 940, 1280, 1005}},
                {{0, 0, 65, 65}, {1215, 940, 1280, 1005}}},
        AddCase{"a merge that comes close to a third takes it in too",
                {{0, 0, 10, 10}, {600, 0, 610, 10}, {10, 0, 600, 10}}, {{0, 0, 610, 10}}}),
    [](const auto& param) {
      std::string name = param.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(RectSetTest, ManyFarApartRectanglesStayAFewThatCoverThemAll) {
  TRectSet set;
  std::vector<TRect> added;
  for (int i = 0; i < 30; ++i) {
    TRect r = Bounds((i * 397) % 1200, (i * 211) % 900, 20, 20);
    added.push_back(r);
    set.Add(r);
  }
  EXPECT_LE(set.Rects().size(), TRectSet::kMaxRects);
  for (const TRect& r : added) {
    for (TPoint corner : {TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Bottom - 1}}) {
      EXPECT_TRUE(set.Contains(corner)) << corner.X << "," << corner.Y;
    }
  }
  // Merging the cheapest pairs keeps far less than the one rectangle around everything.
  int64_t covered = 0;
  for (const TRect& r : set.Rects()) covered += int64_t{r.Width()} * r.Height();
  TRect all = set.Bounds();
  EXPECT_LT(covered, int64_t{all.Width()} * all.Height() / 2);
}

TEST(RectSetTest, IntersectCutsAndDropsWhatFallsOutside) {
  TRectSet set;
  set.Add({0, 0, 30, 30});
  set.Add({500, 500, 530, 530});
  set.Intersect({10, 10, 400, 400});
  EXPECT_EQ(set.Rects(), (std::vector<TRect>{{10, 10, 30, 30}}));
  set.Clear();
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_EQ(set.Bounds(), TRect{});
}

}  // namespace
}  // namespace ui
