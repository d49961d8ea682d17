// What every kind of control tells assistive technology: role, name, states, the interfaces
// the bridge offers for it and its actions; and what doing an action does.

#include <functional>

#include "Describe.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/FormFixture.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Memo.h"
#include "controls/MenuBar.h"
#include "controls/Menus.h"
#include "controls/Panel.h"
#include "controls/RadioButton.h"
#include "controls/RichEdit.h"
#include "controls/StatusBar.h"

namespace ui::test {
namespace {

using Names = std::set<std::string>;

// One row of the table below. The control is made by a function so that it comes into being in its
// own round, not while the table is built.
struct Kind {
  const char* what;
  std::function<TAccessible*()> make;
  std::string role;
  std::string name;
  Names states;        // all of them
  // Interfaces and actions are compared as lists, so their order counts; the states are a set,
  // where it does not.
  std::vector<std::string> interfaces;
  std::vector<std::string> actions;
};

const std::string kAccessible = "org.a11y.atspi.Accessible";
const std::string kComponent = "org.a11y.atspi.Component";
const std::string kAction = "org.a11y.atspi.Action";
const std::string kText = "org.a11y.atspi.Text";
const std::string kSelection = "org.a11y.atspi.Selection";
// What an enabled control on a visible form has in common; the rows add to it what is particular
// to their kind.
const Names kShown{"enabled", "sensitive", "showing", "visible"};

// The base is taken by value, so the insertion leaves kShown itself unchanged for the next row.
Names With(Names base, std::initializer_list<const char*> more) {
  base.insert(more.begin(), more.end());
  return base;
}

class ControlDescriptionTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    form_->SetCaption("Settings");
  }
  // Every control made here gets the same bounds, so those in the table lie on top of each other.
  // That does no harm, as the states compared do not depend on being covered.
  template <class T>
  T* Captioned(const char* caption) {
    T* control = Add<T>(Bounds(10, 10, 120, 24));
    control->SetCaption(caption);
    return control;
  }
};

