/*
 * Checks how drawing is confined to part of a bitmap and how pixels travel between bitmaps. A view
 * is a second canvas on the same surface, with an origin that shifts its coordinates and a clip
 * rectangle given in those shifted coordinates. The view tests draw beyond that rectangle, or read
 * through it, and then inspect the surface directly. The copy tests give source pixels distinct
 * colours or byte values, so that a wrong column, row or order of copying shows up in the target.
 */
#include <gtest/gtest.h>

#include <functional>

#include "graphics/Canvas.h"
#include "PixelArt.h"

namespace ui {
namespace {

using testing::Art;
using testing::Picture;

constexpr TPoint kViewOrigin{3, 2};
// In view coordinates: on the surface it covers columns 3 to 6 and rows 2 to 4. The 10 x 8 surface
// leaves a margin on all four sides, where stray pixels would be seen.
const TRect kViewClip = Rect(0, 0, 4, 3);

// What a control paints through its view of the form's surface.
struct ViewCase {
  const char* name;
  // Has to reach past the clip rectangle to test anything, and must leave some colour other than
  // white inside it.
  std::function<void(TCanvas&)> paint;
};

class ViewClipping : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewClipping, ReachesOnlyTheViewsArea) {
  TBitmap surface;
  surface.SetSize(10, 8);
  TCanvas view(surface, kViewOrigin, kViewClip);
  view.Pen.Color = testing::kPen;
  view.Brush.Color = testing::kBrush;
  GetParam().paint(view);

