// From the seat to the sink: the pointer in device pixels of the surface it is over, buttons
// and wheel with the user's modifiers, keys through the keymap to the surface the router
// names, and the cursor from the theme.

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>

#include <cmath>
#include <cstdlib>

#include "backend/wayland/WaylandBackendImpl.h"

namespace ui::wl {

namespace {
// A wheel without notches (a touchpad) turns one notch per this much of its continuous amount.
constexpr double kAxisPerNotch = 10;
// Used when XCURSOR_SIZE is unset or is not a positive number.
constexpr int kDefaultCursorSize = 24;

// The data of each listener here is the backend that SetUpSeat passed when adding it.
WaylandBackend& Self(void* data) { return *static_cast<WaylandBackend*>(data); }

// Buttons other than these three give nullopt, and PointerButton drops them.
std::optional<MouseButton> ButtonOf(uint32_t button) {
  switch (button) {
    case BTN_LEFT: return MouseButton::Left;
    case BTN_RIGHT: return MouseButton::Right;
    case BTN_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}
}  // namespace

// Brings pointer_ and keyboard_ in line with the capabilities the seat has now. Devices are
// created or destroyed only on a change, so a repeated call with the same bits does nothing. The
// listener tables are static because libwayland keeps pointers to them.
void WaylandBackend::SetUpSeat(uint32_t capabilities) {
  static const wl_pointer_listener pointerListener = {
      .enter = [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) { Self(data).PointerEntered(surface, serial, x, y); },
      .leave = [](void* data, wl_pointer*, uint32_t,
                  wl_surface* surface) { Self(data).PointerLeft(surface); },
      .motion = [](void* data, wl_pointer*, uint32_t time, wl_fixed_t x,
                   wl_fixed_t y) { Self(data).PointerMotion(time, x, y); },
      .button = [](void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button,
                   uint32_t state) { Self(data).PointerButton(serial, time, button, state); },
      .axis = [](void* data, wl_pointer*, uint32_t time, uint32_t axis,
                 wl_fixed_t value) { Self(data).PointerAxis(time, axis, value); },
      .frame = [](void* data, wl_pointer*) { Self(data).PointerFrame(); },
      .axis_source = [](void*, wl_pointer*, uint32_t) {},
      .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
      .axis_discrete = [](void* data, wl_pointer*, uint32_t axis,
                          int32_t discrete) { Self(data).PointerAxisDiscrete(axis, discrete); },
      .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {}};
  static const wl_keyboard_listener keyboardListener = {
      .keymap = [](void* data, wl_keyboard*, uint32_t format, int32_t fd,
                   uint32_t size) { Self(data).KeyboardKeymap(format, fd, size); },
      .enter = [](void* data, wl_keyboard*, uint32_t serial, wl_surface* surface,
                  wl_array*) { Self(data).KeyboardEntered(surface, serial); },
      .leave = [](void* data, wl_keyboard*, uint32_t,
                  wl_surface* surface) { Self(data).KeyboardLeft(surface); },
      .key = [](void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key,
                uint32_t state) { Self(data).KeyboardKey(serial, time, key, state); },
      .modifiers = [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                      uint32_t locked, uint32_t group) {
        Self(data).xkb_.SetModifiers(depressed, latched, locked, group);
      },
      .repeat_info = [](void* data, wl_keyboard*, int32_t rate, int32_t delay) {
        Self(data).repeat_.SetRate(rate, delay);
      }};
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &pointerListener, this);
  } else if (!pointer && pointer_ != nullptr) {
    wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
  }
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &keyboardListener, this);
  } else if (!keyboard && keyboard_ != nullptr) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    // The release of a held key can no longer arrive, so the repeat would otherwise go on without
    // end.
    repeat_.Stop();
  }
}

SurfaceId WaylandBackend::SurfaceOf(wl_surface* surface) const {
  // libwayland passes null for a surface we have already destroyed, as when a leave crosses its
  // destruction. 0 stands for no surface throughout.
  if (surface == nullptr) return 0;
  // Our surfaces carry their record; the cursor's carries none.
  auto* s = static_cast<const Surface*>(wl_surface_get_user_data(surface));
  return s != nullptr ? s->id : 0;
}

