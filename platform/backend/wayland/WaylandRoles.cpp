// What each surface is to the compositor: a top-level (the main window, the help and support
// windows, message boxes), a popup without a grab beside a ring, or a grabbing popup (menus,
// drop-down lists). A role lives while the surface is shown.

#include <algorithm>

#include "backend/wayland/PopupPlacement.h"
#include "backend/wayland/WaylandBackendImpl.h"

namespace ui::wl {

Role WaylandBackend::RoleOf(const SurfaceHints& hints) const {
  auto parent = surfaces_.find(hints.transientFor);
  const bool parentShown = parent != surfaces_.end() && parent->second.xdgSurface != nullptr;
  if (!parentShown) return Role::TopLevel;
  if (hints.kind == SurfaceKind::Popup) return Role::GrabbingPopup;
  // A tool window that stays on top of the main window floats beside what it explains.
  if (hints.kind == SurfaceKind::Tool && hints.stayOnTop) return Role::Popup;
  return Role::TopLevel;
}

void WaylandBackend::Map(Surface& s) {
  static const xdg_surface_listener listener = {
      .configure = [](void* data, xdg_surface* xdg, uint32_t serial) {
        xdg_surface_ack_configure(xdg, serial);
        auto* surface = static_cast<Surface*>(data);
        surface->backend->SurfaceConfigured(*surface);
      }};
  s.role = RoleOf(s.hints);
  s.configured = false;
  s.mappedForSize = false;
  s.presented = false;
  s.offered = {};
  s.xdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, s.surface);
  xdg_surface_add_listener(s.xdgSurface, &listener, &s);
  if (s.role == Role::TopLevel) {
    MakeTopLevel(s);
  } else {
    MakePopup(s);
  }
  s.mappedAt = ++mappings_;
  wl_surface_commit(s.surface);
  router_.Add(s.id, s.role, s.role == Role::TopLevel ? 0 : TopLevelOf(s.parent));
  router_.Shown(s.id, true);
  // Popups of this window that were shown while it was hidden come back with it.
  for (auto& [id, child] : surfaces_) {
    if (child.visible && child.xdgSurface == nullptr && child.hints.transientFor == s.id) {
      Map(child);
    }
  }
}

