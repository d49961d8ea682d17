#include "accessibility/KeyForwarder.h"

namespace ui::atspi {

namespace {
constexpr uint32_t kKeyPressed = 0;

// One press waiting for its answer; freed with the call's slot.
struct Asked {
  Backend* backend;
  uint64_t id;
};

void Free(void* userdata) { delete static_cast<Asked*>(userdata); }
}  // namespace

KeyForwarder::KeyForwarder(sd_bus* bus, Backend& backend) : bus_(Sd().ref(bus)), backend_(backend) {
  backend_.SetKeyGate(this);
}

KeyForwarder::~KeyForwarder() {
  // Presses still waiting go to the program; answers that come later find no press.
  backend_.SetKeyGate(nullptr);
  Sd().unref(bus_);
}

void KeyForwarder::Offer(const RawKeyPress& key) {
  sd_bus_message* call = nullptr;
  sd_bus_slot* slot = nullptr;
  int r = Sd().message_new_method_call(
      bus_, &call, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry/deviceeventcontroller",
      "org.a11y.atspi.DeviceEventController", "NotifyListenersSync");
  if (r >= 0) {
    // The registry (2.46) reads keycode and modifiers as 16-bit numbers, whatever its
    // introspection data says; it refuses the 32-bit ones.
    r = Sd().message_append(call, "(uinnisb)", kKeyPressed, static_cast<int32_t>(key.keysym),
                            static_cast<int16_t>(key.keycode), static_cast<int16_t>(key.modifiers),
                            static_cast<int32_t>(key.time), key.text.c_str(),
                            key.typesText ? 1 : 0);
  }
  auto* asked = new Asked{&backend_, key.id};
  if (r >= 0) {
    r = Sd().call_async(bus_, &slot, call, &KeyForwarder::Answered, asked,
                        static_cast<uint64_t>(kWaitMs) * 1000);
  }
  Sd().message_unref(call);
  if (r < 0) {
    delete asked;
    backend_.DecideKey(key.id, true);
    return;
  }
  Sd().slot_set_destroy_callback(slot, &Free);
  Sd().slot_set_floating(slot, 1);
  Sd().slot_unref(slot);
}

// An error (no controller, or no answer in time) gives the program the press.
int KeyForwarder::Answered(sd_bus_message* reply, void* userdata, sd_bus_error*) {
  auto* asked = static_cast<Asked*>(userdata);
  int consumed = 0;
  if (Sd().message_is_method_error(reply, nullptr) ||
      Sd().message_read(reply, "b", &consumed) < 0) {
    consumed = 0;
  }
  asked->backend->DecideKey(asked->id, consumed == 0);
  return 0;
}

}  // namespace ui::atspi
