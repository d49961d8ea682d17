// The menu bar and its drop-downs: layout and repainting when items come and go at run time,
// the pointer (open, switch, choose, close), the keyboard (F10, Alt, Alt+letter, arrows,
// Enter, Escape), check marks, separators, disabled and nested items.

#include "AppFixture.h"
#include "ModalDriver.h"
#include "controls/Dialogs.h"
#include "controls/Form.h"
#include "controls/MenuBar.h"
#include "controls/MenuPopup.h"
#include "controls/Menus.h"

namespace ui::test {
namespace {

// Dark pixels: text and marks on the light grey of menus.
int InkIn(const TBitmap& pixels, const TRect& area) {
  int ink = 0;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      uint32_t p = pixels.Pixel(x, y);
      ink += GetRValue(p) < 0x80 && GetGValue(p) < 0x80 && GetBValue(p) < 0x80;
    }
  }
  return ink;
}

class MenuBarTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form_ = app_->CreateForm<TForm>();
    form_->SetBounds(100, 100, 400, 300);
    menu_ = new TMainMenu(form_);
    TMenuItem* root = menu_->Items();
    TMenuItem* file = Add(root, "File", "&File");
    Add(file, "Open", "&Open...");
    Add(file, "N1", "-");
    Add(file, "Exit", "E&xit");
    TMenuItem* edit = Add(root, "Edit", "&Edit");
    Add(edit, "Undo", "&Undo");
    Add(edit, "Cut", "Cu&t");
    Add(edit, "Copy", "&Copy")->SetChecked(true);
    Add(edit, "Paste", "&Paste")->SetEnabled(false);
    TMenuItem* view = Add(root, "View", "&View");
    TMenuItem* zoom = Add(view, "Zoom", "&Zoom");
    Add(zoom, "ZoomIn", "&In");
    Add(zoom, "ZoomOut", "&Out");
    Add(view, "Toolbar", "&Toolbar")->SetChecked(true);
    Add(root, "Help", "&Help");
    form_->SetMenu(menu_);
    form_->Show();
    form_->SetFocus();
    Idle();
  }

  TMenuItem* Add(TMenuItem* parent, const std::string& name, const std::string& caption) {
    auto* item = new TMenuItem(form_);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = [this](TObject* sender) {
      clicks_.push_back(static_cast<TComponent*>(sender)->Name());
    };
    parent->Add(item);
    return item;
  }
  TMenuItem* Item(const std::string& name) {
    return dynamic_cast<TMenuItem*>(form_->FindComponent(name));
  }

  TMenuBar& Bar() { return *form_->MenuBar(); }
  TMenuPopup* DropDown(int level = 0) { return Bar().DropDown(level); }
  TPoint ContentTopLeft() {
    TRect content = form_->ContentRectOnScreen();
    return {content.Left, content.Top};
  }
  // The middle of a top-level item on the screen.
  TPoint OnBar(int index) {
    TRect r = Bar().ItemRect(index);
    TPoint origin = ContentTopLeft();
    return {origin.X + (r.Left + r.Right) / 2, origin.Y + (r.Top + r.Bottom) / 2};
  }
  // The middle of a drop-down's row on the screen.
  TPoint OnRow(int level, const std::string& name) {
    TMenuPopup& popup = *DropDown(level);
    TRect r = popup.ItemRect(popup.Item().IndexOf(Item(name)));
    return popup.ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  const TBitmap& Presented(const TCustomForm& form) {
    return backend_->Find(form.Surface())->pixels;
  }

  void MoveTo(TPoint screen) {
    backend_->MovePointer(screen);
    Idle();
  }
  void ClickOn(TPoint screen) {
    MoveTo(screen);
    backend_->Press();
    backend_->Release();
    Idle();
  }
  void Type(Key key, const std::string& character = {}, bool alt = false) {
    InputState state;
    state.alt = alt;
    backend_->PressKey(key, character, state);
    Idle();
  }
  void ExpectClosed() {
    EXPECT_FALSE(Bar().Active());
    EXPECT_EQ(Bar().DropDownCount(), 0);
    EXPECT_FALSE(backend_->Grabbed());
  }

  TForm* form_ = nullptr;
  TMainMenu* menu_ = nullptr;
  std::vector<std::string> clicks_;
};

