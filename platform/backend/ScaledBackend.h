#pragma once
// A window system in logical pixels over one in device pixels, N times as many each way: the
// forms above see the screen, their windows, frames and pointer as at 96 dpi, and present
// surfaces already painted at N times the size. Every conversion between the two happens here.

#include <memory>

#include "backend/Backend.h"

namespace ui {

class ScaledBackend final : public Backend {
 public:
  // scale is at least 2: at 1 the device backend serves directly.
  ScaledBackend(std::unique_ptr<Backend> device, int scale);

  // Device rectangles to logical ones, grown to whole logical pixels, and back.
  TRect ToLogical(const TRect& device) const;
  TRect ToDevice(const TRect& logical) const;

  int Scale() const override { return scale_; }
  SurfaceId CreateSurface(const SurfaceHints& hints, TRect content) override;
  void DestroySurface(SurfaceId surface) override { device_->DestroySurface(surface); }
  void SetHints(SurfaceId surface, const SurfaceHints& hints) override;
  bool Maximized(SurfaceId surface) override { return device_->Maximized(surface); }
  void SetContent(SurfaceId surface, TRect content) override;
  void Show(SurfaceId surface, bool visible) override { device_->Show(surface, visible); }
  void Raise(SurfaceId surface) override { device_->Raise(surface); }
  void Focus(SurfaceId surface, EventTime time) override { device_->Focus(surface, time); }
  bool Presentable(SurfaceId surface) override { return device_->Presentable(surface); }
  bool ShowsBackgroundOnly(SurfaceId surface) override {
    return device_->ShowsBackgroundOnly(surface);
  }
  void Present(SurfaceId surface, const TBitmap& pixels,
               const std::vector<TRect>& areas) override;
  TSize ScreenSize() override;
  FrameExtents Extents(SurfaceKind kind) override { return ToLogical(device_->Extents(kind)); }
  FrameExtents SurfaceExtents(SurfaceId surface) override {
    return ToLogical(device_->SurfaceExtents(surface));
  }
  TPoint PointerPosition() override { return ToLogical(device_->PointerPosition()); }
  SurfaceId SurfaceFramingPointer() override { return device_->SurfaceFramingPointer(); }
  void GrabPointer(SurfaceId surface) override { device_->GrabPointer(surface); }
  void UngrabPointer() override { device_->UngrabPointer(); }
  void SetClipboardText(const std::string& text) override { device_->SetClipboardText(text); }
  std::string ClipboardText() override { return device_->ClipboardText(); }
  int64_t NowMs() override { return device_->NowMs(); }
  bool WaitEvents(BackendSink& sink, int timeoutMs) override;
  void AddWaitSource(WaitSource* source) override { device_->AddWaitSource(source); }
  void RemoveWaitSource(WaitSource* source) override { device_->RemoveWaitSource(source); }
  void SetKeyGate(KeyGate* gate) override { device_->SetKeyGate(gate); }
  void DecideKey(uint64_t id, bool deliver) override { device_->DecideKey(id, deliver); }

 private:
  class Sink;
  TPoint ToLogical(TPoint device) const;
  FrameExtents ToLogical(const FrameExtents& device) const;
  SurfaceHints ToDevice(const SurfaceHints& logical) const;

  std::unique_ptr<Backend> device_;
  int scale_;
};

}  // namespace ui
