#include "core/MessageQueue.h"

#include <algorithm>

namespace ui {

TMessageQueue& TMessageQueue::Instance() {
  static TMessageQueue queue;
  return queue;
}

HWND TMessageQueue::Register(TMessageTarget* target) {
  HWND handle = nextHandle_++;
  targets_[handle] = target;
  return handle;
}

void TMessageQueue::Unregister(HWND handle) {
  targets_.erase(handle);
  std::erase_if(timers_, [handle](const Timer& t) { return t.handle == handle; });
}

TMessageTarget* TMessageQueue::Find(HWND handle) const {
  auto it = targets_.find(handle);
  return it == targets_.end() ? nullptr : it->second;
}

bool TMessageQueue::Post(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (Find(handle) == nullptr) return false;
  posted_.push_back({handle, TMessage{msg, wParam, lParam, 0}, nullptr});
  return true;
}

void TMessageQueue::PostAction(std::function<void()> action) {
  posted_.push_back({0, TMessage{}, std::move(action)});
}

intptr_t TMessageQueue::Send(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  TMessageTarget* target = Find(handle);
  if (target == nullptr) return 0;
  TMessage message{msg, wParam, lParam, 0};
  target->HandleMessage(message);
  return message.Result;
}

bool TMessageQueue::DeliverPosted() {
  if (posted_.empty()) return false;
  Posted p = std::move(posted_.front());
  posted_.pop_front();
  if (p.action) {
    p.action();
  } else if (TMessageTarget* target = Find(p.handle)) {
    target->HandleMessage(p.message);
  }
  return true;
}

bool TMessageQueue::SetTimer(HWND handle, uintptr_t id, uint32_t periodMs, int64_t nowMs) {
  if (Find(handle) == nullptr) return false;
  for (Timer& t : timers_) {
    if (t.handle == handle && t.id == id) {
      t.period = periodMs;
      t.due = nowMs + periodMs;
      return true;
    }
  }
  if (timers_.size() >= timerCapacity_) return false;
  timers_.push_back({handle, id, periodMs, nowMs + periodMs});
  return true;
}

bool TMessageQueue::KillTimer(HWND handle, uintptr_t id) {
  return std::erase_if(timers_, [&](const Timer& t) { return t.handle == handle && t.id == id; }) >
         0;
}

bool TMessageQueue::HasTimer(HWND handle, uintptr_t id) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return t.handle == handle && t.id == id; });
}

std::optional<int64_t> TMessageQueue::NextTimerDue() const {
  std::optional<int64_t> next;
  for (const Timer& t : timers_) {
    if (!next || t.due < *next) next = t.due;
  }
  return next;
}

bool TMessageQueue::DeliverDueTimer(int64_t nowMs) {
  auto due = std::min_element(timers_.begin(), timers_.end(),
                              [](const Timer& a, const Timer& b) { return a.due < b.due; });
  if (due == timers_.end() || due->due > nowMs) return false;
  // Like the window system, a late timer ticks once, not once for every period it missed.
  due->due = nowMs + due->period;
  HWND handle = due->handle;
  uintptr_t id = due->id;
  Send(handle, WM_TIMER, id, 0);
  return true;
}

void TMessageQueue::Reset() {
  targets_.clear();
  posted_.clear();
  timers_.clear();
  timerCapacity_ = 10000;
}

bool PostMessage(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return TMessageQueue::Instance().Post(handle, msg, wParam, lParam);
}

intptr_t SendMessage(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return TMessageQueue::Instance().Send(handle, msg, wParam, lParam);
}

TUtilityWindow::TUtilityWindow(std::function<void(TMessage&)> windowProc)
    : proc_(std::move(windowProc)), handle_(TMessageQueue::Instance().Register(this)) {}

TUtilityWindow::~TUtilityWindow() { TMessageQueue::Instance().Unregister(handle_); }

}  // namespace ui
