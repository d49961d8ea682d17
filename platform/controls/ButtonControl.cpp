#include "controls/ButtonControl.h"

#include "backend/Backend.h"
#include "controls/Frames.h"
#include "controls/MenuDraw.h"
#include "controls/TextDraw.h"

namespace ui {

UI_DEFINE_CLASS(TButtonControl, TWinControl) {}

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  // The control decides itself when a release is a click: only after a press on it.
  SetControlStyle(ControlStyle().Exclude(csClickEvents).Exclude(csAcceptsControls));
  SetTabStop(true);
}

bool TButtonControl::KeyDown(Key key, InputState state) {
  if (key != Key::Space || state.ctrl || state.alt) return false;
  Activate();
  return true;
}

bool TButtonControl::KeyPress(const std::string& character) {
  if (character != " ") return false;
  Activate();
  return true;
}

void TButtonControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    held_ = true;
    over_ = true;
    Invalidate();
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TButtonControl::MouseMove(TShiftState shift, int x, int y) {
  bool over = ClientRect().Contains({x, y});
  if (held_ && over != over_) {
    over_ = over;
    Invalidate();
  }
  TWinControl::MouseMove(shift, x, y);
}

void TButtonControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && held_) {
    bool click = ClientRect().Contains({x, y});
    held_ = false;
    over_ = false;
    Invalidate();
    // The click handler may free the button.
    TLifeGuard life(*this);
    if (click) Activate();
    if (!life.Alive()) return;
  }
  TWinControl::MouseUp(button, shift, x, y);
}

void TButtonControl::CancelMode() {
  held_ = false;
  over_ = false;
  Invalidate();
  TWinControl::CancelMode();
}

void TButtonControl::DoEnter() {
  Invalidate();
  TWinControl::DoEnter();
}

void TButtonControl::DoExit() {
  held_ = false;
  Invalidate();
  TWinControl::DoExit();
}

void TButtonControl::PaintWithIndicator(TCanvas& canvas, TSize indicator, TAlignment alignment) {
  constexpr int kGap = 4;
  TRect client = ClientRect();
  FillSolid(canvas, client, BackgroundColor(*this));
  bool boxOnLeft = alignment != taLeftJustify;
  int boxLeft = boxOnLeft ? 0 : client.Right - indicator.cx;
  int boxTop = (client.Height() - indicator.cy) / 2;
  PaintIndicator(canvas, Bounds(boxLeft, boxTop, indicator.cx, indicator.cy));

  ShownText caption = ResolveAccelerator(Caption(), true);
  int width = TextWidth(canvas.Font, caption.text);
  int height = LineHeight(canvas.Font);
  int x = boxOnLeft ? indicator.cx + kGap : 0;
  int y = (client.Height() - height) / 2;
  DrawShownText(canvas, x, y, caption, Enabled());
  if (Focused() && !caption.text.empty()) {
    DrawFocusRect(canvas, {x - 1, y, x + width + 1, y + height});
  }
}

std::vector<AccAction> TButtonControl::AccActions() const {
  std::string key;
  if (char letter = CaptionMnemonic(Caption()); letter != 0) key = std::string("<Alt>") + letter;
  return {{"click", "Does what a click does", key}};
}

bool TButtonControl::AccDoAction(int index) {
  if (index != 0 || !AccStatesOf().Has(AccState::Enabled)) return false;
  Activate();
  return true;
}

}  // namespace ui
