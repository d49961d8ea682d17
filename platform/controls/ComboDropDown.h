#pragma once
// The list a combo box drops down: a borderless popup window just below the combo box (above
// it when the screen has no room below), one row per item, the row under the pointer or
// chosen with the arrow keys highlighted, and a scroll bar when there are more items than
// rows. While it is open it has the pointer to itself: a press outside dismisses it.

#include <functional>
#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/VerticalScrollBar.h"

namespace ui {

class TComboDropDown : public TCustomForm {
  UI_CLASS(TComboDropDown, TCustomForm)
 public:
  // onPick hears the index of the item the user chose, onDismiss a press outside the list.
  TComboDropDown(std::function<void(int)> onPick, std::function<void()> onDismiss);

  struct Contents {
    std::vector<std::string> items;
    int itemHeight = 13;
    int maxRows = 8;
    int selected = -1;
  };
  // Shows the list along anchor, the combo box's rectangle on the screen.
  void Open(const Contents& contents, const TFont& font, const TRect& anchor);
  void Close();

  int Hot() const { return hot_; }
  void MoveHot(int delta);
  // The item shown at a screen point, or -1.
  int ItemAtScreen(TPoint screen) const;
  // Highlights the item under a pointer that is held down on the combo box.
  void TrackScreen(TPoint screen);

  SurfaceKind SurfaceKindForForm() const override { return SurfaceKind::Popup; }
  // The wheel scrolls the list three rows a notch.
  bool MouseWheel(int notchesX, int notchesY) override;

 protected:
  void PaintWindow(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  TRect ListRect() const;
  TRect BarRect() const;
  int ItemAt(TPoint p) const;
  void SetHot(int index);

  std::function<void(int)> onPick_;
  std::function<void()> onDismiss_;
  Contents contents_;
  int rows_ = 1;
  int hot_ = -1;
  bool pressedInList_ = false;
  VerticalScrollBar bar_;
};

}  // namespace ui