TPoint WaylandBackend::DevicePoint(wl_fixed_t x, wl_fixed_t y) const {
  return {static_cast<int>(std::floor(wl_fixed_to_double(x) * scale_)),
          static_cast<int>(std::floor(wl_fixed_to_double(y) * scale_))};
}

// The pointer at local (device pixels, relative to the whole surface, frame and all): inside
// the content the program hears of it; on our frame it is over none of the program's insides.
void WaylandBackend::PointerAt(SurfaceId surface, TPoint local) {
  const Surface& s = surfaces_.at(surface);
  const TRect outer = Outer(s);
  const FrameExtents f = FrameOf(s);
  // Kept up to date during a drag too, since EndDrag takes the distance moved from it; everything
  // after the next line is skipped until the popup is dropped.
  pointerScreen_ = {outer.Left + local.X, outer.Top + local.Y};
  if (drag_.surface != 0) return;
  const TPoint inContent{local.X - f.left, local.Y - f.top};
  // With a frame 8 wide at the left and 30 high at the top, local (20, 50) is (12, 20) in the
  // content, while (20, 10) gives a negative Y and so belongs to the frame.
  if (Bounds(0, 0, s.content.Width(), s.content.Height()).Contains(inContent)) {
    frameSurface_ = 0;
    pointerSurface_ = surface;
    pointerLocal_ = inContent;
    // Only marks the move. FlushMotion reports the newest position when another event is queued or
    // the queue is delivered.
    motion_ = true;
    return;
  }
  frameLocal_ = local;
  // Further moves on the same frame only update frameLocal_; the program is told once that the
  // pointer left its content.
  if (frameSurface_ == surface) return;
  frameSurface_ = surface;
  if (pointerSurface_ != 0) {
    // Must come before pointerSurface_ is cleared, as FlushMotion discards a move that has no
    // surface.
    FlushMotion();
    pointerSurface_ = 0;
  }
  Queue([at = pointerScreen_, time = eventTime_](BackendSink& sink) {
    sink.PointerLeftSurfaces(at, time);
  });
}

void WaylandBackend::PointerEntered(wl_surface* surface, uint32_t serial, wl_fixed_t x,
                                    wl_fixed_t y) {
  // Wayland leaves the cursor undefined on each entry, and set_cursor needs the serial of that
  // entry.
  SetCursor(serial);
  entered_ = SurfaceOf(surface);
  if (entered_ == 0) return;
  // An entry in the same group as the leave means that the pointer went straight from one of our
  // surfaces to another, so no leave is reported.
  leavePending_ = false;
  PointerAt(entered_, DevicePoint(x, y));
}

// Where the pointer went, nobody tells: it is taken to be just past the edge of the surface
// nearest to where it was last seen, so that the program finds it outside.
void WaylandBackend::PointerLeft(wl_surface* surface) {
  const SurfaceId id = SurfaceOf(surface);
  // A leave for a surface that is not the entered one must not disturb the current state.
  if (id == 0 || id != entered_) return;
  entered_ = 0;
  // The last move is queued while pointerSurface_ still names its surface.
  FlushMotion();
  const TRect outer = Outer(surfaces_.at(id));
  const TPoint p = pointerScreen_;
  // Right and Bottom lie just outside the rectangle, hence the -1. For an outer of 100 to 300 by
  // 50 to 250 and a pointer last at (297, 120), the distances are 197, 2, 70 and 129: the right
  // edge is nearest and X becomes 300, with Y kept.
  const int toLeft = p.X - outer.Left, toRight = outer.Right - 1 - p.X;
  const int toTop = p.Y - outer.Top, toBottom = outer.Bottom - 1 - p.Y;
  const int nearest = std::min({toLeft, toRight, toTop, toBottom});
  if (nearest == toLeft) {
    pointerScreen_.X = outer.Left - 1;
  } else if (nearest == toRight) {
    pointerScreen_.X = outer.Right;
  } else if (nearest == toTop) {
    pointerScreen_.Y = outer.Top - 1;
  } else {
    pointerScreen_.Y = outer.Bottom;
  }
  pointerSurface_ = 0;
  frameSurface_ = 0;
  // Held back until PointerFrame, so that an entry in the same group can cancel it.
  leavePending_ = true;
  // Without pointer frames, an entry into another of ours would have come first.
  if (wl_pointer_get_version(pointer_) < WL_POINTER_FRAME_SINCE_VERSION) PointerFrame();
}

