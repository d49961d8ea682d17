// The board photographs that the programs embed decode with the platform's JPEG loader and
// have the sizes the pages are laid out for; each comes with a companion at twice the density
// that shows the same framing.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "assets/PhotoCompanion.h"
#include "core/Resources.h"
#include "graphics/Jpeg.h"

namespace ui {
namespace {

struct Photo {
  const char* name;
  int width;
  int height;
};

TEST(Photos, EachDecodesAtItsLayoutSize) {
  const Photo photos[] = {
      {"full-board.jpg", 600, 361},
      {"slim-board.jpg", 600, 414},
      {"full-board-pick.jpg", 569, 335},
      {"slim-board-pick.jpg", 600, 429},
  };
  for (const Photo& p : photos) {
    SCOPED_TRACE(p.name);
    auto data = FindResource(p.name);
    ASSERT_TRUE(data.has_value());
    EXPECT_LT(data->size(), 150u * 1024u);
    TJPEGImage image;
    image.LoadFromBytes(Bytes(data->begin(), data->end()));
    EXPECT_EQ(image.Width(), p.width);
    EXPECT_EQ(image.Height(), p.height);
  }
}

// Splits the committed photographs into 1x names and 2x names.
struct PhotoFolder {
  std::set<std::string> ones;
  std::set<std::string> twos;
};

PhotoFolder ListPhotoFolder() {
  PhotoFolder folder;
  for (const auto& entry : std::filesystem::directory_iterator(BOARD_PHOTO_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".jpg") continue;
    (name.find("@2x.") != std::string::npos ? folder.twos : folder.ones).insert(name);
  }
  return folder;
}

TEST(Photos, EveryCommittedPhotographHasItsCompanionAndNoCompanionIsAlone) {
  const PhotoFolder folder = ListPhotoFolder();
  ASSERT_FALSE(folder.ones.empty());
  std::set<std::string> expected;
  for (const std::string& one : folder.ones) expected.insert(test::CompanionName(one));
  EXPECT_EQ(folder.twos, expected);
}

// The 2x pictures are rendered apart from the 1x ones and get sensor noise, JPEG losses and
// sharpening of their own, and a 2 x 2 box is not the filter that made the 1x pictures from the
// render: on the committed pictures this leaves a mean difference of 3.0 to 3.8 levels a
// channel, almost all of it at the fine edges of parts and lettering. Moved by a single 2x pixel
// the same companions differ by 5.0 or more, and by 7.7 or more when moved by a 1x pixel. 4.5
// sits between the two, so a companion shifted even by one of its own pixels fails; the
// comparison with the moved companion catches a shift also where a new scene has less detail.
constexpr double kMeanTolerance = 4.5;
constexpr size_t kCompanionBudget = 330'000;

TEST(Photos, EachCompanionBoxFilteredDownMatchesItsPhotographInPlace) {
  for (const std::string& name : ListPhotoFolder().ones) {
    SCOPED_TRACE(name);
    auto companion = FindResource(test::CompanionName(name));
    ASSERT_TRUE(companion.has_value());
    EXPECT_LE(companion->size(), kCompanionBudget);
    test::PhotoPair pair;
    test::LoadPhotoPair(name, pair);
    if (HasFatalFailure()) return;

    const TBitmap& one = pair.one.Bitmap();
    const TBitmap& two = pair.two.Bitmap();
    const double inPlace = test::BoxedDifference(one, two, 0, 0);
    EXPECT_LT(inPlace, kMeanTolerance);
    // Any shift of the companion by one of its pixels matches worse than none.
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        EXPECT_GT(test::BoxedDifference(one, two, dx, dy), inPlace)
            << "the companion lines up better moved by (" << dx << ", " << dy << ")";
      }
    }
  }
}

}  // namespace
}  // namespace ui
