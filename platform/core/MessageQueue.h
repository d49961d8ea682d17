#pragma once
// Message targets named by handle, the posted-message queue and window timers. The
// application's loop drains them; nothing here waits.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/Messages.h"

namespace ui {

class TMessageTarget {
 public:
  virtual ~TMessageTarget() = default;
  virtual void HandleMessage(TMessage& message) = 0;
};

class TMessageQueue {
 public:
  static TMessageQueue& Instance();

  HWND Register(TMessageTarget* target);
  void Unregister(HWND handle);
  TMessageTarget* Find(HWND handle) const;

  // Queues the message; false when no target has that handle.
  bool Post(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam);
  intptr_t Send(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam);
  // Queues action to run in turn with the posted messages, for work that must wait until the
  // code running now has returned (freeing the object it runs in).
  void PostAction(std::function<void()> action);
  bool HasPosted() const { return !posted_.empty(); }
  // Delivers the oldest posted message; false when there was none. A message whose target went
  // away meanwhile is dropped.
  bool DeliverPosted();

  // Window timers. SetTimer replaces a timer with the same handle and id; it fails (false) when
  // the timer table is full or the handle is unknown.
  bool SetTimer(HWND handle, uintptr_t id, uint32_t periodMs, int64_t nowMs);
  bool KillTimer(HWND handle, uintptr_t id);
  bool HasTimer(HWND handle, uintptr_t id) const;
  // The earliest time a timer falls due, if any timer runs.
  std::optional<int64_t> NextTimerDue() const;
  // Sends WM_TIMER for the first timer due at nowMs and schedules its next tick; false when none
  // was due.
  bool DeliverDueTimer(int64_t nowMs);
  // How many timers may run at once; the window system's table is finite.
  void SetTimerCapacity(size_t capacity) { timerCapacity_ = capacity; }

  // Forgets every handle, message and timer (between tests).
  void Reset();

 private:
  struct Posted {
    HWND handle;
    TMessage message;
    std::function<void()> action;  // when set, runs instead of delivering the message
  };
  struct Timer {
    HWND handle;
    uintptr_t id;
    uint32_t period;
    int64_t due;
  };

  std::map<HWND, TMessageTarget*> targets_;
  HWND nextHandle_ = 1;
  std::deque<Posted> posted_;
  std::vector<Timer> timers_;
  size_t timerCapacity_ = 10000;
};

bool PostMessage(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam);
intptr_t SendMessage(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// A hidden window that only receives messages, such as timer ticks.
class TUtilityWindow : public TMessageTarget {
 public:
  explicit TUtilityWindow(std::function<void(TMessage&)> windowProc);
  ~TUtilityWindow() override;
  TUtilityWindow(const TUtilityWindow&) = delete;
  TUtilityWindow& operator=(const TUtilityWindow&) = delete;

  HWND Handle() const { return handle_; }
  void HandleMessage(TMessage& message) override { proc_(message); }

 private:
  std::function<void(TMessage&)> proc_;
  HWND handle_;
};

}  // namespace ui
