/*
 * Pins down which pixels the canvas paints for shapes, lines and fills, and which colour values
 * end up in them. The shape cases form a table: a callback draws on a white bitmap, and the result
 * is compared as text with a picture in which # is the pen, o the brush and a dot is white. Right
 * and bottom coordinates lie outside the shape, so a box from 1 to 5 covers columns 1 to 4. A
 * larger rounded rectangle is checked by rule instead of by picture, and the last tests cover
 * colour byte order and system colours.
 */
#include <gtest/gtest.h>

#include <functional>

#include "graphics/Canvas.h"
#include "PixelArt.h"

namespace ui {
namespace {

using testing::Art;
using testing::kBrush;
using testing::kPen;
using testing::Picture;

// A drawing on a white bitmap the size of the expected picture, with a black pen and a red
// brush unless the case says otherwise.
struct ShapeCase {
  // Becomes the last part of the test's name, so it has to be unique within the table and made of
  // letters, digits or underscores.
  const char* name;
  std::function<void(TCanvas&)> draw;
  // Also fixes the size of the bitmap, so the dots around a shape are what reveal a pixel painted
  // outside its box.
  Art expected;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, PaintExactlyThesePixels) {
  const ShapeCase& c = GetParam();
  TBitmap bitmap;
  testing::SizeLike(bitmap, c.expected);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen.Color = kPen;
  canvas.Brush.Color = kBrush;
  // Runs after the default colours are set, so a case may change pen or brush without being
  // overwritten.
  c.draw(canvas);
  EXPECT_EQ(Picture(bitmap), Picture(c.expected));
}

const ShapeCase kShapeCases[] = {
    {"RectangleOutlineLiesInsideTheBox",
     [](TCanvas& c) { c.Rectangle(1, 1, 5, 4); },
     {"......",
      ".####.",
      ".#oo#.",
      ".####.",
      "......"}},
    {"RectangleWithClearPenFillsTheWholeBox",
     [](TCanvas& c) {
       // Without an outline the brush takes over the border pixels too: columns 1 to 4 and rows 1
       // to 3, the same 4 x 3 box as in the case before.
       c.Pen.Style = psClear;
       c.Rectangle(1, 1, 5, 4);
     },
     {"......",
      ".oooo.",
      ".oooo.",
      ".oooo.",
      "......"}},
    {"RectangleWithClearBrushOnlyOutlines",
     [](TCanvas& c) {
       c.Brush.Style = bsClear;
       c.Rectangle(1, 1, 5, 4);
     },
     {"......",
      ".####.",
      ".#..#.",
      ".####.",
      "......"}},
    {"RectangleCornersGivenInAnyOrder",
     [](TCanvas& c) { c.Rectangle(5, 4, 1, 1); },
     {"......",
      ".####.",
      ".#oo#.",
      ".####.",
      "......"}},
    {"EllipseWithClearPenFillsTheCircle",
     [](TCanvas& c) {
       // The 6 x 6 box has its centre at (11, 9) and a radius of 3, and the picture agrees with
       // testing pixel centres. Pixel (8, 6) is 2.5 away on both axes, and 12.5 exceeds 9, so it
       // stays white; (9, 6) gives 2.25 + 6.25 = 8.5 and is filled.
       c.Pen.Style = psClear;
       c.Ellipse(8, 6, 14, 12);
     },
     {"................",
      "................",
      "................",
      "................",
      "................",
      "................",
      ".........oooo...",
      "........oooooo..",
      "........oooooo..",
      "........oooooo..",
      "........oooooo..",
      ".........oooo...",
      "................"}},
    {"EllipseOutlineIsEveryPixelWithAnOutsideNeighbour",
     [](TCanvas& c) { c.Ellipse(8, 6, 14, 12); },
     {"................",
      "................",
      "................",
      "................",
      "................",
      "................",
      ".........####...",
      "........#oooo#..",
      "........#oooo#..",
      "........#oooo#..",
      "........#oooo#..",
      ".........####...",
      "................"}},
    {"RoundRectCutsTheCorners",
     [](TCanvas& c) {
       // The last two arguments are the full width and height of the corner ellipse, here a radius
       // of 2. Only the outermost pixel of a corner falls outside it: 1.5 away on both axes gives
       // 4.5, more than 4.
       c.Pen.Style = psClear;
       c.RoundRect(0, 0, 8, 6, 4, 4);
     },
     {".oooooo.",
      "oooooooo",
      "oooooooo",
      "oooooooo",
      "oooooooo",
      ".oooooo."}},
    {"RoundRectOutlineFollowsTheCorners",
     [](TCanvas& c) { c.RoundRect(0, 0, 8, 6, 4, 4); },
     {".######.",
      "#oooooo#",
      "#oooooo#",
      "#oooooo#",
      "#oooooo#",
      ".######."}},
    {"LinesLeaveOutTheirEndPoint",
     [](TCanvas& c) {
       // Three directions show that it is the end point that is dropped, not the right or lower
       // one. The first line stops at column 4, the diagonal at (3, 4), and the upward line paints
       // rows 5 down to 2 but not row 1.
       c.MoveTo(0, 0);
       c.LineTo(5, 0);
       c.MoveTo(0, 1);
       c.LineTo(4, 5);
       c.MoveTo(5, 5);
       c.LineTo(5, 1);
     },
     {"#####.",
      "#.....",
      ".#...#",
      "..#..#",
      "...#.#",
      ".....#"}},
    {"LineToContinuesFromTheLastPoint",
     [](TCanvas& c) {
       // Each segment omits its end, and the next one starts by painting that very pixel. Four
       // segments of 3 pixels therefore close the ring of 12 without a gap.
       c.MoveTo(1, 1);
       c.LineTo(4, 1);
       c.LineTo(4, 4);
       c.LineTo(1, 4);
       c.LineTo(1, 1);
     },
     {"......",
      ".####.",
      ".#..#.",
      ".#..#.",
      ".####.",
      "......"}},
    {"ClearPenDrawsNoLine",
     [](TCanvas& c) {
       c.Pen.Style = psClear;
       c.MoveTo(0, 1);
       c.LineTo(4, 1);
     },
     {"....",
      "....",
      "...."}},
    {"PolygonFillsPixelCentresInsideAndOutlinesEveryEdge",
     [](TCanvas& c) { c.Polygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}}); },
     {".......",
      ".#####.",
      ".#ooo#.",
      ".#ooo#.",
      ".#####.",
      "......."}},
    {"PolygonCoveredTwiceIsAHole",
     [](TCanvas& c) {
       // The clear pen keeps the edges between the two squares out of the picture; they run from
       // (1, 1) to (3, 3) and back, so they do not affect the fill.
       c.Pen.Style = psClear;
       // Both squares are walked in the same direction, so a nonzero winding rule would fill the
       // middle. The hole in columns and rows 3 to 6 appears only when areas covered an even
       // number of times are left out.
       c.Polygon({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}, {3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}});
     },
     {"..........",
      ".oooooooo.",
      ".oooooooo.",
      ".oo....oo.",
      ".oo....oo.",
      ".oo....oo.",
      ".oo....oo.",
      ".oooooooo.",
      ".oooooooo.",
      ".........."}},
    {"FillRectUsesTheBrushOnly",
     [](TCanvas& c) { c.FillRect(Rect(1, 1, 4, 3)); },
     {".....",
      ".ooo.",
      ".ooo.",
      "....."}},
    {"FillRectWithClearBrushPaintsNothing",
     [](TCanvas& c) {
       c.Brush.Style = bsClear;
       c.FillRect(Rect(1, 1, 4, 3));
     },
     {".....",
      ".....",
      ".....",
      "....."}},
    {"FrameRectDrawsInTheBrushColour",
     [](TCanvas& c) { c.FrameRect(Rect(1, 1, 5, 5)); },
     {"......",
      ".oooo.",
      ".o..o.",
      ".o..o.",
      ".oooo.",
      "......"}},
    {"DashedOutlineStartsTopLeftWithEighteenOnSixOff",
     [](TCanvas& c) {
       // The pattern runs clockwise round the outline without restarting at corners. The top row
       // uses steps 0 to 29, the right side step 30, and the bottom row runs leftwards from step
       // 31. The second gap, steps 42 to 47, thus falls on columns 18 to 13.
       c.Pen.Style = psDash;
       c.Brush.Style = bsClear;
       c.Rectangle(0, 0, 30, 3);
     },
     {"##################......######",
      "#............................#",
      "#############......###########"}},
    {"DottedOutlineIsThreeOnThreeOff",
     [](TCanvas& c) {
       // The brush is solid here, yet gaps stay white: the fill keeps to the inside of the
       // outline. The left pixel of the middle row is step 29 of the walk, the last of a gap, and
       // shows neither pen nor brush.
       c.Pen.Style = psDot;
       c.Rectangle(0, 0, 14, 3);
     },
     {"###...###...##",
      ".oooooooooooo#",
      "..###...###..."}},
};

