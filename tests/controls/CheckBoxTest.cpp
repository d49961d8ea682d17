// Check boxes and radio buttons: when OnClick fires, what a check changes, and what the
// indicators show.

#include "FormFixture.h"
#include "controls/CheckBox.h"
#include "controls/Panel.h"
#include "controls/RadioButton.h"

namespace ui::test {
namespace {

class CheckBoxTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    box_ = Add<TCheckBox>(Bounds(10, 10, 120, 17));
    box_->OnClick = [this](TObject*) { seen_.push_back(box_->Checked()); };
  }
  // The checked state each OnClick saw.
  std::vector<bool> seen_;
  TCheckBox* box_ = nullptr;
};

TEST_F(CheckBoxTest, OnClickFiresOnEveryChangeFromCodeOrUserAndNeverWithoutOne) {
  box_->SetChecked(true);
  box_->SetChecked(true);  // no change
  EXPECT_EQ(seen_, std::vector<bool>{true});
  ClickAt(*box_, {6, 8});
  EXPECT_FALSE(box_->Checked());
  box_->SetFocus();
  PressKey(Key::Space);
  EXPECT_TRUE(box_->Checked());
  box_->SetChecked(false);
  box_->SetChecked(false);
  // Every handler saw the state it was told about: the change comes first.
  EXPECT_EQ(seen_, (std::vector<bool>{true, false, true, false}));
}

TEST_F(CheckBoxTest, AClickOnTheCaptionTogglesToo) {
  ClickAt(*box_, {60, 8});
  EXPECT_TRUE(box_->Checked());
  EXPECT_EQ(form_->ActiveControl(), box_);
}

TEST_F(CheckBoxTest, ACheckedBoxShowsItsMarkAndAnUncheckedOneNone) {
  // The inside of the 13 x 13 box, within its two-pixel sunken edge.
  const TRect inside{2, 4, 11, 13};
  ASSERT_EQ(box_->Height(), 17);
  EXPECT_EQ(DarkPixels(*box_, inside), 0);
  box_->SetChecked(true);
  Idle();
  EXPECT_GE(DarkPixels(*box_, inside), 15);
}

class RadioButtonTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    TPanel* upper = Add<TPanel>(Bounds(0, 0, 300, 80));
    TPanel* lower = Add<TPanel>(Bounds(0, 100, 300, 80));
    for (int i = 0; i < 3; ++i)
      group_.push_back(Add<TRadioButton>(upper, Bounds(10, 5 + 22 * i, 120, 17)));
    other_ = Add<TRadioButton>(lower, Bounds(10, 5, 120, 17));
    other_->SetChecked(true);
    for (TRadioButton* radio : group_) {
      radio->OnClick = [this, radio](TObject*) {
        clicks_.push_back(
            static_cast<int>(std::find(group_.begin(), group_.end(), radio) - group_.begin()));
        // By the time OnClick fires the siblings are unchecked.
        for (TRadioButton* r : group_) EXPECT_EQ(r->Checked(), r == radio);
      };
    }
  }
  std::vector<bool> States() const {
    std::vector<bool> states;
    for (TRadioButton* radio : group_) states.push_back(radio->Checked());
    return states;
  }

  std::vector<TRadioButton*> group_;
  TRadioButton* other_ = nullptr;
  std::vector<int> clicks_;
};

TEST_F(RadioButtonTest, AClickChecksItUnchecksTheSiblingsAndFiresOnce) {
  group_[0]->SetChecked(true);
  clicks_.clear();
  ClickAt(*group_[2], {6, 8});
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(clicks_, std::vector<int>{2});
  // Radio buttons of another parent are another group.
  EXPECT_TRUE(other_->Checked());
}

TEST_F(RadioButtonTest, AClickOnTheCheckedOneChangesNothing) {
  ClickAt(*group_[1], {6, 8});
  clicks_.clear();
  ClickAt(*group_[1], {6, 8});
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(RadioButtonTest, CheckingFromCodeUnchecksSiblingsAndFiresUncheckingFiresNothing) {
  group_[1]->SetChecked(true);
  EXPECT_EQ(clicks_, std::vector<int>{1});
  group_[0]->SetChecked(true);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  group_[0]->SetChecked(false);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(clicks_, (std::vector<int>{1, 0}));
}

TEST_F(RadioButtonTest, SpaceChecksTheFocusedRadioButton) {
  group_[2]->SetFocus();
  PressKey(Key::Space);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(clicks_, std::vector<int>{2});
}

TEST_F(RadioButtonTest, OnlyACheckedRadioButtonShowsItsDot) {
  const TRect dot{4, 6, 8, 10};  // the centre of the 12 x 12 indicator of a 17 high button
  EXPECT_EQ(DarkPixels(*group_[0], dot), 0);
  group_[0]->SetChecked(true);
  Idle();
  EXPECT_GE(DarkPixels(*group_[0], dot), 8);
}

TEST_F(RadioButtonTest, RadioButtonsAreNoTabStopsUnlessTold) {
  EXPECT_FALSE(group_[0]->TabStop());
  EXPECT_TRUE(TCheckBox(nullptr).TabStop());
}

}  // namespace
}  // namespace ui::test
