#pragma once
// A two-pin jumper header as it looks on the board: a grey body with two yellow pins and, when
// the jumper is fitted, a maroon cap over both. A click fits or removes it; inside a radio panel
// with RadioEnabled set, the panel's radio rule follows every click.

#include "SetupCtrls/JumperDrawing.h"
#include "SetupCtrls/Types.h"
#include "controls/GraphicControl.h"

class TTwoJumper : public ui::TGraphicControl {
  UI_CLASS(TTwoJumper, ui::TGraphicControl)
 public:
  explicit TTwoJumper(ui::TComponent* owner);

  TOrientationType Orientation() const { return orientation_; }
  void SetOrientation(TOrientationType value);
  bool Closed() const { return closed_; }
  void SetClosed(bool value);
  ui::TColor BaseColor() const { return baseColor_; }
  void SetBaseColor(ui::TColor value);
  ui::TColor JumperColor() const { return jumperColor_; }
  void SetJumperColor(ui::TColor value);
  ui::TColor PinColor() const { return pinColor_; }
  void SetPinColor(ui::TColor value);
  ui::TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::TBorderStyle value);

  void Click() override;

  // An image named by what it shows, "fitted" or "open"; its action clicks it.
  ui::AccRole AccRoleOf() const override { return ui::AccRole::Image; }
  std::string AccName() const override { return closed_ ? "fitted" : "open"; }
  std::vector<ui::AccAction> AccActions() const override;
  bool AccDoAction(int index) override;

 protected:
  void Paint() override;

 private:
  void DrawUpright(ui::TCanvas& canvas) const;
  void DrawPins(ui::TCanvas& canvas) const;

  TOrientationType orientation_ = otUp;
  bool closed_ = false;
  TJumperDrawing drawing_;
  ui::TColor baseColor_ = ui::clGray;
  ui::TColor jumperColor_ = ui::clMaroon;
  ui::TColor pinColor_ = ui::clYellow;
  ui::TBorderStyle borderStyle_ = ui::bsSingle;
};
