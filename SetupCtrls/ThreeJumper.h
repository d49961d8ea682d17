#pragma once
// A three-pin jumper header: a grey body with three yellow pins in a row and, unless the jumper
// is off, a maroon cap over the left or the right pair. Clicks move the cap through its
// positions. It is not a kind of two-pin jumper, so a radio panel's rule never touches it.

#include "SetupCtrls/Jumper.h"

class TThreeJumper : public TJumper {
  UI_CLASS(TThreeJumper, TJumper)
 public:
  explicit TThreeJumper(ui::TComponent* owner);

  TJumperState JumperState() const { return jumperState_; }
  // jsOpen is refused while AllowOpen is False.
  void SetJumperState(TJumperState value);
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
  void DrawUpright(ui::TCanvas& canvas) const override;

 private:
  TJumperState NextState() const;

  TJumperState jumperState_ = jsOpen;
  bool allowOpen_ = true;
};
