// The selector's form as its description builds it, headless: components, geometry, the
// photographs, the instructions, and the pressed look of a panel while a button is held on its
// photograph or its bevel. What a release does is tested in PickStartTest, where the programs
// it starts are stand-ins in a folder of their own.

#include <string>
#include <vector>

#include "Setupu.h"
#include "assets/PhotoCompanion.h"
#include "controls/AppFixture.h"
#include "controls/StandardControls.h"
#include "support/TextFit.h"

namespace ui::test {
namespace {

constexpr TSize kScreen{1024, 768};

class PickFormTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    backend_->SetScreenSize({kScreen.cx * scale_, kScreen.cy * scale_});
    RegisterStandardControls();
    form_ = app_->CreateForm<TForm1>();
    form_->Show();
    form_->SetFocus();
    Idle();
  }
  void Hold(const TControl& control, TPoint client, MouseButton button) {
    PointAt(control, client);
    backend_->Press(button);
    Idle();
  }
  TForm1* form_ = nullptr;
};

struct Placement {
  const char* name;
  const char* className;
  const char* parent;
  TRect bounds;
  int tabOrder;  // -1 for a graphic control
};

TEST_F(PickFormTest, TheDescriptionPlacesTheFiveComponentsInOrder) {
  const std::vector<Placement> expected{
      {"Panel1", "TPanel", "Form1", Bounds(0, 0, 349, 208), 0},
      {"Image1", "TImage", "Panel1", Bounds(3, 3, 343, 202), -1},
      {"Panel2", "TPanel", "Form1", Bounds(0, 208, 299, 208), 1},
      {"Image2", "TImage", "Panel2", Bounds(3, 3, 293, 202), -1},
      {"Memo1", "TMemo", "Form1", Bounds(304, 216, 185, 201), 2},
  };
  ASSERT_EQ(form_->ComponentCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const Placement& p = expected[i];
    SCOPED_TRACE(p.name);
    auto* control = dynamic_cast<TControl*>(form_->Components(static_cast<int>(i)));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Name(), p.name);
    EXPECT_EQ(control->ClassName(), std::string(p.className));
    ASSERT_NE(control->Parent(), nullptr);
    EXPECT_EQ(control->Parent()->Name(), p.parent);
    EXPECT_EQ(control->BoundsRect(), p.bounds);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
      EXPECT_EQ(windowed->TabOrder(), p.tabOrder);
    }
  }
  EXPECT_EQ(form_->Panel1, form_->FindComponent("Panel1"));
  EXPECT_EQ(form_->Memo1, form_->FindComponent("Memo1"));
}