TEST_F(ControlDescriptionTest, EveryKindTellsItsRoleNameStatesInterfacesAndActions) {
  // Names come without mnemonic marks: "&Start" is told as "Start", and "&Port && pins" as "Port &
  // pins", since a doubled mark stands for a real one. A combo box is named by its chosen item,
  // while the memo and the rich text have an empty name, because their content is offered through
  // the text interface instead.
  const std::vector<Kind> kinds = {
      {"form", [&] { return form_; }, "frame", "Settings", With(kShown, {"active"}),
       {kAccessible, kComponent}, {}},
      {"button", [&] { return Captioned<TButton>("&Start"); }, "push button", "Start",
       With(kShown, {"focusable"}), {kAccessible, kComponent, kAction}, {"click"}},
      {"check box",
       [&] {
         auto* box = Captioned<TCheckBox>("Terminate");
         box->SetChecked(true);
         return box;
       },
       "check box", "Terminate", With(kShown, {"focusable", "checkable", "checked"}),
       {kAccessible, kComponent, kAction}, {"click"}},
      {"radio button", [&] { return Captioned<TRadioButton>("RS-422"); }, "radio button",
       "RS-422", With(kShown, {"focusable", "checkable"}), {kAccessible, kComponent, kAction},
       {"click"}},
      {"label", [&] { return Captioned<TLabel>("&Port && pins"); }, "label", "Port & pins",
       kShown, {kAccessible, kComponent}, {}},
      {"combo box",
       [&] {
         auto* combo = Add<TComboBox>(Bounds(10, 10, 100, 21));
         combo->Items()->SetItems({"1X", "8X"});
         combo->SetItemIndex(1);
         return combo;
       },
       "combo box", "8X", With(kShown, {"focusable", "expandable", "collapsed", "editable"}),
       {kAccessible, kComponent, kAction, kSelection}, {"press"}},
      {"memo",
       [&] {
         auto* memo = Add<TMemo>(Bounds(10, 10, 200, 80));
         memo->SetText("One\r\nTwo");
         return memo;
       },
       "text", "", With(kShown, {"focusable", "multi-line", "editable"}), {kAccessible, kComponent, kText},
       {}},
      {"rich text",
       [&] {
         auto* rich = Add<TRichEdit>(Bounds(10, 10, 200, 80));
         rich->LoadRtf("{\\rtf1 Hello\\par World}");
         return rich;
       },
       "text", "", With(kShown, {"focusable", "multi-line", "read-only"}), {kAccessible, kComponent, kText},
       {}},
      {"status bar",
       [&] {
         auto* bar = Add<TStatusBar>(Bounds(0, 0, 100, 20));
         bar->SetSimplePanel(true);
         bar->SetSimpleText("Ready");
         return bar;
       },
       "status bar", "Ready", kShown, {kAccessible, kComponent}, {}},
      {"image", [&] { return Add<TImage>(Bounds(0, 0, 50, 50)); }, "image", "", kShown,
       {kAccessible, kComponent}, {}},
      {"panel", [&] { return Captioned<TPanel>("Group"); }, "panel", "Group", kShown,
       {kAccessible, kComponent}, {}},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    // The controls of earlier rounds stay on the form, so a row must not rely on being alone
    // there.
    TAccessible* object = kind.make();
    // Lets pending work finish, so that the states are read from a settled form.
    Idle();
    EXPECT_EQ(atspi::RoleName(object->AccRoleOf()), kind.role);
    EXPECT_EQ(object->AccName(), kind.name);
    EXPECT_EQ(StateNames(*object), kind.states);
    EXPECT_EQ(atspi::InterfacesOf(*object), kind.interfaces);
    EXPECT_EQ(ActionNames(*object), kind.actions);
    // This holds for the form as well, which is a child of the application.
    EXPECT_NE(object->AccParent(), nullptr);
    EXPECT_GE(object->AccIndexInParent(), 0);
  }
}

// Only the panel is disabled or hidden, never the button itself, so everything the button tells
// here comes from its parent.
TEST_F(ControlDescriptionTest, ADisabledOrHiddenControlSaysSoAndRefusesItsAction) {
  auto* panel = Captioned<TPanel>("Group");
  auto* button = Add<TButton>(panel, Bounds(5, 5, 60, 20));
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  panel->SetEnabled(false);
  // The button loses both "enabled" and "sensitive" through its parent but stays on screen.
  EXPECT_EQ(StateNames(*button), (Names{"focusable", "showing", "visible"}));
  EXPECT_FALSE(button->AccDoAction(0));
  panel->SetEnabled(true);
  panel->Hide();
  // "visible" is the control's own setting and survives, while "showing" needs the parents to be
  // shown too and goes.
  EXPECT_EQ(StateNames(*button), (Names{"enabled", "sensitive", "focusable", "visible"}));
  // A hidden control drops out of its parent's children, although the button still answers when
  // asked directly.
  EXPECT_EQ(ChildNames(*form_), std::vector<std::string>{});
  EXPECT_FALSE(button->AccBounds().has_value());
  panel->Show();
  EXPECT_TRUE(button->AccDoAction(0));
  // The button has a single action, so index 1 is past the end and is refused without a click.
  EXPECT_FALSE(button->AccDoAction(1));
  // One click in all: the refused call on the disabled button and the one with the wrong index did
  // not reach OnClick.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlDescriptionTest, TheFocusedControlIsFocusedAndItsWindowActive) {
  auto* first = Captioned<TButton>("One");
  auto* second = Add<TButton>(Bounds(10, 50, 60, 20));
  second->SetFocus();
  Idle();
  EXPECT_TRUE(StateNames(*second).contains("focused"));
  EXPECT_FALSE(StateNames(*first).contains("focused"));
  // Grabbing the focus works at once; the state is read without another Idle.
  EXPECT_TRUE(first->AccGrabFocus());
  EXPECT_TRUE(StateNames(*first).contains("focused"));
  auto* other = app_->CreateForm<TForm>();
  other->SetBounds(600, 100, 200, 100);
  other->Show();
  // The focus goes to another window, not to another control of form_. First must still lose
  // "focused", because that state depends on its window being the active one.
  other->SetFocus();
  Idle();
  EXPECT_FALSE(StateNames(*form_).contains("active"));
  EXPECT_FALSE(StateNames(*first).contains("focused"));
  // The application lists its windows in the order they were created, not with the active one in
  // front.
  EXPECT_EQ(app_->AccChildren(), (std::vector<TAccessible*>{form_, other}));
}

