// Status bars, aligned and free, and images: where they go and what they draw.

#include "FormFixture.h"
#include "controls/Image.h"
#include "controls/StatusBar.h"
#include "graphics/Bitmap.h"

namespace ui::test {
namespace {

class StatusBarTest : public FormTest {};

TEST_F(StatusBarTest, ByDefaultTheBarSitsAtTheBottomOfItsParent) {
  auto* bar = new TStatusBar(form_);
  bar->SetParent(form_);
  EXPECT_EQ(bar->Align(), alBottom);
  EXPECT_EQ(bar->BoundsRect(),
            Rect(0, form_->ClientHeight() - 19, form_->ClientWidth(), form_->ClientHeight()));
  form_->SetBounds(form_->Left(), form_->Top(), 500, 400);
  EXPECT_EQ(bar->Top(), form_->ClientHeight() - 19);
  EXPECT_EQ(bar->Width(), form_->ClientWidth());
  EXPECT_TRUE(bar->ShowsSizeGrip());
}

TEST_F(StatusBarTest, AnUnalignedBarKeepsItsBoundsAndFollowsItsAnchors) {
  auto* bar = new TStatusBar(form_);
  bar->SetParent(form_);
  bar->SetAlign(alNone);
  int ch = form_->ClientHeight();
  bar->SetBounds(0, ch - 40, 200, 19);
  bar->SetAnchors({akLeft, akRight, akBottom});
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, ch - 40, 200, 19));
  form_->SetBounds(form_->Left(), form_->Top(), form_->Width() + 50, form_->Height() + 30);
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, ch - 40 + 30, 250, 19));
  EXPECT_FALSE(bar->ShowsSizeGrip());
}

TEST_F(StatusBarTest, PanelsSitSideBySideAndTheLastReachesTheEnd) {
  auto* bar = new TStatusBar(form_);
  bar->SetParent(form_);
  bar->SetSizeGrip(false);
  bar->Panels()->Add()->SetWidth(80);
  TStatusPanel* second = bar->Panels()->Add();
  second->SetText("Ready");
  EXPECT_EQ(bar->PanelRect(0), Rect(0, 2, 80, 19));
  EXPECT_EQ(bar->PanelRect(1), Rect(82, 2, bar->Width(), 19));
  Idle();
  // A lowered panel has a shadow at its top edge; the text is dark.
  EXPECT_EQ(PixelAt(*bar, {40, 2}), ColorToRGB(clBtnShadow));
  EXPECT_GT(DarkPixels(*bar, Rect(84, 4, 140, 18)), 5);
  second->SetBevel(pbNone);
  second->SetText("");
  Idle();
  EXPECT_EQ(DarkPixels(*bar, Rect(84, 2, 140, 19)), 0);
}

TEST_F(StatusBarTest, SimplePanelShowsOneTextAcrossTheBar) {
  auto* bar = new TStatusBar(form_);
  bar->SetParent(form_);
  bar->Panels()->Add()->SetText("hidden");
  bar->SetSimplePanel(true);
  Idle();
  EXPECT_EQ(DarkPixels(*bar, Rect(0, 2, 100, 19)), 0);
  bar->SetSimpleText("Simple");
  Idle();
  EXPECT_GT(DarkPixels(*bar, Rect(0, 2, 100, 19)), 5);
}

class ImageTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    image_ = Add<TImage>(Bounds(20, 20, 60, 40));
    // A 10 x 10 picture: red with a blue top-left pixel.
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) bitmap.SetPixel(x, y, ColorToRGB(clRed));
    }
    bitmap.SetPixel(0, 0, ColorToRGB(clBlue));
    image_->Picture()->SetGraphic(&bitmap);
    Idle();
  }
  TImage* image_ = nullptr;
};

struct PlacementCase {
  const char* name;
  bool stretch;
  bool center;
  TPoint red;    // a point of the image that shows the picture
  TPoint empty;  // a point that shows the form behind it
};

class ImagePlacementTest : public ImageTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ImagePlacementTest, ThePictureIsDrawnWhereAsked) {
  const PlacementCase& c = GetParam();
  image_->SetStretch(c.stretch);
  image_->SetCenter(c.center);
  Idle();
  EXPECT_EQ(PixelAt(*image_, c.red), ColorToRGB(clRed));
  if (c.empty.X >= 0) {
    EXPECT_EQ(PixelAt(*image_, c.empty), ColorToRGB(clBtnFace));
  }
}

INSTANTIATE_TEST_SUITE_P(Placement, ImagePlacementTest,
                         ::testing::Values(PlacementCase{"TopLeft", false, false, {5, 5}, {30, 20}},
                                           PlacementCase{"Centred", false, true, {29, 19}, {5, 5}},
                                           PlacementCase{
                                               "Stretched", true, false, {58, 38}, {-1, -1}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ImageTest, AutoSizeTakesThePicturesSize) {
  image_->SetAutoSize(true);
  EXPECT_EQ(image_->BoundsRect(), Bounds(20, 20, 10, 10));
}

TEST_F(ImageTest, TransparentLeavesOutTheBottomLeftColour) {
  image_->SetTransparent(true);
  Idle();
  EXPECT_EQ(PixelAt(*image_, {5, 5}), ColorToRGB(clBtnFace));
  EXPECT_EQ(PixelAt(*image_, {0, 0}), ColorToRGB(clBlue));
}

TEST_F(ImageTest, ClicksReachTheImagesHandlers) {
  std::vector<std::string> log;
  image_->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  image_->OnClick = [&](TObject*) { log.push_back("click"); };
  ClickAt(*image_, {4, 6});
  EXPECT_EQ(log, (std::vector<std::string>{"down 4,6", "click"}));
}

}  // namespace
}  // namespace ui::test
