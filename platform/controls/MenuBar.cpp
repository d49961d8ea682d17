#include "controls/MenuBar.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "controls/Application.h"
#include "controls/Form.h"
#include "controls/MenuDraw.h"
#include "controls/MenuPopup.h"
#include "controls/Menus.h"
#include "controls/Panel.h"

namespace ui {

namespace {

constexpr int kItemPadding = 7;  // left and right of a top-level caption
// A submenu overlaps its parent's frame, so that its first row lines up with the parent's row.
constexpr int kSubmenuOverlap = TMenuPopup::kFrame;

int TopItemWidth(const TMenuItem& item) {
  return MenuTextExtent(item.Caption()).cx + 2 * kItemPadding;
}

// Where a window of size goes: at preferred, or on each axis where it would leave the screen
// there, at alternative; kept on the screen either way.
TPoint PlaceOnScreen(TSize size, TPoint preferred, TPoint alternative, TSize screen) {
  auto axis = [](int want, int other, int extent, int limit) {
    int at = want + extent > limit ? other : want;
    return std::clamp(at, 0, std::max(0, limit - extent));
  };
  return {axis(preferred.X, alternative.X, size.cx, screen.cx),
          axis(preferred.Y, alternative.Y, size.cy, screen.cy)};
}

char Letter(const std::string& character) {
  if (character.empty()) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(character[0])));
}

}  // namespace

struct TMenuBar::State {
  int selected = -1;  // the top-level item of menu mode
  int hot = -1;       // the enabled item under the pointer outside menu mode
  int pressed = -1;   // an item without drop-down, held down by the pointer
  std::vector<std::unique_ptr<TMenuPopup>> dropDowns;  // outermost first
  // Where the pointer was when the drop-downs last heard of it. A grab makes the window system
  // report the pointer where it already was; only a real move takes the keyboard's highlight.
  TPoint pointer{-1, -1};
};

TMenuBar::TMenuBar(TCustomForm& form) : form_(form), state_(std::make_unique<State>()) {}

TMenuBar::~TMenuBar() {
  // The form is half gone already: only the grab is given back, the drop-downs go with state_.
  if (!state_->dropDowns.empty() && Application != nullptr) {
    Application->GetBackend().UngrabPointer();
  }
}

// Geometry and lookup.

TMenuItem* TMenuBar::Root() const {
  TMainMenu* menu = form_.Menu();
  return menu != nullptr ? menu->Items() : nullptr;
}

TMenuItem* TMenuBar::TopItem(int index) const {
  TMenuItem* root = Root();
  if (root == nullptr || index < 0 || index >= root->Count()) return nullptr;
  return root->Items(index);
}

TRect TMenuBar::ItemRect(int index) const {
  TMenuItem* item = TopItem(index);
  if (item == nullptr || !item->Visible()) return {};
  int left = 0;
  for (int i = 0; i < index; ++i) {
    if (TopItem(i)->Visible()) left += TopItemWidth(*TopItem(i));
  }
  return {left, 0, left + TopItemWidth(*item), kHeight};
}

int TMenuBar::ItemAt(TPoint p) const {
  TMenuItem* root = Root();
  for (int i = 0; root != nullptr && i < root->Count(); ++i) {
    if (ItemRect(i).Contains(p)) return i;
  }
  return -1;
}

bool TMenuBar::HasDropDown(int index) const {
  TMenuItem* item = TopItem(index);
  return item != nullptr && item->Enabled() && HasVisibleChildren(*item);
}

int TMenuBar::NextTop(int from, int step) const {
  TMenuItem* root = Root();
  if (root == nullptr || root->Count() == 0) return -1;
  const int count = root->Count();
  if (from < 0 && step < 0) from = count;
  for (int n = 1; n <= count; ++n) {
    int candidate = ((from + n * step) % count + count) % count;
    if (root->Items(candidate)->Visible()) return candidate;
  }
  return -1;
}

int TMenuBar::DropDownAt(TPoint screen) const {
  const auto& dropDowns = state_->dropDowns;
  for (size_t level = dropDowns.size(); level-- > 0;) {
    if (dropDowns[level]->ContentRectOnScreen().Contains(screen)) return static_cast<int>(level);
  }
  return -1;
}

