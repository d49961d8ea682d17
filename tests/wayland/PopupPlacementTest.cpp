// The program's wish for a popup's place, in its own screen coordinates, as a positioner
// relative to the parent, and the compositor's answer back in screen coordinates.

#include <gtest/gtest.h>

#include "backend/wayland/PopupPlacement.h"

namespace ui::wl {
namespace {

struct PlacementCase {
  const char* what;
  TRect parent;  // device pixels, screen coordinates
  TRect popup;
  int scale;
  TRect anchor;  // expected, in the parent's units
  TPoint offset;
  TSize size;
};

const PlacementCase kCases[] = {
    {"inside the parent, the anchor is the popup's corner", Bounds(0, 0, 1280, 1004),
     Bounds(900, 150, 220, 168), 1, Bounds(900, 150, 1, 1), {0, 0}, {220, 168}},
    {"a parent away from the origin is subtracted", Bounds(100, 50, 800, 600),
     Bounds(300, 250, 194, 141), 1, Bounds(200, 200, 1, 1), {0, 0}, {194, 141}},
    {"below the parent, the anchor stays on its last row and the offset reaches the rest",
     Bounds(0, 0, 800, 600), Bounds(10, 638, 194, 141), 1, Bounds(10, 599, 1, 1), {0, 39},
     {194, 141}},
    {"left of and above the parent", Bounds(100, 100, 400, 300), Bounds(40, 70, 50, 20), 1,
     Bounds(0, 0, 1, 1), {-60, -30}, {50, 20}},
    {"at twice the pixels, everything in units", Bounds(0, 0, 2560, 2008),
     Bounds(1800, 300, 440, 336), 2, Bounds(900, 150, 1, 1), {0, 0}, {220, 168}},
    {"an odd device pixel left of the parent is a whole unit left", Bounds(0, 0, 200, 200),
     Bounds(-1, 0, 20, 20), 2, Bounds(0, 0, 1, 1), {-1, 0}, {10, 10}},
    {"an empty popup is still one unit", Bounds(0, 0, 100, 100), Bounds(5, 5, 0, 0), 1,
     Bounds(5, 5, 1, 1), {0, 0}, {1, 1}},
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, BecomesAPositionerRelativeToTheParent) {
  const PlacementCase& c = GetParam();
  const Positioner p = PlacePopup(c.parent, c.popup, c.scale);
  EXPECT_EQ(p.anchor, c.anchor);
  EXPECT_EQ(p.offset, c.offset);
  EXPECT_EQ(p.size, c.size);
  // The anchor lies inside the parent's geometry, as xdg-shell demands.
  EXPECT_GE(p.anchor.Left, 0);
  EXPECT_GE(p.anchor.Top, 0);
  EXPECT_LE(p.anchor.Right * c.scale, c.parent.Width());
  EXPECT_LE(p.anchor.Bottom * c.scale, c.parent.Height());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(kCases));

TEST(PlacedPopupTest, WhereTheCompositorPutItIsOffsetByTheParent) {
  // Unmoved by the compositor, the place comes back as asked for.
  const TRect parent = Bounds(100, 50, 800, 600);
  const TRect asked = Bounds(300, 250, 194, 141);
  const Positioner p = PlacePopup(parent, asked, 1);
  const TRect unmoved = Bounds(p.anchor.Left + p.offset.X, p.anchor.Top + p.offset.Y,
                               p.size.cx, p.size.cy);
  EXPECT_EQ(PlacedPopup(parent, unmoved, 1), asked);
  // Slid back inside by the compositor: the popup is believed where it really is.
  EXPECT_EQ(PlacedPopup(parent, Bounds(606, 459, 194, 141), 1), Bounds(706, 509, 194, 141));
  EXPECT_EQ(PlacedPopup(Bounds(0, 0, 2560, 2008), Bounds(900, 150, 220, 168), 2),
            Bounds(1800, 300, 440, 336));
}

}  // namespace
}  // namespace ui::wl
