#pragma once
// A bus connection served inside the loop's wait: its descriptor and time limit join the wait,
// and what arrived is processed after it.

#include <functional>

#include "accessibility/SdBus.h"
#include "backend/Backend.h"

namespace ui::atspi {

class BusSource : public WaitSource {
 public:
  // beforeWait runs just before each wait; afterProcess after the messages that came were
  // processed, and says whether it did anything.
  BusSource(sd_bus* bus, std::function<void()> beforeWait, std::function<bool()> afterProcess)
      : bus_(bus), beforeWait_(std::move(beforeWait)), afterProcess_(std::move(afterProcess)) {}

  Watch Prepare() override;
  bool Dispatch(short revents) override;

 private:
  sd_bus* bus_;
  std::function<void()> beforeWait_;
  std::function<bool()> afterProcess_;
};

}  // namespace ui::atspi
