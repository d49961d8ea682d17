#include "controls/StatusBar.h"

#include "controls/Form.h"
#include "controls/Frames.h"
#include "controls/TextDraw.h"

namespace ui {

namespace {
constexpr int kGripSize = 12;
constexpr int kPanelGap = 2;
constexpr int kTextInset = 3;
}  // namespace

const EnumInfo& EnumTraits<TStatusPanelBevel>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});
  return info;
}

UI_DEFINE_CLASS(TStatusPanel, TPersistent) {
  c.Property("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment, taLeftJustify);
  c.Property("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel, pbLowered);
  c.Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
  c.Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
}

UI_DEFINE_CLASS(TStatusPanels, TPersistent) {}

UI_DEFINE_CLASS(TStatusBar, TWinControl) {
  c.Creatable();
  c.Property("Align", &TControl::Align, &TControl::SetAlign, alBottom);
  c.Property("Color", &TControl::Color, &TControl::SetColor, clBtnFace);
  c.Object<TStatusPanels>("Panels", &TStatusBar::Panels);
  c.Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel, false);
  c.Property("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
  c.Property("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip, true);
  c.Publish({"Anchors", "Constraints", "Enabled", "Font", "Hint", "ParentColor", "ParentFont",
             "ParentShowHint", "ShowHint", "Visible", "OnClick", "OnDblClick", "OnMouseDown",
             "OnMouseMove", "OnMouseUp", "OnResize"});
}

void TStatusPanel::Changed() {
  if (OnChange) OnChange(this);
}

void TStatusPanel::SetText(const std::string& value) {
  if (text_ == value) return;
  text_ = value;
  Changed();
}

void TStatusPanel::SetWidth(int value) {
  if (width_ == value) return;
  width_ = value;
  Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
  if (bevel_ == value) return;
  bevel_ = value;
  Changed();
}

void TStatusPanel::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Changed();
}

TStatusPanels::TStatusPanels() = default;
TStatusPanels::~TStatusPanels() = default;

void TStatusPanels::Changed() {
  if (OnChange) OnChange(this);
}

TStatusPanel* TStatusPanels::Add() {
  panels_.push_back(std::make_unique<TStatusPanel>());
  panels_.back()->OnChange = [this](TObject*) { Changed(); };
  Changed();
  return panels_.back().get();
}

void TStatusPanels::Delete(int index) {
  (void)Items(index);
  panels_.erase(panels_.begin() + index);
  Changed();
}

void TStatusPanels::Clear() {
  if (panels_.empty()) return;
  panels_.clear();
  Changed();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(ControlStyle().Exclude(csAcceptsControls));
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 19);
  SetAlign(alBottom);
  panels_.OnChange = [this](TObject*) { Invalidate(); };
}

void TStatusBar::SetSimplePanel(bool value) {
  if (simplePanel_ == value) return;
  simplePanel_ = value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& value) {
  if (simpleText_ == value) return;
  simpleText_ = value;
  Invalidate();
}

void TStatusBar::SetSizeGrip(bool value) {
  if (sizeGrip_ == value) return;
  sizeGrip_ = value;
  Invalidate();
}

bool TStatusBar::ShowsSizeGrip() const {
  auto* form = dynamic_cast<const TCustomForm*>(Parent());
  if (!sizeGrip_ || form == nullptr) return false;
  bool sizeable = form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin;
  return sizeable && Top() + Height() == form->ClientHeight() &&
         Left() + Width() == form->ClientWidth();
}

TRect TStatusBar::PanelRect(int index) const {
  const int top = kPanelGap;
  int left = 0;
  for (int i = 0; i < index; ++i) left += panels_[i]->Width() + kPanelGap;
  bool last = index == panels_.Count() - 1;
  int right = last ? Width() - (ShowsSizeGrip() ? kGripSize : 0) : left + panels_[index]->Width();
  return {left, top, std::max(left, right), Height()};
}

void TStatusBar::PaintPanel(TCanvas& canvas, TRect rect, const std::string& text,
                            TStatusPanelBevel bevel, TAlignment alignment) {
  if (bevel == pbLowered) DrawRing(canvas, rect, clBtnShadow, clBtnHighlight);
  if (bevel == pbRaised) DrawRing(canvas, rect, clBtnHighlight, clBtnShadow);
  if (text.empty()) return;
  TRect inside{rect.Left + kTextInset - 1, rect.Top, rect.Right - kTextInset + 1, rect.Bottom};
  int width = TextWidth(canvas.Font, text);
  int x = inside.Left;
  if (alignment == taCenter) x = (inside.Left + inside.Right - width) / 2;
  if (alignment == taRightJustify) x = inside.Right - width;
  canvas.Brush.Style = bsClear;
  canvas.TextRect(inside, x, (rect.Top + rect.Bottom - LineHeight(canvas.Font)) / 2, text);
}

void TStatusBar::PaintSizeGrip(TCanvas& canvas) {
  // Three pairs of diagonal strokes, light above dark, in the bottom-right corner.
  const int right = Width() - 1, bottom = Height() - 1;
  for (int stroke = 0; stroke < 3; ++stroke) {
    int offset = 3 + stroke * 4;
    for (int i = 0; i <= offset; ++i) {
      canvas.SetPixel(right - offset + i, bottom - i, clBtnHighlight);
      canvas.SetPixel(right - offset + i + 1, bottom - i, clBtnShadow);
      canvas.SetPixel(right - offset + i + 2, bottom - i, clBtnShadow);
    }
  }
}

void TStatusBar::PaintWindow(TCanvas& canvas) {
  FillSolid(canvas, ClientRect(), Color());
  if (simplePanel_) {
    TRect whole{0, kPanelGap, Width() - (ShowsSizeGrip() ? kGripSize : 0), Height()};
    PaintPanel(canvas, whole, simpleText_, pbNone, taLeftJustify);
  } else {
    for (int i = 0; i < panels_.Count(); ++i) {
      const TStatusPanel& panel = *panels_[i];
      PaintPanel(canvas, PanelRect(i), panel.Text(), panel.Bevel(), panel.Alignment());
    }
  }
  if (ShowsSizeGrip()) PaintSizeGrip(canvas);
}

std::string TStatusBar::AccName() const {
  if (simplePanel_) return simpleText_;
  std::string text;
  for (int i = 0; i < panels_.Count(); ++i) {
    if (panels_.Items(i)->Text().empty()) continue;
    if (!text.empty()) text += ", ";
    text += panels_.Items(i)->Text();
  }
  return text;
}

}  // namespace ui