TEST_F(MenuBarTest, TopLevelItemsLieSideBySideFromTheLeft) {
  EXPECT_EQ(Bar().ItemRect(0).Left, 0);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    TRect r = Bar().ItemRect(i);
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Bottom, TMenuBar::kHeight);
    if (i > 0) {
      EXPECT_EQ(r.Left, Bar().ItemRect(i - 1).Right);
    }
    EXPECT_GT(InkIn(Presented(*form_), r), 0);
  }
  TRect rest{Bar().ItemRect(3).Right, 0, form_->ClientWidth(), TMenuBar::kHeight};
  EXPECT_EQ(InkIn(Presented(*form_), rest), 0);
}

TEST_F(MenuBarTest, ItemsAddedAtRunTimeShowInTheBar) {
  const TRect editBefore = Bar().ItemRect(1);
  TBitmap editPixels;
  editPixels.SetSize(editBefore.Width(), editBefore.Height());
  editPixels.Canvas().CopyRect({0, 0, editBefore.Width(), editBefore.Height()},
                               form_->SurfaceBitmap().Canvas(), editBefore);

  Add(menu_->Items(), "Tools", "&Tools");  // appended: index 4
  auto* search = new TMenuItem(form_);
  search->SetName("Search");
  search->SetCaption("&Search");
  menu_->Items()->Insert(1, search);
  Idle();

  TRect inserted = Bar().ItemRect(1);
  EXPECT_EQ(inserted.Left, editBefore.Left);
  EXPECT_GT(InkIn(Presented(*form_), inserted), 0);
  TRect appended = Bar().ItemRect(5);
  EXPECT_EQ(appended.Left, Bar().ItemRect(4).Right);
  EXPECT_GT(InkIn(Presented(*form_), appended), 0);
  // Edit moved right by the new item's width and looks as before.
  TRect editAfter = Bar().ItemRect(2);
  EXPECT_EQ(editAfter.Left, editBefore.Left + inserted.Width());
  for (int y = 0; y < editAfter.Height(); ++y) {
    for (int x = 0; x < editAfter.Width(); ++x) {
      ASSERT_EQ(Presented(*form_).Pixel(editAfter.Left + x, y), editPixels.Pixel(x, y))
          << x << "," << y;
    }
  }
}

TEST_F(MenuBarTest, HiddenItemsTakeNoRoomAndCaptionsChangeTheLayout) {
  const int viewLeft = Bar().ItemRect(2).Left;
  Item("Edit")->SetVisible(false);
  Idle();
  EXPECT_TRUE(Bar().ItemRect(1).IsEmpty());
  EXPECT_EQ(Bar().ItemRect(2).Left, Bar().ItemRect(0).Right);
  Item("Edit")->SetVisible(true);
  Item("Edit")->SetCaption("&Edit a lot more");
  Idle();
  EXPECT_GT(Bar().ItemRect(2).Left, viewLeft);
  EXPECT_GT(InkIn(Presented(*form_), Bar().ItemRect(2)), 0);
}

TEST_F(MenuBarTest, AClickOnAnItemOpensItsDropDownBelowIt) {
  ClickOn(OnBar(1));
  ASSERT_EQ(Bar().DropDownCount(), 1);
  TMenuPopup& popup = *DropDown();
  EXPECT_EQ(&popup.Item(), Item("Edit"));
  TPoint origin = ContentTopLeft();
  TRect placed = popup.ContentRectOnScreen();
  EXPECT_EQ(placed.Left, origin.X + Bar().ItemRect(1).Left);
  EXPECT_EQ(placed.Top, origin.Y + TMenuBar::kHeight);
  const auto* surface = backend_->Find(popup.Surface());
  EXPECT_EQ(surface->hints.kind, SurfaceKind::Popup);
  EXPECT_TRUE(surface->visible);
  EXPECT_EQ(backend_->Stacking().back(), popup.Surface());
  EXPECT_TRUE(backend_->Grabbed());
  // The drop-down does not take the activation from its form.
  EXPECT_EQ(Screen().ActiveForm(), form_);
}

