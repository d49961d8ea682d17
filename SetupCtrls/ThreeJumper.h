#pragma once
// A three-pin jumper header: a grey body with three yellow pins in a row and, unless the jumper
// is off, a maroon cap over the left or the right pair. Clicks move the cap through its
// positions. It is not a kind of two-pin jumper, so a radio panel's rule never touches it.

#include "SetupCtrls/JumperDrawing.h"
#include "SetupCtrls/Types.h"
#include "controls/GraphicControl.h"

class TThreeJumper : public ui::TGraphicControl {
  UI_CLASS(TThreeJumper, ui::TGraphicControl)
 public:
  explicit TThreeJumper(ui::TComponent* owner);

  TOrientationType Orientation() const { return orientation_; }
  void SetOrientation(TOrientationType value);
  TJumperState JumperState() const { return jumperState_; }
  // jsOpen is refused while AllowOpen is False.
  void SetJumperState(TJumperState value);
  ui::TColor BaseColor() const { return baseColor_; }
  void SetBaseColor(ui::TColor value);
  ui::TColor JumperColor() const { return jumperColor_; }
  void SetJumperColor(ui::TColor value);
  ui::TColor PinColor() const { return pinColor_; }
  void SetPinColor(ui::TColor value);
  ui::TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::TBorderStyle value);
  bool AllowOpen() const { return allowOpen_; }
  // Clearing it moves an open jumper to jsLeft.
  void SetAllowOpen(bool value);

  void Click() override;

  // An image named by where the cap is: "cap on the left pair", "cap on the right pair" or
  // "open"; its action clicks it.
  ui::AccRole AccRoleOf() const override { return ui::AccRole::Image; }
  std::string AccName() const override;
  std::vector<ui::AccAction> AccActions() const override;
  bool AccDoAction(int index) override;

 protected:
  void Paint() override;

 private:
  TJumperState NextState() const;
  void DrawUpright(ui::TCanvas& canvas) const;

  TOrientationType orientation_ = otUp;
  TJumperState jumperState_ = jsOpen;
  TJumperDrawing drawing_;
  ui::TColor baseColor_ = ui::clGray;
  ui::TColor jumperColor_ = ui::clMaroon;
  ui::TColor pinColor_ = ui::clYellow;
  ui::TBorderStyle borderStyle_ = ui::bsSingle;
  bool allowOpen_ = true;
};
