#pragma once
// A classic vertical scroll bar drawn inside a control (memos, rich edits, drop-down lists):
// arrow buttons at both ends and a thumb in a dotted track. The control owns the bar's
// rectangle and passes its pointer input on; positions run from 0 to Max.

#include "core/Types.h"
#include "graphics/Canvas.h"

namespace ui {

class VerticalScrollBar {
 public:
  static constexpr int kWidth = 16;

  int Position() const { return position_; }
  int Max() const { return max_; }
  // max is the largest position, page how many positions one screen shows. Clamps the position.
  void SetRange(int max, int page);
  // Clamps; true when the position changed.
  bool SetPosition(int position);

  void Paint(TCanvas& canvas, const TRect& bar) const;

  // Pointer input in the control's coordinates. MouseDown answers whether the press was on the
  // bar; the bar then follows the pointer until MouseUp. Read Position afterwards.
  bool MouseDown(const TRect& bar, TPoint p);
  void MouseMove(const TRect& bar, TPoint p);
  void MouseUp();
  bool Tracking() const { return pressed_ != Part::None; }

 private:
  enum class Part { None, UpArrow, DownArrow, PageUp, PageDown, Thumb };
  Part PartAt(const TRect& bar, TPoint p) const;
  TRect Track(const TRect& bar) const;
  TRect Thumb(const TRect& bar) const;

  int position_ = 0;
  int max_ = 0;
  int page_ = 1;
  Part pressed_ = Part::None;
  int grabOffset_ = 0;  // from the thumb's top to the pointer while dragging it
};

}  // namespace ui