TEST_F(MenuBarTest, AClickOnAnEntryClosesTheMenuThenRunsIt) {
  int dropDownsSeen = -1;
  bool grabbedSeen = true;
  Item("Cut")->OnClick = [&](TObject*) {
    dropDownsSeen = Bar().DropDownCount();
    grabbedSeen = backend_->Grabbed();
    clicks_.push_back("Cut");
  };
  ClickOn(OnBar(1));
  ClickOn(OnRow(0, "Cut"));
  EXPECT_EQ(clicks_, std::vector<std::string>{"Cut"});
  EXPECT_EQ(dropDownsSeen, 0);
  EXPECT_FALSE(grabbedSeen);
  ExpectClosed();
}

TEST_F(MenuBarTest, AHandlerCanShowAMessageBoxOnTheClosedMenu) {
  int answer = 0;
  Item("Exit")->OnClick = [&](TObject*) {
    ModalDriver driver(*app_, {ModalDriver::Do([this] { backend_->PressKey(Key::Enter); })});
    answer = MessageBox("Quit?", "Exit", MB_YESNO);
  };
  ClickOn(OnBar(0));
  ClickOn(OnRow(0, "Exit"));
  EXPECT_EQ(answer, IDYES);
  ExpectClosed();
  EXPECT_EQ(Screen().ActiveForm(), form_);
}

TEST_F(MenuBarTest, MovingAlongTheBarSwitchesDropDowns) {
  ClickOn(OnBar(0));
  MoveTo(OnBar(2));
  ASSERT_EQ(Bar().DropDownCount(), 1);
  EXPECT_EQ(&DropDown()->Item(), Item("View"));
  EXPECT_EQ(Bar().Selected(), 2);
  // An item without a drop-down leaves the open one as it is.
  MoveTo(OnBar(3));
  EXPECT_EQ(&DropDown()->Item(), Item("View"));
}

TEST_F(MenuBarTest, HoverOpensASubmenuBesideItsRow) {
  ClickOn(OnBar(2));
  MoveTo(OnRow(0, "Zoom"));
  ASSERT_EQ(Bar().DropDownCount(), 2);
  TMenuPopup& sub = *DropDown(1);
  EXPECT_EQ(&sub.Item(), Item("Zoom"));
  EXPECT_GE(sub.ContentRectOnScreen().Left, DropDown(0)->ContentRectOnScreen().Right - 3);
  // Moving down to a plain row closes the submenu again.
  MoveTo(OnRow(0, "Toolbar"));
  EXPECT_EQ(Bar().DropDownCount(), 1);
  MoveTo(OnRow(0, "Zoom"));
  ClickOn(OnRow(1, "ZoomOut"));
  EXPECT_EQ(clicks_, std::vector<std::string>{"ZoomOut"});
  ExpectClosed();
}

