/*
 * Connects to the compositor, binds the globals it announces and carries each surface from
 * creation through showing and painting to destruction. A surface has its wl_surface from the
 * start, but Present sends nothing until it is visible and configured. Pixels then pass through
 * Framed to Commit, which waits for a free buffer, fills it, marks the damage and commits.
 * Listeners run only while events are dispatched, so a wait or a roundtrip can change the state
 * kept here. Requests sit in the connection until they are flushed, which is why the methods that
 * change a surface end with a flush.
 */
#include "backend/wayland/WaylandBackend.h"

#include <wayland-cursor.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "backend/DisplayScale.h"
#include "backend/ScaledBackend.h"
#include "backend/StartupProbe.h"
#include "backend/wayland/WaylandBackendImpl.h"
#include "core/Exceptions.h"
#include "graphics/Bitmap.h"

namespace ui {

namespace {
// Whether the user asked for a scale in the environment; else the compositor's outputs tell.
bool ScaleAskedFor() {
  // A variable that is set but empty counts as not set.
  for (const char* variable : kScaleVariables) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}
}  // namespace

std::unique_ptr<Backend> CreateWaylandBackend(const std::string& programClass) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    throw EDisplayLost(std::string("Cannot connect to the Wayland compositor ") +
                       (name != nullptr ? "'" + std::string(name) + "' (WAYLAND_DISPLAY)"
                                        : "(WAYLAND_DISPLAY is not set)"));
  }
  auto backend = std::make_unique<wl::WaylandBackend>(display, programClass);
  // The outputs' scales are known by now, because the constructor has made its roundtrips. A scale
  // from the environment takes precedence over them.
  const int scale = ScaleAskedFor() ? ChooseDisplayScale("") : backend->OutputScale();
  backend->SetScale(scale);
  if (scale == 1) return backend;
  return std::make_unique<ScaledBackend>(std::move(backend), scale);
}

}  // namespace ui

namespace ui::wl {

namespace {
// The versions whose requests and events we use, at most: damage in buffer pixels (4),
// popups moved in place (3), axis notches and pointer frames (5), keyboard repeat (4), the
// output's scale (2), releasing the data device (3).
constexpr uint32_t kCompositorVersion = 4;
constexpr uint32_t kWmBaseVersion = 3;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 2;
constexpr uint32_t kDataDeviceVersion = 3;

// Binding a higher version than the compositor offers is a protocol error that ends the
// connection, so the lower of the two is taken: offered 6 and wanted 4 gives 4, offered 3 gives 3.
template <class T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}
}  // namespace

WaylandBackend::WaylandBackend(wl_display* display, std::string programClass)
    : display_(display), programClass_(std::move(programClass)) {
  // Static because libwayland keeps the pointer to the listener and does not copy it.
  static const wl_registry_listener listener = {.global = &WaylandBackend::Global,
                                                .global_remove = &WaylandBackend::GlobalRemoved};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &listener, this);
  // The globals, then what binding them sent: the seat's devices, the outputs' modes.
  wl_display_roundtrip(display_);
  wl_display_roundtrip(display_);
  // Every missing name is gathered before throwing, so that one message tells them all. The other
  // globals are optional, and their pointers stay null.
  std::string missing;
  if (compositor_ == nullptr) missing += " wl_compositor";
  if (shm_ == nullptr) missing += " wl_shm";
  if (wmBase_ == nullptr) missing += " xdg_wm_base";
  if (!missing.empty()) {
    // The destructor does not run for a constructor that throws.
    Disconnect();
    throw EDisplayLost("The Wayland compositor lacks" + missing);
  }
  // Done after the roundtrips, since the registry may announce the seat and the data device
  // manager in either order. Without both, clipboard_ stays null, setting text does nothing and
  // reading gives an empty string.
  if (seat_ != nullptr && dataDeviceManager_ != nullptr) {
    clipboard_ = std::make_unique<WaylandClipboard>(display_, dataDeviceManager_, seat_);
  }
  ThrowIfLost();
  ShownSurfacesPaintedCheck() = [this] { return ShownSurfacesPainted(); };
}

