// The three-pin jumper: its drawing, the cap positions and AllowOpen.

#include <functional>

#include "SetupCtrlsTest.h"

using namespace ui;

namespace {

class ThreeJumperTest : public SetupCtrlsTest {
 protected:
  TThreeJumper* Jumper() { return Place<TThreeJumper>(form_, 20, 20); }
};

// Pins of diameter 6 centred at x 10, 21 and 33 on row 9, whatever the cap.
const std::vector<Probe> kPins = {
    {7, 9, 'y'},  {10, 9, 'y'}, {12, 9, 'y'}, {10, 6, 'y'}, {10, 11, 'y'},
    {18, 9, 'y'}, {21, 9, 'y'}, {23, 9, 'y'}, {30, 9, 'y'}, {33, 9, 'y'},
    {35, 9, 'y'},
};

// The other values the constructor gives are the declared defaults (DescriptionTest).
TEST_F(ThreeJumperTest, ConstructorGivesAHorizontalJumper) {
  TThreeJumper jumper(nullptr);
  EXPECT_EQ(jumper.Width(), 43);
  EXPECT_EQ(jumper.Height(), 18);
}

TEST_F(ThreeJumperTest, CapCoversTwoPinsAndLeavesTheThirdOnTheBody) {
  struct Case {
    TJumperState state;
    TBorderStyle border;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {jsOpen, bsSingle, {{0, 0, '.'}, {42, 9, '.'}, {21, 1, 'k'}, {1, 9, 'k'}, {41, 9, 'k'},
                          {15, 9, 'g'}, {27, 9, 'g'}}},
      // cap over x 0 to 26
      {jsLeft, bsSingle, {{0, 0, 'k'}, {0, 9, 'k'}, {26, 0, 'k'}, {26, 9, 'k'}, {13, 17, 'k'},
                          {1, 1, 'm'}, {15, 9, 'm'}, {25, 9, 'm'}, {27, 9, 'g'}, {29, 9, 'g'},
                          {36, 9, 'g'}, {30, 1, 'k'}, {41, 9, 'k'}, {42, 9, '.'}}},
      // cap over x 15 to 42
      {jsRight, bsSingle, {{15, 0, 'k'}, {15, 9, 'k'}, {42, 0, 'k'}, {42, 9, 'k'}, {30, 17, 'k'},
                           {16, 9, 'm'}, {27, 9, 'm'}, {41, 9, 'm'}, {14, 9, 'g'}, {5, 9, 'g'},
                           {1, 9, 'k'}, {0, 9, '.'}}},
      // the body loses its outline, the cap keeps its own
      {jsLeft, bsNone, {{26, 9, 'k'}, {0, 0, 'k'}, {30, 1, 'g'}, {41, 9, 'g'}, {42, 9, '.'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumTraits<TJumperState>::Info().NameOf(c.state) +
                 (c.border == bsNone ? " without border" : ""));
    TThreeJumper* jumper = Jumper();
    jumper->SetJumperState(c.state);
    jumper->SetBorderStyle(c.border);
    ShowForm();
    Picture picture = Snapshot(*jumper);
    ExpectProbes(picture, kPins);
    ExpectProbes(picture, c.probes);
    delete jumper;
  }
}

TEST_F(ThreeJumperTest, OpenJumperWithoutBorderShowsNoBlack) {
  TThreeJumper* jumper = Jumper();
  jumper->SetBorderStyle(bsNone);
  ShowForm();
  EXPECT_FALSE(HasLetter(Snapshot(*jumper), 'k'));
}

// The body is outlined with the pen as the canvas has it, so a paint must leave the canvas's
// pen as it found it for the next one.
TEST_F(ThreeJumperTest, RepaintShowsTheSameDrawing) {
  TThreeJumper* jumper = Jumper();
  ShowForm();
  const Picture first = Snapshot(*jumper);
  jumper->Invalidate();
  Idle();
  EXPECT_EQ(Snapshot(*jumper), first);
}

TEST_F(ThreeJumperTest, ClicksMoveTheCapThroughItsPositionsEachFollowedByOnClick) {
  struct Case {
    bool allowOpen;
    TJumperState start;
    std::vector<TJumperState> seen;
  };
  const Case cases[] = {
      {true, jsOpen, {jsLeft, jsRight, jsOpen, jsLeft}},
      {false, jsLeft, {jsRight, jsLeft, jsRight, jsLeft}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowOpen ? "AllowOpen" : "not AllowOpen");
    TThreeJumper* jumper = Jumper();
    jumper->SetJumperState(c.start);
    jumper->SetAllowOpen(c.allowOpen);
    std::vector<TJumperState> seen;
    jumper->OnClick = [&](TObject* sender) {
      EXPECT_EQ(sender, jumper);
      seen.push_back(jumper->JumperState());
    };
    ShowForm();
    for (int i = 0; i < 4; ++i) Click(*jumper);
    EXPECT_EQ(seen, c.seen);
    delete jumper;
  }
}

TEST_F(ThreeJumperTest, SettersRepaintOnlyOnAChange) {
  struct Case {
    const char* property;
    PropValue other;
  };
  const Case cases[] = {
      {"JumperState", int64_t{jsRight}}, {"BaseColor", int64_t{clRed}},
      {"PinColor", int64_t{clRed}},      {"JumperColor", int64_t{clRed}},
      {"Orientation", int64_t{otDown}},  {"BorderStyle", int64_t{bsNone}},
      {"AllowOpen", false},
  };
  TThreeJumper* jumper = Jumper();
  int clicks = 0;
  jumper->OnClick = [&clicks](TObject*) { ++clicks; };
  ShowForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    const PropInfo* prop = TThreeJumper::StaticClass().FindProperty(c.property);
    ASSERT_NE(prop, nullptr);
    prop->set(*jumper, prop->get(*jumper));
    EXPECT_FALSE(form_->NeedsPaint());
    prop->set(*jumper, c.other);
    EXPECT_TRUE(form_->NeedsPaint());
    Idle();
  }
  EXPECT_EQ(clicks, 0);
}

TEST_F(ThreeJumperTest, AllowOpenKeepsTheJumperOffItsOpenPosition) {
  struct Case {
    const char* what;
    TJumperState start;
    bool allowOpen;
    std::function<void(TThreeJumper&)> change;
    TJumperState expected;
    bool repaints;
  };
  const auto clear = [](TThreeJumper& j) { j.SetAllowOpen(false); };
  const Case cases[] = {
      {"clearing it on an open jumper", jsOpen, true, clear, jsLeft, true},
      {"clearing it on a right jumper", jsRight, true, clear, jsRight, true},
      {"setting it again", jsLeft, false, [](TThreeJumper& j) { j.SetAllowOpen(true); }, jsLeft,
       true},
      {"writing jsOpen while it is clear", jsRight, false,
       [](TThreeJumper& j) { j.SetJumperState(jsOpen); }, jsRight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TThreeJumper* jumper = Jumper();
    jumper->SetJumperState(c.start);
    jumper->SetAllowOpen(c.allowOpen);
    ShowForm();
    c.change(*jumper);
    EXPECT_EQ(jumper->JumperState(), c.expected);
    EXPECT_EQ(form_->NeedsPaint(), c.repaints);
    delete jumper;
    Idle();
  }
}

TEST_F(ThreeJumperTest, DescriptionAppliesTheStateBeforeAllowOpen) {
  Load(R"(object Form1: TForm
  object Opened: TThreeJumper
    JumperState = jsOpen
    AllowOpen = False
  end
  object Righted: TThreeJumper
    JumperState = jsRight
    AllowOpen = False
  end
end)");
  auto* opened = dynamic_cast<TThreeJumper*>(form_->FindComponent("Opened"));
  auto* righted = dynamic_cast<TThreeJumper*>(form_->FindComponent("Righted"));
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(righted, nullptr);
  EXPECT_EQ(opened->JumperState(), jsLeft);
  EXPECT_FALSE(opened->AllowOpen());
  EXPECT_EQ(righted->JumperState(), jsRight);
}

}  // namespace
