#include "backend/x11/XWait.h"

#include <poll.h>

#include <cerrno>
#include <chrono>

namespace ui::x11 {

namespace {
using Clock = std::chrono::steady_clock;

Bool MatchThunk(Display*, XEvent* event, XPointer arg) {
  auto* match = reinterpret_cast<const std::function<bool(const XEvent&)>*>(arg);
  return (*match)(*event) ? True : False;
}

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}
}  // namespace

bool WaitReadable(Display* display, int timeoutMs, int seen) {
  // Flushing reads what has come meanwhile into Xlib's queue, and the socket then has nothing
  // to read: a click that came just then would wait in the queue for the user's next input.
  if (XEventsQueued(display, QueuedAfterFlush) > seen) return true;
  pollfd fd{XConnectionNumber(display), POLLIN, 0};
  for (;;) {
    int ready = poll(&fd, 1, timeoutMs);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return true;  // let Xlib's next read find out what is wrong
  }
}

WaitOutcome WaitWithSources(Display* display, const std::vector<WaitSource*>& sources,
                            int timeoutMs) {
  if (sources.empty()) return {WaitReadable(display, timeoutMs), false};
  // As in WaitReadable: what the flush read into Xlib's queue is there to deliver now.
  if (XEventsQueued(display, QueuedAfterFlush) > 0) return {true, false};
  std::vector<pollfd> fds{{XConnectionNumber(display), POLLIN, 0}};
  for (WaitSource* source : sources) {
    WaitSource::Watch watch = source->Prepare();
    fds.push_back({watch.fd, watch.events, 0});
    if (watch.timeoutMs >= 0 && (timeoutMs < 0 || watch.timeoutMs < timeoutMs)) {
      timeoutMs = watch.timeoutMs;
    }
  }
  int ready = poll(fds.data(), fds.size(), timeoutMs);
  WaitOutcome outcome;
  if (ready < 0) {
    // Interrupted: the caller waits again. Another error is Xlib's next read to find.
    outcome.readable = errno != EINTR;
    return outcome;
  }
  outcome.readable = (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    outcome.sourceActed = sources[i]->Dispatch(fds[i + 1].revents) || outcome.sourceActed;
  }
  return outcome;
}

bool WaitForEvent(Display* display, const std::function<bool(const XEvent&)>& match,
                  XEvent& out, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto* arg = reinterpret_cast<XPointer>(const_cast<std::function<bool(const XEvent&)>*>(&match));
  for (;;) {
    if (XCheckIfEvent(display, &out, &MatchThunk, arg)) return true;
    // Whatever the queue holds now was looked at: only newer events can be the one.
    int seen = XEventsQueued(display, QueuedAlready);
    int left = RemainingMs(deadline);
    if (left == 0 || !WaitReadable(display, left, seen)) return false;
  }
}

}  // namespace ui::x11