WaylandBackend::~WaylandBackend() {
  // The hook set in the constructor captures this, so it goes before the surfaces it looks at.
  ShownSurfacesPaintedCheck() = nullptr;
  for (auto& [id, s] : surfaces_) {
    // The role objects go before their wl_surface, and all surfaces before xdg_wm_base, which the
    // protocol forbids destroying while xdg surfaces made from it remain.
    Unmap(s);
    s.buffers.reset();
    wl_surface_destroy(s.surface);
  }
  Disconnect();
}

// Serves both the destructor and a constructor about to throw, so any global may be null here. The
// registry is not tested, since it is fetched before anything can fail. Every proxy must go before
// the connection is closed.
void WaylandBackend::Disconnect() {
  clipboard_.reset();
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (dataDeviceManager_ != nullptr) wl_data_device_manager_destroy(dataDeviceManager_);
  for (Output& o : outputs_) wl_output_destroy(o.output);
  if (decorations_ != nullptr) zxdg_decoration_manager_v1_destroy(decorations_);
  if (activationToken_ != nullptr) xdg_activation_token_v1_destroy(activationToken_);
  if (activation_ != nullptr) xdg_activation_v1_destroy(activation_);
  if (wmBase_ != nullptr) xdg_wm_base_destroy(wmBase_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  wl_registry_destroy(registry_);
  // Sends the destroy requests still waiting in the buffer; after the disconnect they could not go
  // out.
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

// Runs once for each announced global, in whatever order the compositor chooses, and again for one
// that appears later, such as an output being plugged in. Interfaces not named here are ignored.
void WaylandBackend::Global(void* data, wl_registry* registry, uint32_t name,
                            const char* interface, uint32_t version) {
  auto* self = static_cast<WaylandBackend*>(data);
  const std::string_view kind = interface;
  if (kind == wl_compositor_interface.name) {
    // Remembered because a wl_surface inherits this version, and Commit must not send requests
    // newer than it.
    self->compositorVersion_ = std::min(version, kCompositorVersion);
    self->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                            kCompositorVersion);
  } else if (kind == wl_shm_interface.name) {
    self->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (kind == xdg_wm_base_interface.name) {
    // A client that leaves pings unanswered may be treated as hung by the compositor.
    static const xdg_wm_base_listener listener = {
        .ping = [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }};
    self->wmBaseVersion_ = std::min(version, kWmBaseVersion);
    self->wmBase_ = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version,
                                      kWmBaseVersion);
    xdg_wm_base_add_listener(self->wmBase_, &listener, self);
  } else if (kind == zxdg_decoration_manager_v1_interface.name) {
    self->decorations_ = Bind<zxdg_decoration_manager_v1>(
        registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
  } else if (kind == xdg_activation_v1_interface.name) {
    self->activation_ =
        Bind<xdg_activation_v1>(registry, name, &xdg_activation_v1_interface, version, 1);
  } else if (kind == wl_seat_interface.name && self->seat_ == nullptr) {
    // One seat is the user's; a second one (a test's virtual devices) is not ours to follow.
    static const wl_seat_listener listener = {
        .capabilities = [](void* backend, wl_seat*, uint32_t capabilities) {
          static_cast<WaylandBackend*>(backend)->SetUpSeat(capabilities);
        },
        .name = [](void*, wl_seat*, const char*) {}};
    self->seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
    wl_seat_add_listener(self->seat_, &listener, self);
  } else if (kind == wl_data_device_manager_interface.name) {
    self->dataDeviceManager_ = Bind<wl_data_device_manager>(
        registry, name, &wl_data_device_manager_interface, version, kDataDeviceVersion);
  } else if (kind == wl_output_interface.name) {
    // libwayland aborts on an event whose listener entry is null, so events of no interest get
    // empty functions.
    static const wl_output_listener listener = {
        .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                       const char*, const char*, int32_t) {},
        .mode =
            [](void* backend, wl_output* output, uint32_t flags, int32_t width, int32_t height,
               int32_t) {
              // A compositor may also list modes that are not in use; only the current one tells
              // the output's size.
              if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
              for (Output& o : static_cast<WaylandBackend*>(backend)->outputs_) {
                // Looked up by proxy, because a pointer to an Output would dangle when outputs_
                // grows or shrinks.
                if (o.output == output) o.mode = {width, height};
              }
            },
        .done = [](void*, wl_output*) {},
        .scale =
            [](void* backend, wl_output* output, int32_t factor) {
              for (Output& o : static_cast<WaylandBackend*>(backend)->outputs_) {
                // At least 1, since ScreenSize divides by it.
                if (o.output == output) o.scale = std::clamp(factor, 1, kMaxDisplayScale);
              }
            },
        .name = [](void*, wl_output*, const char*) {},
        .description = [](void*, wl_output*, const char*) {}};
    Output o;
    o.name = name;
    o.output = Bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
    wl_output_add_listener(o.output, &listener, self);
    self->outputs_.push_back(o);
  }
}

// The name is the registry's number for the global, not a text. Only outputs are followed; the
// removal of any other global changes nothing here, and scale_ stays as it was set.
void WaylandBackend::GlobalRemoved(void* data, wl_registry*, uint32_t name) {
  auto* self = static_cast<WaylandBackend*>(data);
  auto gone = std::find_if(self->outputs_.begin(), self->outputs_.end(),
                           [&](const Output& o) { return o.name == name; });
  if (gone == self->outputs_.end()) return;
  wl_output_destroy(gone->output);
  self->outputs_.erase(gone);
}

// Outputs of scale 1 and 2 give 2; with no output the answer is 1.
int WaylandBackend::OutputScale() const {
  int scale = 1;
  for (const Output& o : outputs_) scale = std::max(scale, o.scale);
  return scale;
}

void WaylandBackend::Flush() {
  wl_display_flush(display_);
  ThrowIfLost();
}

void WaylandBackend::Roundtrip() {
  wl_display_roundtrip(display_);
  ThrowIfLost();
}

// Throws for an unknown id, where Find returns null for callers that may name a surface already
// gone.
WaylandBackend::Surface& WaylandBackend::Get(SurfaceId surface) {
  Surface* s = Find(surface);
  if (s == nullptr) throw EInvalidOperation("No window for surface " + std::to_string(surface));
  return *s;
}

WaylandBackend::Surface* WaylandBackend::Find(SurfaceId surface) {
  auto it = surfaces_.find(surface);
  return it != surfaces_.end() ? &it->second : nullptr;
}

// Sizes grow to whole units, so that nothing of the content is cut.
int WaylandBackend::Units(int devicePixels) const {
  // At scale 2, 5 pixels give (5 + 1) / 2 = 3 units. A size of 0 still gives 1.
  return std::max(1, (devicePixels + scale_ - 1) / scale_);
}

SurfaceId WaylandBackend::CreateSurface(const SurfaceHints& hints, TRect content) {
  // Ids start at 1 and are not reused, so 0 can mean no surface.
  const SurfaceId id = nextId_++;
  Surface& s = surfaces_[id];
  s.backend = this;
  s.id = id;
  s.hints = hints;
  s.content = content;
  s.surface = wl_compositor_create_surface(compositor_);
  // The address stays good until the surface is erased, since a std::map does not move its
  // elements when others come or go.
  wl_surface_set_user_data(s.surface, &s);
  return id;
}

void WaylandBackend::DestroySurface(SurfaceId surface) {
  Surface* s = Find(surface);
  if (s == nullptr) return;
  Unmap(*s);
  s->buffers.reset();
  wl_surface_destroy(s->surface);
  // These ids outlive the surface, and input handled later would otherwise refer to one no longer
  // in the map.
  if (pointerSurface_ == surface) pointerSurface_ = 0;
  if (frameSurface_ == surface) frameSurface_ = 0;
  if (entered_ == surface) entered_ = 0;
  if (drag_.surface == surface) drag_ = {};
  if (closePressed_ == surface) closePressed_ = 0;
  surfaces_.erase(surface);
  // Forms destroy their surfaces as the program ends, also when the compositor has gone.
  wl_display_flush(display_);
}

void WaylandBackend::SetHints(SurfaceId surface, const SurfaceHints& hints) {
  Surface& s = Get(surface);
  const SurfaceHints old = s.hints;
  s.hints = hints;
  // A surface without its role has nothing to update on the compositor's side; the stored hints
  // are all there is to change.
  if (s.xdgSurface == nullptr) return;
  // An xdg role object cannot be turned into one of another kind, so a changed role or kind goes
  // through Replace instead of an update.
  if (RoleOf(hints) != s.role || hints.kind != old.kind) {
    Replace(s);
  } else if (s.toplevel != nullptr) {
    ApplyTopLevelHints(s, &old);
  }
  // Our frame shows the title.
  if (hints.title != old.title && s.frameDrawn) {
    s.frameDrawn = false;
    // Before the first Present there is nothing to send again: that call sends the whole surface
    // anyway.
    if (s.presented) {
      // Nothing of the program's pixels changed: only the frame is drawn and sent again.
      std::vector<TRect> none;
      // Both calls take none by reference, so rectangles that Framed adds to it are there when
      // Commit reads it.
      Commit(s, Framed(s, s.framed, none), none);
    }
  }
  Flush();
}

void WaylandBackend::SetContent(SurfaceId surface, TRect content) {
  Surface& s = Get(surface);
  if (content == s.content) return;
  const bool resized =
      content.Width() != s.content.Width() || content.Height() != s.content.Height();
  if (s.xdgSurface == nullptr) {
    s.content = content;
    return;
  }
  if (s.toplevel != nullptr) {
    // A maximised or tiled window's size is the compositor's; where a top-level is, nobody
    // learns: the program's idea of it stands.
    if (s.hints.maximized) return;
    // Each direction is decided by itself, and an offered size above 0 means the compositor chose
    // it. With 800 x 0 offered and a content of 800 x 300, a request for 600 x 400 gives 800 x
    // 400.
    s.content = Bounds(content.Left, content.Top,
                       s.offered.cx > 0 ? s.content.Width() : content.Width(),
                       s.offered.cy > 0 ? s.content.Height() : content.Height());
    if (resized && !s.hints.resizable) ApplyTopLevelHints(s, &s.hints);
    Flush();
    return;
  }
  s.content = content;
  Replace(s);
  Flush();
}

void WaylandBackend::Show(SurfaceId surface, bool visible) {
  Surface& s = Get(surface);
  // A repeated call must stop here, or Map would run on a surface that already has its role.
  if (s.visible == visible) return;
  s.visible = visible;
  if (visible) {
    Map(s);
  } else {
    Unmap(s);
  }
  Flush();
}

// Stacking is the compositor's: popups lie above their parents, and a top-level rises when
// the user works in it.
void WaylandBackend::Raise(SurfaceId) {}

bool WaylandBackend::Maximized(SurfaceId surface) { return Get(surface).hints.maximized; }

void WaylandBackend::Focus(SurfaceId surface, EventTime) {
  const Surface* s = Find(surface);
  if (s == nullptr) return;
  QueueFocus(router_.FocusRequested(surface));
  // Another top-level of ours has the keyboard: only the compositor can move it.
  const SurfaceId top = router_.KeyboardTop();
  // If the keyboard is in window 1 and the program asks for window 2, the router reports nothing
  // and the compositor is asked instead. If none of our windows has the keyboard, top is 0 and no
  // request is made.
  if (s->toplevel != nullptr && top != 0 && top != surface) RequestActivation(*s);
}

bool WaylandBackend::Presentable(SurfaceId surface) {
  const Surface& s = Get(surface);
  // The xdg shell forbids attaching a buffer before the first configure has been acknowledged.
  return s.visible && s.configured;
}

void WaylandBackend::Present(SurfaceId surface, const TBitmap& pixels,
                             const std::vector<TRect>& areas) {
  Surface& s = Get(surface);
  if (!s.visible || !s.configured) return;
  std::vector<TRect> cut;
  for (const TRect& area : areas) {
    const TRect r = area.Intersect({0, 0, pixels.Width(), pixels.Height()});
    if (!r.IsEmpty()) cut.push_back(r);
  }
  // The compositor has no pixels of this showing yet, so the first frame is sent whole, whatever
  // areas says.
  if (!s.presented) cut = {{0, 0, pixels.Width(), pixels.Height()}};
  // Framed may change cut. From here on its rectangles are read as lying in source, which need not
  // be the program's own bitmap.
  const TBitmap& source = Framed(s, pixels, cut);
  Commit(s, source, cut);
}

void WaylandBackend::Commit(Surface& s, const TBitmap& source, const std::vector<TRect>& areas) {
  if (s.buffers == nullptr) s.buffers = std::make_unique<ShmBuffers>(shm_);
  // Every buffer with the compositor: its release is on the way.
  while (!s.buffers->AnyFree()) {
    // Reading events is what lets a release arrive. A pass that waits up to 1000 ms and brings
    // nothing ends the loop; Fill then returns null if the size is unchanged, and the throw below
    // follows.
    if (!ReadEvents(1000)) break;
  }
  std::vector<TRect> cut = areas;
  // Taken from source again, so that a first commit covers the frame too and not just the content.
  if (!s.presented) cut = {{0, 0, source.Width(), source.Height()}};
  wl_buffer* buffer = s.buffers->Fill(source, cut);
  if (buffer == nullptr) throw EDisplayLost("The Wayland compositor holds every buffer");
  wl_surface_attach(s.surface, buffer, 0, 0);
  if (compositorVersion_ >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
    wl_surface_set_buffer_scale(s.surface, scale_);
  }
  for (const TRect& r : cut) {
    if (compositorVersion_ >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
      wl_surface_damage_buffer(s.surface, r.Left, r.Top, r.Width(), r.Height());
    } else {
      // Older compositors take damage in surface units. The corner rounds down, so one more unit
      // covers what that cuts off: at scale 2, pixels 3 to 6 lie in units 1 to 3, while Units(4)
      // alone would give 2 units and miss pixel 6.
      wl_surface_damage(s.surface, r.Left / scale_, r.Top / scale_, Units(r.Width()) + 1,
                        Units(r.Height()) + 1);
    }
  }
  // Buffer, scale and damage are pending state until this commit, which applies them together.
  wl_surface_commit(s.surface);
  s.presented = true;
  Flush();
}

// Also false when no surface is shown at all, so a true answer means that at least one has been
// painted.
bool WaylandBackend::ShownSurfacesPainted() {
  bool any = false;
  for (const auto& [id, s] : surfaces_) {
    if (!s.visible) continue;
    if (!s.configured || !s.presented) return false;
    any = true;
  }
  // The compositor has taken what was committed once it answers.
  if (any) Roundtrip();
  return any;
}

TSize WaylandBackend::ScreenSize() {
  for (const Output& o : outputs_) {
    // Converts the output's pixels to units by its own scale, then to device pixels by ours: a
    // mode 3840 wide at scale 2 gives 1920 when scale_ is 1 and 3840 when it is 2. Multiplying
    // first keeps the division from losing pixels early.
    if (o.mode.cx > 0) return {o.mode.cx * scale_ / o.scale, o.mode.cy * scale_ / o.scale};
  }
  // No output yet: the size of a common screen, until one comes.
  return {1024 * scale_, 768 * scale_};
}

TPoint WaylandBackend::PointerPosition() { return pointerScreen_; }

void WaylandBackend::SetClipboardText(const std::string& text) {
  // A selection has to carry the serial of a user's input event, and the compositor may ignore one
  // that does not.
  if (clipboard_ != nullptr) clipboard_->SetText(text, lastSerial_);
}

std::string WaylandBackend::ClipboardText() {
  return clipboard_ != nullptr ? clipboard_->Text() : std::string();
}

int64_t WaylandBackend::NowMs() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is set. Its origin is arbitrary, so only
  // differences between two readings mean anything.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace ui::wl
