#include "backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {
// The frames a window manager would draw around each kind of surface.
FrameExtents FrameOf(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Normal: return {4, 23, 4, 4};
    case SurfaceKind::Tool: return {3, 19, 3, 3};
    case SurfaceKind::Dialog: return {4, 23, 4, 4};
    case SurfaceKind::Popup: return {};
  }
  return {};
}

// What a window system shows of a window where it has lost the window's pixels.
constexpr uint32_t kLost = 0x000000;

void Fill(TBitmap& pixels, const TRect& area, uint32_t bbggrr) {
  TRect r = area.Intersect({0, 0, pixels.Width(), pixels.Height()});
  const uint8_t bgrx[4] = {static_cast<uint8_t>(bbggrr >> 16), static_cast<uint8_t>(bbggrr >> 8),
                           static_cast<uint8_t>(bbggrr), 0};
  for (int y = r.Top; y < r.Bottom; ++y) {
    uint8_t* row = pixels.ScanLine(y);
    for (int x = r.Left; x < r.Right; ++x) std::memcpy(row + x * 4, bgrx, 4);
  }
}
}  // namespace

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::Restack(SurfaceId surface) {
  order_.erase(std::remove(order_.begin(), order_.end(), surface), order_.end());
  // Above every surface of its own layer, below every surface of a higher layer.
  int layer = StackingLayer(surfaces_.at(surface).hints);
  auto pos = std::find_if(order_.begin(), order_.end(), [&](SurfaceId id) {
    return StackingLayer(surfaces_.at(id).hints) > layer;
  });
  order_.insert(pos, surface);
}

std::vector<SurfaceId> HeadlessBackend::Stacking() const {
  std::vector<SurfaceId> visible;
  for (SurfaceId id : order_) {
    if (surfaces_.at(id).visible) visible.push_back(id);
  }
  return visible;
}

SurfaceId HeadlessBackend::SurfaceAt(TPoint screen) const {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Surface& s = surfaces_.at(*it);
    if (!s.visible) continue;
    if (s.content.Contains(screen)) return *it;
    if (FrameRect(s).Contains(screen)) return 0;
  }
  return 0;
}

TRect HeadlessBackend::FrameRect(const Surface& s) const {
  FrameExtents frame = FrameOf(s.hints.kind);
  // Drop-downs have no frame at all.
  int margin = s.hints.kind == SurfaceKind::Popup ? 0 : frameMargin_;
  return {s.content.Left - frame.left - margin, s.content.Top - frame.top - margin,
          s.content.Right + frame.right + margin, s.content.Bottom + frame.bottom + margin};
}

SurfaceId HeadlessBackend::SurfaceFramingPointer() {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Surface& s = surfaces_.at(*it);
    if (!s.visible || !FrameRect(s).Contains(pointer_)) continue;
    return s.hints.kind == SurfaceKind::Popup ? 0 : *it;
  }
  return 0;
}

uint32_t HeadlessBackend::ScreenPixel(TPoint screen) const {
  SurfaceId id = SurfaceAt(screen);
  if (id == 0) return 0;
  const Surface& s = surfaces_.at(id);
  return s.pixels.Pixel(screen.X - s.content.Left, screen.Y - s.content.Top);
}

SurfaceId HeadlessBackend::PointerTarget() const {
  return grab_ != 0 ? grab_ : SurfaceAt(pointer_);
}

void HeadlessBackend::QueuePointerPosition() {
  SurfaceId target = PointerTarget();
  TPoint screen = pointer_;
  const bool left = reported_ != 0;
  reported_ = target;
  if (target == 0) {
    // Moves over other windows or the desktop are not ours to hear of.
    if (left) {
      events_.push_back([screen, time = now_](BackendSink& sink) {
        sink.PointerLeftSurfaces(screen, time);
      });
    }
    return;
  }
  TRect content = surfaces_.at(target).content;
  TPoint local{screen.X - content.Left, screen.Y - content.Top};
  events_.push_back([target, local, time = now_](BackendSink& sink) {
    sink.PointerMoved(target, local, time);
  });
}