TPoint TMenuBar::BarOrigin() const {
  TRect content = form_.ContentRectOnScreen();
  return {content.Left, content.Top};
}

bool TMenuBar::Active() const { return state_->selected >= 0; }
int TMenuBar::Selected() const { return state_->selected; }
int TMenuBar::DropDownCount() const { return static_cast<int>(state_->dropDowns.size()); }

TMenuPopup* TMenuBar::DropDown(int level) const {
  if (level < 0 || level >= DropDownCount()) return nullptr;
  return state_->dropDowns[static_cast<size_t>(level)].get();
}

// Painting.

void TMenuBar::Paint(TCanvas& canvas, const TRect& bar) {
  canvas.Brush.Color = clMenu;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(bar);
  TMenuItem* root = Root();
  if (root == nullptr) return;
  canvas.Font.Assign(MenuFont());
  const State& s = *state_;
  for (int i = 0; i < root->Count(); ++i) {
    TRect rect = ItemRect(i).Offset(bar.Left, bar.Top);
    if (rect.IsEmpty()) continue;
    const TMenuItem& item = *root->Items(i);
    const bool sunken = i == s.pressed || (i == s.selected && !s.dropDowns.empty());
    const bool raised = !sunken && (i == s.selected || (s.selected < 0 && i == s.hot));
    if (sunken || raised) {
      TRect edge = rect;
      DrawBevel(canvas, edge, sunken ? bvLowered : bvRaised, 1);
    }
    // A pushed item's caption moves with it.
    const int shift = sunken ? 1 : 0;
    const int x = rect.Left + kItemPadding + shift;
    const int y = rect.Top + (kHeight - MenuTextExtent(item.Caption()).cy) / 2 + shift;
    if (item.Enabled()) {
      canvas.Font.SetColor(clMenuText);
      DrawMenuCaption(canvas, x, y, item.Caption());
    } else {
      DrawDisabledMenuCaption(canvas, x, y, item.Caption());
    }
  }
}

void TMenuBar::MenuChanged() {
  InvalidateBar();
  for (auto& dropDown : state_->dropDowns) {
    const TSize size = dropDown->PreferredSize();
    dropDown->SetBounds(dropDown->Left(), dropDown->Top(), size.cx, size.cy);
    dropDown->Invalidate();
  }
}

void TMenuBar::InvalidateBar() {
  form_.InvalidateSurface({0, 0, form_.SurfaceSize().cx, kHeight});
}

// Opening and closing.

void TMenuBar::Select(int index, bool open, bool highlightFirst) {
  CloseFrom(0);
  state_->selected = index;
  state_->pressed = -1;
  if (open && HasDropDown(index)) {
    TRect item = ItemRect(index);
    TPoint origin = BarOrigin();
    OpenPopup(*TopItem(index), item.Offset(origin.X, origin.Y), false, highlightFirst);
  }
  InvalidateBar();
}

// A drop-down goes below anchor, or beside it (a submenu); where the screen ends, above it or
// to its left instead.
void TMenuBar::OpenPopup(TMenuItem& item, const TRect& anchor, bool beside, bool highlightFirst) {
  auto popup = std::make_unique<TMenuPopup>(*this, item);
  const TSize size = popup->PreferredSize();
  const TPoint preferred =
      beside ? TPoint{anchor.Right, anchor.Top} : TPoint{anchor.Left, anchor.Bottom};
  const TPoint alternative = beside ? TPoint{anchor.Left - size.cx, anchor.Bottom - size.cy}
                                    : TPoint{anchor.Right - size.cx, anchor.Top - size.cy};
  Backend& backend = Application->GetBackend();
  const TPoint at = PlaceOnScreen(size, preferred, alternative, backend.ScreenSize());
  popup->SetBounds(at.X, at.Y, size.cx, size.cy);
  if (highlightFirst) popup->SetHighlighted(popup->NextChoosable(-1, 1));
  state_->pointer = backend.PointerPosition();
  popup->Show();
  state_->dropDowns.push_back(std::move(popup));
  // One grab for the whole cascade: the outermost drop-down hands the pointer on.
  backend.GrabPointer(state_->dropDowns.front()->Surface());
}

