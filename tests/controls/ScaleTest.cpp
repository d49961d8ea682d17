// Forms on a high-density screen: every logical pixel an N x N block of the window's pixels,
// with the same geometry as at N = 1, text drawn at the screen's own resolution, and input in
// device pixels reaching the control the user sees there.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "backend/ScaledBackend.h"
#include "backend/headless/HeadlessBackend.h"
#include "controls/Application.h"
#include "controls/Button.h"
#include "controls/Form.h"
#include "core/MessageQueue.h"
#include "demo/DemoForm.h"

namespace ui::test {
namespace {

constexpr int kScale = 2;

// An application whose window system has scale pixels per logical pixel; the headless backend
// under it works in device pixels, as a screen does.
class ScaledApp {
 public:
  explicit ScaledApp(int scale) {
    auto device = std::make_unique<HeadlessBackend>();
    device_ = device.get();
    device_->SetScreenSize({1024 * scale, 768 * scale});
    std::unique_ptr<Backend> backend = std::move(device);
    if (scale > 1) backend = std::make_unique<ScaledBackend>(std::move(backend), scale);
    app_ = std::make_unique<TApplication>(std::move(backend));
    app_->OnException = [this](TObject*, const std::exception& e) { reports_.push_back(e.what()); };
  }
  ~ScaledApp() {
    app_.reset();
    TMessageQueue::Instance().Reset();
  }
  void Idle() { app_->ProcessMessages(); }

  HeadlessBackend* device_ = nullptr;
  std::unique_ptr<TApplication> app_;
  std::vector<std::string> reports_;
};

// What a form showed: its window's pixels and where its named controls are in them (logical
// pixels of the surface).
struct Shown {
  TBitmap pixels;
  TRect content;  // the window's content on the device screen
  TRect logical;  // the content as the form placed it
  TSize screen;   // the screen size the forms saw
  std::map<std::string, TRect> controls;
};

void ShowDemoForm(int scale, Shown& shown) {
  ScaledApp app(scale);
  TForm* form = app.app_->CreateForm<TForm>();
  BuildDemoForm(form);
  form->SetLeft(40);
  form->SetTop(30);
  form->Show();
  form->SetFocus();
  app.Idle();
  EXPECT_TRUE(app.reports_.empty());
  const HeadlessBackend::Surface* surface = app.device_->Find(form->Surface());
  EXPECT_NE(surface, nullptr);
  if (surface == nullptr) return;
  shown.pixels.Assign(surface->pixels);
  shown.content = surface->content;
  shown.logical = form->ContentRectOnScreen();
  shown.screen = {app.app_->Screen().Width(), app.app_->Screen().Height()};
  const TPoint formOrigin = form->ClientOrigin();
  const TPoint offset = form->ClientOffset();
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form->Components(i));
    if (control == nullptr || control->Name().empty() || !control->Visible()) continue;
    const TPoint origin = control->ClientToScreen({0, 0});
    shown.controls[control->Name()] =
        Bounds(origin.X - formOrigin.X + offset.X, origin.Y - formOrigin.Y + offset.Y,
               control->Width(), control->Height());
  }
}

bool IsDark(uint32_t bbggrr) {
  return GetRValue(bbggrr) < 0x90 && GetGValue(bbggrr) < 0x90 && GetBValue(bbggrr) < 0x90;
}

int DarkPixels(const TBitmap& pixels, TRect area) {
  int count = 0;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) count += IsDark(pixels.Pixel(x, y));
  }
  return count;
}

TRect Times(const TRect& r, int n) { return {r.Left * n, r.Top * n, r.Right * n, r.Bottom * n}; }

class ScaledDemoForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    single_ = new Shown;
    ShowDemoForm(1, *single_);
    scaled_ = new Shown;
    ShowDemoForm(kScale, *scaled_);
  }
  static void TearDownTestSuite() {
    delete single_;
    delete scaled_;
  }
  static Shown* single_;
  static Shown* scaled_;
};
Shown* ScaledDemoForm::single_ = nullptr;
Shown* ScaledDemoForm::scaled_ = nullptr;

TEST_F(ScaledDemoForm, WindowIsScaleTimesAsLargeAndTheScreenLooksAsAtNinetySixDpi) {
  EXPECT_EQ(scaled_->screen, (TSize{1024, 768}));
  // The frame is the window manager's, in device pixels: the content's place differs by it.
  EXPECT_EQ(scaled_->content, Times(scaled_->logical, kScale));
  EXPECT_EQ(scaled_->logical.Width(), single_->logical.Width());
  EXPECT_EQ(scaled_->logical.Height(), single_->logical.Height());
  EXPECT_EQ(scaled_->pixels.Width(), single_->pixels.Width() * kScale);
  EXPECT_EQ(scaled_->pixels.Height(), single_->pixels.Height() * kScale);
  EXPECT_EQ(scaled_->controls, single_->controls);
}

