#include "controls/ScrollingText.h"

#include "controls/Frames.h"

namespace ui {

namespace {
constexpr int kBorder = 2;
constexpr int kMarginX = 2;
constexpr int kMarginY = 1;
}  // namespace

UI_DEFINE_CLASS(TScrollingText, TWinControl) {
  c.Property("BorderStyle", &TScrollingText::BorderStyle, &TScrollingText::SetBorderStyle,
             bsSingle);
  c.Property("Color", &TControl::Color, &TControl::SetColor, clWindow);
  c.Object<TStrings>("Lines", &TScrollingText::Lines);
  c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
  c.Property("ReadOnly", &TScrollingText::ReadOnly, &TScrollingText::SetReadOnly, false);
  c.Property("ScrollBars", &TScrollingText::ScrollBars, &TScrollingText::SetScrollBars, ssNone);
  c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  c.Property("WordWrap", &TScrollingText::WordWrap, &TScrollingText::SetWordWrap, true);
  c.Publish({"Align", "Anchors", "Constraints", "Enabled", "Font", "Hint", "ParentFont",
             "ParentShowHint", "ShowHint", "TabOrder", "Visible", "OnClick", "OnDblClick",
             "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

TScrollingText::TScrollingText(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(ControlStyle().Exclude(csAcceptsControls));
  SetBounds(0, 0, 185, 89);
  SetColor(clWindow);
  SetTabStop(true);
  lines_.OnChange = [this](TObject*) {
    if (!syncing_) LinesChangedByCode();
  };
}

void TScrollingText::SyncLines(std::vector<std::string> lines) {
  syncing_ = true;
  lines_.SetItems(std::move(lines));
  syncing_ = false;
}

void TScrollingText::SetReadOnly(bool value) {
  if (readOnly_ == value) return;
  readOnly_ = value;
  Invalidate();
}

void TScrollingText::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  WordWrapChanged();
  LayoutChanged();
}

void TScrollingText::SetScrollBars(TScrollStyle value) {
  if (scrollBars_ == value) return;
  scrollBars_ = value;
  LayoutChanged();
}

void TScrollingText::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  LayoutChanged();
}

void TScrollingText::Resize() {
  LayoutChanged();
  TWinControl::Resize();
}

void TScrollingText::FontChanged() {
  LayoutChanged();
  TWinControl::FontChanged();
}

// Geometry.

TRect TScrollingText::Inner() const {
  TRect r = ClientRect();
  if (borderStyle_ == bsSingle) r = {r.Left + kBorder, r.Top + kBorder, r.Right - kBorder,
                                     r.Bottom - kBorder};
  return r;
}

TRect TScrollingText::BarRect() const {
  if (scrollBars_ != ssVertical && scrollBars_ != ssBoth) return {};
  TRect inner = Inner();
  return {inner.Right - VerticalScrollBar::kWidth, inner.Top, inner.Right, inner.Bottom};
}

TRect TScrollingText::TextArea() const {
  TRect inner = Inner();
  TRect bar = BarRect();
  int right = bar.IsEmpty() ? inner.Right : bar.Left;
  return {inner.Left + kMarginX, inner.Top + kMarginY, right - kMarginX, inner.Bottom};
}

bool TScrollingText::MouseWheel(int notchesX, int notchesY) {
  if (notchesX != 0) return ScrollSideways(notchesX);
  ScrollTo(FirstShown() + kWheelLines * notchesY);
  Invalidate();
  return true;
}

// Painting.

void TScrollingText::PaintField(TCanvas& canvas) {
  TRect rect = ClientRect();
  if (borderStyle_ == bsSingle) DrawSunkenEdge(canvas, rect);
  FillSolid(canvas, rect, Color());
}

void TScrollingText::PaintBar(TCanvas& canvas) const {
  TRect bar = BarRect();
  if (!bar.IsEmpty()) bar_.Paint(canvas, bar);
}

// The pointer: the bar first, the lines get the rest.

void TScrollingText::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    if (bar_.MouseDown(BarRect(), {x, y})) {
      ScrollTo(bar_.Position());
    } else {
      TextMouseDown(shift, x, y);
    }
    Invalidate();
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TScrollingText::MouseMove(TShiftState shift, int x, int y) {
  if (bar_.Tracking()) {
    bar_.MouseMove(BarRect(), {x, y});
    ScrollTo(bar_.Position());
    Invalidate();
  } else {
    TextMouseMove(shift, x, y);
  }
  TWinControl::MouseMove(shift, x, y);
}

void TScrollingText::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    bar_.MouseUp();
    TextMouseUp();
    Invalidate();
  }
  TWinControl::MouseUp(button, shift, x, y);
}

}  // namespace ui