void TMenuBar::OpenSubmenu(size_t level, bool highlightFirst) {
  CloseFrom(level + 1);
  TMenuPopup& parent = *state_->dropDowns[level];
  TMenuItem* item = parent.HighlightedItem();
  if (item == nullptr || !item->Enabled() || !HasVisibleChildren(*item)) return;
  const TRect row = parent.ItemRect(parent.Highlighted());
  const TRect outer = parent.ContentRectOnScreen();
  const TRect anchor{outer.Left + kSubmenuOverlap, outer.Top + row.Top - TMenuPopup::kFrame,
                     outer.Right - kSubmenuOverlap, outer.Top + row.Bottom + TMenuPopup::kFrame};
  OpenPopup(*item, anchor, true, highlightFirst);
}

void TMenuBar::CloseFrom(size_t level) {
  auto& dropDowns = state_->dropDowns;
  if (level >= dropDowns.size()) return;
  while (dropDowns.size() > level) dropDowns.pop_back();
  if (!dropDowns.empty()) return;
  Application->GetBackend().UngrabPointer();
  InvalidateBar();
}

void TMenuBar::Cancel() {
  State& s = *state_;
  if (s.selected < 0 && s.pressed < 0 && s.dropDowns.empty()) return;
  CloseFrom(0);
  s.selected = -1;
  s.pressed = -1;
  // The pointer may be far from the bar by now; the next move over it lights an item again.
  s.hot = -1;
  InvalidateBar();
}

void TMenuBar::Choose(TMenuItem& item) {
  Cancel();
  // Last of all: the handler may open windows, or take this bar and its form away.
  item.Click();
}

void TMenuBar::DropDownLost(TMenuPopup& dropDown) {
  const auto& dropDowns = state_->dropDowns;
  for (size_t level = 0; level < dropDowns.size(); ++level) {
    if (dropDowns[level].get() != &dropDown) continue;
    if (level == 0) {
      Cancel();
    } else {
      CloseFrom(level);
    }
    return;
  }
}

// The pointer.

void TMenuBar::SetHot(int index) {
  TMenuItem* item = TopItem(index);
  int hot = item != nullptr && item->Enabled() ? index : -1;
  if (hot == state_->hot) return;
  state_->hot = hot;
  InvalidateBar();
}

void TMenuBar::MouseMove(TPoint p) {
  if (!state_->dropDowns.empty()) {
    TPoint origin = BarOrigin();
    TrackMove({p.X + origin.X, p.Y + origin.Y});
    return;
  }
  int index = ItemAt(p);
  SetHot(index);
  // Menu mode without a drop-down follows the pointer along the bar.
  if (Active() && index >= 0 && index != state_->selected) Select(index, false, false);
}

void TMenuBar::MouseDown(TPoint p) {
  if (!state_->dropDowns.empty()) {
    TPoint origin = BarOrigin();
    TrackDown({p.X + origin.X, p.Y + origin.Y});
    return;
  }
  int index = ItemAt(p);
  TMenuItem* item = TopItem(index);
  PressTopItem(item == nullptr || !item->Enabled() ? -1 : index);
}

void TMenuBar::MouseUp(TPoint p) {
  if (!state_->dropDowns.empty()) {
    TPoint origin = BarOrigin();
    TrackUp({p.X + origin.X, p.Y + origin.Y});
    return;
  }
  int index = std::exchange(state_->pressed, -1);
  if (index < 0) return;
  InvalidateBar();
  TMenuItem* item = TopItem(index);
  if (item != nullptr && ItemAt(p) == index) Choose(*item);
}

void TMenuBar::MouseLeave() {
  SetHot(-1);
  // A press that leaves the bar is no click any more.
  if (std::exchange(state_->pressed, -1) >= 0) InvalidateBar();
}

