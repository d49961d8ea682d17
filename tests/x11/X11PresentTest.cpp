// What the program paints reaches the screen: presented bitmaps read back from the server.

#include "X11Env.h"
#include "core/Sanitizers.h"
#include "graphics/Bitmap.h"

namespace ui::test {
namespace {

class X11PresentTest : public X11Test {};

uint32_t Pattern(int x, int y, int seed) {
  auto byte = [](int v) { return static_cast<uint32_t>(v & 0xFF); };
  return byte(x * 4 + seed) | byte(y * 5 + seed) << 8 | byte((x + y) * 2 + seed) << 16;
}

void Fill(TBitmap& bitmap, int seed) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, Pattern(x, y, seed));
  }
}

TEST_F(X11PresentTest, PresentedPixelsAreTheBitmapsAndOnlyTheDirtyPartIsCopied) {
  WindowId window = 0;
  SurfaceId id = ShowSurface(Titled("Pixels"), Bounds(40, 40, 64, 48), &window);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) { return r.type == Recorded::kExpose && r.surface == id; });
  })) << "a newly shown window is exposed";

  TBitmap bitmap;
  bitmap.SetSize(64, 48);
  Fill(bitmap, 0);
  backend_->Present(id, bitmap, {{0, 0, 64, 48}});
  const std::vector<TPoint> probes = {{0, 0}, {63, 0}, {0, 47}, {63, 47}, {31, 20}, {10, 40}};
  auto showing = [&](int seed, const std::vector<TPoint>& points) {
    for (TPoint p : points) {
      if (observer_->Pixel(window, p.X, p.Y) != Pattern(p.X, p.Y, seed)) return false;
    }
    return true;
  };
  EXPECT_TRUE(RunUntil([&] { return showing(0, probes); }));
  for (TPoint p : probes) {
    EXPECT_EQ(observer_->Pixel(window, p.X, p.Y), bitmap.Pixel(p.X, p.Y)) << p.X << "," << p.Y;
  }

  Fill(bitmap, 100);
  backend_->Present(id, bitmap, {{8, 6, 24, 20}});
  EXPECT_TRUE(RunUntil([&] { return showing(100, {{8, 6}, {23, 6}, {8, 19}, {23, 19}}); }))
      << "the dirty part shows the new pixels";
  EXPECT_TRUE(showing(0, {{7, 6}, {24, 6}, {8, 5}, {8, 20}, {0, 0}, {63, 47}}))
      << "pixels outside the dirty part were copied";
}

// The window system fills a new window with its background, so that a first frame needs only
// what differs from it; the backend tells when that is so.
TEST_F(X11PresentTest, ANewWindowShowsItsBackgroundUntilPixelsComeAndSaysSo) {
  constexpr uint32_t kTeal = 0x80A020;  // $00BBGGRR
  SurfaceHints hints = Titled("Background");
  hints.background = kTeal;
  SurfaceId id = backend_->CreateSurface(hints, Bounds(40, 40, 64, 48));
  backend_->Show(id, true);
  EXPECT_TRUE(backend_->ShowsBackgroundOnly(id)) << "filled once the server maps it";
  WindowId window = 0;
  ASSERT_TRUE(RunUntil([&] {
    window = observer_->FindByTitle(hints.title);
    return window != 0 && observer_->Viewable(window) && backend_->Presentable(id);
  }));
  EXPECT_TRUE(backend_->ShowsBackgroundOnly(id));
  EXPECT_TRUE(RunUntil([&] {
    return observer_->Pixel(window, 0, 0) == kTeal && observer_->Pixel(window, 63, 47) == kTeal;
  })) << "the server filled the window with its background";

  TBitmap bitmap;
  bitmap.SetSize(64, 48);
  Fill(bitmap, 7);
  backend_->Present(id, bitmap, {{0, 0, 16, 16}});
  EXPECT_FALSE(backend_->ShowsBackgroundOnly(id));
  EXPECT_TRUE(RunUntil([&] { return observer_->Pixel(window, 15, 15) == Pattern(15, 15, 7); }));
  EXPECT_EQ(observer_->Pixel(window, 40, 30), kTeal);

  backend_->Show(id, false);
  EXPECT_FALSE(backend_->ShowsBackgroundOnly(id));
  backend_->Show(id, true);
  EXPECT_TRUE(backend_->ShowsBackgroundOnly(id)) << "shown again, it is filled again";
}

// Window-sized puts of a window's shared pixels take the shared memory path where the server
// offers it; one put after another must show the newer pixels, never a mix.
TEST_F(X11PresentTest, LargePutsOneAfterAnotherShowTheLastOnesPixels) {
  // Large enough for pixels in shared memory.
  constexpr int kWidth = 600, kHeight = 450;
  WindowId window = 0;
  SurfaceId id = ShowSurface(Titled("Large"), Bounds(20, 20, kWidth, kHeight), &window);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) { return r.type == Recorded::kExpose && r.surface == id; });
  }));
  TBitmap bitmap;
  bitmap.SetShared(true);
  bitmap.SetSize(kWidth, kHeight);
#ifndef UI_ADDRESS_SANITIZER  // which keeps every block on the heap
  EXPECT_GE(bitmap.SharedMemoryId(), 0);
#endif
  for (int seed : {0, 40, 80}) {
    Fill(bitmap, seed);
    backend_->Present(id, bitmap, {{0, 0, kWidth, kHeight}});
  }
  Fill(bitmap, 120);
  backend_->Present(id, bitmap, {{0, 0, 300, kHeight}, {300, 225, kWidth, kHeight}});
  const std::vector<TPoint> newest = {{0, 0}, {299, 449}, {100, 150}, {599, 449}, {300, 225}};
  const std::vector<TPoint> older = {{599, 0}, {300, 224}, {450, 10}};
  EXPECT_TRUE(RunUntil([&] {
    for (TPoint p : newest) {
      if (observer_->Pixel(window, p.X, p.Y) != Pattern(p.X, p.Y, 120)) return false;
    }
    return true;
  }));
  for (TPoint p : older) {
    EXPECT_EQ(observer_->Pixel(window, p.X, p.Y), Pattern(p.X, p.Y, 80)) << p.X << "," << p.Y;
  }

  // Pixels made anew, in a segment of their own, reach the window as well.
  bitmap.SetSize(kWidth, kHeight - 1);
  Fill(bitmap, 160);
  backend_->Present(id, bitmap, {{0, 0, kWidth, kHeight - 1}});
  EXPECT_TRUE(RunUntil([&] {
    for (TPoint p : std::vector<TPoint>{{0, 0}, {599, 448}, {200, 100}}) {
      if (observer_->Pixel(window, p.X, p.Y) != Pattern(p.X, p.Y, 160)) return false;
    }
    return true;
  }));
}

}  // namespace
}  // namespace ui::test