TEST_F(ControlDescriptionTest, RadioButtonsAreMembersOfTheirParentsGroup) {
  auto* panel = Captioned<TPanel>("Mode");
  auto* a = Add<TRadioButton>(panel, Bounds(5, 5, 60, 20));
  auto* b = Add<TRadioButton>(panel, Bounds(5, 30, 60, 20));
  // This one sits directly on the form, so it must not turn up among the targets below.
  Add<TRadioButton>(Bounds(200, 5, 60, 20));  // another group
  std::vector<AccRelation> relations = a->AccRelations();
  ASSERT_EQ(relations.size(), 1u);
  EXPECT_EQ(relations[0].kind, AccRelationKind::MemberOf);
  // The group includes the button that was asked, so a and b both appear in what a tells.
  EXPECT_EQ(relations[0].targets, (std::vector<TAccessible*>{a, b}));
  // Doing the action chooses the button, just as a click would.
  EXPECT_TRUE(b->AccDoAction(0));
  EXPECT_TRUE(StateNames(*b).contains("checked"));
  EXPECT_FALSE(StateNames(*a).contains("checked"));
}

// A label names the control it is the label of, and the control tells who labels it.
TEST_F(ControlDescriptionTest, ALabelAndTheControlItNamesPointAtEachOther) {
  auto* label = Captioned<TLabel>("&Multiplier");
  auto* combo = Add<TComboBox>(Bounds(10, 40, 100, 21));
  auto* other = Add<TComboBox>(Bounds(10, 70, 100, 21));
  // One call on the label sets up both directions; nothing is set on the combo box. The second
  // combo box is there to show that an unrelated control gets no relation.
  label->SetFocusControl(combo);
  ASSERT_EQ(combo->AccRelations().size(), 1u);
  EXPECT_EQ(combo->AccRelations()[0].kind, AccRelationKind::LabelledBy);
  EXPECT_EQ(combo->AccRelations()[0].targets, std::vector<TAccessible*>{label});
  ASSERT_EQ(label->AccRelations().size(), 1u);
  EXPECT_EQ(label->AccRelations()[0].kind, AccRelationKind::LabelFor);
  EXPECT_EQ(label->AccRelations()[0].targets, std::vector<TAccessible*>{combo});
  EXPECT_TRUE(other->AccRelations().empty());
  // The label must drop its pointer when the control it names is destroyed. Otherwise its next
  // AccRelations would hand out a freed object.
  delete combo;
  EXPECT_EQ(label->FocusControl(), nullptr);
  EXPECT_TRUE(label->AccRelations().empty());
}

