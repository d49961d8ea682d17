// A form's window on the window system and the pixels kept for it: what is invalid, what the
// window lacks, painting it and sending it, exposures and the window manager's moves.

#include <climits>

#include "controls/Application.h"
#include "controls/Form.h"
#include "controls/MenuBar.h"

namespace ui {

TSize TCustomForm::SurfaceSize() const {
  TRect content = ContentRectOnScreen();
  return {content.Width(), content.Height()};
}

void TCustomForm::InvalidateSurface(const TRect& rect) {
  TSize size = SurfaceSize();
  dirty_.Add(rect.Intersect({0, 0, size.cx, size.cy}));
}

void TCustomForm::InvalidateWholeSurface() { InvalidateSurface({0, 0, INT_MAX, INT_MAX}); }

void TCustomForm::SurfaceExposed(const TRect& area) {
  TSize size = SurfaceSize();
  TRect lost = area.Intersect({0, 0, size.cx, size.cy});
  bool current = pixelsCurrent_ && pixels_.DrawnSize() == size;
  if (!current) {
    InvalidateSurface(lost);
    return;
  }
  areasToSend_.Add(lost);
  const bool background = Application->GetBackend().ShowsBackgroundOnly(surface_);
  for (const TRect& r : firstFrame_.ToPaintWhenLost(lost, background)) InvalidateSurface(r);
}

namespace {
// Passes one paint may take while painting goes on invalidating; a control that invalidates
// itself at every paint gets its pixels sent after these and is painted again later.
constexpr int kPaintPasses = 4;
}  // namespace

// The surface holds the window's device pixels: N x N for each logical pixel on a
// high-density screen.
void TCustomForm::FitBitmap() {
  TSize size = SurfaceSize();
  const int scale = Application->GetBackend().Scale();
  if (pixels_.DrawnSize() == size && pixels_.Scale() == scale) return;
  pixels_.SetScale(scale);
  pixels_.Reallocate(size.cx * scale, size.cy * scale);
  pixelsCurrent_ = false;
  areasToSend_.Clear();
  firstFrame_.Forget();
  dirty_.Clear();
  dirty_.Add({0, 0, size.cx, size.cy});
}

void TCustomForm::PaintArea(const TRect& area) {
  firstFrame_.Painted(area);
  if (menuBar_ != nullptr && area.Top < MenuBarHeight()) {
    TRect bar{0, 0, pixels_.DrawnSize().cx, MenuBarHeight()};
    TCanvas canvas(pixels_, {0, 0}, bar);
    canvas.Font.Assign(GetFont());
    menuBar_->Paint(canvas, bar);
  }
  PaintTree(pixels_, ClientOffset(), area);
}

// Every control about to be painted places itself first. One that moves leaves its old and
// its new place to be painted, and so may bring more controls into this paint.
void TCustomForm::PrepareControls() {
  std::set<const TControl*> prepared;
  while (PrepareTree(dirty_, prepared)) {
  }
}

void TCustomForm::PaintWindow(TCanvas& canvas) {
  if (!firstFrame_.LeavesBackground() || ControlStyle().Has(csOpaque)) {
    TWinControl::PaintWindow(canvas);
    return;
  }
  std::vector<TRect> places;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* control = Controls(i);
    if (control->Visible() || control->IsDesigning()) places.push_back(control->BoundsRect());
  }
  firstFrame_.PaintUnderControls(canvas, Color(), places, ClientOffset());
}

bool TCustomForm::PaintPending() {
  if (!NeedsPaint() || surface_ == 0 || !Visible()) return false;
  Backend& backend = Application->GetBackend();
  // Pixels sent before the window system shows the window are thrown away. But the time the
  // window manager takes to map it is time to paint them in. The exposure that follows the
  // mapping sends them. Should the manager give the window another size, that is painted again.
  const bool presentable = backend.Presentable(surface_);
  if (!presentable && dirty_.IsEmpty()) return false;
  // A window manager taking the window on may try sizes on it before the one it shows it at:
  // once painted, the window waits for that one.
  if (!presentable && pixelsCurrent_ && pixels_.DrawnSize() != SurfaceSize()) return false;
  FitBitmap();
  firstFrame_.BeginPaint(backend.ShowsBackgroundOnly(surface_));
  TRectSet painted;
  // Painting may invalidate more: a highlight that adds its menu entries at its first paint.
  // That is painted too before anything is sent, so that only finished frames reach the screen.
  for (int pass = 0; pass < kPaintPasses && !dirty_.IsEmpty(); ++pass) {
    FitBitmap();
    PrepareControls();
    TRectSet areas = dirty_;
    dirty_.Clear();
    for (const TRect& area : areas.Rects()) PaintArea(area);
    painted.Add(areas);
  }
  firstFrame_.EndPaint();
  pixelsCurrent_ = true;
  areasToSend_.Add(painted);
  if (!presentable) return true;
  TRectSet send = areasToSend_;
  areasToSend_.Clear();
  send.Intersect({0, 0, pixels_.DrawnSize().cx, pixels_.DrawnSize().cy});
  backend.Present(surface_, pixels_, firstFrame_.Sendable(send.Rects()));
  return true;
}

// The frame around the content may have changed with it, so the size the pixels were painted
// at is what the new size is compared with.
void TCustomForm::SurfaceConfigured(TRect content) {
  // The user restored it through the window manager.
  if (windowState_ == wsMaximized && !Application->GetBackend().Maximized(surface_)) {
    windowState_ = wsNormal;
  }
  FrameExtents e = Extents();
  TWinControl::SetBounds(content.Left - e.left, content.Top - e.top,
                         content.Width() + e.left + e.right,
                         content.Height() + e.top + e.bottom);
  if (pixels_.DrawnSize() != SurfaceSize()) InvalidateWholeSurface();
}

}  // namespace ui
