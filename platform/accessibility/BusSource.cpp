/*
 * Fits an sd-bus connection into an event loop: Prepare tells the loop what to wait for and how
 * long, and Dispatch drains the messages and then runs the follow-up work.
 */
#include "accessibility/BusSource.h"

#include <time.h>

#include <cstdint>

namespace ui::atspi {

namespace {
uint64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}
}  // namespace

WaitSource::Watch BusSource::Prepare() {
  // Comes first, since messages it sends can change the events and the timeout asked for below.
  if (beforeWait_) beforeWait_();
  Watch watch;
  watch.fd = Sd().get_fd(bus_);
  int events = Sd().get_events(bus_);
  watch.events = static_cast<short>(events > 0 ? events : 0);
  uint64_t due = UINT64_MAX;
  if (Sd().get_timeout(bus_, &due) >= 0 && due != UINT64_MAX) {
    // sd-bus gives the deadline as an absolute time on the monotonic clock, so now must come from
    // the same clock.
    uint64_t now = MonotonicMicroseconds();
    // Rounded up so that the wait does not end early: 1500 microseconds left become 2 ms.
    watch.timeoutMs = due <= now ? 0 : static_cast<int>((due - now + 999) / 1000);
  }
  return watch;
}

bool BusSource::Dispatch(short) {
  bool did = false;
  while (Sd().process(bus_, nullptr) > 0) did = true;
  if (afterProcess_ && afterProcess_()) did = true;
  return did;
}

}  // namespace ui::atspi
