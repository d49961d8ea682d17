#pragma once
// What memos and rich edits share: a white field of lines in a sunken border, broken at the
// field's width unless WordWrap is off, with a vertical scroll bar drawn when ScrollBars asks
// for one. The bar and the mouse wheel scroll the lines; what a line is, and how lines are laid
// out and painted, is the derived control's business.

#include "controls/VerticalScrollBar.h"
#include "controls/WinControl.h"

namespace ui {

class TScrollingText : public TWinControl {
  UI_CLASS(TScrollingText, TWinControl)
 public:
  // How many lines a notch of the wheel scrolls.
  static constexpr int kWheelLines = 3;

  TStrings* Lines() { return &lines_; }

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);

  // The first line on show; scrolling is clamped to the lines there are.
  virtual int FirstShown() const = 0;
  virtual void ScrollTo(int line) = 0;

  bool FocusOnClick() const override { return true; }
  bool MouseWheel(int notchesX, int notchesY) override;

 protected:
  explicit TScrollingText(TComponent* owner);

  // The lines must be laid out again (their text, the width or the font changed). Not pure:
  // the constructor sizes the field before a derived control is there to lay anything out.
  virtual void LayoutChanged() { Invalidate(); }
  // Lines were changed by code, not by the control itself.
  virtual void LinesChangedByCode() = 0;
  // Sets lines_ without calling LinesChangedByCode.
  void SyncLines(std::vector<std::string> lines);
  virtual void WordWrapChanged() {}
  // The sideways wheel; only lines that can be wider than the field scroll sideways.
  virtual bool ScrollSideways(int /*notches*/) { return false; }

  // Inside the border; the bar at its right edge (empty without one); the lines' area.
  TRect Inner() const;
  TRect BarRect() const;
  TRect TextArea() const;
  VerticalScrollBar& Bar() { return bar_; }
  // The border and the background; the bar goes on top of the lines afterwards.
  void PaintField(TCanvas& canvas);
  void PaintBar(TCanvas& canvas) const;

  // Pointer input the scroll bar does not take.
  virtual void TextMouseDown(TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void TextMouseMove(TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void TextMouseUp() {}

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Resize() override;
  void FontChanged() override;

 private:
  TStrings lines_;
  bool syncing_ = false;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
  TBorderStyle borderStyle_ = bsSingle;
  VerticalScrollBar bar_;
};

}  // namespace ui