// Borders, bevels and faces are made of whole logical pixels: along every control's edges, each
// block of the scaled window is the colour of the pixel at N = 1. A control drawn at the wrong
// place or size, or lines one device pixel wide, break the blocks. Labels are left out: their
// text reaches their edges.
TEST_F(ScaledDemoForm, EveryControlsEdgesAreTheSingleScaleEdgesInBlocks) {
  ASSERT_FALSE(single_->controls.empty());
  for (const auto& [name, r] : single_->controls) {
    if (name.ends_with("Label")) continue;
    int wrong = 0;
    auto check = [&](int x, int y) {
      const uint32_t want = single_->pixels.Pixel(x, y);
      for (int dy = 0; dy < kScale; ++dy) {
        for (int dx = 0; dx < kScale; ++dx) {
          wrong += scaled_->pixels.Pixel(x * kScale + dx, y * kScale + dy) != want;
        }
      }
    };
    for (int x = r.Left; x < r.Right; ++x) {
      check(x, r.Top);
      check(x, r.Bottom - 1);
    }
    for (int y = r.Top; y < r.Bottom; ++y) {
      check(r.Left, y);
      check(r.Right - 1, y);
    }
    EXPECT_EQ(wrong, 0) << name;
  }
}

// The text is rendered at twice the size rather than its pixels doubled: about N x N times as
// many dark pixels, and many blocks that are not of one colour.
TEST_F(ScaledDemoForm, TextIsDrawnAtTheScreensResolution) {
  for (const char* name : {"SpeedLabel", "TerminationCheck", "OkButton"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(single_->controls.count(name), 1u);
    const TRect r = single_->controls.at(name);
    const int dark = DarkPixels(single_->pixels, r);
    const int scaledDark = DarkPixels(scaled_->pixels, Times(r, kScale));
    ASSERT_GT(dark, 10);
    EXPECT_GT(scaledDark, dark * kScale * kScale * 3 / 4);
    EXPECT_LT(scaledDark, dark * kScale * kScale * 5 / 4);
    int mixedBlocks = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        const uint32_t first = scaled_->pixels.Pixel(x * kScale, y * kScale);
        bool mixed = false;
        for (int d = 1; d < kScale * kScale; ++d) {
          mixed |= scaled_->pixels.Pixel(x * kScale + d % kScale, y * kScale + d / kScale) != first;
        }
        mixedBlocks += mixed;
      }
    }
    // Doubled pixels would leave none; strokes rendered at twice the size leave them all along.
    EXPECT_GT(mixedBlocks, 20);
  }
}

// Pointer positions come in device pixels and reach the control drawn under them.
TEST(ScaledInput, ClicksLandOnTheControlDrawnUnderThePointer) {
  ScaledApp app(kScale);
  TForm* form = app.app_->CreateForm<TForm>();
  form->SetBounds(100, 80, 300, 200);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(40, 30, 80, 25);
  int clicks = 0;
  button->OnClick = [&clicks](TObject*) { ++clicks; };
  form->Show();
  app.Idle();
  const TPoint topLeft = button->ClientToScreen({0, 0});
  struct Case {
    TPoint device;
    int clicks;
  };
  const Case cases[] = {
      {{topLeft.X * kScale, topLeft.Y * kScale}, 1},                 // its first device pixel
      {{(topLeft.X + 80) * kScale - 1, (topLeft.Y + 25) * kScale - 1}, 1},  // its last one
      {{topLeft.X * kScale - 1, topLeft.Y * kScale + 10}, 0},        // just left of it
      {{(topLeft.X + 80) * kScale, topLeft.Y * kScale + 10}, 0},     // just right of it
      {{topLeft.X * kScale + 10, (topLeft.Y + 25) * kScale}, 0},     // just below it
  };
  for (const Case& c : cases) {
    clicks = 0;
    app.device_->MovePointer(c.device);
    app.Idle();
    app.device_->Press();
    app.device_->Release();
    app.Idle();
    EXPECT_EQ(clicks, c.clicks) << c.device.X << ", " << c.device.Y;
  }
  EXPECT_EQ(form->ScreenToClient(GetCursorPos()),
            form->ScreenToClient({(topLeft.X * kScale + 10) / kScale,
                                  (topLeft.Y + 25) * kScale / kScale}));
}

}  // namespace
}  // namespace ui::test
