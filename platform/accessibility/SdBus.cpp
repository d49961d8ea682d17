/*
 * Looks up the sd-bus functions in libsystemd at run time and keeps their addresses in one table,
 * which the rest of the bridge reads through Sd(). The table starts out all null, so LoadSdBus
 * must have returned true before anything is called through it or AddFallbackTable is used.
 */
#include "accessibility/SdBus.h"

#include <dlfcn.h>

#include <type_traits>

namespace ui::atspi {

namespace {
SdBusFunctions table;
bool loaded = false;

// One missing name makes the result false, but the lookups go on, so after a failure the table may
// be partly filled.
bool Bind(void* library) {
  bool complete = true;
  // Each entry has its own function type; entry is a reference here, so the reference is stripped
  // to get the pointer type to cast to.
  auto bind = [library, &complete](const char* name, auto& entry) {
    // POSIX guarantees that an address from dlsym converts to a function pointer.
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
    complete = complete && entry != nullptr;
  };
  bind("sd_bus_add_fallback_vtable", table.add_fallback_vtable);
  bind("sd_bus_call_async", table.call_async);
  bind("sd_bus_call", table.call);
  bind("sd_bus_call_method_async", table.call_method_async);
  bind("sd_bus_error_free", table.error_free);
  bind("sd_bus_flush_close_unref", table.flush_close_unref);
  bind("sd_bus_get_events", table.get_events);
  bind("sd_bus_get_fd", table.get_fd);
  bind("sd_bus_get_timeout", table.get_timeout);
  bind("sd_bus_get_unique_name", table.get_unique_name);
  bind("sd_bus_is_open", table.is_open);
  bind("sd_bus_is_ready", table.is_ready);
  bind("sd_bus_match_signal_async", table.match_signal_async);
  bind("sd_bus_message_append", table.message_append);
  bind("sd_bus_message_append_array", table.message_append_array);
  bind("sd_bus_message_close_container", table.message_close_container);
  bind("sd_bus_message_enter_container", table.message_enter_container);
  bind("sd_bus_message_exit_container", table.message_exit_container);
  bind("sd_bus_message_is_method_error", table.message_is_method_error);
  bind("sd_bus_message_new_method_call", table.message_new_method_call);
  bind("sd_bus_message_new_method_return", table.message_new_method_return);
  bind("sd_bus_message_new_signal", table.message_new_signal);
  bind("sd_bus_message_open_container", table.message_open_container);
  bind("sd_bus_message_read", table.message_read);
  bind("sd_bus_message_set_auto_start", table.message_set_auto_start);
  bind("sd_bus_message_skip", table.message_skip);
  bind("sd_bus_message_unref", table.message_unref);
  bind("sd_bus_new", table.new_bus);
  bind("sd_bus_open_user", table.open_user);
  bind("sd_bus_process", table.process);
  bind("sd_bus_ref", table.ref);
  bind("sd_bus_reply_method_return", table.reply_method_return);
  bind("sd_bus_send", table.send);
  bind("sd_bus_set_address", table.set_address);
  bind("sd_bus_set_bus_client", table.set_bus_client);
  bind("sd_bus_slot_set_destroy_callback", table.slot_set_destroy_callback);
  bind("sd_bus_slot_set_floating", table.slot_set_floating);
  bind("sd_bus_slot_unref", table.slot_unref);
  bind("sd_bus_start", table.start);
  bind("sd_bus_unref", table.unref);
  // This symbol is a variable, not a function: its address is kept and its value is not read.
  table.object_vtable_format =
      static_cast<const unsigned*>(dlsym(library, "sd_bus_object_vtable_format"));
  return complete && table.object_vtable_format != nullptr;
}
}  // namespace

bool LoadSdBus() {
  // Only success is remembered; after a failure the next call tries again.
  if (loaded) return true;
  // RTLD_NOW makes unresolved symbols fail here instead of at some later call, and RTLD_LOCAL
  // keeps the library's symbols from libraries loaded afterwards. The library has to stay loaded
  // once bound, because the table points into it.
  void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  loaded = library != nullptr && Bind(library);
  return loaded;
}

const SdBusFunctions& Sd() { return table; }

int AddFallbackTable(sd_bus* bus, sd_bus_slot** slot, const char* prefix, const char* interface,
                     sd_bus_vtable* vtable, sd_bus_object_find_t find, void* userdata) {
  // Written into the caller's own array, which must therefore be writable, and before the
  // registration, in which sd-bus reads the first entry.
  vtable[0].x.start.vtable_format_reference = table.object_vtable_format;
  return table.add_fallback_vtable(bus, slot, prefix, interface, vtable, find, userdata);
}

}  // namespace ui::atspi
