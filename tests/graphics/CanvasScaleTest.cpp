// Drawing on a bitmap of scale 2, as a window's surface on a high-density screen: what is made
// of whole pixels comes out as the scale-1 drawing in blocks; curves, slanted lines, text and
// pictures are drawn at the bitmap's resolution.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JpegEncoder.h"
#include "core/Resources.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"
#include "graphics/Picture.h"

namespace ui {
namespace {

constexpr int kScale = 2;
constexpr int kWidth = 24;
constexpr int kHeight = 16;
constexpr uint32_t kWhite = 0xFFFFFF;

void Clear(TBitmap& bitmap, int scale, int width = kWidth, int height = kHeight) {
  bitmap.SetScale(scale);
  bitmap.SetSize(width * scale, height * scale);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, kWhite);
  }
}

// The device pixels where two bitmaps differ, as "x,y" for the failure message (a few only).
std::string Differences(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  std::string found;
  int count = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      if (++count <= 5) found += " " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels:" + found;
}

// The scale-1 bitmap with each pixel made an N x N block.
void Blocks(const TBitmap& single, TBitmap& into) {
  into.SetScale(kScale);
  into.SetSize(single.Width() * kScale, single.Height() * kScale);
  for (int y = 0; y < into.Height(); ++y) {
    for (int x = 0; x < into.Width(); ++x) into.SetPixel(x, y, single.Pixel(x / kScale, y / kScale));
  }
}

void Prepare(TCanvas& canvas) {
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clRed;
}

struct BlockCase {
  const char* name;
  std::function<void(TCanvas&)> draw;
};

class WholePixelDrawing : public ::testing::TestWithParam<BlockCase> {};

TEST_P(WholePixelDrawing, IsTheSingleScaleDrawingInBlocks) {
  TBitmap single;
  Clear(single, 1);
  Prepare(single.Canvas());
  GetParam().draw(single.Canvas());
  TBitmap scaled;
  Clear(scaled, kScale);
  Prepare(scaled.Canvas());
  GetParam().draw(scaled.Canvas());
  TBitmap expected;
  Blocks(single, expected);
  EXPECT_EQ(Differences(scaled, expected), "");
}

const BlockCase kBlockCases[] = {
    {"Rectangle", [](TCanvas& c) { c.Rectangle(2, 3, 12, 9); }},
    {"DashedRectangle",
     [](TCanvas& c) {
       c.Pen.Style = psDot;
       c.Rectangle(1, 1, 23, 15);
     }},
    {"FrameAndFill",
     [](TCanvas& c) {
       c.FillRect(Rect(1, 1, 8, 8));
       c.Brush.Color = clBlue;
       c.FrameRect(Rect(4, 4, 20, 12));
     }},
    {"StraightLines",
     [](TCanvas& c) {
       c.MoveTo(1, 2);
       c.LineTo(20, 2);
       c.LineTo(20, 14);
       c.Pen.Style = psDash;
       c.LineTo(1, 14);
     }},
    {"PixelsAndAPolygonFill",
     [](TCanvas& c) {
       c.SetPixel(3, 3, clGreen);
       c.SetPixel(22, 15, clBlue);
       c.Pen.Style = psClear;
       c.Polygon({{2, 5}, {12, 5}, {12, 12}, {2, 12}});
     }},
    {"ViewWithOriginAndClip",
     [](TCanvas& c) {
       TCanvas view(c.Target(), {5, 4}, Rect(0, 0, 10, 6));
       Prepare(view);
       view.Rectangle(-2, -2, 20, 20);
       view.Brush.Color = clBlue;
       view.FillRect(Rect(3, 3, 6, 5));
     }},
    {"BitmapDrawnAtItsSizeAndStretched",
     [](TCanvas& c) {
       TBitmap picture;
       picture.SetSize(3, 2);
       picture.SetPixel(0, 0, 0x0000FF);
       picture.SetPixel(2, 1, 0xFF0000);
       c.Draw(1, 1, picture);
       c.StretchDraw(Rect(8, 4, 20, 12), picture);
     }},
};

