// The setup supporter over real windows: after the start the help window comes up by itself,
// above the main window, and its "Start" button opens and pins the first ring's popup.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "SetupCtrls/SetupCtrls.h"
#include "SetupCtrls/SupporterWindows.h"
#include "X11AppFixture.h"
#include "controls/Label.h"

namespace ui::test {
namespace {

class X11SupporterTest : public X11AppTest {
 protected:
  // A main form with a board image, one ring and the configuration panel its popup hosts.
  void BuildMainForm() {
    main_ = app_->CreateForm<TForm>();
    main_->SetCaption("Board settings");
    main_->SetBounds(10, 10, 700, 500);
    auto* image = new TBoardImage(main_);
    image->SetParent(main_);
    image->SetAutoSize(false);
    image->SetBounds(0, 40, 400, 300);
    panel_ = new TRadioPanel(main_);
    panel_->SetParent(main_);
    panel_->SetBounds(10, 10, 220, 59);
    ring_ = new TBoardHighlight(main_);
    ring_->SetParent(image);
    ring_->SetBounds(40, 40, 80, 30);
    ring_->SetTitle("&Baud Multiplier");
    ring_->SetRadioPanel(panel_);
    image->SetFirst(ring_);
    supporter_ = new TSetupSupporter(main_);
    supporter_->SetCompanyName("Travane");
    supporter_->SetCardNameA("TRV-8D");
  }

  bool Above(WindowId upper, WindowId lower) const {
    auto order = observer_->RootChildren();
    auto u = std::find(order.begin(), order.end(), observer_->TopLevelOf(upper));
    auto l = std::find(order.begin(), order.end(), observer_->TopLevelOf(lower));
    return u != order.end() && l != order.end() && u > l;
  }

  TForm* main_ = nullptr;
  TRadioPanel* panel_ = nullptr;
  TBoardHighlight* ring_ = nullptr;
  TSetupSupporter* supporter_ = nullptr;
};

TEST_F(X11SupporterTest, HelpComesUpByItselfAndStartPinsTheFirstPopup) {
  BuildMainForm();
  main_->Show();
  WindowId mainWindow = 0;
  ASSERT_TRUE(LoopUntil([&] {
    mainWindow = observer_->FindByTitle("Board settings");
    return mainWindow != 0 && observer_->Viewable(mainWindow);
  }));

  supporter_->StartUp();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(supporter_->HeaderLabel()->Caption(), "TRV-8D Series Settings Program");
  EXPECT_EQ(observer_->FindByTitle("Instructions for Settings utility"), 0u)
      << "the help window waits for the first tick";
  WindowId helpWindow = 0;
  ASSERT_TRUE(LoopUntil([&] {
    helpWindow = observer_->FindByTitle("Instructions for Settings utility");
    return helpWindow != 0 && observer_->Viewable(helpWindow);
  })) << "the help window never came up";
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, std::chrono::milliseconds(90));
  auto states = observer_->AtomNames(helpWindow, "_NET_WM_STATE");
  EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE"), states.end());
  EXPECT_TRUE(LoopUntil([&] { return Above(helpWindow, mainWindow); }));
  THelpForm* help = supporter_->HelpForm();
  ASSERT_TRUE(LoopUntil([&] { return observer_->OnRoot(helpWindow) == help->ContentRectOnScreen(); }));

  // Painted: the document's grey left of its text, the window's face around the title.
  TRichEdit* rich = help->HelpRich;
  EXPECT_TRUE(LoopUntil([&] {
    return observer_->Pixel(helpWindow, rich->Left() + 3, rich->Top() + rich->Height() - 4) ==
               0xDDDDDD &&
           observer_->Pixel(helpWindow, 1, 1) == ColorToRGB(clBtnFace);
  }));
  // A picture of the window for a person to look at, when asked for one.
  if (const char* shot = std::getenv("BOARDAID_HELP_WINDOW_XWD")) {
    const std::string command = "xwd -silent -id " + std::to_string(helpWindow) + " -display " +
                                displayName_ + " > " + shot;
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  TButton* start = help->StartButton;
  TPoint middle = start->ClientToScreen({start->Width() / 2, start->Height() / 2});
  observer_->MovePointer(middle.X, middle.Y);
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  EXPECT_TRUE(LoopUntil([&] { return !observer_->Viewable(helpWindow); }));
  EXPECT_TRUE(LoopUntil([&] { return ring_->Popup() != nullptr && ring_->Popup()->Visible(); }));
  WindowId popupWindow = 0;
  EXPECT_TRUE(LoopUntil([&] {
    popupWindow = observer_->FindByTitle("Baud Multiplier");
    return popupWindow != 0 && observer_->Viewable(popupWindow);
  })) << "no popup window";
  EXPECT_TRUE(ring_->Pinned());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace ui::test