TEST_F(ControlDescriptionTest, TheComboBoxListsItsItemsAndChoosesAsTheUserDoes) {
  auto* combo = Add<TComboBox>(Bounds(10, 10, 100, 21));
  combo->Items()->SetItems({"1X", "8X"});
  combo->SetItemIndex(0);
  std::vector<std::string> changes;
  // Attached after the first SetItemIndex, so the list holds only the changes made by the choices
  // below.
  combo->OnChange = [&](TObject*) { changes.push_back(combo->Text()); };
  ASSERT_EQ(combo->AccChildren().size(), 1u);
  // The items are not children of the combo box itself but of a list between them, so a reader
  // goes from the combo box to the list and on to the item.
  TAccessible* list = combo->AccChildren()[0];
  EXPECT_EQ(atspi::RoleName(list->AccRoleOf()), "list");
  EXPECT_EQ(ChildNames(*list), (std::vector<std::string>{"1X", "8X"}));
  TAccessible* eight = list->AccChildren()[1];
  EXPECT_EQ(atspi::RoleName(eight->AccRoleOf()), "list item");
  EXPECT_EQ(eight->AccParent(), list);
  EXPECT_FALSE(StateNames(*eight).contains("selected"));
  EXPECT_EQ(combo->AccSelectedChildren(), std::vector<int>{0});

  // Choosing through accessibility fires OnChange once and renames the combo box. The item object
  // taken earlier is still valid and now tells "selected".
  EXPECT_TRUE(combo->AccSelectChild(1));
  EXPECT_EQ(changes, std::vector<std::string>{"8X"});
  EXPECT_EQ(combo->AccName(), "8X");
  EXPECT_TRUE(StateNames(*eight).contains("selected"));
  // There are two items, so index 2 is the first one past the end and is refused.
  EXPECT_FALSE(combo->AccSelectChild(2));

  // The same action opens and closes the list: the first call expands it, the second collapses it
  // again.
  EXPECT_TRUE(combo->AccDoAction(0));
  EXPECT_TRUE(StateNames(*combo).contains("expanded"));
  EXPECT_TRUE(StateNames(*list).contains("showing"));
  EXPECT_TRUE(combo->AccDoAction(0));
  EXPECT_TRUE(StateNames(*combo).contains("collapsed"));

  // Fewer items: the item objects that went are gone from the list.
  combo->Items()->SetItems({"1X"});
  // The list object fetched at the start still serves and follows the new items.
  EXPECT_EQ(ChildNames(*list), std::vector<std::string>{"1X"});
}

TEST_F(ControlDescriptionTest, TheMemoTellsItsTextCaretSelectionAndLines) {
  auto* memo = Add<TMemo>(Bounds(10, 10, 300, 80));
  memo->SetText("Größe\r\nzwei");
  TAccessibleText* text = memo->AccText();
  ASSERT_NE(text, nullptr);
  // The memo's line break of two characters is told as one, so the offsets below count it once: 5
  // for the first word, 1 for the break and 4 for "zwei" make 10, and the second line starts at 6.
  EXPECT_EQ(text->AccTextContent(), "Größe\nzwei");
  EXPECT_EQ(Utf8Length(text->AccTextContent()), 10);
  EXPECT_EQ(text->AccLineStarts(), (std::vector<int>{0, 6}));
  EXPECT_TRUE(text->AccSetCaretOffset(7));
  EXPECT_EQ(text->AccCaretOffset(), 7);
  EXPECT_EQ(memo->CaretPos().line, 1);
  EXPECT_EQ(memo->CaretPos().column, 1);
  memo->SetSelStart(0);
  // The memo counts its selection in bytes and the accessible text in characters. The "ö" takes
  // two bytes in UTF-8, so four bytes from the start become the character range 0 to 3.
  memo->SetSelLength(4);  // bytes: "Grö" is four of them
  EXPECT_EQ(text->AccSelectionRange(), (std::pair<int, int>{0, 3}));

  // Characters lie left to right on their row, rows one under the other, inside the memo.
  std::optional<TRect> g = text->AccCharacterBounds(0);
  std::optional<TRect> o = text->AccCharacterBounds(2);
  std::optional<TRect> z = text->AccCharacterBounds(6);
  ASSERT_TRUE(g && o && z);
  EXPECT_EQ(g->Top, o->Top);
  // Written so that the third character may begin exactly where the first one ends, but not before
  // it.
  EXPECT_GT(o->Left, g->Right - 1);
  EXPECT_GT(o->Width(), 0);
  // The first character of the second line starts right where the first row ends, so there is no
  // gap between rows.
  EXPECT_EQ(z->Top, g->Bottom);
  // Character bounds and control bounds share one coordinate system, so they can be compared
  // directly.
  EXPECT_TRUE(memo->AccBounds()->Contains({g->Left, g->Top}));
  // Offset 10 equals the length: the caret may stand there, but there is no character to have
  // bounds.
  EXPECT_FALSE(text->AccCharacterBounds(10).has_value());
}

