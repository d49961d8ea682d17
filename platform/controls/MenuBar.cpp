#include "controls/MenuBar.h"

#include "controls/Form.h"
#include "controls/Menus.h"

namespace ui {

struct TMenuBar::State {};

TMenuBar::TMenuBar(TCustomForm& form) : form_(form), state_(std::make_unique<State>()) {}
TMenuBar::~TMenuBar() = default;

void TMenuBar::Paint(TCanvas& canvas, const TRect& bar) {
  canvas.Brush.Color = clMenu;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(bar);
}

void TMenuBar::MouseMove(TPoint) {}
void TMenuBar::MouseDown(TPoint) {}
void TMenuBar::MouseUp(TPoint) {}
void TMenuBar::MouseLeave() {}
bool TMenuBar::KeyDown(Key, const std::string&, InputState) { return false; }
bool TMenuBar::Active() const { return false; }
TRect TMenuBar::ItemRect(int) const { return {}; }

}  // namespace ui
