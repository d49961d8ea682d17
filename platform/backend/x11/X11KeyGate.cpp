// Key presses held for a screen reader: each waits for the gate's word, and the ones behind it
// wait too, so that none is lost or overtaken.

#include <algorithm>

#include "backend/x11/X11BackendImpl.h"
#include "backend/x11/XKeyboard.h"

namespace ui::x11 {

bool X11Backend::DeliverKey(XKeyEvent& event, SurfaceId id, BackendSink& sink) {
  KeyInput key = TranslateKey(event);
  if (key.key == Key::Unknown) return false;
  // A key held for a screen reader's answer comes at the time it is let through, after what
  // came meanwhile: the sink's times never go back.
  sink.KeyPressed(id, key.key, key.text, StateFromMask(event.state), eventTime_);
  return true;
}

void X11Backend::HoldKey(const XKeyEvent& event) {
  HeldKey held{nextKeyId_++, event};
  if (keyGate_ == nullptr) {
    // A gate went away while keys waited: this one queues behind them, already let through.
    held.decided = true;
  }
  heldKeys_.push_back(held);
  if (keyGate_ != nullptr) {
    RawKeyPress raw = DescribeKey(heldKeys_.back().event);
    raw.id = held.id;
    keyGate_->Offer(raw);
  }
}

bool X11Backend::DeliverDecidedKeys(BackendSink& sink) {
  bool delivered = false;
  while (!heldKeys_.empty() && heldKeys_.front().decided) {
    HeldKey key = heldKeys_.front();
    heldKeys_.pop_front();
    auto found = byWindow_.find(key.event.window);
    if (key.deliver && found != byWindow_.end()) {
      delivered = DeliverKey(key.event, found->second, sink) || delivered;
    }
  }
  return delivered;
}

void X11Backend::SetKeyGate(KeyGate* gate) {
  keyGate_ = gate;
  if (gate != nullptr) return;
  for (HeldKey& key : heldKeys_) {
    if (!key.decided) key = {key.id, key.event, true, true};
  }
}

void X11Backend::DecideKey(uint64_t id, bool deliver) {
  auto found = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                            [id](const HeldKey& key) { return key.id == id; });
  if (found == heldKeys_.end()) return;
  found->decided = true;
  found->deliver = deliver;
}

}  // namespace ui::x11