TEST_F(ControlDescriptionTest, MenusTellTheirItemsMnemonicsAndChecks) {
  auto* menu = new TMainMenu(form_);
  auto* file = new TMenuItem(form_);
  file->SetCaption("&File");
  auto* pinned = new TMenuItem(form_);
  pinned->SetCaption("&Pinned");
  pinned->SetChecked(true);
  int clicks = 0;
  pinned->OnClick = [&](TObject*) { ++clicks; };
  auto* hidden = new TMenuItem(form_);
  hidden->SetCaption("Hidden");
  hidden->SetVisible(false);
  menu->Items()->Add(file);
  file->Add(pinned);
  file->Add(hidden);
  form_->SetMenu(menu);
  Idle();
  std::vector<TAccessible*> top = form_->AccChildren();
  ASSERT_FALSE(top.empty());
  // The menu bar comes first among the form's children once a menu is set.
  TAccessible* bar = top[0];
  EXPECT_EQ(atspi::RoleName(bar->AccRoleOf()), "menu bar");
  EXPECT_EQ(bar->AccChildren(), std::vector<TAccessible*>{file});
  // The parent is the bar on the form, not the TMainMenu that the item was added to.
  EXPECT_EQ(file->AccParent(), bar);
  EXPECT_EQ(atspi::RoleName(file->AccRoleOf()), "menu");
  EXPECT_EQ(file->AccName(), "File");
  EXPECT_TRUE(StateNames(*file).contains("collapsed"));
  EXPECT_TRUE(file->AccBounds().has_value());
  // The item with Visible off is left out, so Pinned is the only child.
  EXPECT_EQ(file->AccChildren(), std::vector<TAccessible*>{pinned});
  EXPECT_EQ(atspi::RoleName(pinned->AccRoleOf()), "menu item");
  // File is collapsed, so Pinned is "visible" by its own setting but not "showing".
  EXPECT_EQ(StateNames(*pinned), (Names{"enabled", "sensitive", "visible", "checkable", "checked"}));
  ASSERT_EQ(pinned->AccActions().size(), 1u);
  // The key binding is the marked letter of "&Pinned" in lower case.
  EXPECT_EQ(pinned->AccActions()[0].keyBinding, "p");
  // The action runs OnClick although the menu was never opened.
  EXPECT_TRUE(pinned->AccDoAction(0));
  EXPECT_EQ(clicks, 1);
}

// Bounds are in the program's pixels on the screen: the window's place plus its frame.
TEST_F(ControlDescriptionTest, BoundsLieInsideTheWindowsFrameOnTheScreen) {
  auto* button = Add<TButton>(Bounds(10, 20, 60, 24));
  FrameExtents frame = form_->Extents();
  std::optional<TRect> bounds = button->AccBounds();
  ASSERT_TRUE(bounds.has_value());
  // The button's place of 10 and 20 counts from the client area, so the frame's left and top
  // widths are added to the window's position.
  EXPECT_EQ(*bounds, Bounds(form_->Left() + frame.left + 10, form_->Top() + frame.top + 20, 60, 24));
  // For the window itself nothing is added, because its own rectangle already includes the frame.
  EXPECT_EQ(form_->AccBounds(), form_->BoundsRect());
}

}  // namespace
}  // namespace ui::test
