// The core over the X11 backend: a form of the application as a real window under openbox.

#include <algorithm>

#include <X11/keysym.h>

#include "X11AppFixture.h"
#include "controls/MenuBar.h"
#include "controls/MenuPopup.h"
#include "controls/Menus.h"
#include "controls/Panel.h"

namespace ui::test {
namespace {

// A panel that writes down the pointer crossing notifications it gets.
class TCrossingPanel : public TPanel {
 public:
  TCrossingPanel(TComponent* owner, std::vector<std::string>& log) : TPanel(owner), log_(log) {}
  void Dispatch(TMessage& m) override {
    if (m.LParam == 0 && (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE)) {
      log_.push_back((m.Msg == CM_MOUSEENTER ? "enter " : "leave ") + Name());
    }
    TPanel::Dispatch(m);
  }

 private:
  std::vector<std::string>& log_;
};

class X11FormTest : public X11AppTest {
 protected:
  TForm* ShowForm(const std::string& caption, WindowId* window) {
    TForm* form = app_->CreateForm<TForm>();
    form->SetCaption(caption);
    form->SetBounds(100, 80, 300, 200);
    form->SetColor(clRed);
    form->Show();
    EXPECT_TRUE(LoopUntil([&] {
      *window = observer_->FindByTitle(caption);
      return *window != 0 && observer_->Viewable(*window);
    })) << "the form's window did not appear";
    return form;
  }

};

TEST_F(X11FormTest, FormIsAWindowWhereItSaysWithItsCaptionClassAndColour) {
  WindowId window = 0;
  TForm* form = ShowForm("Core Form", &window);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(observer_->Text(window, "WM_CLASS"), std::string("BoardAidTest\0BoardAidTest\0", 26));
  EXPECT_TRUE(LoopUntil([&] { return observer_->OnRoot(window) == form->ContentRectOnScreen(); }))
      << "window content at " << observer_->OnRoot(window).Left << ","
      << observer_->OnRoot(window).Top << ", form content at "
      << form->ContentRectOnScreen().Left << "," << form->ContentRectOnScreen().Top;
  TRect client = form->ClientRect();
  EXPECT_TRUE(LoopUntil([&] {
    return observer_->Pixel(window, client.Width() / 2, client.Height() / 2) == 0x0000FFu;
  })) << "the form's red is not on the screen";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(X11FormTest, ClickOnTheWindowReachesTheFormInClientCoordinates) {
  WindowId window = 0;
  TForm* form = ShowForm("Clickable", &window);
  ASSERT_NE(window, 0u);
  std::vector<TPoint> downs;
  form->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == mbLeft) downs.push_back({x, y});
  };
  ASSERT_TRUE(LoopUntil([&] { return observer_->OnRoot(window) == form->ContentRectOnScreen(); }));
  TRect content = form->ContentRectOnScreen();
  observer_->MovePointer(content.Left + 30, content.Top + 40);
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  EXPECT_TRUE(LoopUntil([&] { return !downs.empty(); }));
  EXPECT_EQ(downs, std::vector<TPoint>{(TPoint{30, 40})});
}

TEST_F(X11FormTest, MaximisedFormFillsTheScreenInsideTheFrame) {
  TForm* form = app_->CreateForm<TForm>();
  form->SetCaption("Maximised");
  form->SetWindowState(wsMaximized);
  form->Show();
  WindowId window = 0;
  ASSERT_TRUE(LoopUntil([&] {
    window = observer_->FindByTitle("Maximised");
    return window != 0 && observer_->Viewable(window);
  }));
  auto states = observer_->AtomNames(window, "_NET_WM_STATE");
  EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_MAXIMIZED_VERT"), states.end());
  // The window manager may drop the side borders of a maximised frame; the content reaches
  // both sides and the bottom of the screen either way.
  EXPECT_TRUE(LoopUntil([&] {
    TRect inside = observer_->OnRoot(window);
    return inside == form->ContentRectOnScreen() && inside.Width() == kScreenWidth &&
           inside.Bottom == kScreenHeight;
  })) << "form at " << form->Left() << "," << form->Top() << " " << form->Width() << "x"
      << form->Height();
}

TEST_F(X11FormTest, StayOnTopToolWindowStaysAboveTheMainWindow) {
  WindowId mainWindow = 0;
  TForm* main = ShowForm("Main window", &mainWindow);
  TForm* tool = app_->CreateForm<TForm>();
  tool->SetCaption("Tool window");
  tool->SetBorderStyle(bsSizeToolWin);
  tool->SetFormStyle(fsStayOnTop);
  tool->SetBounds(150, 120, 200, 100);
  tool->Show();
  WindowId toolWindow = 0;
  ASSERT_TRUE(LoopUntil([&] {
    toolWindow = observer_->FindByTitle("Tool window");
    return toolWindow != 0 && observer_->Viewable(toolWindow);
  }));
  EXPECT_EQ(observer_->AtomNames(toolWindow, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_UTILITY"});
  // A click on the main window raises it, but not above the tool window.
  TRect content = main->ContentRectOnScreen();
  observer_->MovePointer(content.Left + 10, content.Top + 10);
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  auto above = [&] {
    auto order = observer_->RootChildren();
    auto m = std::find(order.begin(), order.end(), observer_->TopLevelOf(mainWindow));
    auto t = std::find(order.begin(), order.end(), observer_->TopLevelOf(toolWindow));
    return m != order.end() && t != order.end() && t > m;
  };
  EXPECT_TRUE(LoopUntil([&] { return Screen().ActiveForm() == main; }));
  EXPECT_TRUE(LoopUntil(above));
}

TEST_F(X11FormTest, PointerMovingFromOneWindowIntoAnotherGivesLeaveThenEnter) {
  std::vector<std::string> log;
  auto windowWithPanel = [&](const char* caption, const char* panelName, int left) {
    TForm* form = app_->CreateForm<TForm>();
    form->SetCaption(caption);
    form->SetBounds(left, 100, 200, 150);
    auto* panel = new TCrossingPanel(form, log);
    panel->SetName(panelName);
    panel->SetParent(form);
    panel->SetAlign(alClient);
    form->Show();
    return form;
  };
  TForm* left = windowWithPanel("Left window", "LeftPanel", 50);
  TForm* right = windowWithPanel("Right window", "RightPanel", 400);
  ASSERT_TRUE(LoopUntil([&] {
    WindowId a = observer_->FindByTitle("Left window");
    WindowId b = observer_->FindByTitle("Right window");
    return a != 0 && b != 0 && observer_->Viewable(a) && observer_->Viewable(b) &&
           observer_->OnRoot(a) == left->ContentRectOnScreen() &&
           observer_->OnRoot(b) == right->ContentRectOnScreen();
  }));
  TPoint a = left->ClientToScreen({50, 50});
  observer_->MovePointer(a.X, a.Y);
  ASSERT_TRUE(LoopUntil([&] { return log == std::vector<std::string>{"enter LeftPanel"}; }));
  TPoint b = right->ClientToScreen({50, 50});
  observer_->MovePointer(b.X, b.Y);
  EXPECT_TRUE(LoopUntil([&] { return log.size() >= 3; }));
  EXPECT_EQ(log, (std::vector<std::string>{"enter LeftPanel", "leave LeftPanel",
                                           "enter RightPanel"}));
}

TEST_F(X11FormTest, MenuDropsDownUnderAClickAndRunsItsItem) {
  WindowId window = 0;
  TForm* form = ShowForm("With menu", &window);
  auto* menu = new TMainMenu(form);
  auto* file = new TMenuItem(form);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* run = new TMenuItem(form);
  run->SetCaption("&Run");
  int runs = 0;
  run->OnClick = [&](TObject*) { ++runs; };
  file->Add(run);
  form->SetMenu(menu);
  ASSERT_TRUE(LoopUntil([&] { return observer_->OnRoot(window) == form->ContentRectOnScreen(); }));
  TRect item = form->MenuBar()->ItemRect(0);
  TRect content = form->ContentRectOnScreen();
  observer_->MovePointer(content.Left + (item.Left + item.Right) / 2,
                         content.Top + (item.Top + item.Bottom) / 2);
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  TMenuPopup* dropDown = nullptr;
  ASSERT_TRUE(LoopUntil([&] {
    dropDown = form->MenuBar()->DropDown(0);
    return dropDown != nullptr && dropDown->Visible();
  })) << "no drop-down";
  TRect row = dropDown->ItemRect(0);
  TPoint at = dropDown->ClientToScreen({(row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2});
  observer_->MovePointer(at.X, at.Y);
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  EXPECT_TRUE(LoopUntil([&] { return runs == 1; }));
  EXPECT_EQ(form->MenuBar()->DropDownCount(), 0);  // closed before the item ran
}

TEST_F(X11FormTest, AltAndTheMnemonicOpenTheMenu) {
  WindowId window = 0;
  TForm* form = ShowForm("Keyboard menu", &window);
  auto* menu = new TMainMenu(form);
  for (const char* caption : {"&File", "&Help"}) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    auto* entry = new TMenuItem(form);
    entry->SetCaption("&Entry");
    item->Add(entry);
  }
  form->SetMenu(menu);
  form->SetFocus();
  ASSERT_TRUE(LoopUntil([&] { return observer_->OnRoot(window) == form->ContentRectOnScreen(); }));
  ASSERT_TRUE(LoopUntil([&] { return observer_->HasKeyboard(window); }))
      << "the form did not take the keyboard; " << observer_->FocusTitle() << " has it";
  int runs = 0;
  menu->Items()->Items(1)->Items(0)->OnClick = [&](TObject*) { ++runs; };
  observer_->Type(XK_h, {XK_Alt_L});
  ASSERT_TRUE(LoopUntil([&] { return form->MenuBar()->DropDownCount() == 1; }));
  EXPECT_EQ(&form->MenuBar()->DropDown(0)->Item(), menu->Items()->Items(1));
  // The drop-down's pointer grab makes the server report the pointer where it was; the row the
  // keyboard lit stays lit, and Enter runs it.
  observer_->Type(XK_Return);
  EXPECT_TRUE(LoopUntil([&] { return runs == 1; }));
  EXPECT_EQ(form->MenuBar()->DropDownCount(), 0);
}

TEST_F(X11FormTest, ClosingTheMainFormFromTheWindowManagerEndsTheProgram) {
  WindowId window = 0;
  ShowForm("Main", &window);
  ASSERT_NE(window, 0u);
  EXPECT_FALSE(app_->Terminated());
  observer_->AskWindowManager(window, "_NET_CLOSE_WINDOW", 0, 2);
  EXPECT_TRUE(LoopUntil([&] { return app_->Terminated(); }));
}

}  // namespace
}  // namespace ui::test
