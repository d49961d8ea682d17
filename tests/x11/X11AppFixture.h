#pragma once
// The application and its forms over the X11 backend, under openbox.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "X11Env.h"
#include "controls/Application.h"
#include "core/MessageQueue.h"

namespace ui::test {

class X11AppTest : public X11WmTest {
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
  // Runs the application's loop until done() holds, for at most kEventDeadlineMs.
  bool LoopUntil(const std::function<bool()>& done) {
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventDeadlineMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app_->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::unique_ptr<TApplication> app_;
  std::vector<std::string> reports_;
};

}  // namespace ui::test
