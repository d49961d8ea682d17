#include <gtest/gtest.h>

#include <cstring>

#include "core/ClassInfo.h"
#include "core/Exceptions.h"
#include "core/Sanitizers.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "PixelArt.h"

namespace ui {
namespace {

// Each pixel a colour of its own, so that any misplaced pixel shows.
void Paint(TBitmap& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.SetPixel(x, y,
                      RGB(static_cast<uint8_t>(10 + x * 20), static_cast<uint8_t>(y * 30), 7));
    }
  }
}

TEST(Bitmap, NewPixelsAreWhiteWhenItGrows) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  bitmap.SetPixel(0, 0, clNavy);
  bitmap.SetSize(4, 3);
  ASSERT_EQ(bitmap.Width(), 4);
  ASSERT_EQ(bitmap.Height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      if (x >= 2 || y >= 2) {
        EXPECT_EQ(bitmap.Pixel(x, y), 0xFFFFFFu) << x << "," << y;
      }
    }
  }
}

// A form squeezed to no width keeps its height: rows without bytes, which must stay usable.
struct ResizeCase {
  const char* name;
  TSize from, to;
};

class BitmapResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(BitmapResize, KeepsTheOverlapAndGivesEveryRow) {
  TBitmap bitmap;
  Paint(bitmap, GetParam().from.cx, GetParam().from.cy);
  bitmap.SetSize(GetParam().to.cx, GetParam().to.cy);
  ASSERT_EQ(bitmap.Width(), GetParam().to.cx);
  ASSERT_EQ(bitmap.Height(), GetParam().to.cy);
  for (int y = 0; y < bitmap.Height(); ++y) {
    EXPECT_NO_THROW(bitmap.ScanLine(y)) << "row " << y;
    for (int x = 0; x < bitmap.Width(); ++x) {
      bool kept = x < GetParam().from.cx && y < GetParam().from.cy;
      EXPECT_EQ(bitmap.Pixel(x, y),
                kept ? ColorToRGB(RGB(static_cast<uint8_t>(10 + x * 20),
                                      static_cast<uint8_t>(y * 30), 7))
                     : 0xFFFFFFu)
          << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bitmap, BitmapResize,
                         ::testing::Values(ResizeCase{"ToNoWidth", {3, 2}, {0, 4}},
                                           ResizeCase{"FromNoWidth", {0, 3}, {2, 4}},
                                           ResizeCase{"NoWidthTaller", {0, 2}, {0, 5}},
                                           ResizeCase{"ToNoHeight", {3, 2}, {3, 0}},
                                           ResizeCase{"Shrinks", {3, 3}, {2, 1}},
                                           // Window-sized pixels live in a mapping of their own.
                                           ResizeCase{"GrowsToWindowSize", {3, 2}, {800, 700}},
                                           ResizeCase{"ShrinksFromWindowSize", {800, 700}, {5, 3}}),
                         [](const auto& param) { return std::string(param.param.name); });

// A pure colour lands in exactly one of the blue, green, red bytes of its pixel.
struct ByteOrderCase {
  const char* name;
  TColor color;
  int byte;
};

class ScanLineByteOrder : public ::testing::TestWithParam<ByteOrderCase> {};

TEST_P(ScanLineByteOrder, IsBlueGreenRedUnused) {
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  bitmap.SetPixel(1, 1, GetParam().color);
  const uint8_t* pixel = bitmap.ScanLine(1) + 4;
  for (int b = 0; b < 3; ++b) EXPECT_EQ(pixel[b], b == GetParam().byte ? 0xFF : 0x00) << b;
  EXPECT_EQ(bitmap.ScanLine(0)[4], 0xFF) << "the row above is untouched";
}

INSTANTIATE_TEST_SUITE_P(Bitmap, ScanLineByteOrder,
                         ::testing::Values(ByteOrderCase{"Red", clRed, 2},
                                           ByteOrderCase{"Green", clLime, 1},
                                           ByteOrderCase{"Blue", clBlue, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Bitmap, ScanLineWritesShowInPixel) {
  TBitmap bitmap;
  bitmap.SetSize(2, 1);
  uint8_t* row = bitmap.ScanLine(0);
  row[4] = 0x11;  // blue
  row[5] = 0x22;  // green
  row[6] = 0x33;  // red
  EXPECT_EQ(bitmap.Pixel(1, 0), 0x112233u);
}

TEST(Bitmap, OutOfRangeAccess) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  EXPECT_EQ(bitmap.Pixel(-1, 0), 0u);
  EXPECT_EQ(bitmap.Pixel(2, 0), 0u);
  EXPECT_EQ(bitmap.Pixel(0, 2), 0u);
  bitmap.SetPixel(5, 5, clBlack);  // ignored, as a write outside the surface is
  EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphic);
  EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, ChangesAreAnnouncedOnlyWhenSomethingChanged) {
  TBitmap bitmap;
  int changes = 0;
  bitmap.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &bitmap);
    ++changes;
  };
  bitmap.SetSize(3, 3);
  EXPECT_EQ(changes, 1);
  bitmap.SetSize(3, 3);
  EXPECT_EQ(changes, 1);
  bitmap.SetTransparent(true);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(bitmap.Transparent());
  bitmap.SetTransparent(true);
  EXPECT_EQ(changes, 2);
}