TEST_F(MenuBarTest, AClickOffTheMenusOrOnTheOpenItemClosesThem) {
  const std::vector<TPoint> elsewhere = {{5, 700}, OnBar(1)};
  for (TPoint at : elsewhere) {
    ClickOn(OnBar(1));
    ASSERT_EQ(Bar().DropDownCount(), 1);
    ClickOn(at);
    ExpectClosed();
  }
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(MenuBarTest, AnItemWithoutSubItemsRunsOnClick) {
  ClickOn(OnBar(3));
  EXPECT_EQ(clicks_, std::vector<std::string>{"Help"});
  ExpectClosed();
}

TEST_F(MenuBarTest, DisabledItemsDoNotRunAndTheKeyboardPassesThemBy) {
  ClickOn(OnBar(1));
  ClickOn(OnRow(0, "Paste"));
  EXPECT_EQ(Bar().DropDownCount(), 1);
  EXPECT_EQ(DropDown()->HighlightedItem(), Item("Paste")) << "the pointer lights it";
  Type(Key::Enter);
  EXPECT_EQ(Bar().DropDownCount(), 1);
  Type(Key::Character, "p");
  EXPECT_EQ(Bar().DropDownCount(), 1);
  Type(Key::Up);  // from Paste, the last row, to Copy; then down past Paste round to Undo
  EXPECT_EQ(DropDown()->HighlightedItem(), Item("Copy"));
  Type(Key::Down);
  EXPECT_EQ(DropDown()->HighlightedItem(), Item("Undo"));
  Item("Undo")->SetEnabled(false);
  Type(Key::Escape);
  Type(Key::Down);
  EXPECT_EQ(DropDown()->HighlightedItem(), Item("Cut")) << "the first enabled row";
  Item("Help")->SetEnabled(false);
  Type(Key::Escape);
  Type(Key::Escape);
  ClickOn(OnBar(3));
  Type(Key::Character, "h", true);
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(MenuBarTest, CheckedItemsShowACheckMark) {
  ClickOn(OnBar(1));
  TMenuPopup& popup = *DropDown();
  const TBitmap& pixels = Presented(popup);
  auto checkColumn = [&](const std::string& name) {
    TRect row = popup.ItemRect(popup.Item().IndexOf(Item(name)));
    return TRect{row.Left, row.Top, row.Left + 18, row.Bottom};
  };
  EXPECT_GT(InkIn(pixels, checkColumn("Copy")), 6);
  EXPECT_EQ(InkIn(pixels, checkColumn("Cut")), 0);
  // An open drop-down shows changes at once.
  Item("Cut")->SetChecked(true);
  Item("Copy")->SetChecked(false);
  Idle();
  EXPECT_GT(InkIn(Presented(*DropDown()), checkColumn("Cut")), 6);
  EXPECT_EQ(InkIn(Presented(*DropDown()), checkColumn("Copy")), 0);
}

TEST_F(MenuBarTest, SeparatorsAreSkippedAndCannotBeChosen) {
  ClickOn(OnBar(0));
  TMenuPopup& popup = *DropDown();
  TRect separator = popup.ItemRect(1);
  EXPECT_LT(separator.Height(), popup.ItemRect(0).Height());
  ClickOn(popup.ClientToScreen({separator.Left + 20, separator.Top + separator.Height() / 2}));
  EXPECT_EQ(Bar().DropDownCount(), 1);
  Type(Key::Down);
  Type(Key::Down);
  EXPECT_EQ(DropDown()->HighlightedItem(), Item("Exit"));
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(MenuBarTest, AltAndALetterOpensThatItemsDropDown) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"f", "File"}, {"e", "Edit"}, {"V", "View"}};
  for (const auto& [letter, name] : cases) {
    SCOPED_TRACE(letter);
    Type(Key::Character, letter, true);
    ASSERT_EQ(Bar().DropDownCount(), 1);
    EXPECT_EQ(&DropDown()->Item(), Item(name));
    // Opened from the keyboard, the first row is highlighted.
    EXPECT_EQ(DropDown()->Highlighted(), 0);
    Type(Key::Escape);
    Type(Key::Escape);
    ExpectClosed();
  }
  Type(Key::Character, "q", true);
  ExpectClosed();
}

struct Stroke {
  Key key;
  std::string character;
  bool alt;
};
Stroke Press(Key key) { return {key, {}, false}; }
Stroke Letter(const char* letter) { return {Key::Character, letter, false}; }
Stroke AltLetter(const char* letter) { return {Key::Character, letter, true}; }

