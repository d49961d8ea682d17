// The message loop: posted messages, timers and the report of exceptions that escape them.

#include <stdexcept>

#include "AppFixture.h"
#include "controls/Form.h"
#include "core/MessageQueue.h"

namespace ui::test {
namespace {

constexpr uint32_t WM_PING = WM_USER + 1;

class LoopTest : public AppTest {};

TEST_F(LoopTest, PostedMessageArrivesAfterTheCurrentHandlerEnds) {
  std::vector<std::string> log;
  TUtilityWindow window([&](TMessage& m) {
    if (m.Msg == WM_PING) log.push_back("ping " + std::to_string(m.WParam));
  });
  TUtilityWindow poster([&](TMessage& m) {
    if (m.Msg != WM_PING) return;
    log.push_back("handler starts");
    EXPECT_TRUE(PostMessage(window.Handle(), WM_PING, 7, 0));
    log.push_back("handler ends");
  });
  SendMessage(poster.Handle(), WM_PING, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"handler starts", "handler ends"}));
  Idle();
  EXPECT_EQ(log.back(), "ping 7");
}

TEST_F(LoopTest, MessageToAHandleThatWentAwayIsDropped) {
  int received = 0;
  auto window = std::make_unique<TUtilityWindow>([&](TMessage&) { ++received; });
  HWND handle = window->Handle();
  EXPECT_TRUE(PostMessage(handle, WM_PING, 0, 0));
  window.reset();
  Idle();
  EXPECT_EQ(received, 0);
  EXPECT_FALSE(PostMessage(handle, WM_PING, 0, 0));
}

TEST_F(LoopTest, TimerTicksInTheLoopUntilKilled) {
  std::vector<int64_t> ticks;
  TUtilityWindow window([&](TMessage& m) {
    if (m.Msg == WM_TIMER && m.WParam == 1) ticks.push_back(backend_->NowMs());
  });
  ASSERT_TRUE(SetTimer(window.Handle(), 1, 100));
  Wait(99);
  EXPECT_TRUE(ticks.empty());
  Wait(1);
  EXPECT_EQ(ticks, std::vector<int64_t>{100});
  Wait(200);
  EXPECT_EQ(ticks, (std::vector<int64_t>{100, 200, 300}));
  EXPECT_TRUE(KillTimer(window.Handle(), 1));
  Wait(500);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(LoopTest, TimerCannotBeMadeWhenTheTableIsFull) {
  TUtilityWindow window([](TMessage&) {});
  TMessageQueue::Instance().SetTimerCapacity(1);
  EXPECT_TRUE(SetTimer(window.Handle(), 1, 100));
  EXPECT_TRUE(SetTimer(window.Handle(), 1, 50));  // the same timer again is no new one
  EXPECT_FALSE(SetTimer(window.Handle(), 2, 100));
}

TEST_F(LoopTest, ExceptionInATimerHandlerIsReportedAndTheLoopGoesOn) {
  int ticks = 0;
  TUtilityWindow window([&](TMessage& m) {
    if (m.Msg != WM_TIMER) return;
    ++ticks;
    if (ticks == 1) throw std::runtime_error("the first tick failed");
  });
  ASSERT_TRUE(SetTimer(window.Handle(), 1, 100));
  Wait(300);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(reports_, std::vector<std::string>{"the first tick failed"});
}

TEST_F(LoopTest, WaitingForEventsUsesTheNextTimerAsTimeout) {
  int ticks = 0;
  TUtilityWindow window([&](TMessage& m) { ticks += m.Msg == WM_TIMER; });
  ASSERT_TRUE(SetTimer(window.Handle(), 1, 250));
  // With nothing else to do, one step of the loop sleeps until the timer is due, then serves it.
  app_->HandleMessage();
  EXPECT_EQ(backend_->NowMs(), 250);
  app_->HandleMessage();
  EXPECT_EQ(ticks, 1);
}

TEST_F(LoopTest, AWindowNotYetOnTheScreenIsSentWhenExposedAndTheLoopSleepsMeanwhile) {
  backend_->HoldMapping(true);
  TForm* form = app_->CreateForm<TForm>();
  form->SetBounds(10, 10, 200, 150);
  form->SetColor(clTeal);
  form->Show();
  TUtilityWindow window([](TMessage&) {});
  ASSERT_TRUE(SetTimer(window.Handle(), 1, 250));
  // Once painted, the pixels it cannot send yet are no work for the loop: it sleeps until the
  // timer.
  app_->HandleMessage();
  app_->HandleMessage();
  EXPECT_EQ(backend_->NowMs(), 250);
  EXPECT_EQ(backend_->Find(form->Surface())->presents, 0);
  backend_->HoldMapping(false);
  Idle();
  EXPECT_EQ(backend_->Find(form->Surface())->presents, 1);
  EXPECT_EQ(PixelAt(*form, {5, 5}), ColorToRGB(clTeal));
}

TEST_F(LoopTest, IdleWorkWaitsForTheFirstFrameAndGivesWayToInput) {
  backend_->HoldMapping(true);
  TForm* form = app_->CreateForm<TForm>();
  form->SetBounds(10, 10, 200, 150);
  form->Show();
  std::vector<std::string> done;
  int presentsAtFirstWork = -1;
  auto* gone = new TComponent(app_.get());
  app_->WhenIdle(form, [&] {
    done.push_back("first");
    presentsAtFirstWork = backend_->Find(form->Surface())->presents;
  });
  app_->WhenIdle(gone, [&] { done.push_back("gone"); });
  app_->WhenIdle(nullptr, [&] { done.push_back("second"); });
  Idle();
  EXPECT_TRUE(done.empty()) << "the form is not on the screen yet";
  delete gone;

  backend_->HoldMapping(false);
  while (done.empty()) app_->HandleMessage();
  EXPECT_EQ(presentsAtFirstWork, 1);
  // One piece a step, and input that comes meanwhile goes first.
  EXPECT_EQ(done, std::vector<std::string>{"first"});
  backend_->MovePointer(form->ClientToScreen({5, 5}));
  app_->HandleMessage();
  EXPECT_EQ(done, std::vector<std::string>{"first"});
  EXPECT_EQ(app_->MouseControl(), form);
  app_->HandleMessage();
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"})) << "the gone owner's work went";
}

}  // namespace
}  // namespace ui::test
