// Reading the connection and handing what came to the sink, in the order it came; key repeat
// on the loop's own clock.

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "backend/wayland/WaylandBackendImpl.h"
#include "core/Exceptions.h"

namespace ui::wl {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

void WaylandBackend::Queue(std::function<void(BackendSink&)> event) {
  FlushMotion();
  events_.push_back(std::move(event));
}

// Only the newest position of a run of moves matters.
void WaylandBackend::FlushMotion() {
  if (!motion_) return;
  motion_ = false;
  if (pointerSurface_ == 0) return;
  const SurfaceId id = pointerSurface_;
  const TPoint local = pointerLocal_;
  events_.push_back([id, local, time = eventTime_](BackendSink& sink) {
    sink.PointerMoved(id, local, time);
  });
}

bool WaylandBackend::DeliverQueued(BackendSink& sink) {
  FlushMotion();
  bool delivered = false;
  while (!events_.empty()) {
    auto event = std::move(events_.front());
    events_.pop_front();
    event(sink);
    delivered = true;
  }
  return delivered;
}

bool WaylandBackend::WaitEvents(BackendSink& sink, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    wl_display_dispatch_pending(display_);
    ThrowIfLost();
    if (std::optional<uint32_t> key = repeat_.Due(NowMs())) DeliverKey(*key);
    if (DeliverQueued(sink)) return true;
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      wait = static_cast<int>(left.count());
    }
    if (std::optional<int64_t> due = repeat_.NextDue()) {
      const int untilRepeat = static_cast<int>(std::max<int64_t>(0, *due - NowMs()));
      wait = wait < 0 ? untilRepeat : std::min(wait, untilRepeat);
    }
    bool sourceActed = false;
    ReadEvents(wait, &sourceActed);
    if (sourceActed) return true;
  }
}

void WaylandBackend::RemoveWaitSource(WaitSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

bool WaylandBackend::ReadEvents(int timeoutMs, bool* sourceActed) {
  while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
  // A full socket is sent on the next pass. A compositor that has gone (EPIPE) may have left
  // its last words, an error among them, to be read below; anything else is the end.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN && errno != EPIPE) {
    const int error = errno;
    wl_display_cancel_read(display_);
    ThrowIfLost();
    throw EDisplayLost("The connection to the Wayland compositor was lost (" +
                       std::string(std::strerror(error)) + ")");
  }
  // A source may add another while it is dispatched: the ones asked now are dispatched.
  const std::vector<WaitSource*> sources = sources_;
  std::vector<pollfd> fds{{wl_display_get_fd(display_), POLLIN, 0}};
  for (WaitSource* source : sources) {
    const WaitSource::Watch watch = source->Prepare();
    fds.push_back({watch.fd, watch.events, 0});
    if (watch.timeoutMs >= 0 && (timeoutMs < 0 || watch.timeoutMs < timeoutMs)) {
      timeoutMs = watch.timeoutMs;
    }
  }
  const int ready = poll(fds.data(), fds.size(), timeoutMs);
  if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
    wl_display_read_events(display_);
  } else {
    wl_display_cancel_read(display_);
  }
  wl_display_dispatch_pending(display_);
  ThrowIfLost();
  for (size_t i = 0; i < sources.size(); ++i) {
    const bool acted = sources[i]->Dispatch(ready > 0 ? fds[i + 1].revents : 0);
    if (acted && sourceActed != nullptr) *sourceActed = true;
  }
  return ready > 0 && (fds[0].revents & POLLIN) != 0;
}

void WaylandBackend::ThrowIfLost() {
  const int error = wl_display_get_error(display_);
  if (error == 0) return;
  const wl_interface* interface = nullptr;
  uint32_t object = 0;
  const uint32_t code = wl_display_get_protocol_error(display_, &interface, &object);
  if (interface != nullptr) {
    throw EDisplayLost("The Wayland compositor ended the connection: protocol error " +
                       std::to_string(code) + " on " + interface->name + " " +
                       std::to_string(object));
  }
  throw EDisplayLost("The connection to the Wayland compositor was lost (" +
                     std::string(std::strerror(error)) + ")");
}

}  // namespace ui::wl