INSTANTIATE_TEST_SUITE_P(Canvas, Shapes, ::testing::ValuesIn(kShapeCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Canvas, RoundRectKeepsItsMarginAndOutlinesAlongTheBoxEdges) {
  TBitmap bitmap;
  bitmap.SetSize(34, 18);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen.Color = kPen;
  canvas.Brush.Color = kBrush;
  canvas.RoundRect(1, 1, 33, 17, 9, 9);

  const TRect box = Rect(1, 1, 33, 17);
  // The quarters of the 9 x 9 corner ellipses that round the box off.
  auto inCorner = [](int x, int y) { return (x < 5 || x > 28) && (y < 5 || y > 12); };
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint32_t pixel = bitmap.Pixel(x, y);
      SCOPED_TRACE(::testing::Message() << "pixel (" << x << ", " << y << ")");
      if (!box.Contains({x, y})) {
        EXPECT_EQ(pixel, ColorToRGB(clWhite));
      } else if (inCorner(x, y)) {
        // The curve itself is not predicted here; the three checks after the loop sample it
        // instead.
        continue;
      } else if (x == 1 || x == 32 || y == 1 || y == 16) {
        EXPECT_EQ(pixel, ColorToRGB(kPen));
      } else {
        EXPECT_EQ(pixel, ColorToRGB(kBrush));
      }
    }
  }
  // The corner ellipse is centred on (5.5, 5.5) with a radius of 4.5. The centre of pixel (1, 1)
  // is 4 away on both axes, and 32 exceeds 20.25, so it is outside; pixel (4, 4) is 1 away on both
  // and well inside.
  EXPECT_EQ(bitmap.Pixel(1, 1), ColorToRGB(clWhite)) << "the corner is rounded off";
  EXPECT_EQ(bitmap.Pixel(32, 16), ColorToRGB(clWhite)) << "the corner is rounded off";
  EXPECT_EQ(bitmap.Pixel(4, 4), ColorToRGB(kBrush)) << "inside the rounding";
}