void HeadlessBackend::MovePointer(TPoint screen) {
  pointer_ = screen;
  QueuePointerPosition();
}

TPoint HeadlessBackend::PointerIn(SurfaceId surface) const {
  TRect content = surfaces_.at(surface).content;
  return {pointer_.X - content.Left, pointer_.Y - content.Top};
}

void HeadlessBackend::Press(MouseButton button) {
  SurfaceId target = PointerTarget();
  if (target == 0) return;
  // A press on a window raises and focuses it, as window managers do, unless it is a popup.
  if (surfaces_.at(target).hints.kind != SurfaceKind::Popup && grab_ == 0) {
    Raise(target);
    FocusSurface(target);
  }
  TPoint local = PointerIn(target);
  events_.push_back([=, time = now_](BackendSink& sink) {
    sink.ButtonChanged(target, local, button, true, InputState{}, time);
  });
}

void HeadlessBackend::Release(MouseButton button) {
  SurfaceId target = PointerTarget();
  if (target == 0) return;
  TPoint local = PointerIn(target);
  events_.push_back([=, time = now_](BackendSink& sink) {
    sink.ButtonChanged(target, local, button, false, InputState{}, time);
  });
}

void HeadlessBackend::TurnWheel(int notchesY, int notchesX) {
  SurfaceId target = PointerTarget();
  if (target == 0) return;
  TPoint local = PointerIn(target);
  events_.push_back([=, time = now_](BackendSink& sink) {
    sink.WheelTurned(target, local, notchesX, notchesY, InputState{}, time);
  });
}

void HeadlessBackend::PressKey(Key key, const std::string& character, InputState state) {
  SurfaceId target = focused_;
  if (target == 0) return;
  events_.push_back([=, time = now_](BackendSink& sink) {
    sink.KeyPressed(target, key, character, state, time);
  });
}

void HeadlessBackend::TypeText(const std::string& text) {
  for (char ch : text) {
    InputState state;
    state.shift = ch >= 'A' && ch <= 'Z';
    PressKey(Key::Character, std::string(1, ch), state);
  }
}

void HeadlessBackend::RequestClose(SurfaceId surface) {
  events_.push_back([surface](BackendSink& sink) { sink.CloseRequested(surface); });
}

void HeadlessBackend::FocusSurface(SurfaceId surface) {
  if (focused_ == surface) return;
  SurfaceId old = focused_;
  focused_ = surface;
  const EventTime time = now_;
  if (old != 0) {
    events_.push_back([old, time](BackendSink& sink) { sink.FocusChanged(old, false, time); });
  }
  if (surface != 0) {
    events_.push_back(
        [surface, time](BackendSink& sink) { sink.FocusChanged(surface, true, time); });
  }
}

const HeadlessBackend::Surface* HeadlessBackend::Find(SurfaceId surface) const {
  auto it = surfaces_.find(surface);
  return it == surfaces_.end() ? nullptr : &it->second;
}

SurfaceId HeadlessBackend::CreateSurface(const SurfaceHints& hints, TRect content) {
  SurfaceId id = nextId_++;
  Surface& s = surfaces_[id];
  s.hints = hints;
  s.content = content;
  Restack(id);
  return id;
}

void HeadlessBackend::GrabPointer(SurfaceId surface) {
  grab_ = surface;
  if (pointer_.X >= 0) QueuePointerPosition();
}

void HeadlessBackend::UngrabPointer() {
  if (grab_ == 0) return;
  grab_ = 0;
  if (pointer_.X >= 0) QueuePointerPosition();
}

void HeadlessBackend::DestroySurface(SurfaceId surface) {
  surfaces_.erase(surface);
  order_.erase(std::remove(order_.begin(), order_.end(), surface), order_.end());
  if (focused_ == surface) focused_ = 0;
  if (grab_ == surface) grab_ = 0;
  // Events already queued for it are dropped on delivery by the sink, which no longer knows
  // the surface.
}

void HeadlessBackend::SetHints(SurfaceId surface, const SurfaceHints& hints) {
  surfaces_.at(surface).hints = hints;
  Restack(surface);
}

