// The keys a form gets: its menu's (or the main window's, in a tool window), its focused
// control's, its own, then Tab and the dialog keys Enter and Escape.

#include <algorithm>
#include <vector>

#include "controls/Application.h"
#include "controls/Form.h"
#include "controls/MenuBar.h"

namespace ui {

// Tool windows have no menu; the keys of the main window's menu work in them as well.
TMenuBar* TCustomForm::KeyboardMenu() const {
  if (menuBar_ != nullptr) return menuBar_.get();
  TCustomForm* main = Application != nullptr ? Application->MainForm() : nullptr;
  if (main == nullptr || main == this || !main->Visible() || !main->Enabled() ||
      Application->ModalForm() != nullptr) {
    return nullptr;
  }
  return main->menuBar_.get();
}

void TCustomForm::HandleKey(Key key, const std::string& character, InputState state) {
  TMenuBar* menu = KeyboardMenu();
  if (menu != nullptr && menu->KeyDown(key, character, state)) return;
  TWinControl* focused = activeControl_;
  if (focused != nullptr && focused->KeyDown(key, state)) return;
  // Then the form itself, for keys that mean something in all of it.
  if (KeyDown(key, state)) return;
  if (key == Key::Tab) {
    SelectNext(!state.shift);
    return;
  }
  if (key == Key::Enter || key == Key::Escape) {
    OfferDialogKey(*this, key);
    return;
  }
  if (focused != nullptr && key == Key::Character) focused->KeyPress(character);
}

bool TCustomForm::OfferDialogKey(TWinControl& container, Key key) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* c = container.Controls(i);
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->DialogKey(key)) return true;
    auto* win = dynamic_cast<TWinControl*>(c);
    if (win != nullptr && OfferDialogKey(*win, key)) return true;
  }
  return false;
}

namespace {
// Windowed controls in tab order, depth first: a container comes before its children.
void CollectTabOrder(TWinControl& container, std::vector<TWinControl*>& out) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    auto* win = dynamic_cast<TWinControl*>(container.Controls(i));
    if (win == nullptr) continue;
    out.push_back(win);
    CollectTabOrder(*win, out);
  }
}
}  // namespace

void TCustomForm::SelectNext(bool forward) {
  std::vector<TWinControl*> order;
  CollectTabOrder(*this, order);
  if (order.empty()) return;
  auto current = std::find(order.begin(), order.end(), activeControl_);
  size_t start = current == order.end() ? (forward ? order.size() - 1 : 0)
                                        : static_cast<size_t>(current - order.begin());
  for (size_t step = 1; step <= order.size(); ++step) {
    size_t i = forward ? (start + step) % order.size()
                       : (start + order.size() - step % order.size()) % order.size();
    TWinControl* candidate = order[i];
    if (candidate->TabStop() && candidate->CanFocus()) {
      candidate->SetFocus();
      return;
    }
  }
}

}  // namespace ui
