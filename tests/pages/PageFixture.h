#pragma once
// A settings program's real main form, loaded from its embedded description on the headless
// window system and driven with the pointer and the keyboard as a user would. The including
// test file names the program's TMainForm before including this header.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../controls/AppFixture.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Label.h"
#include "controls/Memo.h"
#include "controls/MenuBar.h"
#include "controls/Menus.h"
#include "controls/RadioButton.h"
#include "controls/StandardControls.h"
#include "core/Resources.h"
#include "streaming/Reader.h"
#include "SetupCtrls/SupporterWindows.h"
#include "support/FocusMarkCheck.h"
#include "support/TextFit.h"

// The facts in which the two pages differ.
struct PageFacts {
  const char* header;
  // Where the RS-422 termination jumper sits relative to the RS-485 one.
  ui::TPoint inJumperShift;
  // The embedded photograph the page shows.
  const char* photo;
};

// The program's main form made from its description, not shown yet.
class PageStartTest : public ui::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    backend_->SetScreenSize({1024 * scale_, 768 * scale_});
    ui::RegisterStandardControls();
    RegisterSetupControls();
    form_ = app_->CreateForm<TMainForm>();
  }
  TMainForm* form_ = nullptr;
};

// The main form shown, its help window closed as a user would: the page ready to be driven.
class PageTest : public PageStartTest {
 protected:
  void SetUp() override {
    PageStartTest::SetUp();
    form_->Show();
    form_->SetFocus();  // as a window manager gives a new window the focus
    Idle();
    // The help window comes up by itself; the user closes it with its close box.
    Wait(100);
    THelpForm* help = form_->SetSup()->HelpForm();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->Visible());
    backend_->RequestClose(help->Surface());
    form_->SetFocus();
    Idle();
  }

  // Points at the middle of ring, which opens its popup, and returns that popup.
  TPopupForm* OpenPopup(const TBoardHighlight& ring) {
    PointAt(ring, Middle(ring));
    return ring.Popup();
  }
  // Presses far apart in time, so that no two clicks make a double click.
  void Click(const ui::TControl& control) {
    backend_->AdvanceClock(1000);
    ClickAt(control, Middle(control));
  }
  // Drops the list down with its button and clicks the row of item index.
  void Pick(ui::TComboBox& combo, int index) {
    backend_->AdvanceClock(1000);
    ClickAt(combo, {combo.Width() - 8, combo.Height() / 2});
    ClickAt(combo, {40, combo.Height() + 1 + combo.ItemHeight() * index + combo.ItemHeight() / 2});
  }

  static ui::TPoint Middle(const ui::TControl& control) {
    return {control.Width() / 2, control.Height() / 2};
  }
  static std::vector<std::string> Captions(const ui::TMenuItem& item) {
    std::vector<std::string> captions;
    for (int i = 0; i < item.Count(); ++i) captions.push_back(item.Items(i)->Caption());
    return captions;
  }
  // The control of class T directly on parent whose caption is caption.
  template <class T>
  static T* ChildCaptioned(const ui::TWinControl& parent, const std::string& caption) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      auto* control = dynamic_cast<T*>(parent.Controls(i));
      if (control != nullptr && control->Caption() == caption) return control;
    }
    return nullptr;
  }
  template <class T>
  static T* ChildOf(const ui::TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      if (auto* control = dynamic_cast<T*>(parent.Controls(i))) return control;
    }
    return nullptr;
  }

  // One component of the description: its class, its parent and where the description put it.
  struct Placed {
    const char* name;
    const char* cls;
    const char* parent;
    ui::TRect bounds;
  };
  // The photograph centres itself at its first paint; the place it remembers is the designed
  // one. Labels size themselves to their text in this platform's fonts, so only their place
  // counts.
  void ExpectTree(const std::vector<Placed>& tree) const {
    for (const Placed& p : tree) {
      SCOPED_TRACE(p.name);
      auto* control = dynamic_cast<ui::TControl*>(form_->FindComponent(p.name));
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->ClassName(), p.cls);
      ASSERT_NE(control->Parent(), nullptr);
      EXPECT_EQ(control->Parent()->Name(), p.parent);
      ui::TRect bounds = control->BoundsRect();
      if (auto* image = dynamic_cast<TBoardImage*>(control))
        bounds = ui::Bounds(image->DesignLeft(), image->DesignTop(), bounds.Width(),
                            bounds.Height());
      if (dynamic_cast<ui::TLabel*>(control) != nullptr) {
        EXPECT_EQ(bounds.Left, p.bounds.Left);
        EXPECT_EQ(bounds.Top, p.bounds.Top);
      } else {
        EXPECT_EQ(bounds, p.bounds);
      }
    }
  }

};

// The page on a screen drawn at scale 2.
class ScaledPageTest : public PageTest {
 protected:
  void SetUp() override {
    scale_ = 2;
    PageTest::SetUp();
  }
};
