#pragma once
// Labels: a caption drawn in the label's font on its parent's colour (or on nothing, when
// transparent). By default the label sizes itself to its text; CR LF starts a new line, and
// with WordWrap lines break at the label's width. An & underlines the letter after it.

#include <vector>

#include "controls/GraphicControl.h"

namespace ui {

struct ShownText;  // the controls' own text drawing (controls/TextDraw.h)

class TLabel : public TGraphicControl {
  UI_CLASS(TLabel, TGraphicControl)
 public:
  explicit TLabel(TComponent* owner);

  // The label takes its text's size once it has a place to be shown in.
  void SetParent(TWinControl* parent) override;

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  // The control the label names, for assistive technology: the label is its label, and it is
  // labelled by the label.
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* value);

  // The lines the caption shows at the label's present width.
  std::vector<ShownText> ShownLines() const;

  AccRole AccRoleOf() const override { return AccRole::Label; }
  std::vector<AccRelation> AccRelations() const override;
  std::string AccName() const override {
    return showAccelChar_ ? TGraphicControl::AccName() : Caption();
  }

 protected:
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::vector<ShownText> LinesAt(int width) const;
  // Follows the text's size, keeping the right edge of a right-justified label in place.
  void AdjustBounds();

  TAlignment alignment_ = taLeftJustify;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  bool transparent_ = false;
  TWinControl* focusControl_ = nullptr;
};

// The labels on control's form whose FocusControl is control.
std::vector<TAccessible*> LabelsOf(const TWinControl& control);

}  // namespace ui
