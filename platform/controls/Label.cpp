#include "controls/Label.h"

#include <algorithm>

#include "controls/Form.h"
#include "controls/Frames.h"
#include "controls/TextDraw.h"

namespace ui {

UI_DEFINE_CLASS(TLabel, TGraphicControl) {
  c.Creatable();
  c.Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify);
  c.Property("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, true);
  c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
  c.Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true);
  c.Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false);
  c.Reference("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
  c.Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
  c.Publish({"Align", "Anchors", "Caption", "Color", "Constraints", "Enabled", "Font", "Hint",
             "ParentFont", "ParentShowHint", "ShowHint", "Visible", "OnClick", "OnDblClick",
             "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
  SetAutoSize(true);
}

void TLabel::SetParent(TWinControl* parent) {
  TGraphicControl::SetParent(parent);
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  if (showAccelChar_ == value) return;
  showAccelChar_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  Invalidate();
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

std::vector<ShownText> TLabel::LinesAt(int width) const {
  std::vector<ShownText> lines;
  std::vector<std::string> paragraphs = SplitLines(Caption());
  if (paragraphs.empty()) paragraphs.emplace_back();
  for (const std::string& paragraph : paragraphs) {
    ShownText shown = ResolveAccelerator(paragraph, showAccelChar_);
    if (!wordWrap_) {
      lines.push_back(std::move(shown));
      continue;
    }
    for (TextRow row : WrapLine(GetFont(), shown.text, width)) {
      ShownText part{shown.text.substr(row.begin, row.end - row.begin)};
      if (shown.accel >= row.begin && shown.accel < row.end) part.accel = shown.accel - row.begin;
      lines.push_back(std::move(part));
    }
  }
  return lines;
}

std::vector<ShownText> TLabel::ShownLines() const { return LinesAt(Width()); }

bool TLabel::CanAutoSize(int& newWidth, int& newHeight) {
  std::vector<ShownText> lines = LinesAt(newWidth);
  int textWidth = 0;
  for (const ShownText& line : lines) {
    textWidth = std::max(textWidth, TextWidth(GetFont(), line.text));
  }
  // A label aligned to the top or bottom takes its width from the parent, one aligned to a
  // side its height; a wrapping label keeps the width it breaks at.
  TAlign align = Align();
  bool keepWidth = wordWrap_ || align == alTop || align == alBottom || align == alClient;
  bool keepHeight = align == alLeft || align == alRight || align == alClient;
  if (!keepWidth) newWidth = textWidth;
  if (!keepHeight) newHeight = static_cast<int>(lines.size()) * LineHeight(GetFont());
  return true;
}

void TLabel::AdjustBounds() {
  if (!AutoSize() || Parent() == nullptr || InState(csLoading)) return;
  int width = Width(), height = Height();
  CanAutoSize(width, height);
  int left = alignment_ == taRightJustify ? Left() + Width() - width : Left();
  SetBounds(left, Top(), width, height);
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  TRect client = ClientRect();
  if (!transparent_) FillSolid(canvas, client, BackgroundColor(*this));
  canvas.Font.Assign(GetFont());
  int lineHeight = LineHeight(canvas.Font);
  int y = 0;
  for (const ShownText& line : ShownLines()) {
    int width = TextWidth(canvas.Font, line.text);
    int x = 0;
    if (alignment_ == taCenter) x = (client.Width() - width) / 2;
    if (alignment_ == taRightJustify) x = client.Width() - width;
    DrawShownText(canvas, x, y, line, Enabled());
    y += lineHeight;
  }
}

void TLabel::SetFocusControl(TWinControl* value) {
  focusControl_ = value;
  if (value != nullptr) value->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

std::vector<AccRelation> TLabel::AccRelations() const {
  if (focusControl_ == nullptr) return {};
  return {{AccRelationKind::LabelFor, {focusControl_}}};
}

std::vector<TAccessible*> LabelsOf(const TWinControl& control) {
  std::vector<TAccessible*> labels;
  TCustomForm* form = GetParentForm(&control);
  if (form == nullptr) return labels;
  // A hosted panel's labels belong to the form it was read with, not to the one it is on.
  for (TComponent* owner : {static_cast<TComponent*>(form), control.Owner()}) {
    for (int i = 0; owner != nullptr && i < owner->ComponentCount(); ++i) {
      auto* label = dynamic_cast<TLabel*>(owner->Components(i));
      if (label != nullptr && label->FocusControl() == &control &&
          std::find(labels.begin(), labels.end(), label) == labels.end()) {
        labels.push_back(label);
      }
    }
  }
  return labels;
}

}  // namespace ui