TEST(Bitmap, CanvasIsMadeOnceAndFollowsTheSize) {
  TBitmap bitmap;
  TCanvas& canvas = bitmap.Canvas();
  EXPECT_EQ(&bitmap.Canvas(), &canvas);
  EXPECT_EQ(&canvas.Target(), &bitmap);
  bitmap.SetSize(5, 4);
  canvas.Brush.Color = clRed;
  canvas.FillRect(Rect(0, 0, 5, 4));
  EXPECT_EQ(bitmap.Pixel(4, 3), ColorToRGB(clRed));
}

TEST(Bitmap, DrawsOneToOneExactly) {
  TBitmap source;
  Paint(source, 5, 4);
  TBitmap target;
  target.SetSize(9, 7);
  target.Canvas().Draw(2, 1, source);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool inside = x >= 2 && x < 7 && y >= 1 && y < 5;
      const uint32_t expected = inside ? source.Pixel(x - 2, y - 1) : 0xFFFFFFu;
      EXPECT_EQ(target.Pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(Bitmap, TransparentBitmapLeavesOutItsBottomLeftColour) {
  TBitmap source;
  source.SetSize(2, 2);
  source.SetPixel(0, 0, clBlue);
  source.SetPixel(1, 0, clRed);
  source.SetPixel(0, 1, clLime);  // the colour that is left out
  source.SetPixel(1, 1, clLime);
  source.SetTransparent(true);
  TBitmap target;
  target.SetSize(2, 2);
  target.Canvas().Draw(0, 0, source);
  EXPECT_EQ(target.Pixel(0, 0), ColorToRGB(clBlue));
  EXPECT_EQ(target.Pixel(1, 0), ColorToRGB(clRed));
  EXPECT_EQ(target.Pixel(0, 1), 0xFFFFFFu);
  EXPECT_EQ(target.Pixel(1, 1), 0xFFFFFFu);
}

// A large window's pixels live in a shared segment the window system attaches. A resize that
// still fits keeps it, pages and attachment; one that outgrows it, or would waste half of it,
// does not, and a small window's pixels need none.
TEST(Bitmap, SharedPixelsKeepTheirSegmentThroughSmallResizes) {
#ifdef UI_ADDRESS_SANITIZER
  GTEST_SKIP() << "under the address sanitizer every block comes from the heap";
#endif
  TBitmap bitmap;
  bitmap.SetShared(true);
  bitmap.Reallocate(1280, 1000);
  const int first = bitmap.SharedMemoryId();
  ASSERT_GE(first, 0);
  bitmap.Reallocate(1270, 990);
  EXPECT_EQ(bitmap.SharedMemoryId(), first);
  // Every row of the new size is there to write.
  bitmap.SetPixel(1269, 989, 0x123456);
  EXPECT_EQ(bitmap.Pixel(1269, 989), 0x123456u);
  bitmap.Reallocate(1290, 1000);
  const int grown = bitmap.SharedMemoryId();
  EXPECT_GE(grown, 0);
  EXPECT_NE(grown, first);
  bitmap.Reallocate(200, 100);
  EXPECT_EQ(bitmap.SharedMemoryId(), -1);
  TBitmap ordinary;
  ordinary.Reallocate(1280, 1000);
  EXPECT_EQ(ordinary.SharedMemoryId(), -1);
}

TEST(Bitmap, AssignCopiesSizeAndPixels) {
  TBitmap source;
  Paint(source, 3, 2);
  TBitmap copy;
  int changes = 0;
  copy.OnChange = [&](TObject*) { ++changes; };
  copy.Assign(source);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(copy.Width(), 3);
  ASSERT_EQ(copy.Height(), 2);
  EXPECT_TRUE(testing::Differences(copy, source).empty());
  source.SetPixel(0, 0, clBlack);
  EXPECT_NE(copy.Pixel(0, 0), source.Pixel(0, 0)) << "the copy has its own pixels";
}

// A window's surface is reallocated when the window changes size and then painted whole.
struct ReallocateCase {
  const char* name;
  TSize first, second;
};

class BitmapReallocate : public ::testing::TestWithParam<ReallocateCase> {};

TEST_P(BitmapReallocate, GivesEveryRowAndCopiesWholeAcrossSizes) {
  TBitmap bitmap;
  int changes = 0;
  bitmap.OnChange = [&](TObject*) { ++changes; };
  for (TSize size : {GetParam().first, GetParam().second}) {
    bitmap.Reallocate(size.cx, size.cy);
    ASSERT_EQ(bitmap.Width(), size.cx);
    ASSERT_EQ(bitmap.Height(), size.cy);
    for (int y = 0; y < size.cy; ++y) {
      std::memset(bitmap.ScanLine(y), y % 251, static_cast<size_t>(size.cx) * 4);
    }
    TBitmap copy;
    copy.SetSize(GetParam().second.cx + 1, 1);
    copy.Assign(bitmap);
    EXPECT_TRUE(testing::Differences(copy, bitmap).empty()) << size.cx << "x" << size.cy;
  }
  bitmap.Reallocate(GetParam().second.cx, GetParam().second.cy);
  EXPECT_EQ(changes, GetParam().first == GetParam().second ? 1 : 2)
      << "reallocating to the same size changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Bitmap, BitmapReallocate,
    ::testing::Values(ReallocateCase{"Small", {4, 3}, {4, 3}},
                      ReallocateCase{"SmallToWindowSized", {4, 3}, {1280, 1005}},
                      ReallocateCase{"WindowSizedToOther", {1280, 1005}, {1024, 740}},
                      ReallocateCase{"WindowSizedToNothing", {1280, 1005}, {0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Bitmap, AssignFromSomethingElseIsRefused) {
  TBitmap bitmap;
  TPersistent other;
  EXPECT_THROW(bitmap.Assign(other), EInvalidCast);
}

TEST(Bitmap, ClassInformation) {
  EXPECT_EQ(TBitmap().ClassName(), "TBitmap");
  EXPECT_TRUE(TBitmap::StaticClass().InheritsFrom(TGraphic::StaticClass()));
  EXPECT_EQ(TGraphic::StaticClass().Name(), "TGraphic");
  EXPECT_FALSE(TGraphic::StaticClass().CanCreate());
}

}  // namespace
}  // namespace ui
