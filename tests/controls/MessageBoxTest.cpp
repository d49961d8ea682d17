// Message boxes: the buttons of each kind and their answers, the default button, Escape and
// closing, the look (icon, wrapped text, place), modality (the loop goes on, other forms take
// no input), the answering hook for tests and the report of exceptions.

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "AppFixture.h"
#include "ModalDriver.h"
#include "controls/Dialogs.h"
#include "controls/Form.h"
#include "controls/Panel.h"

namespace ui::test {
namespace {

class MessageBoxTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    main_ = app_->CreateForm<TForm>();
    main_->SetBounds(50, 50, 300, 200);
    panel_ = new TPanel(main_);
    panel_->SetParent(main_);
    panel_->SetBounds(10, 10, 100, 50);
    panel_->OnClick = [this](TObject*) { ++panelClicks_; };
    main_->Show();
    main_->SetFocus();
    Idle();
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    AppTest::TearDown();
  }

  // Shows a box and answers it with steps taken while it is up.
  int Answer(const std::string& text, unsigned flags, std::vector<ModalDriver::Step> steps) {
    ModalDriver driver(*app_, std::move(steps));
    int result = MessageBox(text, "Caption", flags);
    EXPECT_TRUE(driver.Finished());
    return result;
  }

  TCustomForm& Box() { return *app_->ModalForm(); }
  TControl* ButtonOf(const std::string& name) {
    return dynamic_cast<TControl*>(Box().FindComponent(name));
  }
  // The names of the box's buttons, left to right: its windowed controls.
  std::vector<std::string> ButtonNames() {
    std::vector<TControl*> buttons;
    for (int i = 0; i < Box().ControlCount(); ++i) {
      if (auto* button = dynamic_cast<TWinControl*>(Box().Controls(i))) buttons.push_back(button);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
    std::vector<std::string> names;
    for (TControl* b : buttons) names.push_back(b->Name());
    return names;
  }

  ModalDriver::Step PressKey(Key key, const std::string& character = {}) {
    return ModalDriver::Do([=, this] { backend_->PressKey(key, character); });
  }
  ModalDriver::Step Click(std::function<TControl*()> target) {
    return ModalDriver::Do([=, this] {
      TControl* control = target();
      ASSERT_NE(control, nullptr);
      backend_->MovePointer(control->ClientToScreen({5, 5}));
      backend_->Press();
      backend_->Release();
    });
  }
  ModalDriver::Step ClickButton(const std::string& name) {
    return Click([=, this] { return ButtonOf(name); });
  }

  TForm* main_ = nullptr;
  TPanel* panel_ = nullptr;
  int panelClicks_ = 0;
};

struct ButtonSet {
  unsigned flags;
  std::vector<std::string> buttons;
  std::vector<int> results;  // of the buttons, in their order
  int escape;                // what Escape and closing the box answer
};

const std::vector<ButtonSet> kButtonSets = {
    {MB_OK, {"OK"}, {IDOK}, IDOK},
    {MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}, IDCANCEL},
    {MB_YESNO, {"Yes", "No"}, {IDYES, IDNO}, IDNO},
    {MB_RETRYCANCEL, {"Retry", "Cancel"}, {IDRETRY, IDCANCEL}, IDCANCEL},
    {MB_YESNOCANCEL, {"Yes", "No", "Cancel"}, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
};

TEST_F(MessageBoxTest, EachButtonAnswersWithItsNumber) {
  for (const ButtonSet& set : kButtonSets) {
    for (size_t i = 0; i < set.buttons.size(); ++i) {
      SCOPED_TRACE(set.buttons[i]);
      std::vector<std::string> shown;
      int result =
          Answer("Go on?", set.flags,
                 {ModalDriver::Do([&] { shown = ButtonNames(); }), ClickButton(set.buttons[i])});
      EXPECT_EQ(shown, set.buttons);
      EXPECT_EQ(result, set.results[i]);
    }
  }
}

// A screen reader reads the box as an alert with its text, and presses its buttons.
TEST_F(MessageBoxTest, AssistiveTechnologyReadsAnAlertAndPressesItsButtons) {
  std::vector<std::string> names;
  int result = Answer("Start over?\nThe settings go.", MB_YESNO,
                      {ModalDriver::Do([&] {
                         EXPECT_EQ(Box().AccRoleOf(), AccRole::Alert);
                         EXPECT_EQ(Box().AccName(), "Caption");
                         EXPECT_EQ(Box().AccDescription(), "Start over?\nThe settings go.");
                         for (TAccessible* child : Box().AccChildren()) {
                           EXPECT_EQ(child->AccRoleOf(), AccRole::PushButton);
                           names.push_back(child->AccName());
                         }
                       }),
                       ModalDriver::Do([&] { ButtonOf("No")->AccDoAction(0); })});
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(result, IDNO);
}

TEST_F(MessageBoxTest, EnterPressesTheFirstButtonAndEscapeOrClosingCancels) {
  for (const ButtonSet& set : kButtonSets) {
    SCOPED_TRACE(set.buttons.front());
    EXPECT_EQ(Answer("Go on?", set.flags, {PressKey(Key::Enter)}), set.results.front());
    EXPECT_EQ(Answer("Go on?", set.flags, {PressKey(Key::Escape)}), set.escape);
    EXPECT_EQ(Answer("Go on?", set.flags,
                     {ModalDriver::Do([this] { backend_->RequestClose(Box().Surface()); })}),
              set.escape);
  }
}

TEST_F(MessageBoxTest, TheDefaultButtonIsFocusedAndTakesEnter) {
  struct Case {
    unsigned flags;
    std::string focused;
    int enter;
  };
  const std::vector<Case> cases = {
      {MB_OKCANCEL | MB_DEFBUTTON2, "Cancel", IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, "No", IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, "Cancel", IDCANCEL},
      {MB_RETRYCANCEL | MB_DEFBUTTON1, "Retry", IDRETRY},
      // There is no third button: the last one is the default.
      {MB_YESNO | MB_DEFBUTTON3, "No", IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focused);
    std::string focused;
    int result = Answer(
        "Go on?", c.flags,
        {ModalDriver::Do([&] { focused = Box().ActiveControl()->Name(); }), PressKey(Key::Enter)});
    EXPECT_EQ(focused, c.focused);
    EXPECT_EQ(result, c.enter);
  }
}

TEST_F(MessageBoxTest, TabMovesTheFocusAndEnterPressesTheFocusedButton) {
  EXPECT_EQ(Answer("Go on?", MB_YESNOCANCEL, {PressKey(Key::Tab), PressKey(Key::Enter)}), IDNO);
}

TEST_F(MessageBoxTest, AButtonsLetterPressesIt) {
  EXPECT_EQ(Answer("Go on?", MB_YESNO, {PressKey(Key::Character, "n")}), IDNO);
  EXPECT_EQ(Answer("Go on?", MB_RETRYCANCEL, {PressKey(Key::Character, "r")}), IDRETRY);
}

TEST_F(MessageBoxTest, TheBoxIsACentredModalDialogOfTheMainFormWithTheCaption) {
  TRect bounds;
  Answer("Saved.", MB_OK,
         {ModalDriver::Do([&] {
            bounds = Box().BoundsRect();
            const auto* surface = backend_->Find(Box().Surface());
            ASSERT_NE(surface, nullptr);
            EXPECT_TRUE(surface->hints.stayOnTop);
            EXPECT_EQ(surface->hints.kind, SurfaceKind::Dialog);
            EXPECT_TRUE(surface->hints.modal);
            EXPECT_EQ(surface->hints.transientFor, main_->Surface());
            EXPECT_EQ(surface->hints.title, "Caption");
            EXPECT_EQ(backend_->Stacking().back(), Box().Surface());
          }),
          PressKey(Key::Enter)});
  TSize screen = backend_->ScreenSize();
  EXPECT_LE(std::abs(bounds.Left + bounds.Right - screen.cx), 1);
  EXPECT_LE(std::abs(bounds.Top + bounds.Bottom - screen.cy), 1);
}

TEST_F(MessageBoxTest, LongTextIsWrappedAndLineBreaksAreKept) {
  auto clientSize = [this](const std::string& text) {
    TSize size;
    Answer(text, MB_OK,
           {ModalDriver::Do([&] {
              size = {Box().ClientWidth(), Box().ClientHeight()};
            }),
            PressKey(Key::Enter)});
    return size;
  };
  std::string words;
  for (int i = 0; i < 80; ++i) words += "word ";
  const TSize oneLine = clientSize("word");
  const TSize wrapped = clientSize(words);
  const TSize broken = clientSize("one\ntwo\nthree");
  EXPECT_LT(wrapped.cx, 600);
  EXPECT_GT(wrapped.cy, oneLine.cy);
  EXPECT_GT(broken.cy, oneLine.cy);
}

TEST_F(MessageBoxTest, TheIconIsDrawnBesideTheText) {
  struct Case {
    unsigned flags;
    TColor colour;  // inside the icon, off its sign
  };
  const std::vector<Case> cases = {
      {MB_ICONERROR, clRed},      {MB_ICONWARNING, clYellow}, {MB_ICONINFORMATION, clWhite},
      {MB_ICONQUESTION, clWhite}, {MB_OK, clBtnFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    uint32_t pixel = 0;
    Answer("Look.", c.flags,
           {ModalDriver::Do([&] {
              const auto* surface = backend_->Find(Box().Surface());
              TPoint client = Box().ClientOrigin();
              TRect content = Box().ContentRectOnScreen();
              // Near the lower left of the 32-pixel icon at (12, 12).
              pixel =
                  surface->pixels.Pixel(client.X - content.Left + 22, client.Y - content.Top + 38);
            }),
            PressKey(Key::Enter)});
    EXPECT_EQ(pixel, ColorToRGB(c.colour));
  }
}

TEST_F(MessageBoxTest, TimersTickAndFormsPaintWhileTheBoxIsUp) {
  int ticks = 0;
  TUtilityWindow clock([&](TMessage& m) { ticks += m.Msg == WM_TIMER; });
  ASSERT_TRUE(SetTimer(clock.Handle(), 1, 100));
  int presentsBefore = backend_->Find(main_->Surface())->presents;
  const std::vector<ModalDriver::Step> steps = {
      [&] { return ticks >= 5; },
      ModalDriver::Do([&] { panel_->SetColor(clRed); }),
      [&] { return backend_->Find(main_->Surface())->presents > presentsBefore; },
      PressKey(Key::Escape),
  };
  int result = Answer("Wait.", MB_OKCANCEL, steps);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_GE(ticks, 5);
}

TEST_F(MessageBoxTest, OtherFormsTakeNoInputWhileTheBoxIsUp) {
  const std::vector<ModalDriver::Step> steps = {
      Click([this] { return panel_; }),
      ModalDriver::Do([this] {
        // The click brought the box back to the front, with the keyboard.
        EXPECT_EQ(Screen().ActiveForm(), &Box());
        EXPECT_EQ(backend_->Focused(), Box().Surface());
      }),
      ModalDriver::Do([this] { backend_->RequestClose(main_->Surface()); }),
      PressKey(Key::Enter),
  };
  int result = Answer("Busy.", MB_OKCANCEL, steps);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(panelClicks_, 0);
  EXPECT_FALSE(app_->Terminated());
  EXPECT_EQ(Screen().ActiveForm(), main_);
  // Once the box is gone the form takes clicks again.
  ClickAt(*panel_, {5, 5});
  EXPECT_EQ(panelClicks_, 1);
}

TEST_F(MessageBoxTest, AHandlerAnswersInsteadOfABox) {
  std::vector<MessageBoxRequest> asked;
  SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    asked.push_back(r);
    return static_cast<int>(asked.size()) == 1 ? IDNO : IDRETRY;
  });
  const size_t surfaces = backend_->Stacking().size();
  EXPECT_EQ(MessageBox("Replace?", "Files", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox("Try again?", "Disk", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(backend_->Stacking().size(), surfaces);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, "Replace?");
  EXPECT_EQ(asked[0].caption, "Files");
  EXPECT_EQ(asked[0].flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(asked[1].caption, "Disk");
}

TEST_F(MessageBoxTest, AnExceptionNobodyHandlesIsShownInAnErrorBox) {
  app_->OnException = nullptr;
  std::vector<MessageBoxRequest> asked;
  SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    asked.push_back(r);
    return IDOK;
  });
  TUtilityWindow failing([](TMessage& m) {
    if (m.Msg == WM_TIMER) throw std::runtime_error("The port is busy");
  });
  ASSERT_TRUE(SetTimer(failing.Handle(), 1, 100));
  Wait(100);
  app_->SetTitle("Board Aid");
  Wait(100);
  ASSERT_EQ(asked.size(), 2u);
  for (const MessageBoxRequest& r : asked) {
    EXPECT_EQ(r.text, "The port is busy");
    EXPECT_EQ(r.flags, MB_OK | MB_ICONERROR);
  }
  EXPECT_EQ(asked[0].caption, "Error");
  EXPECT_EQ(asked[1].caption, "Board Aid");
}

}  // namespace
}  // namespace ui::test
