// The focus among standard controls: Tab order, focusing clicks, the enter and exit events of
// the panels the focus moves into and out of, the arrow keys among radio buttons, and where the
// focus goes when a form becomes active.

#include "FormFixture.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Label.h"
#include "controls/Memo.h"
#include "controls/Panel.h"
#include "controls/RadioButton.h"

namespace ui::test {
namespace {

constexpr InputState kShift{true, false, false};

class FocusTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    first_ = Add<TButton>(Bounds(10, 10, 75, 25));
    first_->SetName("First");
    panel_ = Add<TPanel>(Bounds(10, 50, 300, 120));
    panel_->SetName("Panel");
    check_ = Add<TCheckBox>(panel_, Bounds(10, 10, 120, 17));
    check_->SetName("Check");
    radio_ = Add<TRadioButton>(panel_, Bounds(10, 35, 120, 17));
    radio_->SetName("Radio");
    combo_ = Add<TComboBox>(panel_, Bounds(10, 60, 120, 21));
    combo_->SetName("Combo");
    memo_ = Add<TMemo>(Bounds(10, 180, 200, 60));
    memo_->SetName("Memo");
    last_ = Add<TButton>(Bounds(250, 250, 75, 25));
    last_->SetName("Last");
    for (TWinControl* c : std::initializer_list<TWinControl*>{panel_, combo_}) {
      c->OnEnter = [this](TObject* s) { events_.push_back("enter " + Name(s)); };
      c->OnExit = [this](TObject* s) { events_.push_back("exit " + Name(s)); };
    }
  }
  static std::string Name(TObject* sender) { return static_cast<TComponent*>(sender)->Name(); }
  std::string FocusedName() const {
    TWinControl* focused = form_->ActiveControl();
    return focused != nullptr ? focused->Name() : "";
  }

