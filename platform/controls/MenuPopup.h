#pragma once
// A drop-down menu: a frameless popup window listing the visible children of one menu item.
// It draws and measures its rows; what the pointer does there is decided by the menu bar that
// opened it, to which it hands pointer input on in screen coordinates.

#include "controls/Form.h"

namespace ui {

class TMenuBar;
class TMenuItem;

class TMenuPopup : public TCustomForm {
  UI_CLASS(TMenuPopup, TCustomForm)
 public:
  // The frame around the rows: a two-pixel raised edge and a pixel of space.
  static constexpr int kFrame = 3;

  TMenuPopup(TMenuBar& bar, TMenuItem& item);

  // The item whose children are listed.
  TMenuItem& Item() const { return *item_; }
  // The highlighted child's index, or -1.
  int Highlighted() const { return highlighted_; }
  void SetHighlighted(int index);
  TMenuItem* HighlightedItem() const;
  // Where child index is drawn, in client coordinates; empty when it is not shown.
  TRect ItemRect(int index) const;
  // The child drawn at client point p; -1 on a separator or outside every row.
  int ItemAt(TPoint p) const;
  // The next child after index in direction step (+1 or -1) that the keyboard can choose,
  // going round the end; -1 when there is none. From -1 it finds the first one.
  int NextChoosable(int index, int step) const;
  // The shown, enabled child whose mnemonic is letter, or -1.
  int ItemWithMnemonic(char letter) const;
  // The size that shows every visible child.
  TSize PreferredSize() const;

  SurfaceKind SurfaceKindForForm() const override { return SurfaceKind::Popup; }

 protected:
  void PaintWindow(TCanvas& canvas) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The pointer highlights any shown row but a separator; the keyboard skips disabled ones.
  bool Selectable(int index) const;
  bool Choosable(int index) const;
  void PaintRow(TCanvas& canvas, int index);

  TMenuBar& bar_;
  TMenuItem* item_;
  int highlighted_ = -1;
};

// A separator row has the caption "-".
bool IsSeparator(const TMenuItem& item);
// Whether the item has a visible child, and so a drop-down of its own.
bool HasVisibleChildren(const TMenuItem& item);

}  // namespace ui