void WaylandBackend::PointerMotion(uint32_t time, wl_fixed_t x, wl_fixed_t y) {
  NoteEventTime(time);
  if (entered_ != 0) PointerAt(entered_, DevicePoint(x, y));
}

void WaylandBackend::PointerButton(uint32_t serial, uint32_t time, uint32_t button,
                                   uint32_t state) {
  NoteEventTime(time);
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  // The serial of the latest press, of a button or a key; releases do not change it.
  if (down) lastSerial_ = serial;
  const std::optional<MouseButton> which = ButtonOf(button);
  if (!which) return;
  // The drag is tested as well because PointerLeft clears frameSurface_, and the release must
  // still reach EndDrag.
  if (drag_.surface != 0 || frameSurface_ != 0) {
    if (*which == MouseButton::Left) FrameButton(down, serial);
    return;
  }
  if (pointerSurface_ == 0) return;
  const SurfaceId id = pointerSurface_;
  const TPoint local = pointerLocal_;
  const InputState modifiers = xkb_.State();
  const MouseButton b = *which;
  // Everything is captured by value, since the event runs later, when the pointer and modifiers
  // may have changed. Queue puts any pending move ahead of it.
  Queue([=, time = eventTime_](BackendSink& sink) {
    sink.ButtonChanged(id, local, b, down, modifiers, time);
  });
}

void WaylandBackend::PointerAxis(uint32_t time, uint32_t axis, wl_fixed_t value) {
  NoteEventTime(time);
  // The axis indexes arrays of two, so other values have to be stopped here.
  if (axis > WL_POINTER_AXIS_HORIZONTAL_SCROLL) return;
  axisValue_[axis] += wl_fixed_to_double(value);
  // Older pointers send no frame event, so each axis event is a group of its own.
  if (wl_pointer_get_version(pointer_) < WL_POINTER_FRAME_SINCE_VERSION) PointerFrame();
}

void WaylandBackend::PointerAxisDiscrete(uint32_t axis, int32_t discrete) {
  if (axis <= WL_POINTER_AXIS_HORIZONTAL_SCROLL) axisDiscrete_[axis] += discrete;
}

// The end of one group of pointer events: a leave with no entry into another of ours, and
// the wheel's notches in it.
void WaylandBackend::PointerFrame() {
  if (leavePending_) {
    leavePending_ = false;
    Queue([at = pointerScreen_, time = eventTime_](BackendSink& sink) {
    sink.PointerLeftSurfaces(at, time);
  });
  }
  int notches[2] = {0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    // Whole notches win over the continuous amount sent along with them, which would otherwise
    // count the same turn twice. The remainder is dropped so that an earlier touchpad scroll does
    // not leak into a wheel's.
    if (axisDiscrete_[axis] != 0) {
      notches[axis] = axisDiscrete_[axis];
      axisRemainder_[axis] = 0;
    } else {
      axisRemainder_[axis] += axisValue_[axis];
      // The cast rounds towards zero and the rest is carried over: a remainder of 7 plus 6 is 13,
      // giving one notch and leaving 3; -13 gives -1 and leaves -3.
      notches[axis] = static_cast<int>(axisRemainder_[axis] / kAxisPerNotch);
      axisRemainder_[axis] -= notches[axis] * kAxisPerNotch;
    }
    axisDiscrete_[axis] = 0;
    axisValue_[axis] = 0;
  }
  // Notches turned over a frame, or over no surface of ours, are dropped, though their amounts
  // have been used up above.
  if ((notches[0] == 0 && notches[1] == 0) || pointerSurface_ == 0) return;
  const SurfaceId id = pointerSurface_;
  const TPoint local = pointerLocal_;
  const InputState modifiers = xkb_.State();
  const int x = notches[WL_POINTER_AXIS_HORIZONTAL_SCROLL];
  const int y = notches[WL_POINTER_AXIS_VERTICAL_SCROLL];
  Queue([=, time = eventTime_](BackendSink& sink) {
    sink.WheelTurned(id, local, x, y, modifiers, time);
  });
}

