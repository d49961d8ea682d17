#pragma once
// A settings program's main form on the headless window system, as far as the setup supporter
// sees it: a main menu with "&File" and "&Help", and the supporter set up as the full-height
// board's program sets it up (board TRV-8D, " Series" on).

#include <string>
#include <vector>

#include "SetupCtrlsTest.h"
#include "SetupCtrls/SupporterWindows.h"
#include "controls/Dialogs.h"
#include "controls/Menus.h"
#include "core/MessageQueue.h"

class SupporterTest : public SetupCtrlsTest {
 protected:
  void SetUp() override {
    SetupCtrlsTest::SetUp();
    form_->SetName("MainForm");
    menu_ = new ui::TMainMenu(form_);
    menu_->SetName("MainMenu1");
    for (const char* caption : {"&File", "&Help"}) AddTopItem(caption);
    auto* exit = new ui::TMenuItem(menu_->Items()->Items(0));
    exit->SetCaption("E&xit");
    menu_->Items()->Items(0)->Add(exit);
    form_->SetMenu(menu_);
    supporter_ = new TSetupSupporter(form_);
    supporter_->SetName("SetSup");
    supporter_->SetCompanyName("Travane");
    supporter_->SetCardNameA("TRV-8D");
    supporter_->SetCallHow("weekdays from 8 to 5 Pacific time at (800) 555-0100");
    ui::SetMessageBoxHandler([this](const ui::MessageBoxRequest& box) {
      shownBoxes_.push_back(box);
      return answer_ ? answer_(box) : ui::IDOK;
    });
  }
  void TearDown() override {
    ui::SetMessageBoxHandler(nullptr);
    SetupCtrlsTest::TearDown();
  }

  ui::TMenuItem* AddTopItem(const char* caption) {
    auto* item = new ui::TMenuItem(form_);
    item->SetCaption(caption);
    menu_->Items()->Add(item);
    return item;
  }

  // The main window is up when the supporter starts.
  void StartUp() {
    ShowForm();
    supporter_->StartUp();
    Idle();
  }
  // Lets the help window come up and goes back to a quiet screen.
  void StartUpAndDismissHelp() {
    StartUp();
    Wait(100);
    supporter_->HelpForm()->Hide();
    Idle();
  }

  bool TimerRuns() const {
    return ui::TMessageQueue::Instance().HasTimer(supporter_->TimerWindow(), 1);
  }

  static std::vector<std::string> Captions(const ui::TMenuItem& item) {
    std::vector<std::string> captions;
    for (int i = 0; i < item.Count(); ++i) captions.push_back(item.Items(i)->Caption());
    return captions;
  }

  ui::TMainMenu* menu_ = nullptr;
  TSetupSupporter* supporter_ = nullptr;
  std::vector<ui::MessageBoxRequest> shownBoxes_;
  // How the person in front of the screen answers a box; OK when empty.
  std::function<int(const ui::MessageBoxRequest&)> answer_;
};
