/*
 * Checks how TPicture takes in image data, reports changes and hands its contents on. The sample
 * BMP files are built in memory by MakeBmp from a list of colours, and small helpers then damage
 * those bytes for the cases that must be refused. Loading chooses the graphic class from the data,
 * so the tests cast Graphic() to TBitmap or TJPEGImage before they look further. Where changes are
 * counted, OnChange is attached after any load that only sets the scene, so the count covers just
 * the step under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ClassInfo.h"
#include "core/Exceptions.h"
#include "graphics/Bitmap.h"
#include "graphics/Jpeg.h"
#include "graphics/Picture.h"
#include "JpegEncoder.h"
#include "PixelArt.h"

namespace ui {
namespace {

// Little-endian, and zeros past the value's own four bytes.
void Put(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i, value >>= 8) out.push_back(static_cast<uint8_t>(value));
}

// A BMP file written out field by field; colours are given top row first.
Bytes MakeBmp(int width, int height, int bits, bool topDown, const std::vector<TColor>& colours) {
  // Rows are rounded up to whole groups of four bytes. Three pixels at 24 bits are 72 bits, so (72
  // + 31) / 32 * 4 gives 12 bytes, of which 9 hold pixels; at 32 bits the 12 bytes are all used.
  const int stride = (width * bits + 31) / 32 * 4;
  Bytes out{'B', 'M'};
  Put(out, static_cast<uint32_t>(54 + stride * height), 4);
  Put(out, 0, 4);
  Put(out, 54, 4);  // where the pixels start
  Put(out, 40, 4);  // header size
  Put(out, static_cast<uint32_t>(width), 4);
  // A negative height marks a file whose first row is the top one. The cast keeps the two's
  // complement form, so -2 is written as FE FF FF FF.
  Put(out, static_cast<uint32_t>(topDown ? -height : height), 4);
  Put(out, 1, 2);  // planes
  Put(out, static_cast<uint32_t>(bits), 2);
  Put(out, 0, 4);  // uncompressed
  Put(out, static_cast<uint32_t>(stride * height), 4);
  // These zeros complete the 40-byte header, so the pixels begin at byte 54 as declared above.
  Put(out, 0, 16);
  for (int row = 0; row < height; ++row) {
    // Bottom-up files start with the last row of colours: with a height of 2, row 0 takes y = 1.
    const int y = topDown ? row : height - 1 - row;
    const size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = ColorToRGB(colours[static_cast<size_t>(y * width + x)]);
      // The format stores blue first, so the channels go out in reverse.
      out.insert(out.end(), {GetBValue(rgb), GetGValue(rgb), GetRValue(rgb)});
      if (bits == 32) out.push_back(0);
    }
    out.resize(start + static_cast<size_t>(stride), 0);
  }
  return out;
}

// Read as two rows of three. All six differ, so a picture that is flipped, mirrored or has red and
// blue swapped cannot pass.
const std::vector<TColor> kSix = {clRed, clLime, clBlue, clBlack, clYellow, clGray};

struct BmpCase {
  const char* name;
  int bits;
  bool topDown;
};

class BmpFiles : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpFiles, LoadAsBitmapsPixelForPixel) {
  TPicture picture;
  picture.LoadFromBytes(MakeBmp(3, 2, GetParam().bits, GetParam().topDown, kSix));
  auto* bitmap = dynamic_cast<TBitmap*>(picture.Graphic());
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(picture.Width(), 3);
  ASSERT_EQ(picture.Height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(bitmap->Pixel(x, y), ColorToRGB(kSix[static_cast<size_t>(y * 3 + x)])) << x << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Picture, BmpFiles,
                         ::testing::Values(BmpCase{"TwentyFourBitBottomUp", 24, false},
                                           BmpCase{"TwentyFourBitTopDown", 24, true},
                                           BmpCase{"ThirtyTwoBitBottomUp", 32, false},
                                           BmpCase{"ThirtyTwoBitTopDown", 32, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Picture, LoadsJpegData) {
  TPicture picture;
  const Bytes data = testing::ColourBlocksJpeg({clRed, clBlue});
  picture.LoadFromBytes(data);
  auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(picture.Width(), 16);
  // JPEG compression loses detail, so equal bytes show that the data was kept and not encoded
  // again.
  EXPECT_EQ(picture.Data(), data) << "a JPEG is stored as it came";
}

// Data that is no picture this program reads, and what the message says about it.
struct RefusedCase {
  const char* name;
  Bytes data;
  // Only a fragment that the exception's text must contain.
  const char* message;
};

class RefusedData : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedData, ThrowsAndLeavesThePictureAsItWas) {
  TPicture picture;
  picture.LoadFromBytes(MakeBmp(3, 2, 24, false, kSix));
  // Kept to compare addresses later: the same object must still be there, not an equal
  // replacement.
  const TGraphic* before = picture.Graphic();
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  try {
    picture.LoadFromBytes(GetParam().data);
    // FAIL leaves the test at once, so the checks below run only after the expected exception.
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  EXPECT_EQ(picture.Graphic(), before);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(changes, 0);
}

// Works on its own copy of the data. The offset must lie inside it, because the index is not
// checked.
Bytes WithField(Bytes data, size_t at, uint8_t value) {
  data[at] = value;
  return data;
}

// The count must not exceed the size of the data.
Bytes WithoutLast(Bytes data, ptrdiff_t count) {
  data.erase(data.end() - count, data.end());
  return data;
}

// The three bytes of the truncated JPEG are enough to recognise the format, so the message speaks
// of damage. Cutting 4 bytes from the 78-byte BMP takes the last row's 3 bytes of padding and one
// byte of a pixel; cutting 3 would lose no colour. Offset 28 is the low byte of the bits per pixel
// and offset 30 that of the compression field.
INSTANTIATE_TEST_SUITE_P(
    Picture, RefusedData,
    ::testing::Values(
        RefusedCase{"Empty", {}, "not a picture this program can read"},
        RefusedCase{"Gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a picture"},
        RefusedCase{"Png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "not a picture"},
        RefusedCase{"TruncatedJpeg", {0xFF, 0xD8, 0xFF}, "JPEG picture is damaged"},
        RefusedCase{"BmpHeaderOnly", {'B', 'M', 0, 0, 0, 0}, "BMP picture is damaged"},
        RefusedCase{"BmpPixelsCutShort", WithoutLast(MakeBmp(3, 2, 24, false, kSix), 4),
                    "cut short"},
        RefusedCase{"EightBitBmp", WithField(MakeBmp(3, 2, 24, false, kSix), 28, 8),
                    "8 bits per pixel"},
        RefusedCase{"CompressedBmp", WithField(MakeBmp(3, 2, 24, false, kSix), 30, 1),
                    "compression 1"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Picture, SetGraphicTakesACopy) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  bitmap.SetPixel(0, 0, clRed);
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  picture.SetGraphic(&bitmap);
  EXPECT_EQ(changes, 1);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_NE(picture.Graphic(), &bitmap);
  // Painting the source afterwards must not reach the picture, nor count as a change: the total
  // goes from 1 to 2 only when the graphic is cleared below.
  bitmap.SetPixel(0, 0, clBlue);
  EXPECT_EQ(dynamic_cast<TBitmap&>(*picture.Graphic()).Pixel(0, 0), ColorToRGB(clRed));
  picture.SetGraphic(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(changes, 2);
}

TEST(Picture, ChangesToItsGraphicAreItsChanges) {
  TPicture picture;
  picture.LoadFromBytes(MakeBmp(3, 2, 24, false, kSix));
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  // The bitmap is resized directly, not through the picture, so the picture has to pass on its
  // graphic's change, and exactly once.
  dynamic_cast<TBitmap&>(*picture.Graphic()).SetSize(5, 5);
  EXPECT_EQ(changes, 1);
}

TEST(Picture, AssignCopiesTheOtherPicture) {
  TPicture source;
  source.LoadFromBytes(testing::ColourBlocksJpeg({clRed, clBlue}));
  TPicture copy;
  copy.Assign(source);
  ASSERT_NE(dynamic_cast<TJPEGImage*>(copy.Graphic()), nullptr);
  EXPECT_NE(copy.Graphic(), source.Graphic());
  EXPECT_EQ(copy.Data(), source.Data());
  // A source that is not a picture must be refused by an exception, not ignored.
  TPersistent other;
  EXPECT_THROW(copy.Assign(other), EInvalidCast);
}

// A form description stores the picture through Data and reads it back through the same
// property.
TEST(Picture, DataPropertyCarriesThePictureThroughADescription) {
  const PropInfo* data = TPicture::StaticClass().FindProperty("Data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->kind, PropKind::Binary);
  EXPECT_FALSE(TPicture::StaticClass().CanCreate());

  TPicture written;
  written.LoadFromBytes(MakeBmp(3, 2, 24, false, kSix));
  // Turns a yellow pixel fuchsia after loading, so Data has to be made from the current pixels;
  // handing back the loaded bytes would fail the comparison.
  dynamic_cast<TBitmap&>(*written.Graphic()).SetPixel(1, 1, clFuchsia);
  TPicture read;
  data->set(read, data->get(written));
  const auto* original = dynamic_cast<const TBitmap*>(written.Graphic());
  const auto* copy = dynamic_cast<const TBitmap*>(read.Graphic());
  ASSERT_NE(copy, nullptr);
  // The sizes are checked first because Differences walks the first bitmap's size and reads the
  // second at the same points.
  ASSERT_EQ(copy->Width(), 3);
  ASSERT_EQ(copy->Height(), 2);
  EXPECT_TRUE(testing::Differences(*copy, *original).empty());
  TPicture empty;
  ASSERT_TRUE(data->defaultValue.has_value());
  EXPECT_EQ(std::get<Bytes>(data->get(empty)), std::get<Bytes>(*data->defaultValue))
      << "an empty picture needs nothing stored";
}

TEST(Picture, LoadFromFile) {
  const auto path = std::filesystem::temp_directory_path() / "graphics-tests-picture.bmp";
  const Bytes bmp = MakeBmp(3, 2, 32, true, kSix);
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is loaded.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  TPicture picture;
  picture.LoadFromFile(path.string());
  EXPECT_EQ(picture.Width(), 3);
  std::filesystem::remove(path);

  try {
    // The file is gone by now. The message must name its path, and the picture loaded before must
    // survive the failure.
    picture.LoadFromFile(path.string());
    FAIL() << "a missing file was read";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(picture.Width(), 3);
}

}  // namespace
}  // namespace ui
