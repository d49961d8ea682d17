#include "controls/MenuPopup.h"

#include <algorithm>

#include "controls/MenuBar.h"
#include "controls/MenuDraw.h"
#include "controls/Menus.h"
#include "controls/Panel.h"

namespace ui {

namespace {
constexpr int kRowHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 20;  // left of the caption: room for the check mark
constexpr int kArrowColumn = 20;  // right of the caption: room for the submenu arrow

int RowHeight(const TMenuItem& item) { return IsSeparator(item) ? kSeparatorHeight : kRowHeight; }
}  // namespace

UI_DEFINE_CLASS(TMenuPopup, TCustomForm) {}

bool IsSeparator(const TMenuItem& item) { return item.Caption() == "-"; }

bool HasVisibleChildren(const TMenuItem& item) {
  for (int i = 0; i < item.Count(); ++i) {
    if (item.Items(i)->Visible()) return true;
  }
  return false;
}

TMenuPopup::TMenuPopup(TMenuBar& bar, TMenuItem& item)
    : TCustomForm(nullptr), bar_(bar), item_(&item) {
  SetBorderStyle(bsNone);
  SetColor(clMenu);
  // The pointer is grabbed while a drop-down is open: no capture and no clicks of our own.
  SetControlStyle(
      ControlStyle().Exclude(csCaptureMouse).Exclude(csClickEvents).Exclude(csDoubleClicks));
  item.FreeNotification(this);
}

void TMenuPopup::SetHighlighted(int index) {
  if (index == highlighted_) return;
  highlighted_ = index;
  Invalidate();
}

TMenuItem* TMenuPopup::HighlightedItem() const {
  if (highlighted_ < 0 || highlighted_ >= item_->Count()) return nullptr;
  return item_->Items(highlighted_);
}

TRect TMenuPopup::ItemRect(int index) const {
  if (index < 0 || index >= item_->Count() || !item_->Items(index)->Visible()) return {};
  int top = kFrame;
  for (int i = 0; i < index; ++i) {
    if (item_->Items(i)->Visible()) top += RowHeight(*item_->Items(i));
  }
  return {kFrame, top, ClientWidth() - kFrame, top + RowHeight(*item_->Items(index))};
}

int TMenuPopup::ItemAt(TPoint p) const {
  for (int i = 0; i < item_->Count(); ++i) {
    if (ItemRect(i).Contains(p)) return Selectable(i) ? i : -1;
  }
  return -1;
}

bool TMenuPopup::Selectable(int index) const {
  const TMenuItem& item = *item_->Items(index);
  return item.Visible() && !IsSeparator(item);
}

bool TMenuPopup::Choosable(int index) const {
  return Selectable(index) && item_->Items(index)->Enabled();
}

int TMenuPopup::NextChoosable(int index, int step) const {
  const int count = item_->Count();
  if (index < 0 && step < 0) index = count;
  for (int n = 1; n <= count; ++n) {
    int candidate = ((index + n * step) % count + count) % count;
    if (Choosable(candidate)) return candidate;
  }
  return -1;
}

int TMenuPopup::ItemWithMnemonic(char letter) const {
  for (int i = 0; i < item_->Count(); ++i) {
    if (Choosable(i) && item_->Items(i)->Mnemonic() == letter) return i;
  }
  return -1;
}

TSize TMenuPopup::PreferredSize() const {
  int textWidth = 0;
  int height = 2 * kFrame;
  for (int i = 0; i < item_->Count(); ++i) {
    const TMenuItem& item = *item_->Items(i);
    if (!item.Visible()) continue;
    height += RowHeight(item);
    if (!IsSeparator(item)) textWidth = std::max(textWidth, MenuTextExtent(item.Caption()).cx);
  }
  return {2 * kFrame + kCheckColumn + textWidth + kArrowColumn, height};
}

void TMenuPopup::PaintWindow(TCanvas& canvas) {
  TRect rect = ClientRect();
  canvas.Brush.Color = clMenu;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(rect);
  DrawBevel(canvas, rect, bvRaised, 2);
  canvas.Font.Assign(MenuFont());
  for (int i = 0; i < item_->Count(); ++i) {
    if (item_->Items(i)->Visible()) PaintRow(canvas, i);
  }
}

void TMenuPopup::PaintRow(TCanvas& canvas, int index) {
  const TMenuItem& item = *item_->Items(index);
  const TRect row = ItemRect(index);
  if (IsSeparator(item)) {
    // An etched line across the middle of the row.
    const int y = row.Top + row.Height() / 2 - 1;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = clBtnShadow;
    canvas.MoveTo(row.Left + 1, y);
    canvas.LineTo(row.Right - 1, y);
    canvas.Pen.Color = clBtnHighlight;
    canvas.MoveTo(row.Left + 1, y + 1);
    canvas.LineTo(row.Right - 1, y + 1);
    return;
  }
  const bool lit = index == highlighted_;
  if (lit) {
    canvas.Brush.Color = clHighlight;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(row);
  }
  const TColor ink = !item.Enabled() ? clGrayText : lit ? clHighlightText : clMenuText;
  const int x = row.Left + kCheckColumn;
  const int y = row.Top + (row.Height() - MenuTextExtent(item.Caption()).cy) / 2;
  if (item.Enabled() || lit) {
    canvas.Font.SetColor(ink);
    DrawMenuCaption(canvas, x, y, item.Caption());
  } else {
    DrawDisabledMenuCaption(canvas, x, y, item.Caption());
  }
  if (item.Checked()) {
    DrawCheckMark(canvas, {row.Left, row.Top, row.Left + kCheckColumn, row.Bottom}, ink);
  }
  if (HasVisibleChildren(item)) {
    DrawSubmenuArrow(canvas, {row.Right - kArrowColumn, row.Top, row.Right, row.Bottom}, ink);
  }
}

// The bar may close this drop-down while it handles the pointer: each handler ends with it.
void TMenuPopup::MouseMove(TShiftState, int x, int y) { bar_.TrackMove(ClientToScreen({x, y})); }

void TMenuPopup::MouseDown(TMouseButton button, TShiftState, int x, int y) {
  if (button == mbLeft) bar_.TrackDown(ClientToScreen({x, y}));
}

void TMenuPopup::MouseUp(TMouseButton button, TShiftState, int x, int y) {
  if (button == mbLeft) bar_.TrackUp(ClientToScreen({x, y}));
}

void TMenuPopup::Notification(TComponent* component, TOperation operation) {
  TCustomForm::Notification(component, operation);
  if (operation == opRemove && component == item_) bar_.DropDownLost(*this);
}

}  // namespace ui
