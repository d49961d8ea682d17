#pragma once
// A person in front of a modal window, for tests: steps taken one after another from a timer
// while the modal loop runs, each one repeated until it reports that it is done. A box that the
// steps cannot answer fails the test instead of hanging it: after the last step, or after too
// many ticks, the driver ends the program's loop.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "controls/Application.h"
#include "core/MessageQueue.h"

namespace ui::test {

class ModalDriver {
 public:
  using Step = std::function<bool()>;
  static constexpr uint32_t kPeriodMs = 10;

  ModalDriver(TApplication& app, std::vector<Step> steps)
      : app_(app), steps_(std::move(steps)), window_([this](TMessage& m) {
          if (m.Msg == WM_TIMER) Tick();
        }) {
    SetTimer(window_.Handle(), 1, kPeriodMs);
  }
  ~ModalDriver() { KillTimer(window_.Handle(), 1); }
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // Every step was done.
  bool Finished() const { return next_ == steps_.size(); }

  // A step that is done at once.
  static Step Do(std::function<void()> action) {
    return [action = std::move(action)] {
      action();
      return true;
    };
  }

 private:
  static constexpr int kMaxTicks = 1000;
  static constexpr int kTicksAfterLastStep = 5;

  void Tick() {
    ++ticks_;
    if (next_ < steps_.size()) {
      if (steps_[next_]()) ++next_;
      if (ticks_ < kMaxTicks) return;
    } else if (++ticksAfterLastStep_ < kTicksAfterLastStep) {
      return;
    }
    ADD_FAILURE() << "the modal loop still runs after step " << next_ << " of " << steps_.size();
    app_.Terminate();
  }

  TApplication& app_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int ticks_ = 0;
  int ticksAfterLastStep_ = 0;
  TUtilityWindow window_;
};

}  // namespace ui::test
