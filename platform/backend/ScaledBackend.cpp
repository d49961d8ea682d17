#include "backend/ScaledBackend.h"

#include <algorithm>

#include "core/Exceptions.h"

namespace ui {

namespace {

// Rounds towards minus infinity, so that a pointer left of a window is never inside it.
int FloorDiv(int value, int n) { return value >= 0 ? value / n : -((-value + n - 1) / n); }
int CeilDiv(int value, int n) { return -FloorDiv(-value, n); }

}  // namespace

// Events from the device backend, passed on in logical pixels.
class ScaledBackend::Sink final : public BackendSink {
 public:
  Sink(const ScaledBackend& scaled, BackendSink& logical) : scaled_(scaled), logical_(logical) {}

  void PointerMoved(SurfaceId surface, TPoint local, EventTime time) override {
    logical_.PointerMoved(surface, scaled_.ToLogical(local), time);
  }
  void PointerLeftSurfaces(TPoint screen, EventTime time) override {
    logical_.PointerLeftSurfaces(scaled_.ToLogical(screen), time);
  }
  void ButtonChanged(SurfaceId surface, TPoint local, MouseButton button, bool down,
                     InputState state, EventTime time) override {
    logical_.ButtonChanged(surface, scaled_.ToLogical(local), button, down, state, time);
  }
  void WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                   InputState state, EventTime time) override {
    logical_.WheelTurned(surface, scaled_.ToLogical(local), notchesX, notchesY, state, time);
  }
  void KeyPressed(SurfaceId surface, Key key, const std::string& character, InputState state,
                  EventTime time) override {
    logical_.KeyPressed(surface, key, character, state, time);
  }
  void FocusChanged(SurfaceId surface, bool focused, EventTime time) override {
    logical_.FocusChanged(surface, focused, time);
  }
  void CloseRequested(SurfaceId surface) override { logical_.CloseRequested(surface); }
  void Exposed(SurfaceId surface, TRect area) override {
    logical_.Exposed(surface, scaled_.ToLogical(area));
  }
  void Configured(SurfaceId surface, TRect content) override {
    logical_.Configured(surface, scaled_.ToLogical(content));
  }

 private:
  const ScaledBackend& scaled_;
  BackendSink& logical_;
};

ScaledBackend::ScaledBackend(std::unique_ptr<Backend> device, int scale)
    : device_(std::move(device)), scale_(scale) {
  if (scale_ < 2) throw EInvalidOperation("a scaled window system needs a scale of 2 or more");
}

TRect ScaledBackend::ToLogical(const TRect& device) const {
  return {FloorDiv(device.Left, scale_), FloorDiv(device.Top, scale_),
          CeilDiv(device.Right, scale_), CeilDiv(device.Bottom, scale_)};
}

TRect ScaledBackend::ToDevice(const TRect& logical) const {
  return {logical.Left * scale_, logical.Top * scale_, logical.Right * scale_,
          logical.Bottom * scale_};
}

TPoint ScaledBackend::ToLogical(TPoint device) const {
  return {FloorDiv(device.X, scale_), FloorDiv(device.Y, scale_)};
}

// A frame keeps at least the device pixels it has, so that content placed inside it is never
// under it.
FrameExtents ScaledBackend::ToLogical(const FrameExtents& device) const {
  return {CeilDiv(device.left, scale_), CeilDiv(device.top, scale_), CeilDiv(device.right, scale_),
          CeilDiv(device.bottom, scale_)};
}

SurfaceHints ScaledBackend::ToDevice(const SurfaceHints& logical) const {
  SurfaceHints device = logical;
  device.minContentSize = {logical.minContentSize.cx * scale_, logical.minContentSize.cy * scale_};
  if (!logical.restoredContent.IsEmpty()) device.restoredContent = ToDevice(logical.restoredContent);
  return device;
}

SurfaceId ScaledBackend::CreateSurface(const SurfaceHints& hints, TRect content) {
  return device_->CreateSurface(ToDevice(hints), ToDevice(content));
}

void ScaledBackend::SetHints(SurfaceId surface, const SurfaceHints& hints) {
  device_->SetHints(surface, ToDevice(hints));
}

void ScaledBackend::SetContent(SurfaceId surface, TRect content) {
  device_->SetContent(surface, ToDevice(content));
}

void ScaledBackend::Present(SurfaceId surface, const TBitmap& pixels,
                            const std::vector<TRect>& areas) {
  std::vector<TRect> device;
  device.reserve(areas.size());
  for (const TRect& area : areas) device.push_back(ToDevice(area));
  device_->Present(surface, pixels, device);
}

TSize ScaledBackend::ScreenSize() {
  const TSize device = device_->ScreenSize();
  return {device.cx / scale_, device.cy / scale_};
}

bool ScaledBackend::WaitEvents(BackendSink& sink, int timeoutMs) {
  Sink logical(*this, sink);
  return device_->WaitEvents(logical, timeoutMs);
}

}  // namespace ui
