#include "controls/ComboDropDown.h"

#include <algorithm>

#include "controls/Application.h"
#include "controls/Frames.h"
#include "controls/TextDraw.h"

namespace ui {

namespace {
constexpr int kWheelRows = 3;
}  // namespace

UI_DEFINE_CLASS(TComboDropDown, TCustomForm) {}

TComboDropDown::TComboDropDown(std::function<void(int)> onPick, std::function<void()> onDismiss)
    : TCustomForm(nullptr), onPick_(std::move(onPick)), onDismiss_(std::move(onDismiss)) {
  SetBorderStyle(bsNone);
  SetColor(clWindow);
}

void TComboDropDown::Open(const Contents& contents, const TFont& font, const TRect& anchor) {
  contents_ = contents;
  contents_.itemHeight = std::max(1, contents_.itemHeight);
  int count = static_cast<int>(contents_.items.size());
  rows_ = std::clamp(count, 1, std::max(1, contents_.maxRows));
  Font()->Assign(font);
  int height = rows_ * contents_.itemHeight + 2;
  int top = anchor.Bottom;
  if (top + height > Application->GetBackend().ScreenSize().cy) top = anchor.Top - height;
  SetBounds(anchor.Left, top, anchor.Width(), height);
  bar_.SetRange(count - rows_, rows_);
  bar_.SetPosition(0);
  hot_ = -1;
  SetHot(contents_.selected);
  pressedInList_ = false;
  Show();
  Application->GetBackend().GrabPointer(Surface());
}

void TComboDropDown::Close() {
  if (!Visible()) return;
  Application->GetBackend().UngrabPointer();
  if (Application->CaptureControl() == this) Application->SetCaptureControl(nullptr);
  Hide();
}

TRect TComboDropDown::ListRect() const {
  TRect inner{1, 1, Width() - 1, Height() - 1};
  if (!BarRect().IsEmpty()) inner.Right -= VerticalScrollBar::kWidth;
  return inner;
}

TRect TComboDropDown::BarRect() const {
  if (static_cast<int>(contents_.items.size()) <= rows_) return {};
  return {Width() - 1 - VerticalScrollBar::kWidth, 1, Width() - 1, Height() - 1};
}

int TComboDropDown::ItemAt(TPoint p) const {
  TRect list = ListRect();
  if (!list.Contains(p)) return -1;
  int index = bar_.Position() + (p.Y - list.Top) / contents_.itemHeight;
  return index < static_cast<int>(contents_.items.size()) ? index : -1;
}

int TComboDropDown::ItemAtScreen(TPoint screen) const {
  if (!Visible()) return -1;
  return ItemAt(ScreenToClient(screen));
}

void TComboDropDown::SetHot(int index) {
  int count = static_cast<int>(contents_.items.size());
  if (index < -1 || index >= count || index == hot_) return;
  hot_ = index;
  // Keep the highlighted row in view.
  if (hot_ >= 0 && hot_ < bar_.Position()) bar_.SetPosition(hot_);
  if (hot_ >= bar_.Position() + rows_) bar_.SetPosition(hot_ - rows_ + 1);
  Invalidate();
}

void TComboDropDown::MoveHot(int delta) {
  int count = static_cast<int>(contents_.items.size());
  if (count == 0) return;
  SetHot(std::clamp(hot_ < 0 ? 0 : hot_ + delta, 0, count - 1));
}

void TComboDropDown::TrackScreen(TPoint screen) {
  int index = ItemAtScreen(screen);
  if (index >= 0) SetHot(index);
}

bool TComboDropDown::MouseWheel(int, int notchesY) {
  if (notchesY == 0) return false;
  if (bar_.SetPosition(bar_.Position() + kWheelRows * notchesY)) Invalidate();
  return true;
}

void TComboDropDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomForm::MouseDown(button, shift, x, y);
  if (!ClientRect().Contains({x, y})) {
    onDismiss_();
    return;
  }
  if (button != mbLeft) return;
  if (bar_.MouseDown(BarRect(), {x, y})) {
    Invalidate();
    return;
  }
  pressedInList_ = true;
  SetHot(ItemAt({x, y}));
}

void TComboDropDown::MouseMove(TShiftState shift, int x, int y) {
  TCustomForm::MouseMove(shift, x, y);
  if (bar_.Tracking()) {
    bar_.MouseMove(BarRect(), {x, y});
    Invalidate();
  } else if (int index = ItemAt({x, y}); index >= 0) {
    SetHot(index);
  }
}

void TComboDropDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomForm::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  if (bar_.Tracking()) {
    bar_.MouseUp();
    Invalidate();
    return;
  }
  bool picked = pressedInList_ && Visible() && ItemAt({x, y}) >= 0;
  pressedInList_ = false;
  if (picked) onPick_(ItemAt({x, y}));
}

void TComboDropDown::PaintWindow(TCanvas& canvas) {
  TRect rect = ClientRect();
  DrawFlatFrame(canvas, rect, clWindowFrame);
  FillSolid(canvas, rect, Color());
  TRect list = ListRect();
  const int lineHeight = LineHeight(canvas.Font);
  const TColor text = canvas.Font.Color();
  int count = static_cast<int>(contents_.items.size());
  for (int row = 0; row < rows_ && bar_.Position() + row < count; ++row) {
    int index = bar_.Position() + row;
    TRect cell{list.Left, list.Top + row * contents_.itemHeight, list.Right,
               list.Top + (row + 1) * contents_.itemHeight};
    bool hot = index == hot_;
    if (hot) FillSolid(canvas, cell, clHighlight);
    canvas.Font.SetColor(hot ? clHighlightText : text);
    canvas.Brush.Style = bsClear;
    canvas.TextRect(cell, cell.Left + 2, cell.Top + (cell.Height() - lineHeight) / 2,
                    contents_.items[static_cast<size_t>(index)]);
  }
  canvas.Font.SetColor(text);
  if (!BarRect().IsEmpty()) bar_.Paint(canvas, BarRect());
}

}  // namespace ui
