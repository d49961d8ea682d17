// Combo boxes: which changes fire OnChange, the drop-down list and its popup window.

#include "FormFixture.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/ComboDropDown.h"

namespace ui::test {
namespace {

class ComboBoxTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    combo_ = Add<TComboBox>(Bounds(20, 20, 150, 21));
    combo_->Items()->SetItems({"Alpha", "Beta", "Gamma", "Delta"});
    combo_->OnChange = [this](TObject*) {
      log_.push_back("change " + std::to_string(combo_->ItemIndex()) + " " + combo_->Text());
    };
    combo_->OnClick = [this](TObject*) { log_.push_back("click"); };
  }
  // The middle of the list's row for item index, in the combo box's client coordinates.
  TPoint RowOf(int index) const {
    return {40, combo_->Height() + 1 + combo_->ItemHeight() * index + combo_->ItemHeight() / 2};
  }
  void ClickButton() { ClickAt(*combo_, {combo_->Width() - 8, combo_->Height() / 2}); }

  TComboBox* combo_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(ComboBoxTest, ItemIndexFromCodeSetsTextAndFiresNothing) {
  combo_->SetItemIndex(2);
  EXPECT_EQ(combo_->Text(), "Gamma");
  combo_->SetItemIndex(-1);
  EXPECT_EQ(combo_->Text(), "");
  combo_->SetText("Beta");
  EXPECT_EQ(combo_->ItemIndex(), 1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(ComboBoxTest, TheButtonDropsDownAPopupListBelowTheComboBox) {
  ClickButton();
  ASSERT_TRUE(combo_->DroppedDown());
  TComboDropDown* list = combo_->DropDownList();
  const auto* surface = backend_->Find(list->Surface());
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->hints.kind, SurfaceKind::Popup);
  EXPECT_TRUE(surface->visible);
  TPoint below = combo_->ClientToScreen({0, combo_->Height()});
  EXPECT_EQ(surface->content.Left, below.X);
  EXPECT_EQ(surface->content.Top, below.Y);
  EXPECT_EQ(surface->content.Height(), 4 * combo_->ItemHeight() + 2);
  // The form it drops from stays the active one.
  EXPECT_TRUE(form_->Active());
  EXPECT_EQ(form_->ActiveControl(), combo_);
}

TEST_F(ComboBoxTest, PickingWithTheMouseFiresOnChangeOnceWithTheNewItem) {
  combo_->SetItemIndex(0);
  ClickButton();
  ClickAt(*combo_, RowOf(2));
  EXPECT_FALSE(combo_->DroppedDown());
  EXPECT_FALSE(backend_->Grabbed());
  EXPECT_EQ(combo_->ItemIndex(), 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change 2 Gamma"}));
}

// Code may have set the box without its handler hearing of it; a pick is always the user's word.
TEST_F(ComboBoxTest, PickingTheItemAlreadyShownFiresAgain) {
  combo_->SetItemIndex(1);
  ClickButton();
  ClickAt(*combo_, RowOf(1));
  EXPECT_FALSE(combo_->DroppedDown());
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change 1 Beta"}));
  combo_->SetFocus();
  PressKey(Key::F4);
  PressKey(Key::Enter);
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change 1 Beta", "click", "change 1 Beta"}));
  PressKey(Key::F4);
  PressKey(Key::Escape);
  EXPECT_EQ(log_.size(), 4u) << "closing the list is no pick";
}

TEST_F(ComboBoxTest, AClickOutsideTheListClosesItWithoutAChoice) {
  ClickButton();
  ASSERT_TRUE(combo_->DroppedDown());
  ClickAt(*form_, {300, 200});
  EXPECT_FALSE(combo_->DroppedDown());
  EXPECT_EQ(combo_->ItemIndex(), -1);
  EXPECT_TRUE(log_.empty());
}

struct ListKeysCase {
  const char* name;
  std::vector<std::pair<Key, InputState>> keys;
  int itemIndex;
  std::vector<std::string> log;
};

class ComboListKeysTest : public ComboBoxTest,
                          public ::testing::WithParamInterface<ListKeysCase> {};

TEST_P(ComboListKeysTest, KeysChooseFromTheList) {
  combo_->SetFocus();
  for (auto [key, state] : GetParam().keys) PressKey(key, state);
  EXPECT_FALSE(combo_->DroppedDown());
  EXPECT_EQ(combo_->ItemIndex(), GetParam().itemIndex);
  EXPECT_EQ(log_, GetParam().log);
}

constexpr InputState kAlt{false, false, true};
constexpr InputState kNone{};

INSTANTIATE_TEST_SUITE_P(
    Keys, ComboListKeysTest,
    ::testing::Values(
        ListKeysCase{
            "AltDownThenEnter",
            {{Key::Down, kAlt}, {Key::Down, kNone}, {Key::Down, kNone}, {Key::Enter, kNone}},
            1,
            {"click", "change 1 Beta"}},
        ListKeysCase{
            "F4ThenEscape", {{Key::F4, kNone}, {Key::Down, kNone}, {Key::Escape, kNone}}, -1, {}},
        ListKeysCase{
            "ClosedDownAndUp",
            {{Key::Down, kNone}, {Key::Down, kNone}, {Key::Up, kNone}},
            0,
            {"click", "change 0 Alpha", "click", "change 1 Beta", "click", "change 0 Alpha"}},
        ListKeysCase{"UpAtTheFirstItemChangesNothing",
                     {{Key::Down, kNone}, {Key::Up, kNone}},
                     0,
                     {"click", "change 0 Alpha"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ComboBoxTest, EscapeInTheOpenListOnlyClosesIt) {
  auto* cancel = Add<TButton>(Bounds(300, 250, 75, 25));
  cancel->SetCancel(true);
  cancel->OnClick = [this](TObject*) { log_.push_back("cancel"); };
  combo_->SetFocus();
  PressKey(Key::F4);
  ASSERT_TRUE(combo_->DroppedDown());
  PressKey(Key::Escape);
  EXPECT_FALSE(combo_->DroppedDown());
  EXPECT_TRUE(log_.empty());
  PressKey(Key::Escape);
  EXPECT_EQ(log_, std::vector<std::string>{"cancel"});
}

TEST_F(ComboBoxTest, TypingChangesTextAndFollowsWithItemIndex) {
  ClickAt(*combo_, {10, 10});
  TypeText("Bet");
  EXPECT_EQ(combo_->ItemIndex(), -1);
  TypeText("a");
  EXPECT_EQ(combo_->Text(), "Beta");
  EXPECT_EQ(combo_->ItemIndex(), 1);
  PressKey(Key::Backspace);
  EXPECT_EQ(log_, (std::vector<std::string>{"change -1 B", "change -1 Be", "change -1 Bet",
                                            "change 1 Beta", "change -1 Bet"}));
}

TEST_F(ComboBoxTest, AListOnlyComboBoxChoosesByFirstLetterAndIgnoresEditing) {
  combo_->SetStyle(csDropDownList);
  combo_->SetFocus();
  TypeText("g");
  EXPECT_EQ(combo_->ItemIndex(), 2);
  PressKey(Key::Backspace);
  EXPECT_EQ(combo_->Text(), "Gamma");
  EXPECT_EQ(log_, (std::vector<std::string>{"click", "change 2 Gamma"}));
}

TEST_F(ComboBoxTest, LeavingTheComboBoxClosesItsList) {
  auto* other = Add<TComboBox>(Bounds(20, 200, 150, 21));
  combo_->SetFocus();
  PressKey(Key::F4);
  ASSERT_TRUE(combo_->DroppedDown());
  other->SetFocus();
  EXPECT_FALSE(combo_->DroppedDown());
  EXPECT_FALSE(backend_->Grabbed());
}

}  // namespace
}  // namespace ui::test
