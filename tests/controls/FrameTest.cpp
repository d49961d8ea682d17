// What reaches the screen: only finished frames, painted while the window manager maps the
// window, a new window's plain background left to the window system, exposed areas sent again
// from the kept pixels without painting, pixels kept while a form is hidden, and changes far
// apart sent as separate small areas.

#include "AppFixture.h"
#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/Menus.h"
#include "controls/Panel.h"
#include "controls/Swatch.h"

namespace ui::test {
namespace {

// Centres itself on its parent before it paints and adds a menu entry at its first paint, as
// the board photograph and its rings do.
class TSettling : public TCustomPanel {
 public:
  TSettling(TComponent* owner, TMainMenu* menu) : TCustomPanel(owner), menu_(menu) {}
  void BeforePaint() override {
    SetBounds((Parent()->Width() - Width()) / 2, (Parent()->Height() - Height()) / 2, Width(),
              Height());
  }
  void Paint() override {
    TCustomPanel::Paint();
    if (menu_ != nullptr && menu_->Items()->Count() < 3) {
      auto* item = new TMenuItem(menu_);
      item->SetCaption("&Settings");
      menu_->Items()->Insert(1, item);
    }
  }

 private:
  TMainMenu* menu_;
};

class FrameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form_ = app_->CreateForm<TForm>();
    form_->SetColor(clWhite);
    form_->SetBounds(0, 0, 400, 300);
  }
  const HeadlessBackend::Surface& Shown() const { return *backend_->Find(form_->Surface()); }
  TSwatch* AddSwatch(TColor colour, TRect bounds) {
    auto* swatch = new TSwatch(form_, colour);
    swatch->SetParent(form_);
    swatch->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    return swatch;
  }
  // Shows the form while the window manager is still taking it on, and runs the loop.
  void ShowNotYetMapped() {
    backend_->HoldMapping(true);
    form_->Show();
    Idle();
  }
  void ExpectFirstFrameIsFinished() {
    form_->Show();
    RunUntilPresented(*form_);
    EXPECT_EQ(Shown().presents, 1);
    EXPECT_EQ(DifferenceFromRepaint(*form_), 0);
  }
  TForm* form_ = nullptr;
};

TEST_F(FrameTest, AControlThatMovesWhilePaintingIsNotShownAtItsOldPlace) {
  auto* panel = new TSettling(form_, nullptr);
  panel->SetParent(form_);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(0, 0, 60, 40);
  ExpectFirstFrameIsFinished();
  EXPECT_EQ(PixelAt(*form_, {5, 5}), ColorToRGB(clWhite));
  EXPECT_EQ(PixelAt(*panel, {30, 20}), ColorToRGB(clRed));
}

