// The core over the X11 backend: a form of the application as a real window under openbox.

#include <chrono>
#include <thread>

#include "X11Env.h"
#include "controls/Application.h"
#include "core/MessageQueue.h"

namespace ui::test {
namespace {

class X11FormTest : public X11WmTest {
 protected:
  void SetUp() override {
    X11WmTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app_ = std::make_unique<TApplication>(std::move(backend_));
    app_->OnException = [this](TObject*, const std::exception& e) { reports_.push_back(e.what()); };
  }
  void TearDown() override {
    app_.reset();
    TMessageQueue::Instance().Reset();
    X11WmTest::TearDown();
  }
  // Runs the application's loop until done() holds, for at most 3 s.
  bool LoopUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app_->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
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

  std::unique_ptr<TApplication> app_;
  std::vector<std::string> reports_;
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
