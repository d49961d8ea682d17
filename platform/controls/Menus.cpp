#include "controls/Menus.h"

#include "controls/MenuBar.h"
#include "controls/MenuPopup.h"

#include <algorithm>
#include <cctype>

namespace ui {

UI_DEFINE_CLASS(TMenuItem, TComponent) {
  c.Creatable();
  c.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  c.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
  c.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
  c.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
  c.Field("OnClick", &TMenuItem::OnClick);
}

UI_DEFINE_CLASS(TMenu, TComponent) {}
UI_DEFINE_CLASS(TMainMenu, TMenu) { c.Creatable(); }

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  Destroying();
  // Sub-items go with their item, whoever owns them.
  while (!items_.empty()) delete items_.back();
  if (parent_ != nullptr) parent_->Remove(this);
}

void TMenuItem::SetCaption(const std::string& value) {
  if (caption_ == value) return;
  caption_ = value;
  Changed();
}

void TMenuItem::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  Changed();
}

void TMenuItem::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Changed();
}

void TMenuItem::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item->parent_ != nullptr) throw EInvalidOperation("Menu item already has a parent");
  if (index < 0 || index > Count()) throw EInvalidOperation("Menu index out of range");
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  Changed();
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root->menu_;
}

char TMenuItem::Mnemonic() const {
  for (size_t i = 0; i + 1 < caption_.size(); ++i) {
    if (caption_[i] != '&') continue;
    if (caption_[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(caption_[i + 1])));
  }
  return 0;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* menu = dynamic_cast<TMenu*>(parent)) {
    menu->Items()->Add(this);
  } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
    item->Add(this);
  }
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

void TMenuItem::Changed() {
  if (InState(csDestroying)) return;
  TMenu* menu = GetParentMenu();
  if (menu != nullptr && menu->OnChange) menu->OnChange(menu);
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {
  items_->menu_ = this;
}

TMenu::~TMenu() {
  Destroying();
  OnChange = nullptr;
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

std::string StripMnemonic(std::string_view caption) {
  std::string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        text += '&';
        ++i;
      }
      continue;
    }
    text += caption[i];
  }
  return text;
}

// What assistive technology is told of an item.

namespace {
TMenuBar* BarOf(const TMenuItem& item) {
  TMenu* menu = item.GetParentMenu();
  return MenuBarShowing(dynamic_cast<TMainMenu*>(menu));
}
}  // namespace

AccRole TMenuItem::AccRoleOf() const {
  if (IsSeparator(*this)) return AccRole::Separator;
  return HasVisibleChildren(*this) ? AccRole::Menu : AccRole::MenuItem;
}

AccStates TMenuItem::AccStatesOf() const {
  AccStates states;
  if (visible_) states.Include(AccState::Visible);
  if (enabled_) states.Include(AccState::Enabled).Include(AccState::Sensitive);
  if (checked_) states.Include(AccState::Checkable).Include(AccState::Checked);
  if (AccBounds()) states.Include(AccState::Showing);
  if (TMenuBar* bar = BarOf(*this); bar != nullptr && HasVisibleChildren(*this)) {
    states.Include(AccState::Expandable);
    states.Include(bar->ShowsDropDownOf(*this) ? AccState::Expanded : AccState::Collapsed);
  }
  return states;
}

TAccessible* TMenuItem::AccParent() const {
  if (parent_ == nullptr) return nullptr;
  if (parent_->menu_ == nullptr) return parent_;
  return BarOf(*this);
}

std::vector<TAccessible*> TMenuItem::AccChildren() const {
  std::vector<TAccessible*> children;
  for (TMenuItem* item : items_) {
    if (item->Visible()) children.push_back(item);
  }
  return children;
}

std::vector<AccAction> TMenuItem::AccActions() const {
  if (IsSeparator(*this) || HasVisibleChildren(*this)) return {};
  std::string key;
  if (char letter = Mnemonic(); letter != 0) key = std::string(1, letter);
  return {{"click", "Chooses the item", key}};
}

bool TMenuItem::AccDoAction(int index) {
  if (index != 0 || !enabled_ || AccActions().empty()) return false;
  if (TMenuBar* bar = BarOf(*this)) bar->Cancel();
  Click();
  return true;
}

std::optional<TRect> TMenuItem::AccBounds() const {
  TMenuBar* bar = BarOf(*this);
  if (bar == nullptr || !visible_) return std::nullopt;
  std::optional<TRect> bounds = bar->ItemBoundsOnScreen(*this);
  if (bounds && bounds->IsEmpty()) return std::nullopt;
  return bounds;
}

}  // namespace ui