void HeadlessBackend::SetContent(SurfaceId surface, TRect content) {
  surfaces_.at(surface).content = content;
}

void HeadlessBackend::Show(SurfaceId surface, bool visible) {
  Surface& s = surfaces_.at(surface);
  if (s.visible == visible) return;
  s.visible = visible;
  s.mapped = visible && !mappingHeld_;
  s.showsBackground = visible;
  if (s.mapped) PutOnScreen(s);
  if (visible) {
    history_.push_back({surface, Happening::Shown, s.content});
    Restack(surface);
  } else if (focused_ == surface) {
    FocusSurface(0);
  }
  // The pointer may now be over another surface.
  if (pointer_.X >= 0) QueuePointerPosition();
}

void HeadlessBackend::HoldMapping(bool held) {
  mappingHeld_ = held;
  if (held) return;
  for (auto& [id, s] : surfaces_) {
    if (!s.visible || s.mapped) continue;
    s.mapped = true;
    PutOnScreen(s);
    Expose(id, {0, 0, s.content.Width(), s.content.Height()});
  }
}

void HeadlessBackend::PutOnScreen(Surface& s) {
  s.pixels.SetSize(s.content.Width(), s.content.Height());
  Fill(s.pixels, {0, 0, s.content.Width(), s.content.Height()}, s.hints.background);
}

bool HeadlessBackend::ShowsBackgroundOnly(SurfaceId surface) {
  return surfaces_.at(surface).showsBackground;
}

void HeadlessBackend::Expose(SurfaceId surface, TRect area) {
  Surface& s = surfaces_.at(surface);
  Fill(s.pixels, area, s.showsBackground ? s.hints.background : kLost);
  events_.push_back([surface, area](BackendSink& sink) { sink.Exposed(surface, area); });
}

void HeadlessBackend::Raise(SurfaceId surface) { Restack(surface); }

void HeadlessBackend::Focus(SurfaceId surface, EventTime) {
  focusRequests_.push_back(surface);
  if (focusHeld_) return;
  if (surfaces_.count(surface) == 0 || !surfaces_.at(surface).visible) return;
  FocusSurface(surface);
}

void HeadlessBackend::Present(SurfaceId surface, const TBitmap& pixels,
                              const std::vector<TRect>& areas) {
  Surface& s = surfaces_.at(surface);
  if (s.pixels.Width() != pixels.Width() || s.pixels.Height() != pixels.Height()) {
    s.pixels.SetSize(pixels.Width(), pixels.Height());
    Fill(s.pixels, {0, 0, pixels.Width(), pixels.Height()},
         s.showsBackground ? s.hints.background : kLost);
  }
  s.showsBackground = s.showsBackground && !s.mapped;
  TRect whole{0, 0, pixels.Width(), pixels.Height()};
  TRect around;
  for (const TRect& area : areas) around = around.Union(area.Intersect(whole));
  history_.push_back({surface, Happening::Presented, around});
  for (const TRect& area : areas) {
    TRect r = area.Intersect(whole);
    if (r.IsEmpty()) continue;
    for (int y = r.Top; y < r.Bottom; ++y) {
      std::memcpy(s.pixels.ScanLine(y) + r.Left * 4, pixels.ScanLine(y) + r.Left * 4,
                  static_cast<size_t>(r.Width()) * 4);
    }
    s.pixelsSent += static_cast<int64_t>(r.Width()) * r.Height();
  }
  s.lastAreas = areas;
  ++s.presents;
}

FrameExtents HeadlessBackend::Extents(SurfaceKind kind) { return FrameOf(kind); }

FrameExtents HeadlessBackend::SurfaceExtents(SurfaceId surface) {
  return Extents(surfaces_.at(surface).hints.kind);
}

bool HeadlessBackend::WaitEvents(BackendSink& sink, int timeoutMs) {
  if (events_.empty()) {
    // Nothing will ever come unless the test adds it; waiting only moves the clock.
    if (timeoutMs > 0) now_ += timeoutMs;
    return false;
  }
  while (!events_.empty()) {
    Event e = std::move(events_.front());
    events_.pop_front();
    e(sink);
  }
  return true;
}

}  // namespace ui
