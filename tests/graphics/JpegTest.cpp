#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/Exceptions.h"
#include "core/Resources.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"
#include "JpegEncoder.h"
#include "PixelArt.h"
#include "support/SamePixels.h"

namespace ui {
namespace {

using testing::ColourBlocksJpeg;

const std::vector<TColor> kBlocks = {clRed, clLime, clBlue, clGray};

// JPEG is lossy: a colour comes back within this much in each channel.
constexpr int kTolerance = 24;

void ExpectNear(uint32_t actual, uint32_t expected, const std::string& where) {
  EXPECT_NEAR(GetRValue(actual), GetRValue(expected), kTolerance) << where << " red";
  EXPECT_NEAR(GetGValue(actual), GetGValue(expected), kTolerance) << where << " green";
  EXPECT_NEAR(GetBValue(actual), GetBValue(expected), kTolerance) << where << " blue";
}

// Where the entropy-coded data of the first scan starts: after the start-of-scan marker and
// its header.
size_t ScanDataStart(const Bytes& data) {
  for (size_t i = 0; i + 3 < data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xDA) return i + 2 + ((data[i + 2] << 8) | data[i + 3]);
  }
  ADD_FAILURE() << "no start-of-scan marker";
  return data.size();
}

size_t FrameHeaderStart(const Bytes& data) {
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xC0) return i + 4;  // past marker and length
  }
  ADD_FAILURE() << "no start-of-frame marker";
  return 0;
}

TEST(Jpeg, DecodesSizeAndColours) {
  TJPEGImage image;
  image.LoadFromBytes(ColourBlocksJpeg(kBlocks));
  ASSERT_EQ(image.Width(), 32);
  ASSERT_EQ(image.Height(), 8);
  for (size_t i = 0; i < kBlocks.size(); ++i) {
    const int x = static_cast<int>(i) * 8 + 4;
    ExpectNear(image.Bitmap().Pixel(x, 4), ColorToRGB(kBlocks[i]), "block " + std::to_string(i));
  }
}

TEST(Jpeg, DecodesGreyPictures) {
  std::vector<uint8_t> samples;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) samples.push_back(x < 8 ? 60 : 200);
  }
  TJPEGImage image;
  image.LoadFromBytes(testing::EncodeJpeg(16, 8, samples, true));
  ASSERT_EQ(image.Width(), 16);
  ASSERT_EQ(image.Height(), 8);
  ExpectNear(image.Bitmap().Pixel(3, 4), RGB(60, 60, 60), "dark half");
  ExpectNear(image.Bitmap().Pixel(12, 4), RGB(200, 200, 200), "light half");
}

TEST(Jpeg, KeepsItsEncodedBytesAndAnnouncesTheChange) {
  const Bytes data = ColourBlocksJpeg(kBlocks);
  TJPEGImage image;
  int changes = 0;
  image.OnChange = [&](TObject*) { ++changes; };
  image.LoadFromBytes(data);
  EXPECT_EQ(image.Encoded(), data);
  EXPECT_EQ(changes, 1);
}

// Ways JPEG data goes bad, and what the message then says.
struct DamageCase {
  const char* name;
  std::function<Bytes(Bytes)> damage;
  const char* message;
};

