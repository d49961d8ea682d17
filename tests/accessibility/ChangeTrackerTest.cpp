// The events the bridge sends come from comparing the tree between two waits of the loop:
// what changed is told once, in order, and what did not change is not told.

#include <algorithm>

#include "accessibility/ChangeTracker.h"
#include "accessibility/ObjectPaths.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/FormFixture.h"
#include "controls/Memo.h"

namespace ui::test {
namespace {

// An event as "<member>:<kind> <detail1> <source name>".
std::string Said(const atspi::Event& e) {
  // A kind is joined on with a colon only if there is one, and the source's name always ends this
  // part. A source without a name therefore leaves a trailing space, as in "SelectionChanged 0 ".
  std::string text = e.member + (e.kind.empty() ? "" : ":" + e.kind) + " " +
                     std::to_string(e.detail1) + " " + e.source->AccName();
  if (e.object != nullptr) text += " -> " + e.object->AccName();
  // These three members are printed without their text, so a test here does not see what text they
  // carry.
  if (e.hasText && e.member != "PropertyChange" && e.member != "Activate" &&
      e.member != "Deactivate") {
    text += " '" + e.text + "'";
  }
  return text;
}

class ChangeTrackerTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    form_->SetCaption("Main");
    one_ = Add<TButton>(Bounds(10, 10, 60, 24));
    one_->SetCaption("One");
    two_ = Add<TButton>(Bounds(10, 40, 60, 24));
    two_->SetCaption("Two");
    one_->SetFocus();
    Idle();
    paths_ = std::make_unique<atspi::ObjectPaths>(*app_);
    // The tracker keeps objects from one comparison to the next, so it has to hear of a destroyed
    // one before it compares again.
    paths_->onDestroyed = [this](TAccessible* object) { tracker_.Forget(object); };
    // The result is dropped on purpose: this first call takes the starting tree as the baseline,
    // with One focused, and later calls tell only what differs from it.
    tracker_.Collect(*app_);
  }
  // Each call also moves the baseline on, so a test can call it once just to swallow the events of
  // its own preparation.
  std::vector<std::string> Events() {
    Idle();
    std::vector<std::string> said;
    for (const atspi::Event& e : tracker_.Collect(*app_)) said.push_back(Said(e));
    return said;
  }

  // paths_ was built on *app_, so it has to go before the base fixture tears down.
  void TearDown() override {
    paths_.reset();
    FormTest::TearDown();
  }

  // Declared before paths_ and so destroyed after it: the onDestroyed callback held there uses
  // this tracker.
  atspi::ChangeTracker tracker_;
  std::unique_ptr<atspi::ObjectPaths> paths_;
  TButton* one_ = nullptr;
  TButton* two_ = nullptr;
};

TEST_F(ChangeTrackerTest, NothingChangedTellsNothing) {
  EXPECT_EQ(Events(), std::vector<std::string>{});
}

// The number is the new value of the state: 0 for One, which loses the focus, and 1 for Two, which
// gains it. The separate Focus event follows for the gaining control only.
TEST_F(ChangeTrackerTest, TheFocusMovingTellsTheOldControlFirstThenTheNew) {
  PressKey(Key::Tab);
  EXPECT_EQ(Events(), (std::vector<std::string>{"StateChanged:focused 0 One",
                                                "StateChanged:focused 1 Two", "Focus 0 Two"}));
}

TEST_F(ChangeTrackerTest, ANewWindowIsAddedThenActivatedThenItsControlFocused) {
  auto* popup = app_->CreateForm<TForm>();
  popup->SetCaption("Popup");
  popup->SetBounds(500, 100, 200, 100);
  auto* done = new TButton(popup);
  done->SetParent(popup);
  done->SetCaption("Done");
  popup->Show();
  done->SetFocus();
  // The old window is left completely, its focused control included, before the new one is
  // activated. The addition comes ahead of both, so that a listener knows Popup before it hears of
  // its activation.
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "ChildrenChanged:add 1 " + app_->Title() + " -> Popup",
                          "Deactivate 0 Main", "StateChanged:active 0 Main",
                          "StateChanged:focused 0 One", "Activate 0 Popup",
                          "StateChanged:active 1 Popup", "StateChanged:focused 1 Done",
                          "Focus 0 Done"}));
  popup->Hide();
  std::vector<std::string> closing = Events();
  // Only the first event is compared: the removal must lead, whatever focus and activation events
  // follow it.
  EXPECT_EQ(closing.front(), "ChildrenChanged:remove 1 " + app_->Title() + " -> Popup");
}

TEST_F(ChangeTrackerTest, AComboBoxChoiceTellsTheNameThenTheSelection) {
  auto* combo = Add<TComboBox>(Bounds(100, 10, 100, 21));
  combo->Items()->SetItems({"1X", "8X"});
  combo->SetItemIndex(0);
  // Swallows the events of the new combo box and its first choice, so that only the change from 1X
  // to 8X is left to tell.
  Events();
  combo->AccSelectChild(1);
  // The combo box goes by the name of its chosen item, so choosing 8X renames it. The second
  // SelectionChanged comes from a source with an empty name, and the item that loses the selection
  // is told before the one that gains it.
  EXPECT_EQ(Events(), (std::vector<std::string>{"PropertyChange:accessible-name 0 8X",
                                                "SelectionChanged 0 8X", "SelectionChanged 0 ",
                                                "StateChanged:selected 0 1X",
                                                "StateChanged:selected 1 8X"}));
}

TEST_F(ChangeTrackerTest, TextChangesTellWhatWentAndWhatCameAtTheirOffset) {
  auto* memo = Add<TMemo>(Bounds(100, 10, 200, 80));
  memo->SetText("one two");
  Events();
  // The memo has no name, which is why the expected strings have two spaces before the quoted
  // text. Both events carry offset 5, because the insertion counts in the text as the deletion
  // left it.
  memo->SetText("one three");
  // "one t" stays; "wo" goes and "hree" comes after it.
  EXPECT_EQ(Events(), (std::vector<std::string>{"TextChanged:delete 5  'wo'",
                                                "TextChanged:insert 5  'hree'"}));
}

TEST_F(ChangeTrackerTest, ADestroyedControlIsForgottenAndTheRemovalNamesNoFreedObject) {
  // The baseline was taken while this button existed. Said reads the name of an event's source and
  // object, so an event that still pointed at the button would read freed memory. The expected
  // result is no event whatever, not a removal.
  delete two_;
  two_ = nullptr;
  std::vector<std::string> said = Events();
  EXPECT_EQ(said, std::vector<std::string>{});
}

}  // namespace
}  // namespace ui::test
