#pragma once
// A fresh application on the headless window system for every test.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "backend/ScaledBackend.h"
#include "backend/headless/HeadlessBackend.h"
#include "controls/Application.h"
#include "core/MessageQueue.h"

namespace ui {
// Readable failure messages for geometry.
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
}  // namespace ui

namespace ui::test {

class AppTest : public ::testing::Test {
 protected:
  // With scale_ above 1 (set before SetUp), the headless backend is a screen of device pixels
  // under a scaled window system, and the helpers below point at device pixels.
  void SetUp() override {
    auto headless = std::make_unique<HeadlessBackend>();
    backend_ = headless.get();
    std::unique_ptr<Backend> backend = std::move(headless);
    if (scale_ > 1) {
      backend_->SetScreenSize({1024 * scale_, 768 * scale_});
      backend = std::make_unique<ScaledBackend>(std::move(backend), scale_);
    }
    app_ = std::make_unique<TApplication>(std::move(backend));
    app_->OnException = [this](TObject*, const std::exception& e) { reports_.push_back(e.what()); };
  }
  void TearDown() override {
    app_.reset();
    TMessageQueue::Instance().Reset();
  }

  // Runs the loop until nothing is left to do now.
  void Idle() { app_->ProcessMessages(); }
  // Moves the clock on in steps of 1 ms, running the loop at each, as time passing would.
  void Wait(int ms) {
    for (int i = 0; i < ms; ++i) {
      backend_->AdvanceClock(1);
      Idle();
    }
  }
  // Points at a client point of control, and runs the loop.
  void PointAt(const TControl& control, TPoint client) {
    backend_->MovePointer(Device(control.ClientToScreen(client)));
    Idle();
  }
  void ClickAt(const TControl& control, TPoint client) {
    PointAt(control, client);
    backend_->Press();
    backend_->Release();
    Idle();
  }

  // The presented pixel at a client point of control, as $00BBGGRR.
  uint32_t PixelAt(const TControl& control, TPoint client) const {
    return backend_->ScreenPixel(Device(control.ClientToScreen(client)));
  }
  // The presented pixel of control at device offset from its client point origin, or nothing
  // where a child of control, another control of form or another window lies over it there.
  std::optional<uint32_t> UncoveredPixel(const TCustomForm& form, const TControl& control,
                                         TPoint origin, TPoint offset) const {
    const TPoint corner = Device(control.ClientToScreen(origin));
    const TPoint device{corner.X + offset.X, corner.Y + offset.Y};
    if (backend_->SurfaceAt(device) != form.Surface()) return std::nullopt;
    if (DeepestAt(form, {device.X / scale_, device.Y / scale_}) != &control) return std::nullopt;
    return backend_->ScreenPixel(device);
  }
  // The innermost visible control of form at a logical screen point.
  static const TControl* DeepestAt(const TCustomForm& form, TPoint screen) {
    const TControl* found = &form;
    while (const auto* parent = dynamic_cast<const TWinControl*>(found)) {
      const TControl* child = parent->ControlAtPos(parent->ScreenToClient(screen), true);
      if (child == nullptr) break;
      found = child;
    }
    return found;
  }
  // The top-left device pixel of a logical screen point.
  TPoint Device(TPoint screen) const { return {screen.X * scale_, screen.Y * scale_}; }
  void PressKey(Key key, InputState state = {}) {
    backend_->PressKey(key, {}, state);
    Idle();
  }
  void TypeText(const std::string& text) {
    backend_->TypeText(text);
    Idle();
  }

  // Runs the loop a step at a time until form's first frame is on the screen.
  void RunUntilPresented(const TCustomForm& form) {
    for (int step = 0; step < 1000; ++step) {
      const HeadlessBackend::Surface* shown = backend_->Find(form.Surface());
      if (shown != nullptr && shown->presents > 0) return;
      app_->HandleMessage();
    }
    ADD_FAILURE() << "the form never reached the screen";
  }
  // How many pixels of what form shows on the screen differ from painting all of it again.
  int DifferenceFromRepaint(TCustomForm& form) {
    TBitmap shown;
    shown.Assign(backend_->Find(form.Surface())->pixels);
    form.InvalidateWholeSurface();
    form.PaintPending();
    const TBitmap& again = form.SurfaceBitmap();
    if (shown.Width() != again.Width() || shown.Height() != again.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < again.Height(); ++y) {
      for (int x = 0; x < again.Width(); ++x) differing += shown.Pixel(x, y) != again.Pixel(x, y);
    }
    return differing;
  }

  int scale_ = 1;
  HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<TApplication> app_;
  std::vector<std::string> reports_;
};

}  // namespace ui::test
