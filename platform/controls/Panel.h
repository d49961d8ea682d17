#pragma once
// Panels: a windowed container with a colour, an outer and an inner bevel and, unless told
// otherwise, its caption centred.

#include "controls/WinControl.h"

namespace ui {

class TCustomPanel : public TCustomControl {
  UI_CLASS(TCustomPanel, TCustomControl)
 public:
  explicit TCustomPanel(TComponent* owner);

  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut value);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool FullRepaint() const { return fullRepaint_; }
  void SetFullRepaint(bool value) { fullRepaint_ = value; }

 protected:
  void Paint() override;

 private:
  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  TAlignment alignment_ = taCenter;
  bool fullRepaint_ = true;
};

class TPanel : public TCustomPanel {
  UI_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(TComponent* owner);
};

// Draws a bevel of width pixels just inside rect, raised or lowered, and shrinks rect past it.
void DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut, int width);

}  // namespace ui