void TMenuBar::TrackMove(TPoint screen) {
  if (screen == state_->pointer) return;
  state_->pointer = screen;
  int level = DropDownAt(screen);
  if (level >= 0) {
    HoverRow(static_cast<size_t>(level), screen);
    return;
  }
  TPoint origin = BarOrigin();
  int index = ItemAt({screen.X - origin.X, screen.Y - origin.Y});
  if (index >= 0 && index != state_->selected && HasDropDown(index)) {
    Select(index, true, false);
  } else if (index < 0 && !state_->dropDowns.empty()) {
    // Off the menus, the innermost drop-down shows no row as the one to choose.
    state_->dropDowns.back()->SetHighlighted(-1);
  }
}

void TMenuBar::HoverRow(size_t level, TPoint screen) {
  TMenuPopup& popup = *state_->dropDowns[level];
  popup.SetHighlighted(popup.ItemAt(popup.ScreenToClient(screen)));
  const bool childOpen = level + 1 < state_->dropDowns.size() &&
                         &state_->dropDowns[level + 1]->Item() == popup.HighlightedItem();
  if (childOpen) {
    CloseFrom(level + 2);
  } else {
    OpenSubmenu(level, false);
  }
}

void TMenuBar::TrackDown(TPoint screen) {
  if (DropDownAt(screen) >= 0) return;
  TPoint origin = BarOrigin();
  int index = ItemAt({screen.X - origin.X, screen.Y - origin.Y});
  // A press on the open item, or anywhere off the menus, closes them.
  bool closes = index < 0 || index == state_->selected || !TopItem(index)->Enabled();
  PressTopItem(closes ? -1 : index);
}

void TMenuBar::PressTopItem(int index) {
  if (index < 0) {
    Cancel();
  } else if (HasDropDown(index)) {
    Select(index, true, false);
  } else {
    // An item without a submenu runs on the release, if the pointer is still on it.
    Cancel();
    state_->pressed = index;
    InvalidateBar();
  }
}

void TMenuBar::TrackUp(TPoint screen) {
  int level = DropDownAt(screen);
  if (level < 0) return;
  TMenuPopup& popup = *state_->dropDowns[static_cast<size_t>(level)];
  int row = popup.ItemAt(popup.ScreenToClient(screen));
  TMenuItem* item = row >= 0 ? popup.Item().Items(row) : nullptr;
  if (item != nullptr && item->Enabled() && !HasVisibleChildren(*item)) Choose(*item);
}

// The keyboard.

bool TMenuBar::KeyDown(Key key, const std::string& character, InputState state) {
  if (key == Key::F10 || key == Key::Alt) return ToggleMenuMode();
  if (state.alt && key == Key::Character) return OpenByMnemonic(character);
  if (!Active()) return false;
  if (state_->dropDowns.empty()) {
    BarKey(key, character);
  } else {
    DropDownKey(key, character);
  }
  // In menu mode every key belongs to the menu.
  return true;
}

bool TMenuBar::ToggleMenuMode() {
  if (Active()) {
    Cancel();
    return true;
  }
  int first = NextTop(-1, 1);
  if (first < 0) return false;
  Select(first, false, false);
  return true;
}

bool TMenuBar::OpenByMnemonic(const std::string& character) {
  TMenuItem* root = Root();
  const char letter = Letter(character);
  for (int i = 0; root != nullptr && letter != 0 && i < root->Count(); ++i) {
    TMenuItem& item = *root->Items(i);
    if (!item.Visible() || !item.Enabled() || item.Mnemonic() != letter) continue;
    if (HasDropDown(i)) {
      Select(i, true, true);
    } else {
      Choose(item);
    }
    return true;
  }
  return false;
}

void TMenuBar::BarKey(Key key, const std::string& character) {
  const int selected = state_->selected;
  switch (key) {
    case Key::Left:
    case Key::Right: Select(NextTop(selected, key == Key::Right ? 1 : -1), false, false); break;
    case Key::Down:
    case Key::Enter:
      if (HasDropDown(selected)) {
        Select(selected, true, true);
      } else if (key == Key::Enter && TopItem(selected) != nullptr &&
                 TopItem(selected)->Enabled()) {
        Choose(*TopItem(selected));
      }
      break;
    case Key::Escape: Cancel(); break;
    case Key::Character: OpenByMnemonic(character); break;
    default: break;
  }
}

