// A control that its own handler frees: whatever input led to the handler, nothing reads the
// control afterwards (the address sanitizer build reports any read of freed memory), and the
// form and the loop go on working. Release frees it later instead, once the handler is done.

#include <functional>
#include <string>

#include "FormFixture.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Panel.h"
#include "controls/RadioButton.h"

namespace ui::test {
namespace {

using FreeHandler = std::function<void(TObject*)>;

class FreedByHandlerTest : public FormTest {
 public:
  // The control whose handler frees it, named "Victim".
  template <class T>
  T* AddVictim(TRect bounds) {
    T* control = Add<T>(bounds);
    control->SetName("Victim");
    return control;
  }
  void Click(TControl& control, TPoint client = {5, 5}) { ClickAt(control, client); }
  void FocusAndPress(TControl& control, Key key) {
    dynamic_cast<TWinControl&>(control).SetFocus();
    PressKey(key);
  }

 protected:
  void SetUp() override {
    FormTest::SetUp();
    witness_ = Add<TButton>(Bounds(300, 250, 75, 25));
    witness_->OnClick = [this](TObject*) { ++witnessClicks_; };
  }

  // After the victim is gone, the form still takes input.
  void ExpectFormStillWorks() {
    ClickAt(*witness_, {10, 10});
    EXPECT_EQ(witnessClicks_, 1);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
  }

  TButton* witness_ = nullptr;
  int witnessClicks_ = 0;
};

struct FreeCase {
  const char* label;
  // Makes the victim; the handler that frees it is `free`.
  std::function<TControl*(FreedByHandlerTest&, FreeHandler free)> make;
  // The input that runs the handler.
  std::function<void(FreedByHandlerTest&, TControl&)> trigger;
};

void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.label; }

template <class T>
TControl* WithOnClick(FreedByHandlerTest& test, FreeHandler free) {
  T* control = test.AddVictim<T>(Bounds(10, 10, 120, 25));
  control->OnClick = std::move(free);
  return control;
}

// A list-only combo box with three items; the handler is OnChange or OnClick.
template <bool kOnChange>
TControl* Combo(FreedByHandlerTest& test, FreeHandler free) {
  auto* combo = test.AddVictim<TComboBox>(Bounds(10, 10, 120, 21));
  combo->SetStyle(csDropDownList);
  for (const char* item : {"one", "two", "three"}) combo->Items()->Add(item);
  (kOnChange ? combo->OnChange : combo->OnClick) = std::move(free);
  return combo;
}

void Click(FreedByHandlerTest& test, TControl& victim) { test.Click(victim); }
void Space(FreedByHandlerTest& test, TControl& victim) { test.FocusAndPress(victim, Key::Space); }
void Down(FreedByHandlerTest& test, TControl& victim) { test.FocusAndPress(victim, Key::Down); }
// Opens the list and clicks its second row; the list belongs to the combo box.
void PickFromList(FreedByHandlerTest& test, TControl& victim) {
  auto& combo = dynamic_cast<TComboBox&>(victim);
  test.Click(combo);
  ASSERT_TRUE(combo.DroppedDown());
  test.Click(combo, {40, combo.Height() + 1 + combo.ItemHeight() * 3 / 2});
}

class FreedByOwnHandlerTest : public FreedByHandlerTest,
                              public ::testing::WithParamInterface<FreeCase> {};

TEST_P(FreedByOwnHandlerTest, NothingTouchesTheControlAfterwards) {
  int freed = 0;
  TControl* victim = GetParam().make(*this, [&freed](TObject* sender) {
    ++freed;
    delete sender;
  });
  const int before = form_->ControlCount();
  GetParam().trigger(*this, *victim);
  ASSERT_EQ(freed, 1) << "the handler ran once";
  EXPECT_EQ(form_->FindComponent("Victim"), nullptr);
  EXPECT_EQ(form_->ControlCount(), before - 1);
  ExpectFormStillWorks();
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FreedByOwnHandlerTest,
    ::testing::Values(FreeCase{"ButtonClicked", WithOnClick<TButton>, Click},
                      FreeCase{"ButtonSpace", WithOnClick<TButton>, Space},
                      FreeCase{"CheckBoxClicked", WithOnClick<TCheckBox>, Click},
                      FreeCase{"RadioButtonClicked", WithOnClick<TRadioButton>, Click},
                      // Not a button: the click comes from the general mouse handling.
                      FreeCase{"PanelClicked", WithOnClick<TPanel>, Click},
                      FreeCase{"ComboOnClickByKey", Combo<false>, Down},
                      FreeCase{"ComboOnChangeByKey", Combo<true>, Down},
                      FreeCase{"ComboPickedFromList", Combo<true>, PickFromList}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(FreedByHandlerTest, DoubleClickHandlerFreesThePanel) {
  auto* panel = AddVictim<TPanel>(Bounds(10, 10, 120, 25));
  panel->SetControlStyle(panel->ControlStyle().Include(csDoubleClicks));
  int freed = 0;
  panel->OnDblClick = [&freed](TObject* sender) {
    ++freed;
    delete sender;
  };
  ClickAt(*panel, {5, 5});
  ClickAt(*panel, {5, 5});
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(form_->FindComponent("Victim"), nullptr);
  ExpectFormStillWorks();
}

TEST_F(FreedByHandlerTest, ControlFreedAsItLosesTheFocus) {
  auto* leaving = AddVictim<TButton>(Bounds(10, 10, 75, 25));
  leaving->OnExit = [](TObject* sender) { delete sender; };
  auto* next = Add<TCheckBox>(Bounds(10, 50, 75, 17));
  int entered = 0;
  next->OnEnter = [&entered](TObject*) { ++entered; };
  leaving->SetFocus();
  next->SetFocus();
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(form_->ActiveControl(), next);
  EXPECT_EQ(form_->FindComponent("Victim"), nullptr);
  ExpectFormStillWorks();
}

// Release: the button lives on until its handler, and what follows the handler, are done.
TEST_F(FreedByHandlerTest, ReleaseFreesOnceTheLoopComesBack) {
  auto* button = AddVictim<TButton>(Bounds(10, 10, 75, 25));
  std::string captionInHandler;
  button->OnClick = [&captionInHandler](TObject* sender) {
    auto* self = dynamic_cast<TButton*>(sender);
    self->Release();
    self->SetCaption("still here");
    captionInHandler = self->Caption();
  };
  int mouseUps = 0;
  button->OnMouseUp = [&mouseUps](TObject*, TMouseButton, TShiftState, int, int) { ++mouseUps; };
  ClickAt(*button, {5, 5});
  EXPECT_EQ(captionInHandler, "still here");
  EXPECT_EQ(mouseUps, 1) << "the release after the click still reached the button";
  EXPECT_EQ(form_->FindComponent("Victim"), nullptr) << "gone once the loop ran";
  ExpectFormStillWorks();
}

TEST_F(FreedByHandlerTest, ReleaseOfAComponentFreedMeanwhileDoesNothing) {
  auto* freedFirst = AddVictim<TButton>(Bounds(10, 10, 75, 25));
  freedFirst->Release();
  delete freedFirst;
  auto* twice = Add<TPanel>(Bounds(10, 50, 75, 25));
  twice->Release();
  twice->Release();
  EXPECT_EQ(form_->ControlCount(), 2);
  Idle();
  EXPECT_EQ(form_->ControlCount(), 1) << "only the witness is left";
  ExpectFormStillWorks();
}

}  // namespace
}  // namespace ui::test