class DamagedJpeg : public ::testing::TestWithParam<DamageCase> {
 protected:
  // The load throws, naming the damage.
  void ExpectRefused(TJPEGImage& image, const Bytes& bad) {
    try {
      image.LoadFromBytes(bad);
      ADD_FAILURE() << "damaged data was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
  }
};

TEST_P(DamagedJpeg, IsRefusedAndLeavesTheImageAsItWas) {
  const Bytes good = ColourBlocksJpeg({clYellow, clNavy});
  TJPEGImage image;
  image.LoadFromBytes(good);
  const uint32_t before = image.Bitmap().Pixel(4, 4);
  int changes = 0;
  image.OnChange = [&](TObject*) { ++changes; };

  const Bytes bad = GetParam().damage(ColourBlocksJpeg(kBlocks));
  ExpectRefused(image, bad);
  EXPECT_EQ(image.Width(), 16);
  EXPECT_EQ(image.Height(), 8);
  EXPECT_EQ(image.Bitmap().Pixel(4, 4), before);
  EXPECT_EQ(image.Encoded(), good);
  EXPECT_EQ(changes, 0);
}

// Decoded ahead on a thread, the same data fails where it is read, with the same message.
TEST_P(DamagedJpeg, IsRefusedTheSameWhenDecodedAhead) {
  const Bytes bad = GetParam().damage(ColourBlocksJpeg(kBlocks));
  DecodeJpegAhead(ResourceData(bad));
  TJPEGImage image;
  ExpectRefused(image, bad);
  EXPECT_EQ(image.Width(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Jpeg, DamagedJpeg,
    ::testing::Values(
        DamageCase{"CutInHalf",
                   [](Bytes data) {
                     data.resize(data.size() / 2);
                     return data;
                   },
                   "JPEG picture is damaged: Premature end of JPEG file"},
        DamageCase{"EndMarkerInTheMiddleOfTheScan",
                   [](Bytes data) {
                     const size_t at = (ScanDataStart(data) + data.size()) / 2;
                     data[at] = 0xFF;
                     data[at + 1] = 0xD9;
                     return data;
                   },
                   "JPEG picture is damaged: Corrupt JPEG data"},
        DamageCase{"BadSamplePrecision",
                   [](Bytes data) {
                     data[FrameHeaderStart(data)] = 7;
                     return data;
                   },
                   "JPEG picture is damaged: Unsupported JPEG data precision 7"},
        DamageCase{"ImpossibleSize",
                   [](Bytes data) {
                     const size_t at = FrameHeaderStart(data) + 1;
                     std::fill_n(data.begin() + static_cast<ptrdiff_t>(at), 4, 0x7F);
                     return data;
                   },
                   "too large"},
        DamageCase{"NotAJpegAtAll",
                   [](Bytes) { return Bytes{'G', 'I', 'F', '8', '9', 'a'}; },
                   "not a JPEG picture"},
        DamageCase{"OnlyTheStartMarker", [](Bytes) { return Bytes{0xFF, 0xD8}; },
                   "JPEG picture is damaged"}),
    [](const auto& test) { return std::string(test.param.name); });

using testing::SamePixels;

// A picture decoded ahead is taken by the first load of the same bytes, whatever was loaded
// in between, and is the picture a load without it gives; later loads decode for themselves.
TEST(Jpeg, APictureDecodedAheadIsTakenByTheLoadOfTheSameBytes) {
  const Bytes ahead = ColourBlocksJpeg(kBlocks);
  const Bytes other = ColourBlocksJpeg({clYellow, clNavy});
  TJPEGImage plain;
  plain.LoadFromBytes(ahead);

  DecodeJpegAhead(ResourceData(ahead));
  TJPEGImage first, second, third;
  first.LoadFromBytes(other);
  second.LoadFromBytes(ahead);
  third.LoadFromBytes(ahead);
  EXPECT_EQ(first.Width(), 16) << "other bytes are not the picture decoded ahead";
  EXPECT_TRUE(SamePixels(second.Bitmap(), plain.Bitmap()));
  EXPECT_TRUE(SamePixels(third.Bitmap(), plain.Bitmap()));
}

TEST(Jpeg, AssignCopiesPictureAndBytes) {
  TJPEGImage source;
  source.LoadFromBytes(ColourBlocksJpeg(kBlocks));
  TJPEGImage copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Encoded(), source.Encoded());
  EXPECT_TRUE(testing::Differences(copy.Bitmap(), source.Bitmap()).empty());
  TBitmap bitmap;
  EXPECT_THROW(copy.Assign(bitmap), EInvalidCast);
}

TEST(Jpeg, BitmapAssignTakesTheDecodedPicture) {
  TJPEGImage jpeg;
  jpeg.LoadFromBytes(ColourBlocksJpeg(kBlocks));
  TBitmap bitmap;
  bitmap.Assign(jpeg);
  ASSERT_EQ(bitmap.Width(), 32);
  EXPECT_TRUE(testing::Differences(bitmap, jpeg.Bitmap()).empty());
}

TEST(Jpeg, DrawsStretchedIntoTheRectangle) {
  TJPEGImage jpeg;
  jpeg.LoadFromBytes(ColourBlocksJpeg(kBlocks));
  TBitmap target;
  target.SetSize(70, 20);
  target.Canvas().StretchDraw(Rect(2, 2, 66, 18), jpeg);
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(target.Pixel(2 + x, 9), jpeg.Bitmap().Pixel(x / 2, 3)) << x;
  }
  EXPECT_EQ(target.Pixel(1, 9), 0xFFFFFFu);
  EXPECT_EQ(target.Pixel(66, 9), 0xFFFFFFu);
}

}  // namespace
}  // namespace ui
