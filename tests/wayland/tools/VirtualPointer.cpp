// A pointer for tests on wlroots compositors, which have no packaged tool that moves one:
//   wl-virtual-pointer WIDTH HEIGHT move X Y
//   wl-virtual-pointer WIDTH HEIGHT click X Y
//   wl-virtual-pointer WIDTH HEIGHT wheel X Y NOTCHES
//   wl-virtual-pointer WIDTH HEIGHT drag X Y X2 Y2
//   wl-virtual-pointer WIDTH HEIGHT hold X Y
// X and Y are in the compositor's layout of WIDTH x HEIGHT. Ends once the compositor has taken
// the events; a non-zero status says why not. hold keeps its pointer until it is ended: while
// one is held the seat has a pointer, as with a mouse plugged in, and clients have theirs
// before the first click of the others comes.

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

zwlr_virtual_pointer_manager_v1* manager = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

int Usage() {
  std::fputs("usage: wl-virtual-pointer WIDTH HEIGHT move|click|hold X Y, wheel X Y NOTCHES, or "
             "drag X Y X2 Y2\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return Usage();
  const uint32_t width = static_cast<uint32_t>(std::atoi(argv[1]));
  const uint32_t height = static_cast<uint32_t>(std::atoi(argv[2]));
  const std::string action = argv[3];
  const uint32_t x = static_cast<uint32_t>(std::atoi(argv[4]));
  const uint32_t y = static_cast<uint32_t>(std::atoi(argv[5]));
  if ((action == "wheel" && argc < 7) || (action == "drag" && argc < 8)) return Usage();
  if (action != "move" && action != "click" && action != "wheel" && action != "drag" &&
      action != "hold") {
    return Usage();
  }

  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fputs("wl-virtual-pointer: no Wayland compositor\n", stderr);
    return 1;
  }
  static const wl_registry_listener listener = {.global = Global,
                                                .global_remove = [](void*, wl_registry*,
                                                                    uint32_t) {}};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, nullptr);
  wl_display_roundtrip(display);
  if (manager == nullptr) {
    std::fputs("wl-virtual-pointer: the compositor offers no virtual pointers\n", stderr);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, nullptr);
  // Event times on the monotonic clock in milliseconds, as input devices give them.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint32_t time = static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
  zwlr_virtual_pointer_v1_motion_absolute(pointer, time, x, y, width, height);
  zwlr_virtual_pointer_v1_frame(pointer);
  if (action == "click") {
    zwlr_virtual_pointer_v1_button(pointer, ++time, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, ++time, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
  } else if (action == "drag") {
    const uint32_t x2 = static_cast<uint32_t>(std::atoi(argv[6]));
    const uint32_t y2 = static_cast<uint32_t>(std::atoi(argv[7]));
    zwlr_virtual_pointer_v1_button(pointer, ++time, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    // The press reaches the client before the move does, as a hand gives them.
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_motion_absolute(pointer, ++time, x2, y2, width, height);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_button(pointer, ++time, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
  } else if (action == "wheel") {
    const int notches = std::atoi(argv[6]);
    zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
    zwlr_virtual_pointer_v1_axis_discrete(pointer, ++time, WL_POINTER_AXIS_VERTICAL_SCROLL,
                                          wl_fixed_from_int(15 * notches), notches);
    zwlr_virtual_pointer_v1_frame(pointer);
  }
  wl_display_roundtrip(display);
  if (action == "hold") {
    for (;;) pause();
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(manager);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