INSTANTIATE_TEST_SUITE_P(Canvas, WholePixelDrawing, ::testing::ValuesIn(kBlockCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Fills of curved shapes are worked out on the device pixels: the same as drawing the shape at
// twice the size on a bitmap of scale 1.
TEST(ScaledCurves, FillsAreTheShapeAtTwiceTheSize) {
  for (bool ellipse : {true, false}) {
    SCOPED_TRACE(ellipse ? "ellipse" : "rounded rectangle");
    TBitmap scaled;
    Clear(scaled, kScale);
    TBitmap doubled;
    Clear(doubled, 1, kWidth * kScale, kHeight * kScale);
    for (TCanvas* c : {&scaled.Canvas(), &doubled.Canvas()}) {
      Prepare(*c);
      c->Pen.Style = psClear;
    }
    if (ellipse) {
      scaled.Canvas().Ellipse(2, 1, 21, 14);
      doubled.Canvas().Ellipse(4, 2, 42, 28);
    } else {
      scaled.Canvas().RoundRect(2, 1, 21, 14, 9, 7);
      doubled.Canvas().RoundRect(4, 2, 42, 28, 18, 14);
    }
    EXPECT_EQ(Differences(scaled, doubled), "");
  }
}

// An outline is a logical pixel wide: N device pixels, then the brush.
TEST(ScaledCurves, OutlinesAreOneLogicalPixelWide) {
  TBitmap scaled;
  Clear(scaled, kScale);
  Prepare(scaled.Canvas());
  scaled.Canvas().Ellipse(2, 1, 22, 15);
  const int middle = 8 * kScale;
  int x = 0;
  while (x < scaled.Width() && scaled.Pixel(x, middle) == kWhite) ++x;
  ASSERT_EQ(x, 2 * kScale);
  EXPECT_EQ(scaled.Pixel(x, middle), 0u);
  EXPECT_EQ(scaled.Pixel(x + kScale - 1, middle), 0u);
  EXPECT_EQ(scaled.Pixel(x + kScale, middle), ColorToRGB(clRed));
}

// A slanted line keeps its width of one logical pixel but is not a staircase of blocks.
TEST(ScaledCurves, SlantedLinesAreDrawnAtTheDeviceResolution) {
  TBitmap scaled;
  Clear(scaled, kScale);
  Prepare(scaled.Canvas());
  scaled.Canvas().MoveTo(1, 2);
  scaled.Canvas().LineTo(21, 12);
  int mixed = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t first = scaled.Pixel(x * kScale, y * kScale);
      mixed += scaled.Pixel(x * kScale + 1, y * kScale) != first ||
               scaled.Pixel(x * kScale, y * kScale + 1) != first ||
               scaled.Pixel(x * kScale + 1, y * kScale + 1) != first;
    }
  }
  EXPECT_GT(mixed, 5);
  // Every row the line crosses holds N device pixels of it or more.
  for (int y = 2 * kScale; y < 12 * kScale; ++y) {
    int inked = 0;
    for (int x = 0; x < scaled.Width(); ++x) inked += scaled.Pixel(x, y) == 0;
    EXPECT_GE(inked, kScale) << "row " << y;
  }
}

// Text on a scaled bitmap is the font rendered at twice its size, where twice its place is.
TEST(ScaledText, IsTheFontRenderedAtTwiceItsSize) {
  for (TFontStyles style : {TFontStyles{}, TFontStyles{fsBold}}) {
    TBitmap scaled;
    Clear(scaled, kScale, 80, 20);
    TBitmap doubled;
    Clear(doubled, 1, 80 * kScale, 20 * kScale);
    scaled.Canvas().Font.SetStyle(style);
    doubled.Canvas().Font.SetStyle(style);
    doubled.Canvas().Font.SetHeight(scaled.Canvas().Font.Height() * kScale);
    scaled.Canvas().Brush.Style = bsClear;
    doubled.Canvas().Brush.Style = bsClear;
    scaled.Canvas().TextOut(3, 2, "Baud 38400");
    doubled.Canvas().TextOut(3 * kScale, 2 * kScale, "Baud 38400");
    EXPECT_EQ(Differences(scaled, doubled), "");
    // Measuring stays logical: the same extent as on a bitmap of scale 1.
    TBitmap single;
    single.Canvas().Font.SetStyle(style);
    EXPECT_EQ(scaled.Canvas().TextExtent("Baud 38400"), single.Canvas().TextExtent("Baud 38400"));
  }
}

// JPEG data of width x height, left half black and right half white.
Bytes HalvesJpeg(int width, int height) {
  std::vector<uint8_t> grey(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) grey[static_cast<size_t>(y * width + x)] = x < width / 2 ? 0 : 255;
  }
  return testing::EncodeJpeg(width, height, grey, true);
}

// JPEG data of one grey level.
Bytes FlatJpeg(int width, int height, uint8_t level) {
  return testing::EncodeJpeg(width, height,
                             std::vector<uint8_t>(static_cast<size_t>(width * height), level), true);
}

