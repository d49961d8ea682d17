// Painting into the form's surface: controls in child order, graphic controls on their
// parent's surface, clipping to the parent, and a control that moves itself before it paints.

#include "AppFixture.h"
#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/Panel.h"
#include "controls/Swatch.h"

namespace ui::test {
namespace {

// Centres itself on its parent before it paints, as the board photograph does.
class TCentring : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
  void BeforePaint() override {
    SetBounds((Parent()->Width() - Width()) / 2, (Parent()->Height() - Height()) / 2, Width(),
              Height());
  }
};

// Moves itself to `to` before it paints anywhere else, and counts its paints and where they
// happened.
class TMover : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
  void BeforePaint() override {
    if (to.X != Left() || to.Y != Top()) SetBounds(to.X, to.Y, Width(), Height());
  }
  void Paint() override {
    ++paints;
    paintedAt = {Left(), Top()};
    TCustomPanel::Paint();
  }
  TPoint to;
  int paints = 0;
  TPoint paintedAt{-1, -1};
};

// Copies what lies under it at its first paint, as the highlight rings do.
class TCapture : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  void Paint() override {
    if (captured == 0) captured = Canvas().Pixel(1, 1) | 0xFF000000u;
  }
  uint32_t captured = 0;
};

class PaintTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form_ = app_->CreateForm<TForm>();
    form_->SetColor(clWhite);
    form_->SetClientSize(200, 150);
  }
  // A red 40 x 40 mover at the form's corner, not yet told where to go.
  TMover* AddMover() {
    auto* mover = new TMover(form_);
    mover->SetParent(form_);
    mover->SetBevelOuter(bvNone);
    mover->SetColor(clRed);
    mover->SetBounds(0, 0, 40, 40);
    return mover;
  }
  TForm* form_ = nullptr;
};

TEST_F(PaintTest, ChildrenPaintInOrderAndWindowedOnesAboveGraphicOnes) {
  auto* panel = new TPanel(form_);
  panel->SetParent(form_);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(0, 0, 100, 100);
  auto* red = new TSwatch(form_, clRed);
  red->SetParent(panel);
  red->SetBounds(10, 10, 40, 40);
  auto* blue = new TSwatch(form_, clBlue);
  blue->SetParent(panel);
  blue->SetBounds(30, 30, 40, 40);
  auto* inner = new TPanel(form_);
  inner->SetBevelOuter(bvNone);
  inner->SetColor(clLime);
  inner->SetParent(panel);
  inner->SetBounds(60, 60, 20, 20);
  form_->Show();
  Idle();
  EXPECT_EQ(PixelAt(*panel, {15, 15}), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(*panel, {35, 35}), ColorToRGB(clBlue));  // later sibling on top
  EXPECT_EQ(PixelAt(*panel, {65, 65}), ColorToRGB(clLime));  // windowed child above graphic ones

  red->BringToFront();
  Idle();
  EXPECT_EQ(PixelAt(*panel, {35, 35}), ColorToRGB(clRed));
  EXPECT_EQ(panel->Controls(1), red);
}

TEST_F(PaintTest, ChildIsClippedToItsParent) {
  auto* panel = new TPanel(form_);
  panel->SetParent(form_);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(0, 0, 50, 50);
  auto* red = new TSwatch(form_, clRed);
  red->SetParent(panel);
  red->SetBounds(40, 40, 40, 40);
  form_->Show();
  Idle();
  EXPECT_EQ(PixelAt(*form_, {45, 45}), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(*form_, {55, 55}), ColorToRGB(clWhite));
}

TEST_F(PaintTest, OnlyInvalidatedPartsArePaintedAgain) {
  auto* left = new TSwatch(form_, clRed);
  left->SetParent(form_);
  left->SetBounds(0, 0, 20, 20);
  auto* right = new TSwatch(form_, clBlue);
  right->SetParent(form_);
  right->SetBounds(100, 0, 20, 20);
  form_->Show();
  Idle();
  int leftBefore = left->paints;
  int rightBefore = right->paints;
  right->Invalidate();
  Idle();
  EXPECT_EQ(left->paints, leftBefore);
  EXPECT_EQ(right->paints, rightBefore + 1);
}

TEST_F(PaintTest, ControlMovingItselfBeforePaintingIsPaintedWhereItNowIs) {
  auto* image = new TCentring(form_);
  image->SetParent(form_);
  image->SetBevelOuter(bvNone);
  image->SetColor(clRed);
  image->SetBounds(0, 0, 40, 40);
  auto* capture = new TCapture(form_);
  capture->SetParent(image);
  capture->SetBounds(5, 5, 10, 10);
  form_->Show();
  Idle();
  EXPECT_EQ(image->Left(), (form_->Width() - 40) / 2);
  // The child, painted after its parent had moved, saw its parent's colour, not the form's.
  EXPECT_EQ(capture->captured & 0xFFFFFF, ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(*image, {20, 20}), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(*form_, {1, 1}), ColorToRGB(clWhite));
}

TEST_F(PaintTest, ControlMovingItselfWithinThePaintedAreaIsPaintedOnceWhereItNowIs) {
  TMover* mover = AddMover();
  mover->to = {80, 50};
  form_->Show();
  Idle();
  EXPECT_EQ(mover->paints, 1);
  EXPECT_EQ(mover->paintedAt, (TPoint{80, 50}));
  EXPECT_EQ(PixelAt(*mover, {20, 20}), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(*form_, {20, 20}), ColorToRGB(clWhite));
}

// Only its old place was invalid: its new place, far from there, and the form's background
// under the old one reach the screen together, in one frame.
TEST_F(PaintTest, ControlMovingItselfOutOfAPartialPaintIsPaintedThereInTheSameFrame) {
  TMover* mover = AddMover();
  form_->Show();
  Idle();
  const int presents = backend_->Find(form_->Surface())->presents;
  const int paints = mover->paints;
  mover->to = {150, 100};
  mover->Invalidate();
  Idle();
  EXPECT_EQ(backend_->Find(form_->Surface())->presents, presents + 1);
  EXPECT_EQ(mover->paints, paints + 1);
  EXPECT_EQ(mover->paintedAt, (TPoint{150, 100}));
  EXPECT_EQ(PixelAt(*mover, {20, 20}), ColorToRGB(clRed));
  EXPECT_EQ(PixelAt(*form_, {20, 20}), ColorToRGB(clWhite));
}

TEST_F(PaintTest, PresentedPixelsReachTheScreen) {
  auto* red = new TSwatch(form_, clRed);
  red->SetParent(form_);
  red->SetBounds(10, 10, 20, 20);
  form_->Show();
  Idle();
  EXPECT_EQ(backend_->ScreenPixel(red->ClientToScreen({5, 5})), ColorToRGB(clRed));
  EXPECT_EQ(backend_->ScreenPixel(form_->ClientToScreen({50, 50})), ColorToRGB(clWhite));
}

}  // namespace
}  // namespace ui::test
