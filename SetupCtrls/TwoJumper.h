#pragma once
// A two-pin jumper header as it looks on the board: a grey body with two yellow pins and, when
// the jumper is fitted, a maroon cap over both. A click fits or removes it; inside a radio panel
// with RadioEnabled set, the panel's radio rule follows every click.

#include "SetupCtrls/Jumper.h"

class TTwoJumper : public TJumper {
  UI_CLASS(TTwoJumper, TJumper)
 public:
  explicit TTwoJumper(ui::TComponent* owner);

  bool Closed() const { return closed_; }
  void SetClosed(bool value);

  void Click() override;

  // An image named by what it shows, "fitted" or "open"; its action clicks it.
  ui::AccRole AccRoleOf() const override { return ui::AccRole::Image; }
  std::string AccName() const override { return closed_ ? "fitted" : "open"; }
  std::vector<ui::AccAction> AccActions() const override;
  bool AccDoAction(int index) override;

 protected:
  void DrawUpright(ui::TCanvas& canvas) const override;

 private:
  void DrawPins(ui::TCanvas& canvas) const;

  bool closed_ = false;
};