TEST_F(PickFormTest, TheWindowIsCentredWithItsCaptionSizeAndLook) {
  EXPECT_EQ(form_->Name(), "Form1");
  EXPECT_EQ(form_->Caption(), "Setup Selector");
  EXPECT_EQ(form_->ClientWidth(), 497);
  EXPECT_EQ(form_->ClientHeight(), 425);
  EXPECT_EQ(form_->Position(), poScreenCenter);
  // Centred on the screen, not at the stored 265, 170.
  EXPECT_EQ(form_->Left(), (kScreen.cx - form_->Width()) / 2);
  EXPECT_EQ(form_->Top(), (kScreen.cy - form_->Height()) / 2);
  EXPECT_EQ(form_->BorderStyle(), bsSizeable);
  EXPECT_FALSE(form_->AutoScroll());
  EXPECT_EQ(form_->Menu(), nullptr);
  EXPECT_EQ(form_->Color(), clBtnFace);
  EXPECT_EQ(form_->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(form_->Font()->Height(), -11);
  EXPECT_EQ(form_->Font()->Color(), clWindowText);
}

TEST_F(PickFormTest, BothPhotographsAreStretchedOverTheirRaisedPanels) {
  struct Photo {
    TPanel* panel;
    TImage* image;
    TSize size;
  };
  for (const Photo& p : {Photo{form_->Panel1, form_->Image1, {569, 335}},
                         Photo{form_->Panel2, form_->Image2, {600, 429}}}) {
    SCOPED_TRACE(p.panel->Name());
    EXPECT_EQ(p.panel->BevelOuter(), bvRaised);
    EXPECT_EQ(p.panel->BevelInner(), bvNone);
    EXPECT_EQ(p.panel->BevelWidth(), 3);
    EXPECT_EQ(p.image->Picture()->Width(), p.size.cx);
    EXPECT_EQ(p.image->Picture()->Height(), p.size.cy);
    EXPECT_TRUE(p.image->Stretch());
    // The photograph covers everything inside the bevel, the panel's caption included.
    TRect panel = p.panel->ClientRect();
    EXPECT_EQ(p.image->BoundsRect(), (TRect{3, 3, panel.Right - 3, panel.Bottom - 3}));
    EXPECT_EQ(p.image->DestRect(), p.image->ClientRect());
  }
}

// The selector carries both photographs also at twice the density, for screens drawn at scale 2.
TEST(PickPhotographs, EachComesWithItsCompanionAtTwiceTheSize) {
  for (const char* name : {"full-board-pick.jpg", "slim-board-pick.jpg"}) {
    SCOPED_TRACE(name);
    PhotoPair pair;
    LoadPhotoPair(name, pair);
  }
}

class ScaledPickFormTest : public PickFormTest {
 protected:
  void SetUp() override {
    scale_ = 2;
    PickFormTest::SetUp();
  }
};

// At scale 2 each photograph is made from its companion at twice the density, not from the 1x
// picture enlarged, though both are brought to the size of the panel they are stretched over.
TEST_F(ScaledPickFormTest, EachPhotographShowsItsCompanionsPixels) {
  struct Photo {
    const TImage* image;
    const char* name;
  };
  for (const Photo& p : {Photo{form_->Image1, "full-board-pick.jpg"},
                         Photo{form_->Image2, "slim-board-pick.jpg"}}) {
    SCOPED_TRACE(p.name);
    PhotoPair pair;
    ASSERT_NO_FATAL_FAILURE(LoadPhotoPair(p.name, pair));
    const TRect dest = p.image->DestRect();
    const TSize drawn{2 * dest.Width(), 2 * dest.Height()};
    const DrawnDistance distance = DistanceOfDrawn(pair, drawn, [&](TPoint offset) {
      return UncoveredPixel(*form_, *p.image, {dest.Left, dest.Top}, offset);
    });
    EXPECT_EQ(distance.pixels, drawn.cx * drawn.cy);
    EXPECT_EQ(distance.fromCompanion, 0.0);
    EXPECT_GT(distance.fromEnlarged, 1.0);  // or the two sources could not be told apart
  }
}

TEST_F(PickFormTest, TheMemoHoldsTheFourInstructionLines) {
  EXPECT_EQ(form_->Memo1->Lines()->Items(),
            (std::vector<std::string>{
                "Select which type of card to set up.",
                "The top image is for the large model.  The bottom image is for the low-profile "
                "model.",
                "This program will execute the appropriate settings program when you click the "
                "card's image.",
                "If there is an error, you can manually run BoardAidFull.exe for the large "
                "model, or BoardAidSlim.exe for the low-profile model."}));
  EXPECT_EQ(form_->Memo1->ScrollBars(), ssVertical);
  EXPECT_TRUE(form_->Memo1->WordWrap());
  EXPECT_FALSE(form_->Memo1->ReadOnly());
}

// The memo was laid out for the dialog font's metrics: in the fonts that stand in for it, all
// its rows show at once, the last instruction (what to run by hand after a failed start)
// included.
TEST_F(PickFormTest, EveryTextFitsAndTheMemoShowsAllItsRowsUnscrolled) {
  EXPECT_EQ(TextFit::Overflows(*form_), std::vector<std::string>{});
  const TMemo& memo = *form_->Memo1;
  EXPECT_GE(memo.RowCount(), 4);
  EXPECT_LE(memo.RowCount(), memo.VisibleRows());
  EXPECT_EQ(memo.TopRow(), 0);
}

struct PressCase {
  const char* label;
  const char* target;  // a photograph, or a panel pressed on its bevel
  MouseButton button;
  bool upperLowered;
  bool lowerLowered;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.label; }

class PickPressTest : public PickFormTest, public ::testing::WithParamInterface<PressCase> {};

// Held, not released: the release would start a program.
TEST_P(PickPressTest, APressLowersOnlyItsOwnPanelAndPaintsItSunken) {
  const PressCase& c = GetParam();
  auto* target = dynamic_cast<TControl*>(form_->FindComponent(c.target));
  ASSERT_NE(target, nullptr);
  bool onBevel = dynamic_cast<TPanel*>(target) != nullptr;
  TPoint point = onBevel ? TPoint{1, 1} : TPoint{target->Width() / 2, target->Height() / 2};
  Hold(*target, point, c.button);
  for (TPanel* panel : {form_->Panel1, form_->Panel2}) {
    bool lowered = panel == form_->Panel1 ? c.upperLowered : c.lowerLowered;
    SCOPED_TRACE(panel->Name());
    EXPECT_EQ(panel->BevelOuter(), lowered ? bvLowered : bvRaised);
    // The top-left edge turns from the highlight to the shadow colour.
    EXPECT_EQ(PixelAt(*panel, {0, 0}), ColorToRGB(lowered ? clBtnShadow : clBtnHighlight));
  }
  EXPECT_TRUE(form_->Visible());
  EXPECT_FALSE(app_->Terminated());
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PickPressTest,
    ::testing::Values(
        PressCase{"UpperPhotographLeft", "Image1", MouseButton::Left, true, false},
        PressCase{"UpperPhotographRight", "Image1", MouseButton::Right, true, false},
        PressCase{"UpperBevelMiddle", "Panel1", MouseButton::Middle, true, false},
        PressCase{"LowerPhotographLeft", "Image2", MouseButton::Left, false, true},
        PressCase{"LowerBevelRight", "Panel2", MouseButton::Right, false, true},
        PressCase{"Memo", "Memo1", MouseButton::Left, false, false}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(PickFormTest, TheMemoCanBeEditedAndIsNotFilledAgain) {
  ClickAt(*form_->Memo1, {5, 5});
  TypeText("x");
  EXPECT_EQ(form_->Memo1->Lines()->Count(), 4);
  EXPECT_NE(form_->Memo1->Text().find('x'), std::string::npos);
  EXPECT_EQ(form_->Panel1->BevelOuter(), bvRaised);
  EXPECT_EQ(form_->Panel2->BevelOuter(), bvRaised);
  EXPECT_FALSE(app_->Terminated());
}

}  // namespace
}  // namespace ui::test
