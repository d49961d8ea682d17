#pragma once
// sd-bus from libsystemd, loaded when the bridge first needs it: a program that is never asked
// for accessibility (BOARDAID_ACCESSIBILITY=0) never loads libsystemd and the libraries it
// brings, and no program loads them before its first frame. The header gives the types and the
// table macros; the functions are called through Sd().

#include <systemd/sd-bus.h>

namespace ui::atspi {

struct SdBusFunctions {
  // sd-bus tells the format of an interface table by this variable's address.
  const unsigned* object_vtable_format;
  decltype(&sd_bus_add_fallback_vtable) add_fallback_vtable;
  decltype(&sd_bus_call_async) call_async;
  decltype(&sd_bus_call) call;
  decltype(&sd_bus_call_method_async) call_method_async;
  decltype(&sd_bus_error_free) error_free;
  decltype(&sd_bus_flush_close_unref) flush_close_unref;
  decltype(&sd_bus_get_events) get_events;
  decltype(&sd_bus_get_fd) get_fd;
  decltype(&sd_bus_get_timeout) get_timeout;
  decltype(&sd_bus_get_unique_name) get_unique_name;
  decltype(&sd_bus_is_open) is_open;
  decltype(&sd_bus_is_ready) is_ready;
  decltype(&sd_bus_match_signal_async) match_signal_async;
  decltype(&sd_bus_message_append) message_append;
  decltype(&sd_bus_message_append_array) message_append_array;
  decltype(&sd_bus_message_close_container) message_close_container;
  decltype(&sd_bus_message_enter_container) message_enter_container;
  decltype(&sd_bus_message_exit_container) message_exit_container;
  decltype(&sd_bus_message_is_method_error) message_is_method_error;
  decltype(&sd_bus_message_new_method_call) message_new_method_call;
  decltype(&sd_bus_message_new_method_return) message_new_method_return;
  decltype(&sd_bus_message_new_signal) message_new_signal;
  decltype(&sd_bus_message_open_container) message_open_container;
  decltype(&sd_bus_message_read) message_read;
  decltype(&sd_bus_message_set_auto_start) message_set_auto_start;
  decltype(&sd_bus_message_skip) message_skip;
  decltype(&sd_bus_message_unref) message_unref;
  decltype(&sd_bus_new) new_bus;
  decltype(&sd_bus_open_user) open_user;
  decltype(&sd_bus_process) process;
  decltype(&sd_bus_ref) ref;
  decltype(&sd_bus_reply_method_return) reply_method_return;
  decltype(&sd_bus_send) send;
  decltype(&sd_bus_set_address) set_address;
  decltype(&sd_bus_set_bus_client) set_bus_client;
  decltype(&sd_bus_slot_set_destroy_callback) slot_set_destroy_callback;
  decltype(&sd_bus_slot_set_floating) slot_set_floating;
  decltype(&sd_bus_slot_unref) slot_unref;
  decltype(&sd_bus_start) start;
  decltype(&sd_bus_unref) unref;
};

// Loads libsystemd once; false when it cannot be loaded or lacks a function.
bool LoadSdBus();
// The functions, once LoadSdBus has succeeded.
const SdBusFunctions& Sd();

// The first entry of an interface table, in place of SD_BUS_VTABLE_START, which names the
// library's format variable and so would link the library: AddFallbackTable fills it in.
inline constexpr sd_bus_vtable kTableStart = [] {
  sd_bus_vtable start{};
  start.type = _SD_BUS_VTABLE_START;
  start.x.start.element_size = sizeof(sd_bus_vtable);
  start.x.start.features = _SD_BUS_VTABLE_PARAM_NAMES;
  return start;
}();

// sd_bus_add_fallback_vtable for a table that starts with kTableStart.
int AddFallbackTable(sd_bus* bus, sd_bus_slot** slot, const char* prefix, const char* interface,
                     sd_bus_vtable* table, sd_bus_object_find_t find, void* userdata);

}  // namespace ui::atspi
