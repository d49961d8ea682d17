// Push buttons: clicks, the pressed look, Space, and Enter and Escape on a form with a default
// and a cancel button.

#include "FormFixture.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Memo.h"

namespace ui::test {
namespace {

class ButtonTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ok_ = Add<TButton>(Bounds(220, 250, 75, 25));
    ok_->SetDefault(true);
    ok_->OnClick = [this](TObject*) { log_.push_back("ok"); };
    cancel_ = Add<TButton>(Bounds(300, 250, 75, 25));
    cancel_->SetCancel(true);
    cancel_->OnClick = [this](TObject*) { log_.push_back("cancel"); };
    other_ = Add<TButton>(Bounds(10, 250, 75, 25));
    other_->OnClick = [this](TObject*) { log_.push_back("other"); };
    check_ = Add<TCheckBox>(Bounds(10, 10, 120, 17));
    combo_ = Add<TComboBox>(Bounds(10, 40, 120, 21));
    memo_ = Add<TMemo>(Bounds(10, 80, 200, 100));
  }

  std::vector<std::string> log_;
  TButton* ok_ = nullptr;
  TButton* cancel_ = nullptr;
  TButton* other_ = nullptr;
  TCheckBox* check_ = nullptr;
  TComboBox* combo_ = nullptr;
  TMemo* memo_ = nullptr;
};

TEST_F(ButtonTest, ClickFiresOnReleaseOverTheButtonOnly) {
  ClickAt(*other_, {10, 10});
  EXPECT_EQ(log_, std::vector<std::string>{"other"});
  HoldAt(*other_, {10, 10});
  ReleaseAt(*other_, {200, 10});  // dragged off before letting go
  EXPECT_EQ(log_, std::vector<std::string>{"other"});
}

TEST_F(ButtonTest, AClickGivesTheButtonTheFocus) {
  check_->SetFocus();
  ClickAt(*other_, {10, 10});
  EXPECT_EQ(form_->ActiveControl(), other_);
  EXPECT_TRUE(other_->Focused());
}

TEST_F(ButtonTest, HeldDownTheButtonLooksSunkenAndComesBackUpOnRelease) {
  // Just inside the dark focus frame: the light top-left of a raised face, or the shadow of a
  // pushed one.
  HoldAt(*other_, {20, 12});
  EXPECT_TRUE(IsDark(PixelAt(*other_, {1, 1})));
  EXPECT_TRUE(IsDark(PixelAt(*other_, {1, 12})));
  ReleaseAt(*other_, {20, 12});
  EXPECT_FALSE(IsDark(PixelAt(*other_, {1, 1})));
  EXPECT_FALSE(IsDark(PixelAt(*other_, {1, 12})));
}

TEST_F(ButtonTest, TheButtonComesUpWhenThePointerLeavesWhileHeld) {
  HoldAt(*other_, {20, 12});
  PointAt(*other_, {20, -30});
  EXPECT_FALSE(IsDark(PixelAt(*other_, {1, 1})));
  PointAt(*other_, {20, 12});
  EXPECT_TRUE(IsDark(PixelAt(*other_, {1, 1})));
  ReleaseAt(*other_, {20, 12});
}

TEST_F(ButtonTest, SpacePressesTheFocusedButton) {
  other_->SetFocus();
  PressKey(Key::Space);
  TypeText(" ");
  EXPECT_EQ(log_, (std::vector<std::string>{"other", "other"}));
}

struct DialogKeyCase {
  const char* focus;
  Key key;
  std::vector<std::string> expected;
};

class DialogKeyTest : public ButtonTest, public ::testing::WithParamInterface<DialogKeyCase> {
 protected:
  TWinControl* Named(const std::string& name) {
    if (name == "check") return check_;
    if (name == "combo") return combo_;
    if (name == "other") return other_;
    if (name == "memo") return memo_;
    return nullptr;
  }
};

TEST_P(DialogKeyTest, EnterAndEscapeReachTheRightButton) {
  const DialogKeyCase& c = GetParam();
  if (TWinControl* focus = Named(c.focus)) focus->SetFocus();
  PressKey(c.key);
  EXPECT_EQ(log_, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Focus, DialogKeyTest,
                         ::testing::Values(DialogKeyCase{"none", Key::Enter, {"ok"}},
                                           DialogKeyCase{"check", Key::Enter, {"ok"}},
                                           DialogKeyCase{"combo", Key::Enter, {"ok"}},
                                           DialogKeyCase{"check", Key::Escape, {"cancel"}},
                                           DialogKeyCase{"combo", Key::Escape, {"cancel"}},
                                           DialogKeyCase{"memo", Key::Escape, {"cancel"}},
                                           // A focused button stands in for the default button.
                                           DialogKeyCase{"other", Key::Enter, {"other"}},
                                           // An editable memo uses Enter itself.
                                           DialogKeyCase{"memo", Key::Enter, {}}));

TEST_F(ButtonTest, EnterInAnEditableMemoStartsANewLine) {
  memo_->SetFocus();
  TypeText("ab");
  PressKey(Key::Enter);
  TypeText("c");
  EXPECT_EQ(memo_->Text(), "ab\r\nc");
  EXPECT_TRUE(log_.empty());
}

TEST_F(ButtonTest, EnterInAReadOnlyMemoPressesTheDefaultButton) {
  memo_->SetReadOnly(true);
  memo_->SetFocus();
  PressKey(Key::Enter);
  EXPECT_EQ(log_, std::vector<std::string>{"ok"});
  EXPECT_EQ(memo_->Text(), "");
}

TEST_F(ButtonTest, ADisabledDefaultButtonIgnoresEnter) {
  ok_->SetEnabled(false);
  check_->SetFocus();
  PressKey(Key::Enter);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace ui::test