// Fixture resources: a picture with a version of twice the size, and one whose version is of
// the wrong size. They live as long as the program, as compiled-in ones do.
struct Fixtures {
  Bytes plain = FlatJpeg(8, 8, 40);
  Bytes plainDense = FlatJpeg(16, 16, 200);
  Bytes odd = FlatJpeg(8, 8, 40);
  Bytes oddDense = FlatJpeg(12, 12, 200);
  Fixtures() {
    odd.push_back(0);  // other bytes than plain's, the same picture
    ResourceRegistration("scale-test.jpg", plain.data(), plain.size());
    ResourceRegistration("scale-test@2x.jpg", plainDense.data(), plainDense.size());
    ResourceRegistration("scale-odd.jpg", odd.data(), odd.size());
    ResourceRegistration("scale-odd@2x.jpg", oddDense.data(), oddDense.size());
  }
};
const Fixtures& Resources() {
  static const Fixtures fixtures;
  return fixtures;
}

int GreyAt(const TBitmap& bitmap, int x, int y) { return GetRValue(bitmap.Pixel(x, y)); }

TEST(ScaledPictures, AResourceWithATwiceAsLargeVersionIsDrawnFromItOnlyWhenScaled) {
  TPicture picture;
  picture.LoadFromBytes(Resources().plain);
  auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
  ASSERT_NE(jpeg, nullptr);
  EXPECT_TRUE(jpeg->HasDenserSource());
  EXPECT_EQ(picture.Width(), 8);
  TBitmap single;
  Clear(single, 1);
  single.Canvas().Draw(2, 2, *jpeg);
  EXPECT_NEAR(GreyAt(single, 5, 5), 40, 3);
  TBitmap scaled;
  Clear(scaled, kScale);
  scaled.Canvas().Draw(2, 2, *jpeg);
  EXPECT_NEAR(GreyAt(scaled, 4, 4), 200, 3);
  EXPECT_NEAR(GreyAt(scaled, 19, 19), 200, 3);
  EXPECT_EQ(scaled.Pixel(20, 20), kWhite);
  // A copy of the picture keeps its denser version.
  TPicture copy;
  copy.Assign(picture);
  EXPECT_TRUE(dynamic_cast<TJPEGImage*>(copy.Graphic())->HasDenserSource());
}

TEST(ScaledPictures, WithoutAUsableDenserVersionThePictureIsEnlargedSmoothly) {
  for (bool fromOddResource : {false, true}) {
    SCOPED_TRACE(fromOddResource ? "denser version of the wrong size" : "no denser version");
    TPicture picture;
    if (fromOddResource) {
      picture.LoadFromBytes(Resources().odd);
      EXPECT_TRUE(dynamic_cast<TJPEGImage*>(picture.Graphic())->HasDenserSource());
    } else {
      picture.LoadFromBytes(HalvesJpeg(8, 8));
    }
    TBitmap scaled;
    Clear(scaled, kScale);
    ASSERT_NO_THROW(scaled.Canvas().Draw(0, 0, *picture.Graphic()));
    if (fromOddResource) {
      EXPECT_NEAR(GreyAt(scaled, 4, 4), 40, 3);
      continue;
    }
    // Across the edge between the halves, the enlarged picture steps through greys in between
    // rather than jumping from black to white.
    std::vector<int> row;
    for (int x = 0; x < 16; ++x) row.push_back(GreyAt(scaled, x, 8));
    EXPECT_LT(row.front(), 30);
    EXPECT_GT(row.back(), 225);
    int between = 0;
    for (int grey : row) between += grey > 50 && grey < 205;
    EXPECT_GE(between, 2);
    for (size_t i = 1; i < row.size(); ++i) EXPECT_GE(row[i] + 8, row[i - 1]) << i;
  }
}

// The smooth enlargement is made once for the size drawn and kept: drawn again at that size,
// the picture is the same; drawn at another size, it is enlarged afresh, not from the old one.
TEST(ScaledPictures, AnEnlargementIsKeptOnlyForItsSize) {
  TPicture picture;
  picture.LoadFromBytes(HalvesJpeg(8, 8));
  const TGraphic& graphic = *picture.Graphic();
  TBitmap first;
  Clear(first, kScale);
  first.Canvas().Draw(0, 0, graphic);
  TBitmap again;
  Clear(again, kScale);
  again.Canvas().Draw(0, 0, graphic);
  EXPECT_EQ(Differences(again, first), "");
  TBitmap wide;
  Clear(wide, kScale);
  wide.Canvas().StretchDraw(Rect(0, 0, 16, 8), graphic);
  TBitmap fresh;
  Clear(fresh, kScale);
  TPicture other;
  other.LoadFromBytes(HalvesJpeg(8, 8));
  fresh.Canvas().StretchDraw(Rect(0, 0, 16, 8), *other.Graphic());
  EXPECT_EQ(Differences(wide, fresh), "");
  EXPECT_NEAR(GreyAt(wide, 31, 8), 255, 3);
}

}  // namespace
}  // namespace ui
