// Our own frames: which surfaces have one, what a press on it does (a ring's popup is moved
// by its caption here, a top-level by the compositor), and the frame's pixels around the
// program's.

#include <cstring>

#include "backend/wayland/ClientFrame.h"
#include "backend/wayland/WaylandBackendImpl.h"
#include "graphics/Canvas.h"

namespace ui::wl {

namespace {
FrameExtents Scaled(const FrameExtents& e, int scale) {
  return {e.left * scale, e.top * scale, e.right * scale, e.bottom * scale};
}

std::optional<uint32_t> ResizeEdge(FramePart part) {
  switch (part) {
    case FramePart::Left: return XDG_TOPLEVEL_RESIZE_EDGE_LEFT;
    case FramePart::Right: return XDG_TOPLEVEL_RESIZE_EDGE_RIGHT;
    case FramePart::Top: return XDG_TOPLEVEL_RESIZE_EDGE_TOP;
    case FramePart::Bottom: return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM;
    case FramePart::TopLeft: return XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT;
    case FramePart::TopRight: return XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT;
    case FramePart::BottomLeft: return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT;
    case FramePart::BottomRight: return XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT;
    default: return std::nullopt;
  }
}
}  // namespace

// Tool windows always have ours (as ring popups they get none from anybody); other windows
// where the compositor draws none.
bool WaylandBackend::DrawsFrame(SurfaceKind kind) const {
  if (kind == SurfaceKind::Popup) return false;
  return kind == SurfaceKind::Tool || decorations_ == nullptr;
}

FrameExtents WaylandBackend::Extents(SurfaceKind kind) {
  return DrawsFrame(kind) ? Scaled(ClientFrameFor(kind), scale_) : FrameExtents{};
}

FrameExtents WaylandBackend::SurfaceExtents(SurfaceId surface) { return FrameOf(Get(surface)); }

FrameExtents WaylandBackend::FrameOf(const Surface& s) const {
  return DrawsFrame(s.hints.kind) ? Scaled(ClientFrameFor(s.hints.kind), scale_) : FrameExtents{};
}

TRect WaylandBackend::Outer(const Surface& s) const {
  const FrameExtents f = FrameOf(s);
  return {s.content.Left - f.left, s.content.Top - f.top, s.content.Right + f.right,
          s.content.Bottom + f.bottom};
}

TRect WaylandBackend::ContentIn(const Surface& s, const TRect& outer) const {
  const FrameExtents f = FrameOf(s);
  return {outer.Left + f.left, outer.Top + f.top, outer.Right - f.right, outer.Bottom - f.bottom};
}

SurfaceId WaylandBackend::SurfaceFramingPointer() { return frameSurface_; }

void WaylandBackend::FrameButton(bool down, uint32_t serial) {
  if (!down) {
    if (drag_.surface != 0) EndDrag();
    if (closePressed_ != 0 && closePressed_ == frameSurface_) {
      const Surface& s = surfaces_.at(closePressed_);
      const FramePart part = HitFrame(ClientFrameFor(s.hints.kind), LogicalSize(Outer(s)),
                                      {frameLocal_.X / scale_, frameLocal_.Y / scale_});
      const SurfaceId id = closePressed_;
      if (part == FramePart::CloseBox) Queue([id](BackendSink& sink) { sink.CloseRequested(id); });
    }
    closePressed_ = 0;
    return;
  }
  Surface& s = surfaces_.at(frameSurface_);
  const FramePart part = HitFrame(ClientFrameFor(s.hints.kind), LogicalSize(Outer(s)),
                                  {frameLocal_.X / scale_, frameLocal_.Y / scale_});
  if (part == FramePart::CloseBox) {
    closePressed_ = s.id;
  } else if (part == FramePart::Caption && s.popup != nullptr) {
    drag_ = {s.id, pointerScreen_};
  } else if (part == FramePart::Caption && s.toplevel != nullptr && seat_ != nullptr) {
    xdg_toplevel_move(s.toplevel, seat_, serial);
  } else if (std::optional<uint32_t> edge = ResizeEdge(part);
             edge && s.toplevel != nullptr && seat_ != nullptr && s.hints.resizable) {
    xdg_toplevel_resize(s.toplevel, seat_, serial, *edge);
  }
  Flush();
}

// A popup dragged by its caption goes where it was dropped: the compositor cannot move a popup
// while the user holds it, so it moves once, at the release.
void WaylandBackend::EndDrag() {
  Surface* s = Find(drag_.surface);
  const TPoint delta{pointerScreen_.X - drag_.start.X, pointerScreen_.Y - drag_.start.Y};
  drag_ = {};
  if (s == nullptr || s->popup == nullptr || (delta.X == 0 && delta.Y == 0)) return;
  s->content = s->content.Offset(delta.X, delta.Y);
  const SurfaceId id = s->id;
  const TRect content = s->content;
  Queue([id, content](BackendSink& sink) { sink.Configured(id, content); });
  Replace(*s);
}

TSize WaylandBackend::LogicalSize(const TRect& device) const {
  return {device.Width() / scale_, device.Height() / scale_};
}

// The pixels the surface shows: the program's alone, or ours with theirs inside. Returns the
// bitmap to send and turns areas (content coordinates) into that bitmap's.
const TBitmap& WaylandBackend::Framed(Surface& s, const TBitmap& pixels,
                                      std::vector<TRect>& areas) {
  const FrameExtents f = FrameOf(s);
  if (f.left == 0 && f.top == 0 && f.right == 0 && f.bottom == 0) return pixels;
  const TRect outer = Outer(s);
  if (s.framed.Width() != outer.Width() || s.framed.Height() != outer.Height()) {
    s.framed.SetScale(scale_);
    s.framed.Reallocate(outer.Width(), outer.Height());
    s.frameDrawn = false;
  }
  for (TRect& r : areas) {
    const TRect inside = r.Intersect({0, 0, pixels.Width(), pixels.Height()});
    for (int y = inside.Top; y < inside.Bottom; ++y) {
      std::memcpy(s.framed.ScanLine(y + f.top) + (inside.Left + f.left) * 4,
                  pixels.ScanLine(y) + inside.Left * 4, static_cast<size_t>(inside.Width()) * 4);
    }
    r = inside.Offset(f.left, f.top);
  }
  if (!s.frameDrawn) {
    TCanvas canvas(s.framed);
    DrawClientFrame(canvas, ClientFrameFor(s.hints.kind), LogicalSize(outer), s.hints.title);
    s.frameDrawn = true;
    areas.push_back({0, 0, outer.Width(), outer.Height()});
  }
  return s.framed;
}

}  // namespace ui::wl