TEST_F(FrameTest, AMenuThatGainsAnEntryWhilePaintingShowsItInTheFirstFrame) {
  auto* menu = new TMainMenu(form_);
  for (const char* caption : {"&File", "&Help"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    menu->Items()->Add(item);
  }
  form_->SetMenu(menu);
  auto* panel = new TSettling(form_, menu);
  panel->SetParent(form_);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(100, 100, 60, 40);
  ExpectFirstFrameIsFinished();
  EXPECT_EQ(menu->Items()->Count(), 3);
}

TEST_F(FrameTest, AWindowIsPaintedWhileTheWindowManagerTakesItOnAndSentOnceItIsMapped) {
  TSwatch* swatch = AddSwatch(clBlue, {10, 10, 110, 110});
  ShowNotYetMapped();
  EXPECT_EQ(swatch->paints, 1);
  EXPECT_EQ(Shown().presents, 0) << "pixels sent before the mapping would be lost";
  backend_->HoldMapping(false);
  Idle();
  EXPECT_EQ(swatch->paints, 1);
  EXPECT_EQ(Shown().presents, 1);
  EXPECT_EQ(DifferenceFromRepaint(*form_), 0);
}

TEST_F(FrameTest, AWindowNotYetMappedIsPaintedAgainOnlyAtTheSizeItIsShownAt) {
  TSwatch* swatch = AddSwatch(clBlue, {10, 10, 110, 110});
  ShowNotYetMapped();
  ASSERT_EQ(swatch->paints, 1);
  // Sizes a window manager tries while it takes the window on.
  for (int width : {380, 420, 440}) {
    form_->SetBounds(0, 0, width, 300);
    Idle();
  }
  EXPECT_EQ(swatch->paints, 1);
  backend_->HoldMapping(false);
  Idle();
  EXPECT_EQ(swatch->paints, 2);
  EXPECT_EQ(Shown().presents, 1);
  EXPECT_EQ(DifferenceFromRepaint(*form_), 0);
}

TEST_F(FrameTest, ANewWindowsFirstFrameSendsOnlyWhatLiesOnItsBackground) {
  form_->SetBounds(0, 0, 800, 600);
  const std::vector<TSwatch*> swatches{AddSwatch(clBlue, {10, 10, 110, 110}),
                                       AddSwatch(clRed, {600, 400, 650, 420})};
  ShowNotYetMapped();
  backend_->HoldMapping(false);
  RunUntilPresented(*form_);
  for (const TSwatch* swatch : swatches) {
    EXPECT_EQ(swatch->paints, 1) << "the exposure of the mapping is answered from the bitmap";
  }
  EXPECT_EQ(Shown().pixelsSent, 100 * 100 + 50 * 20);
  EXPECT_EQ(PixelAt(*form_, {400, 300}), ColorToRGB(clWhite)) << "the window system's fill";
  EXPECT_EQ(PixelAt(*form_, {700, 20}), ColorToRGB(clWhite));
  Idle();
  EXPECT_EQ(Shown().presents, 1);
  EXPECT_EQ(DifferenceFromRepaint(*form_), 0);
}

TEST_F(FrameTest, TheBackgroundLeftToTheWindowSystemIsPaintedOnceTheWindowLosesIt) {
  AddSwatch(clBlue, {10, 10, 110, 110});
  form_->Show();
  Idle();
  // Uncovered after the first frame: the window system shows neither the background nor the
  // earlier pixels there now.
  const TRect lost{100, 100, 300, 200};
  backend_->Expose(form_->Surface(), lost);
  Idle();
  EXPECT_EQ(Shown().presents, 2);
  EXPECT_EQ(PixelAt(*form_, {200, 150}), ColorToRGB(clWhite));
  EXPECT_EQ(PixelAt(*form_, {105, 105}), ColorToRGB(clBlue));
  EXPECT_EQ(form_->SurfaceBitmap().Pixel(299, 199), ColorToRGB(clWhite));
}

TEST_F(FrameTest, AFormThatPaintsAllOfItselfOrAWindowShowingOlderPixelsIsSentWhole) {
  // As a drop-down list or a menu does.
  struct Drawing : TForm {
    using TForm::TForm;
    void PaintWindow(TCanvas& canvas) override {
      canvas.Brush.Color = clWhite;
      canvas.FillRect(ClientRect());
    }
  };
  auto* drawing = new Drawing(app_.get());
  drawing->SetBounds(0, 0, 300, 200);
  drawing->Show();
  RunUntilPresented(*drawing);
  const TSize drawingSize = drawing->SurfaceSize();
  EXPECT_EQ(backend_->Find(drawing->Surface())->lastAreas,
            (std::vector<TRect>{{0, 0, drawingSize.cx, drawingSize.cy}}));

  AddSwatch(clBlue, {10, 10, 110, 110});
  form_->Show();
  Idle();
  // Grown after its first frame: the window shows the old pixels, not only the background.
  form_->SetBounds(0, 0, 420, 320);
  Idle();
  const TSize size = form_->SurfaceSize();
  EXPECT_EQ(Shown().lastAreas, (std::vector<TRect>{{0, 0, size.cx, size.cy}}));
}

TEST_F(FrameTest, AFormShownAgainPaintsOnlyWhatChangedWhileItWasHidden) {
  TSwatch* still = AddSwatch(clBlue, {10, 10, 110, 110});
  TSwatch* moved = AddSwatch(clRed, {200, 10, 260, 70});
  form_->Show();
  Idle();
  form_->Hide();
  Idle();
  moved->SetBounds(200, 150, 60, 60);
  const int stillPaints = still->paints;
  const int movedPaints = moved->paints;
  form_->Show();
  Idle();
  EXPECT_EQ(still->paints, stillPaints);
  EXPECT_EQ(moved->paints, movedPaints + 1);
  EXPECT_EQ(PixelAt(*still, {50, 50}), ColorToRGB(clBlue))
      << "a hidden window loses its pixels: the kept ones are sent again";
  EXPECT_EQ(DifferenceFromRepaint(*form_), 0) << "the moved swatch is gone from its old place";
}

TEST_F(FrameTest, AnExposedAreaIsSentAgainWithoutPainting) {
  TSwatch* swatch = AddSwatch(clBlue, {10, 10, 110, 110});
  form_->Show();
  Idle();
  ASSERT_EQ(Shown().presents, 1);
  int paints = swatch->paints;
  int64_t sent = Shown().pixelsSent;
  const TRect lost{20, 30, 70, 50};
  backend_->Expose(form_->Surface(), lost);
  Idle();
  EXPECT_EQ(swatch->paints, paints);
  EXPECT_EQ(Shown().presents, 2);
  EXPECT_EQ(Shown().lastAreas, (std::vector<TRect>{lost}));
  EXPECT_EQ(Shown().pixelsSent - sent, lost.Width() * lost.Height());
  EXPECT_EQ(PixelAt(*swatch, {20, 20}), ColorToRGB(clBlue));
}

TEST_F(FrameTest, AnExposureAfterAResizeOrWhatIsStillInvalidIsPainted) {
  TSwatch* swatch = AddSwatch(clBlue, {10, 10, 110, 110});
  form_->Show();
  Idle();
  int paints = swatch->paints;
  // Invalid and exposed at once: painted once, sent once.
  swatch->Invalidate();
  backend_->Expose(form_->Surface(), {0, 0, 50, 50});
  Idle();
  EXPECT_EQ(swatch->paints, paints + 1);
  EXPECT_EQ(Shown().presents, 2);

  // The window grew: the kept pixels are the old size's, so everything is painted.
  form_->SetBounds(0, 0, 420, 320);
  backend_->Expose(form_->Surface(), {0, 0, 20, 20});
  Idle();
  EXPECT_EQ(swatch->paints, paints + 2);
  TSize size = form_->SurfaceSize();
  const std::vector<TRect> whole{{0, 0, size.cx, size.cy}};
  EXPECT_EQ(Shown().lastAreas, whole);
}

TEST_F(FrameTest, AWindowMovedKeepsItsPixels) {
  TSwatch* swatch = AddSwatch(clBlue, {10, 10, 110, 110});
  form_->Show();
  Idle();
  const int presents = Shown().presents;
  form_->SetBounds(60, 40, form_->Width(), form_->Height());
  Idle();
  EXPECT_EQ(swatch->paints, 1);
  EXPECT_EQ(Shown().presents, presents);
  EXPECT_EQ(PixelAt(*swatch, {50, 50}), ColorToRGB(clBlue));
}

TEST_F(FrameTest, ChangesAtOppositeCornersAreSentAsTwoSmallAreas) {
  TSize size = form_->SurfaceSize();
  TSwatch* topLeft = AddSwatch(clRed, {0, 0, 30, 30});
  TSwatch* bottomRight = AddSwatch(clLime, {size.cx - 30, size.cy - 30, size.cx, size.cy});
  TSwatch* between = AddSwatch(clBlue, {150, 100, 250, 200});
  form_->Show();
  Idle();
  int paintsBetween = between->paints;
  int64_t sent = Shown().pixelsSent;
  topLeft->Invalidate();
  bottomRight->Invalidate();
  Idle();
  EXPECT_EQ(between->paints, paintsBetween);
  EXPECT_EQ(Shown().lastAreas.size(), 2u);
  EXPECT_EQ(Shown().pixelsSent - sent, 2 * 30 * 30);
  EXPECT_EQ(PixelAt(*topLeft, {1, 1}), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(*bottomRight, {28, 28}), ColorToRGB(clLime));
}

}  // namespace
}  // namespace ui::test