void WaylandBackend::SetCursor(uint32_t serial) {
  if (pointer_ == nullptr) return;
  // Loaded once, at the first entry, for the scale of that moment. If loading fails, the next
  // entry tries again.
  if (cursorTheme_ == nullptr) {
    const char* sizeText = std::getenv("XCURSOR_SIZE");
    const int size = sizeText != nullptr && std::atoi(sizeText) > 0 ? std::atoi(sizeText)
                                                                    : kDefaultCursorSize;
    cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size * scale_, shm_);
    if (cursorTheme_ == nullptr) return;
    cursorSurface_ = wl_compositor_create_surface(compositor_);
  }
  wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
  if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "default");
  if (cursor == nullptr || cursor->image_count == 0) return;
  // Only the first image is used, so an animated cursor stands still.
  wl_cursor_image* image = cursor->images[0];
  wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
  // The request exists only from that version of the surface on; sending it to an older one is a
  // protocol error.
  if (compositorVersion_ >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
    wl_surface_set_buffer_scale(cursorSurface_, scale_);
  }
  wl_surface_damage(cursorSurface_, 0, 0, static_cast<int32_t>(image->width),
                    static_cast<int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
  // The hotspot is given in surface coordinates, not buffer pixels: at scale 2, an image's (8, 6)
  // becomes (4, 3).
  wl_pointer_set_cursor(pointer_, serial, cursorSurface_,
                        static_cast<int32_t>(image->hotspot_x) / scale_,
                        static_cast<int32_t>(image->hotspot_y) / scale_);
}

void WaylandBackend::KeyboardKeymap(uint32_t format, int32_t fd, uint32_t size) {
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // A keymap in another format, or one that cannot be mapped, leaves the previous one in use.
    if (text != MAP_FAILED) {
      xkb_.SetKeymap(static_cast<const char*>(text), size);
      // The text is gone after this, so SetKeymap must be done with it when it returns.
      munmap(text, size);
    }
  }
  // The descriptor is ours whatever the format, and would leak if closed only on success.
  close(fd);
}

void WaylandBackend::KeyboardEntered(wl_surface* surface, uint32_t) {
  QueueFocus(router_.KeyboardEntered(SurfaceOf(surface)));
}

void WaylandBackend::KeyboardLeft(wl_surface* surface) {
  // The key's release will go to another client, so the repeat has to end here.
  repeat_.Stop();
  QueueFocus(router_.KeyboardLeft(SurfaceOf(surface)));
}

void WaylandBackend::KeyboardKey(uint32_t serial, uint32_t time, uint32_t key, uint32_t state) {
  NoteEventTime(time);
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
    // The sink hears only of presses; a release matters just to the repeat.
    repeat_.Released(key);
    return;
  }
  lastSerial_ = serial;
  DeliverKey(key);
  if (xkb_.Repeats(key)) {
    repeat_.Pressed(key, NowMs());
  } else {
    // Pressing a key that does not repeat also ends the repeat of one still held down.
    repeat_.Stop();
  }
}

// Serves both fresh presses and the repeats that WaitEvents finds due. The target is asked for
// each time, so a repeat follows the router if the target changes. A repeat has no time of its own
// and carries that of the last event noted.
void WaylandBackend::DeliverKey(uint32_t key) {
  const KeyInput input = xkb_.Press(key);
  const SurfaceId target = router_.KeyTarget();
  if (input.key == Key::Unknown || target == 0) return;
  const InputState modifiers = xkb_.State();
  Queue([target, input, modifiers, time = eventTime_](BackendSink& sink) {
    sink.KeyPressed(target, input.key, input.text, modifiers, time);
  });
}

// Reports are queued one by one in the router's order, so the sink sees the changes of focus in
// that order.
void WaylandBackend::QueueFocus(const FocusReports& reports) {
  for (const FocusReport& r : reports) {
    Queue([r, time = eventTime_](BackendSink& sink) {
      sink.FocusChanged(r.surface, r.focused, time);
    });
  }
}

void WaylandBackend::NoteEventTime(uint32_t time) {
  // Wayland's 32-bit milliseconds wrap after about 49.7 days. The signed difference carries the
  // count across: from 4294967290, a time of 5 is 11 later and gives 4294967301. The first time is
  // taken as it is.
  const EventTime next =
      eventTime_ == 0 ? time
                      : eventTime_ + static_cast<int32_t>(time - static_cast<uint32_t>(eventTime_));
  // An event stamped earlier than the last one gives a negative difference; the time then stays
  // put, so it never runs backwards.
  eventTime_ = std::max(eventTime_, next);
}

}  // namespace ui::wl
