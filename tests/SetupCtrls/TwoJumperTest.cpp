// The two-pin jumper: its drawing, its setters and its clicks.

#include <functional>

#include "SetupCtrlsTest.h"
#include "controls/Panel.h"

using namespace ui;

namespace {

class TwoJumperTest : public SetupCtrlsTest {
 protected:
  TTwoJumper* Jumper(TWinControl* parent = nullptr) {
    return Place<TTwoJumper>(parent != nullptr ? parent : form_, 20, 20);
  }
};

// The pins are circles of diameter 6 centred at (11, 9) and (23, 9), open or closed.
const std::vector<Probe> kPins = {
    {8, 9, 'y'},  {13, 9, 'y'}, {11, 6, 'y'}, {11, 11, 'y'},
    {20, 9, 'y'}, {25, 9, 'y'}, {23, 6, 'y'}, {23, 11, 'y'},
};

// The other values the constructor gives are the declared defaults (DescriptionTest).
TEST_F(TwoJumperTest, ConstructorGivesAHorizontalJumper) {
  TTwoJumper jumper(nullptr);
  EXPECT_EQ(jumper.Width(), 34);
  EXPECT_EQ(jumper.Height(), 18);
}

TEST_F(TwoJumperTest, OpenJumperIsAGreyRoundedBodyInsetOnePixelWithTwoPins) {
  TTwoJumper* jumper = Jumper();
  ShowForm();
  Picture picture = Snapshot(*jumper);
  ExpectProbes(picture, kPins);
  ExpectProbes(picture, {
                            // the margin keeps the background, round corners too
                            {0, 0, '.'}, {16, 0, '.'}, {0, 9, '.'}, {33, 9, '.'},
                            {16, 17, '.'}, {1, 1, '.'},
                            // black outline just inside the margin
                            {16, 1, 'k'}, {1, 9, 'k'}, {32, 9, 'k'}, {16, 16, 'k'},
                            // grey body round the pins
                            {4, 9, 'g'}, {7, 9, 'g'}, {14, 9, 'g'}, {17, 9, 'g'},
                            {19, 9, 'g'}, {26, 9, 'g'}, {11, 5, 'g'}, {11, 12, 'g'},
                        });
}

TEST_F(TwoJumperTest, ClosedJumperIsAMaroonCapOverTheWholeDrawing) {
  TTwoJumper* jumper = Jumper();
  jumper->SetClosed(true);
  ShowForm();
  Picture picture = Snapshot(*jumper);
  ExpectProbes(picture, kPins);
  ExpectProbes(picture, {
                            {0, 0, 'k'}, {33, 0, 'k'}, {0, 17, 'k'}, {33, 17, 'k'},
                            {16, 0, 'k'}, {0, 9, 'k'}, {33, 9, 'k'}, {16, 17, 'k'},
                            {1, 1, 'm'}, {32, 16, 'm'}, {5, 9, 'm'}, {7, 9, 'm'},
                            {17, 9, 'm'}, {26, 9, 'm'},
                        });
}

TEST_F(TwoJumperTest, WithoutBorderNothingIsBlack) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    TTwoJumper* jumper = Jumper();
    jumper->SetClosed(closed);
    jumper->SetBorderStyle(bsNone);
    ShowForm();
    Picture picture = Snapshot(*jumper);
    EXPECT_FALSE(HasLetter(picture, 'k'));
    EXPECT_EQ(picture[1][16], closed ? 'm' : 'g');
    delete jumper;
  }
}

TEST_F(TwoJumperTest, BackgroundIsTheRadioPanelsColourElseTheButtonFace) {
  auto* radioPanel = Place<TRadioPanel>(form_, 0, 0);
  radioPanel->SetVisible(true);
  radioPanel->SetColor(clAqua);
  auto* plainPanel = Place<TPanel>(form_, 0, 120);
  plainPanel->SetColor(clAqua);
  TTwoJumper* inRadioPanel = Jumper(radioPanel);
  TTwoJumper* inPlainPanel = Jumper(plainPanel);
  TTwoJumper* onForm = Place<TTwoJumper>(form_, 250, 20);
  ShowForm();
  EXPECT_EQ(inRadioPanel->Canvas().Pixel(0, 0), ColorToRGB(clAqua));
  EXPECT_EQ(inPlainPanel->Canvas().Pixel(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(onForm->Canvas().Pixel(0, 0), ColorToRGB(clBtnFace));
}

// A setter given the stored value neither repaints nor clicks; another value repaints, still
// without a click.
TEST_F(TwoJumperTest, SettersRepaintOnlyOnAChangeAndNeverClick) {
  struct Case {
    const char* property;
    PropValue other;
  };
  const Case cases[] = {
      {"Closed", true},
      {"BaseColor", int64_t{clRed}},
      {"PinColor", int64_t{clRed}},
      {"JumperColor", int64_t{clRed}},
      {"Orientation", int64_t{otDown}},
      {"BorderStyle", int64_t{bsNone}},
  };
  TTwoJumper* jumper = Jumper();
  int clicks = 0;
  jumper->OnClick = [&clicks](TObject*) { ++clicks; };
  ShowForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    const PropInfo* prop = TTwoJumper::StaticClass().FindProperty(c.property);
    ASSERT_NE(prop, nullptr);
    prop->set(*jumper, prop->get(*jumper));
    EXPECT_FALSE(form_->NeedsPaint());
    prop->set(*jumper, c.other);
    EXPECT_TRUE(form_->NeedsPaint());
    Idle();
  }
  EXPECT_EQ(clicks, 0);
}

TEST_F(TwoJumperTest, EachClickTogglesThenFiresOnClick) {
  TTwoJumper* jumper = Jumper();
  std::vector<bool> seen;
  jumper->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, jumper);
    seen.push_back(jumper->Closed());
  };
  ShowForm();
  for (int i = 0; i < 3; ++i) Click(*jumper);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Snapshot(*jumper)[9][17], 'm');
}

TEST_F(TwoJumperTest, DoubleClickTogglesOnce) {
  TTwoJumper* jumper = Jumper();
  int clicks = 0;
  int doubleClicks = 0;
  jumper->OnClick = [&clicks](TObject*) { ++clicks; };
  jumper->OnDblClick = [&doubleClicks](TObject*) { ++doubleClicks; };
  ShowForm();
  DoubleClick(*jumper);
  EXPECT_TRUE(jumper->Closed());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubleClicks, 1);
}

TEST_F(TwoJumperTest, DisabledJumperPaintsTheSameAndIgnoresClicks) {
  TTwoJumper* jumper = Jumper();
  int clicks = 0;
  jumper->OnClick = [&clicks](TObject*) { ++clicks; };
  ShowForm();
  const Picture enabled = Snapshot(*jumper);
  jumper->SetEnabled(false);
  Idle();
  EXPECT_EQ(Snapshot(*jumper), enabled);
  Click(*jumper);
  EXPECT_FALSE(jumper->Closed());
  EXPECT_EQ(clicks, 0);
}

}  // namespace