  const TRect area = kViewClip.Offset(kViewOrigin.X, kViewOrigin.Y);
  // Without this count a call that draws nothing would pass, since the check outside the area only
  // looks for unwanted changes.
  int changedInside = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      const bool changed = surface.Pixel(x, y) != 0xFFFFFFu;
      if (area.Contains({x, y})) {
        changedInside += changed ? 1 : 0;
      } else {
        EXPECT_FALSE(changed) << "outside the view at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(changedInside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, ViewClipping,
    ::testing::Values(
        ViewCase{"FillRect", [](TCanvas& c) { c.FillRect(Rect(-20, -20, 40, 40)); }},
        ViewCase{"Rectangle", [](TCanvas& c) { c.Rectangle(-1, -1, 9, 9); }},
        ViewCase{"Ellipse", [](TCanvas& c) { c.Ellipse(-6, -6, 10, 10); }},
        ViewCase{"RoundRect", [](TCanvas& c) { c.RoundRect(-3, -3, 12, 12, 5, 5); }},
        ViewCase{"Polygon", [](TCanvas& c) { c.Polygon({{-5, -5}, {12, -3}, {2, 15}}); }},
        ViewCase{"Line",
                 [](TCanvas& c) {
                   // Starts and ends far outside the view; only surface row 3, columns 3 to 6, may
                   // change.
                   c.MoveTo(-10, 1);
                   c.LineTo(30, 1);
                 }},
        ViewCase{"SetPixel",
                 [](TCanvas& c) {
                   // Of the 15 pixels on the diagonal, only (0, 0), (1, 1) and (2, 2) are inside
                   // the 4 x 3 clip; (3, 3) is already one row too low.
                   for (int i = -5; i < 10; ++i) c.SetPixel(i, i, clBlack);
                 }},
        ViewCase{"StretchDraw",
                 [](TCanvas& c) {
                   TBitmap black;
                   black.SetSize(2, 2);
                   // The picture has to be painted first: a new bitmap is white, and drawing it
                   // would count as no change.
                   black.Canvas().Brush.Color = clBlack;
                   black.Canvas().FillRect(Rect(0, 0, 2, 2));
                   c.StretchDraw(Rect(-4, -4, 20, 20), black);
                 }},
        ViewCase{"TextOut", [](TCanvas& c) { c.TextOut(-2, -3, "WWWWWWWW"); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Canvas, ViewCoordinatesStartAtItsOrigin) {
  TBitmap surface;
  surface.SetSize(10, 8);
  TCanvas view(surface, kViewOrigin, kViewClip);
  view.SetPixel(0, 0, clBlack);
  EXPECT_EQ(surface.Pixel(3, 2), 0u);
  // Written straight to the surface and read back through the view: (5, 4) less the origin (3, 2)
  // is (2, 2).
  surface.SetPixel(5, 4, clBlue);
  EXPECT_EQ(view.Pixel(2, 2), ColorToRGB(clBlue)) << "reads go through the origin as well";
}

TEST(Canvas, SetClipRectNarrowsDrawing) {
  TBitmap bitmap;
  bitmap.SetSize(5, 3);
  TCanvas& canvas = bitmap.Canvas();
  // Leaves columns 1 and 2 of row 1, so the fill of the whole bitmap afterwards colours just two
  // pixels.
  canvas.SetClipRect(Rect(1, 1, 3, 2));
  canvas.Brush.Color = testing::kBrush;
  canvas.FillRect(Rect(0, 0, 5, 3));
  EXPECT_EQ(Picture(bitmap), Picture(Art{".....", ".oo..", "....."}));
}

TEST(Canvas, CopyRectFromAViewReadsTheSurfaceUnderIt) {
  TBitmap surface;
  surface.SetSize(10, 8);
  surface.SetPixel(4, 3, clRed);
  surface.SetPixel(5, 3, clLime);
  surface.SetPixel(4, 4, clBlue);
  surface.SetPixel(5, 4, clBlack);
  TCanvas view(surface, kViewOrigin, kViewClip);

  TBitmap copy;
  copy.SetSize(2, 2);
  // The source rectangle is in the view's coordinates. Adding the origin turns (1, 1)-(3, 3) into
  // (4, 3)-(6, 5), the four coloured pixels; ignoring it would read white ones.
  copy.Canvas().CopyRect(Rect(0, 0, 2, 2), view, Rect(1, 1, 3, 3));
  EXPECT_EQ(copy.Pixel(0, 0), ColorToRGB(clRed));
  EXPECT_EQ(copy.Pixel(1, 0), ColorToRGB(clLime));
  EXPECT_EQ(copy.Pixel(0, 1), ColorToRGB(clBlue));
  EXPECT_EQ(copy.Pixel(1, 1), ColorToRGB(clBlack));
}

TEST(Canvas, CopyRectWithinOneBitmapReadsBeforeWriting) {
  TBitmap strip;
  strip.SetSize(5, 1);
  const TColor colors[] = {clRed, clLime, clBlue, clBlack, clYellow};
  for (int x = 0; x < 5; ++x) strip.SetPixel(x, 0, colors[x]);
  // Source and target overlap, shifted right by one. Copying pixel by pixel from the left would
  // read cells already overwritten and spread red over the whole strip; here only the last colour,
  // yellow, is lost.
  strip.Canvas().CopyRect(Rect(1, 0, 5, 1), strip.Canvas(), Rect(0, 0, 4, 1));
  const TColor expected[] = {clRed, clRed, clLime, clBlue, clBlack};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(strip.Pixel(x, 0), ColorToRGB(expected[x])) << x;
}

// At its own size a row is copied as one run: colours from the source, from its column on, and
// the fourth byte of each target pixel as it was, as every other drawing leaves it.
TEST(Canvas, CopyAtOwnSizeTakesColoursFromTheSourceColumnAndKeepsTheFourthByte) {
  TBitmap source;
  source.SetSize(6, 2);
  TBitmap target;
  target.SetSize(5, 2);
  for (int y = 0; y < 2; ++y) {
    uint8_t* from = source.ScanLine(y);
    uint8_t* to = target.ScanLine(y);
    // Source bytes run from 0 to 33 and target bytes from 200 to 219, so a value tells which
    // bitmap it came from, and none overflows a byte.
    for (int i = 0; i < 6 * 4; ++i) from[i] = static_cast<uint8_t>(10 * y + i);
    for (int i = 0; i < 5 * 4; ++i) to[i] = static_cast<uint8_t>(200 + i);
  }
  target.Canvas().CopyRect(Rect(1, 0, 4, 2), source.Canvas(), Rect(2, 0, 5, 2));
  for (int y = 0; y < 2; ++y) {
    const uint8_t* to = target.ScanLine(y);
    for (int x = 0; x < 5; ++x) {
      for (int b = 0; b < 4; ++b) {
        const bool copied = x >= 1 && x <= 3 && b < 3;
        // Target column 1 takes source column 2, hence x + 1. In row 1 its first byte is 10 + 8 +
        // 0 = 18, while its fourth keeps 200 + 4 + 3 = 207.
        const int expected = copied ? 10 * y + 4 * (x + 1) + b : 200 + 4 * x + b;
        EXPECT_EQ(to[4 * x + b], expected) << x << "," << y << " byte " << b;
      }
    }
  }
}

// A 2 x 2 picture of four colours, scaled into a square of the given side.
struct ScaleCase {
  const char* name;
  // The sides used are even, so that both source columns and both rows get an equal, whole number
  // of target pixels.
  int side;
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, StretchDrawGivesEachSourcePixelItsShareOfTheTarget) {
  const int side = GetParam().side;
  TBitmap source;
  source.SetSize(2, 2);
  const TColor quadrant[2][2] = {{clRed, clLime}, {clBlue, clBlack}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) source.SetPixel(x, y, quadrant[y][x]);
  }
  TBitmap target;
  // One pixel of white margin all round reveals a stretch that spills over its rectangle.
  target.SetSize(side + 2, side + 2);
  target.Canvas().StretchDraw(Rect(1, 1, side + 1, side + 1), source);
  for (int y = 0; y < side + 2; ++y) {
    for (int x = 0; x < side + 2; ++x) {
      const bool inside = x >= 1 && x <= side && y >= 1 && y <= side;
      const uint32_t expected =
          inside ? ColorToRGB(quadrant[(y - 1) * 2 / side][(x - 1) * 2 / side]) : 0xFFFFFFu;
      EXPECT_EQ(target.Pixel(x, y), expected) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Canvas, Scaling,
                         ::testing::Values(ScaleCase{"Same", 2}, ScaleCase{"Double", 4},
                                           ScaleCase{"Triple", 6}, ScaleCase{"Tenfold", 20}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Canvas, CopyRectScalesDownByTakingOnePixelPerBlock) {
  TBitmap source;
  source.SetSize(4, 4);
  TCanvas& canvas = source.Canvas();
  const TColor blocks[2][2] = {{clRed, clLime}, {clBlue, clBlack}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      canvas.Brush.Color = blocks[y][x];
      canvas.FillRect(Bounds(x * 2, y * 2, 2, 2));
    }
  }
  TBitmap small;
  small.SetSize(2, 2);
  // Each target pixel stands for a 2 x 2 block of one colour, so the result does not depend on
  // which pixel of the block is taken, but mixing in a neighbouring block would show.
  small.Canvas().CopyRect(Rect(0, 0, 2, 2), canvas, Rect(0, 0, 4, 4));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(small.Pixel(x, y), ColorToRGB(blocks[y][x]));
  }
}

}  // namespace
}  // namespace ui
