// The board photographs that the programs embed decode with the platform's JPEG loader and
// have the sizes the pages are laid out for.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ui
