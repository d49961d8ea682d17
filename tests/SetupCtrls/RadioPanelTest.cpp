// The radio panel: what it holds for its popup, and the radio rule over its two-pin jumpers.

#include <string>
#include <vector>

#include "SetupCtrlsTest.h"

using namespace ui;

namespace {

// Looks like a two-pin jumper but is not one by exact class, so the radio rule passes it by.
class TKeyedJumper : public TTwoJumper {
  UI_CLASS(TKeyedJumper, TTwoJumper)
 public:
  using TTwoJumper::TTwoJumper;
};

// A radio panel by kind but not by exact class: its jumpers run no radio rule.
class TGroupPanel : public TRadioPanel {
  UI_CLASS(TGroupPanel, TRadioPanel)
 public:
  using TRadioPanel::TRadioPanel;
};

UI_DEFINE_CLASS(TKeyedJumper, TTwoJumper) {}
UI_DEFINE_CLASS(TGroupPanel, TRadioPanel) {}

using RadioPanelTest = SetupCtrlsTest;

TEST_F(RadioPanelTest, ConstructorGivesAHiddenCaptionlessPanelWithoutBevel) {
  TRadioPanel panel(nullptr);
  panel.SetName("RadioPanel1");
  EXPECT_FALSE(panel.Visible());
  EXPECT_EQ(panel.Width(), 194);
  EXPECT_EQ(panel.Height(), 100);
  EXPECT_EQ(panel.MemoHeight(), 58);
  EXPECT_EQ(panel.BevelOuter(), bvNone);
  EXPECT_EQ(panel.Lines()->Count(), 0);
  EXPECT_EQ(panel.Caption(), "");
  EXPECT_EQ(panel.Color(), clBtnFace);
  EXPECT_FALSE(panel.RadioEnabled());
  EXPECT_FALSE(panel.Hosted());
  EXPECT_EQ(panel.Anchors(), (TAnchors{akLeft, akTop}));
  EXPECT_EQ(panel.FinalAnchors(), (TAnchors{akLeft, akTop}));
}

TEST_F(RadioPanelTest, FinalAnchorsReachAnchorsOnlyOnceHosted) {
  TRadioPanel panel(nullptr);
  panel.SetFinalAnchors({akLeft, akTop, akRight, akBottom});
  EXPECT_EQ(panel.Anchors(), (TAnchors{akLeft, akTop}));
  panel.SetHosted(true);
  panel.SetFinalAnchors({akTop, akRight});
  EXPECT_EQ(panel.Anchors(), (TAnchors{akTop, akRight}));
  EXPECT_EQ(panel.FinalAnchors(), (TAnchors{akTop, akRight}));
}

TEST_F(RadioPanelTest, LinesAreCopiedNotShared) {
  TRadioPanel panel(nullptr);
  TStringList given;
  given.Add("Termination");
  panel.SetLines(given);
  given.Add("later");
  given.Put(0, "changed");
  ASSERT_EQ(panel.Lines()->Count(), 1);
  EXPECT_EQ((*panel.Lines())[0], "Termination");
}

// Three two-pin jumpers A, B and C, a three-pin jumper T and a two-pin jumper of a derived
// class D, all in one radio panel; every jumper notes its clicks and the panel its radio
// changes, in the order they come.
class RadioRuleTest : public SetupCtrlsTest {
 protected:
  void SetUp() override {
    SetupCtrlsTest::SetUp();
    panel_ = Place<TRadioPanel>(form_, 0, 0);
    panel_->SetVisible(true);
    panel_->SetRadioEnabled(true);
    panel_->OnRadioChange = [this](TObject* sender) { Note("change", sender); };
    for (const char* name : {"A", "B", "C"}) {
      auto* jumper = Place<TTwoJumper>(panel_, 10 + 50 * static_cast<int>(twos_.size()), 10);
      jumper->SetName(name);
      jumper->OnClick = [this](TObject* sender) { Note("click", sender); };
      twos_.push_back(jumper);
    }
    three_ = Place<TThreeJumper>(panel_, 10, 50);
    three_->SetName("T");
    three_->OnClick = [this](TObject* sender) { Note("click", sender); };
    keyed_ = Place<TKeyedJumper>(panel_, 70, 50);
    keyed_->SetClosed(true);
  }

  void Note(const char* what, TObject* sender) {
    log_.push_back(std::string(what) + " " + dynamic_cast<TComponent*>(sender)->Name());
  }
  std::vector<bool> ClosedOnes() const {
    std::vector<bool> closed;
    for (TTwoJumper* jumper : twos_) closed.push_back(jumper->Closed());
    return closed;
  }

  TRadioPanel* panel_ = nullptr;
  std::vector<TTwoJumper*> twos_;
  TThreeJumper* three_ = nullptr;
  TKeyedJumper* keyed_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(RadioRuleTest, ClickOnATwoPinJumperLeavesItTheOnlyClosedOne) {
  struct Case {
    const char* what;
    bool radioEnabled;
    std::vector<bool> before;
    bool hideC;
    size_t clicked;
    std::vector<bool> after;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"open B while A is closed", true, {true, false, false}, false, 1, {false, true, false},
       {"change B", "click B"}},
      {"A, already closed", true, {true, false, false}, false, 0, {true, false, false},
       {"change A", "click A"}},
      {"C while all are open", true, {false, false, false}, false, 2, {false, false, true},
       {"click C"}},
      {"B while hidden C is closed", true, {false, false, true}, true, 1, {false, true, false},
       {"change B", "click B"}},
      {"B without the rule", false, {true, false, false}, false, 1, {true, true, false},
       {"click B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel_->SetRadioEnabled(c.radioEnabled);
    for (size_t i = 0; i < twos_.size(); ++i) twos_[i]->SetClosed(c.before[i]);
    twos_[2]->SetVisible(!c.hideC);
    log_.clear();
    ShowForm();
    Click(*twos_[c.clicked]);
    EXPECT_EQ(ClosedOnes(), c.after);
    EXPECT_EQ(log_, c.log);
    EXPECT_EQ(three_->JumperState(), jsOpen);
    EXPECT_TRUE(keyed_->Closed());
  }
}

TEST_F(RadioRuleTest, ThreePinJumperNeitherTakesPartNorDisturbs) {
  twos_[0]->SetClosed(true);
  ShowForm();
  Click(*three_);
  EXPECT_EQ(three_->JumperState(), jsLeft);
  EXPECT_EQ(ClosedOnes(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(log_, std::vector<std::string>{"click T"});
}

TEST_F(RadioRuleTest, PanelOfADerivedClassRunsNoRule) {
  auto* derived = Place<TGroupPanel>(form_, 0, 110);
  derived->SetVisible(true);
  derived->SetRadioEnabled(true);
  derived->OnRadioChange = [this](TObject* sender) { Note("change", sender); };
  auto* first = Place<TTwoJumper>(derived, 10, 10);
  first->SetClosed(true);
  auto* second = Place<TTwoJumper>(derived, 60, 10);
  ShowForm();
  Click(*second);
  EXPECT_TRUE(first->Closed());
  EXPECT_TRUE(second->Closed());
  EXPECT_TRUE(log_.empty());
}

}  // namespace
