#include "graphics/Graphic.h"

namespace ui {

UI_DEFINE_CLASS(TGraphic, TPersistent) {}

void TGraphic::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Changed();
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace ui
