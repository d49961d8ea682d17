// The window system in logical pixels over one in device pixels, and the scale the desktop
// asks for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/DisplayScale.h"
#include "backend/ScaledBackend.h"
#include "backend/headless/HeadlessBackend.h"

namespace ui {
namespace {

// Keeps what the window system reported.
class RecordingSink : public BackendSink {
 public:
  void PointerMoved(SurfaceId, TPoint local, EventTime) override { moves.push_back(local); }
  void PointerLeftSurfaces(TPoint, EventTime) override {}
  void ButtonChanged(SurfaceId, TPoint local, MouseButton, bool, InputState,
                     EventTime) override {
    buttons.push_back(local);
  }
  void WheelTurned(SurfaceId, TPoint, int, int, InputState, EventTime) override {}
  void KeyPressed(SurfaceId, Key, const std::string&, InputState, EventTime) override {}
  void FocusChanged(SurfaceId, bool, EventTime) override {}
  void CloseRequested(SurfaceId) override {}
  void Exposed(SurfaceId, TRect area) override { exposed.push_back(area); }
  void Configured(SurfaceId, TRect) override {}

  std::vector<TPoint> moves;
  std::vector<TPoint> buttons;
  std::vector<TRect> exposed;
};

class ScaledBackendTest : public ::testing::Test {
 protected:
  ScaledBackendTest() {
    auto device = std::make_unique<HeadlessBackend>();
    device_ = device.get();
    device_->SetScreenSize({3841, 2161});
    scaled_ = std::make_unique<ScaledBackend>(std::move(device), 2);
  }
  void Drain() {
    while (scaled_->WaitEvents(sink_, 0)) {
    }
  }