  TButton* first_ = nullptr;
  TPanel* panel_ = nullptr;
  TCheckBox* check_ = nullptr;
  TRadioButton* radio_ = nullptr;
  TComboBox* combo_ = nullptr;
  TMemo* memo_ = nullptr;
  TButton* last_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(FocusTest, TabVisitsTheTabStopsInOrderAndShiftTabGoesBack) {
  first_->SetFocus();
  std::vector<std::string> forward;
  for (int i = 0; i < 5; ++i) {
    PressKey(Key::Tab);
    forward.push_back(FocusedName());
  }
  // The radio button is no tab stop; the memo keeps Tab out of its text.
  EXPECT_EQ(forward, (std::vector<std::string>{"Check", "Combo", "Memo", "Last", "First"}));
  std::vector<std::string> back;
  for (int i = 0; i < 3; ++i) {
    PressKey(Key::Tab, kShift);
    back.push_back(FocusedName());
  }
  EXPECT_EQ(back, (std::vector<std::string>{"Last", "Memo", "Combo"}));
  EXPECT_EQ(memo_->Text(), "");
}

TEST_F(FocusTest, ARadioButtonThatIsToldToBeATabStopIsOne) {
  radio_->SetTabStop(true);
  check_->SetFocus();
  PressKey(Key::Tab);
  EXPECT_EQ(FocusedName(), "Radio");
}

struct ClickCase {
  const char* name;
  std::string from;  // the control focused before the click
  std::string clicked;
  std::string focused;  // afterwards
  std::vector<std::string> events;
};

class FocusClickTest : public FocusTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(FocusClickTest, AClickFocusesAndTellsTheContainersCrossed) {
  const ClickCase& c = GetParam();
  static_cast<TWinControl*>(form_->FindComponent(c.from))->SetFocus();
  events_.clear();
  auto* clicked = static_cast<TControl*>(form_->FindComponent(c.clicked));
  ClickAt(*clicked, {5, 5});
  EXPECT_EQ(FocusedName(), c.focused);
  EXPECT_EQ(events_, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, FocusClickTest,
    ::testing::Values(
        ClickCase{"IntoThePanel", "First", "Check", "Check", {"enter Panel"}},
        ClickCase{
            "IntoTheComboInThePanel", "First", "Combo", "Combo", {"enter Panel", "enter Combo"}},
        ClickCase{"WithinThePanel", "Check", "Radio", "Radio", {}},
        ClickCase{"OutOfThePanel", "Combo", "Memo", "Memo", {"exit Combo", "exit Panel"}},
        ClickCase{"OnTheBarePanelFocusesNothingNew", "First", "Panel", "First", {}}),
    [](const auto& param) { return std::string(param.param.name); });

struct ArrowCase {
  const char* name;
  std::vector<Key> keys;
  std::string focused;  // afterwards; it is also the one checked
  std::vector<std::string> clicks;
};

// Four radio buttons beside the check box in the panel (the second one disabled, the fourth
// hidden), and one more on the form: the arrows stay among the panel's usable radio buttons.
class RadioArrowTest : public FocusTest, public ::testing::WithParamInterface<ArrowCase> {
 protected:
  void SetUp() override {
    FocusTest::SetUp();
    radio_->SetChecked(true);
    for (const char* name : {"Disabled", "Third", "Hidden"}) {
      const int top = 10 + 20 * static_cast<int>(extra_.size());
      auto* radio = Add<TRadioButton>(panel_, Bounds(150, top, 120, 17));
      radio->SetName(name);
      extra_.push_back(radio);
    }
    extra_[0]->SetEnabled(false);
    extra_[2]->SetVisible(false);
    outside_ = Add<TRadioButton>(Bounds(150, 250, 90, 17));
    outside_->SetName("Outside");
    outside_->SetChecked(true);
    for (TRadioButton* r : {radio_, extra_[0], extra_[1], extra_[2], outside_}) {
      r->OnClick = [this](TObject* s) { clicks_.push_back(Name(s)); };
    }
  }
  std::vector<TRadioButton*> extra_;
  TRadioButton* outside_ = nullptr;
  std::vector<std::string> clicks_;
};

TEST_P(RadioArrowTest, ArrowsMoveTheFocusAndTheCheckAmongTheRadioButtonsOfOneParent) {
  const ArrowCase& c = GetParam();
  radio_->SetFocus();
  for (Key key : c.keys) PressKey(key);
  EXPECT_EQ(FocusedName(), c.focused);
  EXPECT_EQ(clicks_, c.clicks);
  std::vector<std::string> checked;
  for (TRadioButton* r : {radio_, extra_[0], extra_[1], extra_[2]}) {
    if (r->Checked()) checked.push_back(r->Name());
  }
  EXPECT_EQ(checked, std::vector<std::string>{c.focused});
  EXPECT_TRUE(outside_->Checked());
  EXPECT_FALSE(check_->Checked());
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, RadioArrowTest,
    ::testing::Values(ArrowCase{"DownSkipsTheDisabledOne", {Key::Down}, "Third", {"Third"}},
                      ArrowCase{"RightIsDown", {Key::Right}, "Third", {"Third"}},
                      ArrowCase{"DownGoesRoundPastTheHiddenOne",
                                {Key::Down, Key::Down},
                                "Radio",
                                {"Third", "Radio"}},
                      ArrowCase{"UpGoesRoundFromTheFirst", {Key::Up}, "Third", {"Third"}},
                      ArrowCase{"LeftIsUp", {Key::Down, Key::Left}, "Radio", {"Third", "Radio"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FocusTest, ArrowsOnALoneRadioButtonOrWithModifiersMoveNothing) {
  radio_->SetFocus();
  PressKey(Key::Down);
  EXPECT_EQ(FocusedName(), "Radio");
  EXPECT_FALSE(radio_->Checked()) << "a lone radio button has nowhere to go";
  auto* other = Add<TRadioButton>(panel_, Bounds(150, 10, 120, 17));
  other->SetName("Other");
  PressKey(Key::Down, InputState{false, true, false});
  EXPECT_EQ(FocusedName(), "Radio");
  EXPECT_FALSE(other->Checked());
}

// A second form of its own, with its tab stops in order: a radio button (no tab stop), then
// two buttons.
class ActivationTest : public FocusTest {
 protected:
  void SetUp() override {
    FocusTest::SetUp();
    tool_ = app_->CreateForm<TForm>();
    tool_->SetBounds(500, 100, 200, 150);
    auto* radio = new TRadioButton(tool_);
    radio->SetParent(tool_);
    for (const char* name : {"Yes", "No"}) {
      auto* button = new TButton(tool_);
      button->SetName(name);
      button->SetParent(tool_);
      button->SetBounds(10, 30 + 30 * tool_->ControlCount(), 75, 25);
    }
  }
  std::string ToolFocus() const {
    TWinControl* focused = tool_->ActiveControl();
    return focused != nullptr ? focused->Name() : "";
  }
  TForm* tool_ = nullptr;
};

TEST_F(ActivationTest, AFormActiveWithNothingFocusedFocusesItsFirstTabStop) {
  tool_->Show();
  backend_->AdvanceClock(5000);
  backend_->FocusSurface(tool_->Surface());
  Idle();
  ASSERT_TRUE(tool_->Active());
  EXPECT_EQ(ToolFocus(), "Yes");
  EXPECT_TRUE(static_cast<TButton*>(tool_->FindComponent("Yes"))->Focused());
}

TEST_F(ActivationTest, AFormActivatedAgainGivesTheFocusBackToItsControl) {
  tool_->Show();
  tool_->SetFocus();
  Idle();
  PressKey(Key::Tab);
  ASSERT_EQ(ToolFocus(), "No");
  form_->SetFocus();
  Idle();
  EXPECT_FALSE(tool_->Active());
  backend_->AdvanceClock(5000);  // our own focus request has long settled
  backend_->FocusSurface(tool_->Surface());
  Idle();
  ASSERT_TRUE(tool_->Active());
  EXPECT_EQ(ToolFocus(), "No");
  EXPECT_TRUE(static_cast<TButton*>(tool_->FindComponent("No"))->Focused());
}

// A window manager that takes windows on again (restarted, say) hands the focus around by
// itself. Asking for a window it has just focused would come after the user's next click
// elsewhere and take the focus back from there.
TEST_F(ActivationTest, TheFocusTheWindowSystemGivesIsNotAskedForAgain) {
  tool_->Show();
  Idle();
  ClickAt(*form_, {300, 20});
  ASSERT_TRUE(form_->Active());
  backend_->AdvanceClock(5000);
  const size_t asked = backend_->FocusRequests().size();
  backend_->FocusSurface(tool_->Surface());
  Idle();
  ASSERT_TRUE(tool_->Active());
  EXPECT_EQ(backend_->FocusRequests().size(), asked);
}

// Two requests in quick succession (a popup activated, then the main window): a window manager
// that carries out the earlier one last has it wrong, and the later is asked for again.
TEST_F(ActivationTest, AnEarlierFocusRequestCarriedOutLastIsOvertakenAgain) {
  backend_->HoldFocusRequests(true);
  tool_->Show();
  tool_->SetFocus();
  Idle();
  form_->SetFocus();
  Idle();
  ASSERT_EQ(backend_->FocusRequests().back(), form_->Surface());
  const size_t asked = backend_->FocusRequests().size();
  backend_->FocusSurface(tool_->Surface());
  Idle();
  ASSERT_EQ(backend_->FocusRequests().size(), asked + 1);
  EXPECT_EQ(backend_->FocusRequests().back(), form_->Surface());
  EXPECT_TRUE(form_->Active());
}

// The same when the window manager carries out the earlier request after the later one came
// true: the focus that comes back to the earlier window is asked away again.
TEST_F(ActivationTest, AnEarlierFocusRequestCarriedOutAfterTheLaterCameTrueIsOvertakenAgain) {
  backend_->HoldFocusRequests(true);
  tool_->Show();
  tool_->SetFocus();
  Idle();
  form_->SetFocus();
  Idle();
  backend_->FocusSurface(0);
  backend_->FocusSurface(form_->Surface());  // the later request comes true
  Idle();
  ASSERT_TRUE(form_->Active());
  const size_t asked = backend_->FocusRequests().size();
  backend_->FocusSurface(tool_->Surface());  // then the earlier one
  Idle();
  ASSERT_EQ(backend_->FocusRequests().size(), asked + 1);
  EXPECT_EQ(backend_->FocusRequests().back(), form_->Surface());
  EXPECT_TRUE(form_->Active());
}

TEST_F(ActivationTest, AControlFocusedAsItsFormActivatesKeepsTheFocus) {
  tool_->Show();
  auto* no = static_cast<TButton*>(tool_->FindComponent("No"));
  no->SetFocus();
  Idle();
  EXPECT_EQ(ToolFocus(), "No");
}

TEST_F(FocusTest, AClickOnALabelLeavesTheFocusAlone) {
  auto* label = Add<TLabel>(Bounds(100, 10, 60, 17));
  label->SetCaption("Label");
  memo_->SetFocus();
  ClickAt(*label, {3, 3});
  EXPECT_EQ(FocusedName(), "Memo");
}

}  // namespace
}  // namespace ui::test
