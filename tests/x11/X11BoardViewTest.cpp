// The board view over real windows: the pointer moving over a ring opens its popup as a
// stay-on-top tool window, moving into the popup pins it, leaving the popup closes it.

#include <algorithm>

#include "SetupCtrls/SetupCtrls.h"
#include "X11AppFixture.h"

namespace ui::test {
namespace {

class X11BoardViewTest : public X11AppTest {
 protected:
  void MovePointer(TPoint screen) { observer_->MovePointer(screen.X, screen.Y); }
};

TEST_F(X11BoardViewTest, PointingAtARingOpensItsPopupAndLeavingThePopupClosesIt) {
  TForm* form = app_->CreateForm<TForm>();
  form->SetCaption("Board");
  form->SetBounds(20, 20, 500, 400);
  auto* image = new TBoardImage(form);
  image->SetParent(form);
  image->SetAutoSize(false);
  image->SetBounds(0, 0, 300, 200);
  auto* panel = new TRadioPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 220, 59);
  auto* ring = new TBoardHighlight(form);
  ring->SetParent(image);
  ring->SetBounds(20, 20, 80, 30);
  ring->SetTitle("&Baud Multiplier");
  ring->SetRadioPanel(panel);
  form->Show();
  WindowId window = 0;
  ASSERT_TRUE(LoopUntil([&] {
    window = observer_->FindByTitle("Board");
    return window != 0 && observer_->Viewable(window) &&
           observer_->OnRoot(window) == form->ContentRectOnScreen() && ring->Prepared();
  }));

  MovePointer(ring->ClientToScreen({40, 15}));
  WindowId popupWindow = 0;
  ASSERT_TRUE(LoopUntil([&] {
    popupWindow = observer_->FindByTitle("Baud Multiplier");
    return popupWindow != 0 && observer_->Viewable(popupWindow) && ring->PopupActive();
  })) << "no popup window";
  EXPECT_TRUE(ring->Lit());
  EXPECT_EQ(observer_->AtomNames(popupWindow, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_UTILITY"});
  auto states = observer_->AtomNames(popupWindow, "_NET_WM_STATE");
  EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE"), states.end());

  TPopupForm* popup = ring->Popup();
  ASSERT_TRUE(LoopUntil([&] { return observer_->OnRoot(popupWindow) == popup->ContentRectOnScreen(); }));
  MovePointer(popup->ClientToScreen({popup->ClientWidth() / 2, popup->ClientHeight() / 2}));
  EXPECT_TRUE(LoopUntil([&] { return ring->Pinned() && popup->MouseEntered(); }));

  TRect content = form->ContentRectOnScreen();
  MovePointer({content.Right - 5, content.Bottom - 5});
  EXPECT_TRUE(LoopUntil([&] { return !popup->Visible() && !ring->Lit(); }));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace ui::test