  HeadlessBackend* device_ = nullptr;
  std::unique_ptr<ScaledBackend> scaled_;
  RecordingSink sink_;
};

TEST_F(ScaledBackendTest, WindowsAreMadeScaleTimesLargerAndTheScreenLooksHalfAsLarge) {
  SurfaceHints hints;
  hints.kind = SurfaceKind::Tool;
  hints.minContentSize = {100, 50};
  hints.restoredContent = Bounds(10, 20, 300, 200);
  const SurfaceId id = scaled_->CreateSurface(hints, Bounds(40, 30, 200, 100));
  const HeadlessBackend::Surface* surface = device_->Find(id);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->content, Bounds(80, 60, 400, 200));
  EXPECT_EQ(surface->hints.minContentSize, (TSize{200, 100}));
  EXPECT_EQ(surface->hints.restoredContent, Bounds(20, 40, 600, 400));
  scaled_->SetContent(id, Bounds(5, 6, 7, 8));
  EXPECT_EQ(surface->content, Bounds(10, 12, 14, 16));
  // A screen of an odd number of device pixels: the last one is no logical pixel of its own.
  EXPECT_EQ(scaled_->ScreenSize(), (TSize{1920, 1080}));
  // A frame keeps at least the device pixels it has.
  const FrameExtents device = device_->Extents(SurfaceKind::Tool);
  const FrameExtents logical = scaled_->Extents(SurfaceKind::Tool);
  EXPECT_EQ(logical.top, (device.top + 1) / 2);
  EXPECT_EQ(logical.left, (device.left + 1) / 2);
  EXPECT_GE(logical.top * 2, device.top);
}

// Lost device pixels are asked for as the logical pixels that cover them all; pointer
// positions fall in the logical pixel under them.
TEST_F(ScaledBackendTest, ExposuresGrowToWholeLogicalPixelsAndPointerPositionsAreDivided) {
  const SurfaceId id = scaled_->CreateSurface({}, Bounds(50, 40, 100, 80));
  scaled_->Show(id, true);
  Drain();
  sink_.exposed.clear();
  struct Case {
    TRect device;
    TRect logical;
  };
  const Case exposures[] = {
      {Rect(0, 0, 2, 2), Rect(0, 0, 1, 1)},
      {Rect(3, 5, 7, 8), Rect(1, 2, 4, 4)},
      {Rect(1, 1, 2, 2), Rect(0, 0, 1, 1)},
  };
  for (const Case& c : exposures) {
    device_->Expose(id, c.device);
    Drain();
    ASSERT_FALSE(sink_.exposed.empty());
    EXPECT_EQ(sink_.exposed.back(), c.logical);
  }
  const HeadlessBackend::Surface* surface = device_->Find(id);
  struct Point {
    TPoint device;  // in the window
    TPoint logical;
  };
  const Point points[] = {{{0, 0}, {0, 0}}, {{1, 1}, {0, 0}}, {{2, 3}, {1, 1}}, {{199, 159}, {99, 79}}};
  for (const Point& p : points) {
    device_->MovePointer({surface->content.Left + p.device.X, surface->content.Top + p.device.Y});
    Drain();
    ASSERT_FALSE(sink_.moves.empty());
    EXPECT_EQ(sink_.moves.back(), p.logical);
  }
  device_->Press();
  Drain();
  ASSERT_FALSE(sink_.buttons.empty());
  EXPECT_EQ(sink_.buttons.back(), (TPoint{99, 79}));
  EXPECT_EQ(scaled_->PointerPosition(),
            (TPoint{(surface->content.Left + 199) / 2, (surface->content.Top + 159) / 2}));
}

TEST(DisplayScale, FactorsRoundToTheNearestWholeScale) {
  struct Case {
    const char* text;
    std::optional<int> scale;
  };
  const Case cases[] = {
      {"2", 2}, {"1", 1}, {" 3 ", 3}, {"1.5", 2}, {"1.49", 1}, {"2.5", 3}, {"0.5", 1},
      {"8", 8}, {"9", std::nullopt}, {"0", std::nullopt}, {"-2", std::nullopt},
      {"two", std::nullopt}, {"2x", std::nullopt}, {"nan", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const ScaleWish wish = ScaleFromFactor("GDK_SCALE", c.text);
    EXPECT_EQ(wish.scale, c.scale) << "'" << c.text << "'";
    // A wish that is not taken says why, naming where it came from.
    if (!c.scale) {
      EXPECT_NE(wish.problem.find("GDK_SCALE"), std::string::npos) << c.text;
    }
  }
}

TEST(DisplayScale, XftDpiFromTheResourceDatabase) {
  struct Case {
    const char* resources;
    std::optional<int> scale;
    bool problem;
  };
  const Case cases[] = {
      {"Xft.dpi:\t192\n", 2, false},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 2, false},
      {"Xft.dpi: 96", 1, false},
      {"Xft.dpi:\t120\n", 1, false},
      {"Xft.dpi:\t288\n", 3, false},
      {"*Xft.dpi:\t192\n", 2, false},
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 2, false},  // the last entry counts
      {"Xft.dpix:\t192\nXcursor.size:\t48\n", std::nullopt, false},
      {"", std::nullopt, false},
      {"Xft.dpi:\tlarge\n", std::nullopt, true},
      {"Xft.dpi:\t9600\n", std::nullopt, true},
  };
  for (const Case& c : cases) {
    const ScaleWish wish = ScaleFromResources(c.resources);
    EXPECT_EQ(wish.scale, c.scale) << c.resources;
    EXPECT_EQ(!wish.problem.empty(), c.problem) << c.resources;
  }
}

// Our variable first, then the desktop's, then the resource; an unusable one is passed over.
TEST(DisplayScale, TheFirstUsableSourceDecides) {
  struct Case {
    const char* ours;
    const char* gdk;
    const char* qt;
    const char* resources;
    int scale;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "", 1},
      {nullptr, nullptr, nullptr, "Xft.dpi:\t192\n", 2},
      {nullptr, nullptr, "1.6", "Xft.dpi:\t96\n", 2},
      {nullptr, "3", "1.6", "Xft.dpi:\t96\n", 3},
      {"1", "3", "1.6", "Xft.dpi:\t192\n", 1},
      {"huge", "3", nullptr, "", 3},
      {"", nullptr, nullptr, "Xft.dpi:\t192\n", 2},
  };
  const char* names[] = {"BOARDAID_SCALE", "GDK_SCALE", "QT_SCALE_FACTOR"};
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  for (const Case& c : cases) {
    const char* values[] = {c.ours, c.gdk, c.qt};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) {
        setenv(names[i], values[i], 1);
      } else {
        unsetenv(names[i]);
      }
    }
    EXPECT_EQ(ChooseDisplayScale(c.resources), c.scale)
        << (c.ours ? c.ours : "-") << " " << (c.gdk ? c.gdk : "-") << " " << (c.qt ? c.qt : "-")
        << " " << c.resources;
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[static_cast<size_t>(i)]) {
      setenv(names[i], saved[static_cast<size_t>(i)]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace ui