TEST(Canvas, PixelAndSetPixelSpeakBbggrr) {
  TBitmap bitmap;
  bitmap.SetSize(3, 1);
  TCanvas& canvas = bitmap.Canvas();
  // Red goes into the lowest byte, so 0x12, 0x34, 0x56 reads back as 0x563412. The neighbour that
  // was not set shows that a newly sized bitmap starts out white.
  canvas.SetPixel(1, 0, RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(canvas.Pixel(1, 0), 0x563412u);
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFFFFu);
}

// System colours name a role; what lands in the bitmap is the role's colour.
struct SystemColorCase {
  const char* name;
  TColor color;
};

class SystemColors : public ::testing::TestWithParam<SystemColorCase> {};

TEST_P(SystemColors, AreResolvedWhenDrawn) {
  const TColor color = GetParam().color;
  const uint32_t resolved = ColorToRGB(color);
  // Guards the test itself: if the role's low 24 bits happened to equal its colour, drawing the
  // unresolved value would pass unnoticed.
  ASSERT_NE(resolved, static_cast<uint32_t>(color) & 0xFFFFFF) << "a role, not a value";
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  TCanvas& canvas = bitmap.Canvas();
  // Brush, pen and SetPixel each get the unresolved role and paint separate pixels, so each
  // expectation below checks one route.
  canvas.Brush.Color = color;
  canvas.FillRect(Rect(0, 0, 2, 2));
  canvas.Pen.Color = color;
  canvas.MoveTo(2, 3);
  canvas.LineTo(4, 3);
  canvas.SetPixel(3, 0, color);
  EXPECT_EQ(bitmap.Pixel(0, 0), resolved);
  EXPECT_EQ(bitmap.Pixel(2, 3), resolved);
  EXPECT_EQ(bitmap.Pixel(3, 0), resolved);
}

INSTANTIATE_TEST_SUITE_P(Canvas, SystemColors,
                         ::testing::Values(SystemColorCase{"BtnFace", clBtnFace},
                                           SystemColorCase{"Highlight", clHighlight},
                                           SystemColorCase{"BtnShadow", clBtnShadow},
                                           SystemColorCase{"InfoBk", clInfoBk}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ui
