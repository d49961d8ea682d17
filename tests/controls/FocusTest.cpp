// The focus among standard controls: Tab order, focusing clicks, and the enter and exit
// events of the panels the focus moves into and out of.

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

TEST_F(FocusTest, AClickOnALabelLeavesTheFocusAlone) {
  auto* label = Add<TLabel>(Bounds(100, 10, 60, 17));
  label->SetCaption("Label");
  memo_->SetFocus();
  ClickAt(*label, {3, 3});
  EXPECT_EQ(FocusedName(), "Memo");
}

}  // namespace
}  // namespace ui::test