void WaylandBackend::Unmap(Surface& s) {
  if (s.xdgSurface == nullptr) return;
  // Popups go before their parent, the top-most first.
  for (auto& [id, child] : surfaces_) {
    if (child.xdgSurface != nullptr && child.parent == s.id) Unmap(child);
  }
  QueueFocus(router_.Shown(s.id, false));
  router_.Remove(s.id);
  if (s.decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(s.decoration);
  if (s.toplevel != nullptr) xdg_toplevel_destroy(s.toplevel);
  if (s.popup != nullptr) xdg_popup_destroy(s.popup);
  xdg_surface_destroy(s.xdgSurface);
  s.decoration = nullptr;
  s.toplevel = nullptr;
  s.popup = nullptr;
  s.xdgSurface = nullptr;
  s.parent = 0;
  s.configured = false;
  s.presented = false;
  wl_surface_attach(s.surface, nullptr, 0, 0);
  wl_surface_commit(s.surface);
}

// A surface that changes its role, or a popup that moves on a compositor that cannot move
// popups, is taken down and shown again.
void WaylandBackend::Replace(Surface& s) {
  if (s.popup != nullptr && s.role == RoleOf(s.hints) &&
      wmBaseVersion_ >= XDG_POPUP_REPOSITION_SINCE_VERSION) {
    Surface* parent = Find(s.parent);
    if (parent != nullptr) {
      xdg_positioner* positioner = PositionerFor(s, *parent);
      xdg_popup_reposition(s.popup, positioner, ++repositions_);
      xdg_positioner_destroy(positioner);
      return;
    }
  }
  Unmap(s);
  Map(s);
}

SurfaceId WaylandBackend::TopLevelOf(SurfaceId surface) const {
  for (;;) {
    auto it = surfaces_.find(surface);
    if (it == surfaces_.end()) return 0;
    if (it->second.role == Role::TopLevel) return surface;
    surface = it->second.parent;
  }
}

void WaylandBackend::MakeTopLevel(Surface& s) {
  static const xdg_toplevel_listener listener = {
      .configure =
          [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
            static_cast<Surface*>(data)->offered = {width, height};
          },
      .close =
          [](void* data, xdg_toplevel*) {
            auto* closed = static_cast<Surface*>(data);
            const SurfaceId id = closed->id;
            closed->backend->Queue([id](BackendSink& sink) { sink.CloseRequested(id); });
          },
      .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
      .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {}};
  s.toplevel = xdg_surface_get_toplevel(s.xdgSurface);
  xdg_toplevel_add_listener(s.toplevel, &listener, &s);
  xdg_toplevel_set_app_id(s.toplevel, programClass_.c_str());
  ApplyTopLevelHints(s, nullptr);
  if (decorations_ != nullptr) {
    s.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, s.toplevel);
    zxdg_toplevel_decoration_v1_set_mode(s.decoration,
                                         DrawsFrame(s.hints.kind)
                                             ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE
                                             : ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
}

// Writes what changed since old, everything without old.
void WaylandBackend::ApplyTopLevelHints(Surface& s, const SurfaceHints* old) {
  const SurfaceHints& now = s.hints;
  if (old == nullptr || now.title != old->title) {
    xdg_toplevel_set_title(s.toplevel, now.title.c_str());
  }
  if (old == nullptr || now.transientFor != old->transientFor) {
    Surface* parent = Find(now.transientFor);
    xdg_toplevel_set_parent(s.toplevel, parent != nullptr ? parent->toplevel : nullptr);
  }
  const FrameExtents f = FrameOf(s);
  if (!now.resizable) {
    const int width = Units(s.content.Width() + f.left + f.right);
    const int height = Units(s.content.Height() + f.top + f.bottom);
    xdg_toplevel_set_min_size(s.toplevel, width, height);
    xdg_toplevel_set_max_size(s.toplevel, width, height);
  } else if (old == nullptr || now.minContentSize != old->minContentSize || !old->resizable) {
    const TSize& min = now.minContentSize;
    xdg_toplevel_set_min_size(s.toplevel, min.cx > 0 ? Units(min.cx + f.left + f.right) : 0,
                              min.cy > 0 ? Units(min.cy + f.top + f.bottom) : 0);
    xdg_toplevel_set_max_size(s.toplevel, 0, 0);
  }
  if (old == nullptr ? now.maximized : now.maximized != old->maximized) {
    if (now.maximized) {
      xdg_toplevel_set_maximized(s.toplevel);
    } else {
      xdg_toplevel_unset_maximized(s.toplevel);
    }
  }
}

SurfaceId WaylandBackend::PopupParent(const Surface& s) const {
  if (s.role == Role::GrabbingPopup) {
    // A grabbing popup opened from another one (a submenu) nests in the top-most; one opened
    // from a ring's popup (a drop-down list) nests in that popup, which it must cover: the
    // compositor stacks popups of one parent as it likes.
    const Surface* top = nullptr;
    const Surface* holder = nullptr;
    const TPoint corner{s.content.Left, s.content.Top};
    for (const auto& [id, other] : surfaces_) {
      if (id == s.id || other.popup == nullptr) continue;
      if (other.role == Role::GrabbingPopup) {
        if (top == nullptr || other.mappedAt > top->mappedAt) top = &other;
      } else if (other.content.Contains(corner) &&
                 (holder == nullptr || other.mappedAt > holder->mappedAt)) {
        holder = &other;
      }
    }
    if (top != nullptr) return top->id;
    if (holder != nullptr) return holder->id;
    return TopLevelOf(s.hints.transientFor);
  }
  return s.hints.transientFor;
}

xdg_positioner* WaylandBackend::PositionerFor(const Surface& s, const Surface& parent) {
  const Positioner place = PlacePopup(Outer(parent), Outer(s), scale_);
  xdg_positioner* positioner = xdg_wm_base_create_positioner(wmBase_);
  xdg_positioner_set_size(positioner, place.size.cx, place.size.cy);
  xdg_positioner_set_anchor_rect(positioner, place.anchor.Left, place.anchor.Top,
                                 place.anchor.Width(), place.anchor.Height());
  xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_offset(positioner, place.offset.X, place.offset.Y);
  // As the program keeps a popup on the screen: pushed back inside, never turned over.
  xdg_positioner_set_constraint_adjustment(positioner,
                                           XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
  return positioner;
}

void WaylandBackend::MakePopup(Surface& s) {
  static const xdg_popup_listener listener = {
      .configure =
          [](void* data, xdg_popup*, int32_t x, int32_t y, int32_t width, int32_t height) {
            static_cast<Surface*>(data)->placed = Bounds(x, y, width, height);
          },
      .popup_done =
          [](void* data, xdg_popup*) {
            auto* dismissed = static_cast<Surface*>(data);
            dismissed->backend->PopupDismissed(*dismissed);
          },
      .repositioned = [](void*, xdg_popup*, uint32_t) {}};
  Surface* parent = Find(PopupParent(s));
  s.parent = parent->id;
  xdg_positioner* positioner = PositionerFor(s, *parent);
  s.popup = xdg_surface_get_popup(s.xdgSurface, parent->xdgSurface, positioner);
  xdg_positioner_destroy(positioner);
  xdg_popup_add_listener(s.popup, &listener, &s);
  if (s.role == Role::GrabbingPopup && seat_ != nullptr && lastSerial_ != 0) {
    xdg_popup_grab(s.popup, seat_, lastSerial_);
  }
}

void WaylandBackend::MapWithOnePixel(Surface& s) {
  TBitmap pixel;
  pixel.Reallocate(1, 1);
  const uint32_t bbggrr = s.hints.background;
  uint8_t* bgrx = pixel.ScanLine(0);
  bgrx[0] = static_cast<uint8_t>(bbggrr >> 16);
  bgrx[1] = static_cast<uint8_t>(bbggrr >> 8);
  bgrx[2] = static_cast<uint8_t>(bbggrr);
  Commit(s, pixel, {{0, 0, 1, 1}});
  // What the program presents later is all new.
  s.presented = false;
}

// The compositor closed a popup: a click elsewhere, as on X11, reaches the drop-down as a
// press outside it; a ring's popup is asked to close.
void WaylandBackend::PopupDismissed(Surface& s) {
  const SurfaceId id = s.id;
  if (s.role == Role::GrabbingPopup) {
    Queue([id, time = eventTime_](BackendSink& sink) {
      sink.ButtonChanged(id, {-1, -1}, MouseButton::Left, true, {}, time);
      sink.ButtonChanged(id, {-1, -1}, MouseButton::Left, false, {}, time);
    });
  } else {
    Queue([id](BackendSink& sink) { sink.CloseRequested(id); });
  }
}

void WaylandBackend::SurfaceConfigured(Surface& s) {
  TRect content = s.content;
  if (s.toplevel != nullptr) {
    // The size offered is the whole window's, our frame included.
    const FrameExtents f = FrameOf(s);
    const int width =
        s.offered.cx > 0 ? s.offered.cx * scale_ - f.left - f.right : content.Width();
    const int height =
        s.offered.cy > 0 ? s.offered.cy * scale_ - f.top - f.bottom : content.Height();
    content = Bounds(content.Left, content.Top, width, height);
  } else if (Surface* parent = Find(s.parent)) {
    content = ContentIn(s, PlacedPopup(Outer(*parent), s.placed, scale_));
  }
  const SurfaceId id = s.id;
  const bool resized =
      content.Width() != s.content.Width() || content.Height() != s.content.Height();
  if (content != s.content) {
    s.content = content;
    Queue([id, content](BackendSink& sink) { sink.Configured(id, content); });
  }
  if (!s.configured && !s.mappedForSize && s.toplevel != nullptr && s.hints.maximized &&
      s.offered.cx <= 0) {
    // A tiling compositor sizes a maximised window only once it is mapped: one pixel of its
    // colour maps it, and the program paints once, at the size that follows. Should none
    // follow, the next configure shows the window at the program's size.
    MapWithOnePixel(s);
    s.mappedForSize = true;
  } else if (!s.configured) {
    s.configured = true;
    // Nothing is on the screen yet: the program sends all of its pixels.
    const TRect whole{0, 0, content.Width(), content.Height()};
    Queue([id, whole](BackendSink& sink) { sink.Exposed(id, whole); });
  } else if (!resized && s.presented) {
    // The acknowledgement takes effect with a commit; the pixels shown stay right.
    wl_surface_commit(s.surface);
  }
}

}  // namespace ui::wl

namespace ui::wl {

// The token names the surface that has the keyboard and the user's last input in it, which a
// compositor that prevents focus stealing asks for. The latest request stands.
void WaylandBackend::RequestActivation(const Surface& s) {
  const Surface* from = Find(router_.KeyboardTop());
  if (activation_ == nullptr || seat_ == nullptr || from == nullptr || lastSerial_ == 0) return;
  static const xdg_activation_token_v1_listener listener = {
      .done = [](void* data, xdg_activation_token_v1*, const char* name) {
        static_cast<WaylandBackend*>(data)->ActivationTokenDone(name);
      }};
  if (activationToken_ != nullptr) xdg_activation_token_v1_destroy(activationToken_);
  activationToken_ = xdg_activation_v1_get_activation_token(activation_);
  activationTarget_ = s.id;
  xdg_activation_token_v1_add_listener(activationToken_, &listener, this);
  xdg_activation_token_v1_set_serial(activationToken_, lastSerial_, seat_);
  xdg_activation_token_v1_set_surface(activationToken_, from->surface);
  xdg_activation_token_v1_set_app_id(activationToken_, programClass_.c_str());
  xdg_activation_token_v1_commit(activationToken_);
}

void WaylandBackend::ActivationTokenDone(const char* token) {
  if (const Surface* target = Find(activationTarget_); target != nullptr && target->visible) {
    xdg_activation_v1_activate(activation_, token, target->surface);
  }
  xdg_activation_token_v1_destroy(activationToken_);
  activationToken_ = nullptr;
  activationTarget_ = 0;
}

}  // namespace ui::wl
