// What a press on our own frame means, at each part of a tool window's frame.

#include <gtest/gtest.h>

#include "backend/wayland/ClientFrame.h"

namespace ui::wl {
namespace {

// One point on the frame, counted from the outer corner, and the part it must hit.
struct HitCase {
  TPoint at;
  FramePart part;
};

TEST(ClientFrameTest, EachPartOfAToolWindowsFrameIsFoundWhereItIsDrawn) {
  const FrameExtents frame = ClientFrameFor(SurfaceKind::Tool);
  ASSERT_EQ(frame.left, 3);
  ASSERT_EQ(frame.top, 19);
  // Borders of 3 make 220 + 6 = 226 wide, and 19 + 168 + 3 = 190 high, so the content spans x 3 to
  // 222 and y 19 to 186. The two Inside cases are its first and last pixels; (100, 18) is the
  // caption's last row.
  const TSize outer{226, 190};  // a 220 x 168 content
  const HitCase cases[] = {
      {{100, 10}, FramePart::Caption},      {{1, 10}, FramePart::TopLeft},
      {{215, 10}, FramePart::CloseBox},     {{224, 10}, FramePart::TopRight},
      {{1, 100}, FramePart::Left},          {{224, 100}, FramePart::Right},
      {{100, 1}, FramePart::Top},           {{100, 188}, FramePart::Bottom},
      {{1, 188}, FramePart::BottomLeft},    {{224, 188}, FramePart::BottomRight},
      {{3, 19}, FramePart::Inside},         {{222, 186}, FramePart::Inside},
      {{100, 18}, FramePart::Caption},      {{5, 5}, FramePart::Caption},
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(HitFrame(frame, outer, c.at), c.part) << c.at.X << ", " << c.at.Y;
  }
}

TEST(ClientFrameTest, DropDownsHaveNoFrame) {
  const FrameExtents none = ClientFrameFor(SurfaceKind::Popup);
  EXPECT_EQ(none.left + none.top + none.right + none.bottom, 0);
  const FrameExtents normal = ClientFrameFor(SurfaceKind::Normal);
  // A normal window's caption makes its top thicker than its side.
  EXPECT_GT(normal.top, normal.left);
}

}  // namespace
}  // namespace ui::wl
