#pragma once
// Forwards every key press to the registry's device event controller, so that a screen
// reader's own keys work: the press waits for the answer (at most kWaitMs) and goes to the
// program unless the screen reader took it.

#include "accessibility/SdBus.h"
#include "backend/Backend.h"

namespace ui::atspi {

class KeyForwarder : public KeyGate {
 public:
  static constexpr int kWaitMs = 250;

  KeyForwarder(sd_bus* bus, Backend& backend);
  ~KeyForwarder() override;
  KeyForwarder(const KeyForwarder&) = delete;
  KeyForwarder& operator=(const KeyForwarder&) = delete;

  void Offer(const RawKeyPress& key) override;

 private:
  static int Answered(sd_bus_message* reply, void* userdata, sd_bus_error* error);

  sd_bus* bus_;
  Backend& backend_;
};

}  // namespace ui::atspi