TEST_F(MenuBarTest, KeyboardWalksToTheRightItem) {
  struct Case {
    std::vector<Stroke> strokes;
    std::string runs;
  };
  const Key F10 = Key::F10, Left = Key::Left, Right = Key::Right, Up = Key::Up, Down = Key::Down,
            Enter = Key::Enter;
  const std::vector<Case> cases = {
      {{Press(F10), Press(Right), Press(Down), Press(Enter)}, "Undo"},
      {{Press(Key::Alt), Press(Down), Press(Down), Press(Enter)}, "Exit"},
      {{Press(F10), Press(Left), Press(Enter)}, "Help"},
      {{Press(F10), Letter("v"), Press(Up), Press(Enter)}, "Toolbar"},
      {{AltLetter("e"), Letter("t")}, "Cut"},
      {{AltLetter("v"), Press(Right), Press(Down), Press(Enter)}, "ZoomOut"},
      {{AltLetter("v"), Press(Enter), Letter("i")}, "ZoomIn"},
      {{AltLetter("e"), Press(Right), Press(Left), Press(Left), Press(Enter)}, "Open"},
      {{AltLetter("h")}, "Help"},
      {{AltLetter("e"), Press(Up), Press(Enter)}, "Copy"},
      {{AltLetter("e"), Press(Down), Press(Down), Press(Down), Press(Enter)}, "Undo"},
      {{AltLetter("f"), Press(Up), Press(Up), Press(Up), Press(Enter)}, "Exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs);
    clicks_.clear();
    for (const Stroke& s : c.strokes) Type(s.key, s.character, s.alt);
    EXPECT_EQ(clicks_, std::vector<std::string>{c.runs});
    ExpectClosed();
  }
}

TEST_F(MenuBarTest, MenuModeSelectsWithoutOpeningAndEscapeClosesOneLevelAtATime) {
  Type(Key::F10);
  EXPECT_TRUE(Bar().Active());
  EXPECT_EQ(Bar().Selected(), 0);
  EXPECT_EQ(Bar().DropDownCount(), 0);
  Type(Key::Right);
  Type(Key::Right);
  Type(Key::Down);
  Type(Key::Right);
  EXPECT_EQ(Bar().DropDownCount(), 2);
  Type(Key::Escape);
  EXPECT_EQ(Bar().DropDownCount(), 1);
  Type(Key::Escape);
  EXPECT_EQ(Bar().DropDownCount(), 0);
  EXPECT_EQ(Bar().Selected(), 2);
  Type(Key::Escape);
  ExpectClosed();
}

TEST_F(MenuBarTest, MenuModeEndsOnAClickInTheFormOrWhenTheFormIsDeactivated) {
  Type(Key::Alt);
  EXPECT_TRUE(Bar().Active());
  ClickAt(*form_, {200, 150});
  ExpectClosed();

  Type(Key::Character, "f", true);
  ASSERT_EQ(Bar().DropDownCount(), 1);
  TForm* other = app_->CreateForm<TForm>();
  other->Show();
  other->SetFocus();
  Idle();
  ExpectClosed();
}

// Opening a drop-down grabs the pointer, and the window system then reports the pointer where
// it already was; that is no move, and the keyboard's highlight stays.
TEST_F(MenuBarTest, APointerReportThatIsNoMoveKeepsTheKeyboardsHighlight) {
  MoveTo(form_->ClientToScreen({200, 150}));
  Type(Key::Character, "e", true);
  ASSERT_EQ(DropDown()->HighlightedItem(), Item("Undo"));
  MoveTo(form_->ClientToScreen({200, 150}));
  EXPECT_EQ(DropDown()->HighlightedItem(), Item("Undo"));
  Type(Key::Enter);
  EXPECT_EQ(clicks_, std::vector<std::string>{"Undo"});

  Type(Key::Character, "e", true);
  MoveTo(form_->ClientToScreen({200, 151}));  // a real move off the menus
  EXPECT_EQ(DropDown()->Highlighted(), -1);
  MoveTo(OnRow(0, "Cut"));
  EXPECT_EQ(DropDown()->HighlightedItem(), Item("Cut"));
}

// Tool windows have no menu of their own; the main window's menu keys work in them.
TEST_F(MenuBarTest, AWindowWithoutAMenuUsesTheMainWindowsMenuKeys) {
  TForm* tool = app_->CreateForm<TForm>();
  tool->SetBounds(150, 300, 200, 100);
  tool->Show();
  tool->SetFocus();
  Idle();
  ASSERT_TRUE(tool->Active());
  Type(Key::Character, "e", true);
  ASSERT_EQ(Bar().DropDownCount(), 1);
  EXPECT_EQ(&DropDown()->Item(), Item("Edit"));
  Type(Key::Down);
  Type(Key::Enter);
  EXPECT_EQ(clicks_, std::vector<std::string>{"Cut"});
  ExpectClosed();
  EXPECT_TRUE(tool->Active()) << "the tool window keeps the keyboard";

  // Leaving the tool window for another one ends the menu it opened.
  Type(Key::F10);
  EXPECT_TRUE(Bar().Active());
  TForm* other = app_->CreateForm<TForm>();
  other->Show();
  other->SetFocus();
  Idle();
  ExpectClosed();

  // While a modal window is up, the menu stays out of reach.
  app_->SetModalForm(other);
  Type(Key::Character, "e", true);
  ExpectClosed();
  app_->SetModalForm(nullptr);
}

TEST_F(MenuBarTest, AnOpenDropDownClosesWhenItsItemGoesAway) {
  ClickOn(OnBar(2));
  MoveTo(OnRow(0, "Zoom"));
  ASSERT_EQ(Bar().DropDownCount(), 2);
  delete Item("Zoom");
  Idle();
  EXPECT_EQ(Bar().DropDownCount(), 1);
  delete Item("View");
  Idle();
  ExpectClosed();
}

}  // namespace
}  // namespace ui::test