void TMenuBar::DropDownKey(Key key, const std::string& character) {
  const size_t level = state_->dropDowns.size() - 1;
  TMenuPopup& popup = *state_->dropDowns.back();
  TMenuItem* lit = popup.HighlightedItem();
  const bool opensSubmenu = lit != nullptr && lit->Enabled() && HasVisibleChildren(*lit);
  switch (key) {
    case Key::Up:
    case Key::Down:
      popup.SetHighlighted(popup.NextChoosable(popup.Highlighted(), key == Key::Down ? 1 : -1));
      break;
    case Key::Enter: ChooseHighlighted(level); break;
    case Key::Right:
      if (opensSubmenu) {
        OpenSubmenu(level, true);
      } else {
        Select(NextTop(state_->selected, 1), true, true);
      }
      break;
    case Key::Left:
      if (level > 0) {
        CloseFrom(level);
      } else {
        Select(NextTop(state_->selected, -1), true, true);
      }
      break;
    case Key::Escape:
      // One level at a time; the last one leaves the bar in menu mode.
      CloseFrom(level);
      break;
    case Key::Character: {
      int row = popup.ItemWithMnemonic(Letter(character));
      if (row < 0) break;
      popup.SetHighlighted(row);
      ChooseHighlighted(level);
      break;
    }
    default: break;
  }
}

void TMenuBar::ChooseHighlighted(size_t level) {
  TMenuItem* item = state_->dropDowns[level]->HighlightedItem();
  if (item == nullptr || !item->Enabled()) return;
  if (HasVisibleChildren(*item)) {
    OpenSubmenu(level, true);
  } else {
    Choose(*item);
  }
}

}  // namespace ui

namespace ui {

AccStates TMenuBar::AccStatesOf() const {
  AccStates states{AccState::Enabled, AccState::Sensitive, AccState::Visible};
  if (form_.Showing()) states.Include(AccState::Showing);
  return states;
}

TAccessible* TMenuBar::AccParent() const { return &form_; }

std::vector<TAccessible*> TMenuBar::AccChildren() const {
  std::vector<TAccessible*> children;
  TMenuItem* root = Root();
  for (int i = 0; root != nullptr && i < root->Count(); ++i) {
    if (root->Items(i)->Visible()) children.push_back(root->Items(i));
  }
  return children;
}

std::optional<TRect> TMenuBar::AccBounds() const {
  if (!form_.Showing()) return std::nullopt;
  TPoint origin = BarOrigin();
  return Bounds(origin.X, origin.Y, form_.ClientWidth(), kHeight);
}

std::optional<TRect> TMenuBar::ItemBoundsOnScreen(const TMenuItem& item) const {
  if (!form_.Showing() || item.Parent() == nullptr) return std::nullopt;
  int index = item.Parent()->IndexOf(&item);
  if (item.Parent() == Root()) {
    TRect r = ItemRect(index);
    TPoint o = BarOrigin();
    return TRect{r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y};
  }
  for (const auto& dropDown : state_->dropDowns) {
    if (&dropDown->Item() != item.Parent()) continue;
    TRect r = dropDown->ItemRect(index);
    TPoint o = dropDown->ClientOrigin();
    return TRect{r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y};
  }
  return std::nullopt;
}

bool TMenuBar::ShowsDropDownOf(const TMenuItem& item) const {
  for (const auto& dropDown : state_->dropDowns) {
    if (&dropDown->Item() == &item) return true;
  }
  return false;
}

TMenuBar* MenuBarShowing(const TMainMenu* menu) {
  if (Application == nullptr || menu == nullptr) return nullptr;
  TScreen& screen = Application->Screen();
  for (int i = 0; i < screen.FormCount(); ++i) {
    TCustomForm* form = screen.Forms(i);
    if (form->Menu() == menu && form->MenuBar() != nullptr) return form->MenuBar();
  }
  return nullptr;
}

}  // namespace ui
