#pragma once
// Status bars: a strip of panels, each with its text, width and bevel (the last panel reaches
// the right edge), or with SimplePanel one text across the whole bar. The bar aligns itself to
// the bottom of its parent unless told otherwise; unaligned it keeps its bounds and anchors
// like any control. A size grip is drawn in the bottom-right corner when SizeGrip is set and
// the bar sits at the bottom of a sizeable form.

#include <memory>
#include <string>
#include <vector>

#include "controls/WinControl.h"

namespace ui {

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
template <>
struct EnumTraits<TStatusPanelBevel> {
  static const EnumInfo& Info();
};

class TStatusPanel : public TPersistent {
  UI_CLASS(TStatusPanel, TPersistent)
 public:
  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  int Width() const { return width_; }
  void SetWidth(int value);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

  // The bar listens to repaint.
  TNotifyEvent OnChange;

 private:
  void Changed();
  std::string text_;
  int width_ = 50;
  TStatusPanelBevel bevel_ = pbLowered;
  TAlignment alignment_ = taLeftJustify;
};

class TStatusPanels : public TPersistent {
  UI_CLASS(TStatusPanels, TPersistent)
 public:
  TStatusPanels();
  ~TStatusPanels() override;

  int Count() const { return static_cast<int>(panels_.size()); }
  TStatusPanel* Items(int index) const { return panels_.at(static_cast<size_t>(index)).get(); }
  TStatusPanel* operator[](int index) const { return Items(index); }
  TStatusPanel* Add();
  void Delete(int index);
  void Clear();

  TNotifyEvent OnChange;

 private:
  void Changed();
  std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

class TStatusBar : public TWinControl {
  UI_CLASS(TStatusBar, TWinControl)
 public:
  explicit TStatusBar(TComponent* owner);

  TStatusPanels* Panels() { return &panels_; }
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool value);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& value);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool value);

  // Where panel index is drawn, in client coordinates.
  TRect PanelRect(int index) const;

  // Named by what it shows: the simple text, or its panels' texts.
  AccRole AccRoleOf() const override { return AccRole::StatusBar; }
  std::string AccName() const override;
  // Whether the size grip is drawn now.
  bool ShowsSizeGrip() const;

 protected:
  void PaintWindow(TCanvas& canvas) override;

 private:
  void PaintPanel(TCanvas& canvas, TRect rect, const std::string& text, TStatusPanelBevel bevel,
                  TAlignment alignment);
  void PaintSizeGrip(TCanvas& canvas);

  TStatusPanels panels_;
  bool simplePanel_ = false;
  std::string simpleText_;
  bool sizeGrip_ = true;
};

}  // namespace ui
