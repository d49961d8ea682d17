#pragma once
// Menus: items with captions (an & marks the mnemonic), check marks and click handlers,
// nested to any depth; a main menu is the item tree behind a form's menu bar.

#include <string>
#include <vector>

#include "core/ClassInfo.h"
#include "core/Accessible.h"
#include "core/Component.h"
#include "core/Strings.h"

namespace ui {

class TMenu;

// The text of a caption without its & marks ("&&" stands for one &).
std::string StripMnemonic(std::string_view caption);

class TMenuItem : public TComponent, public TAccessible {
  UI_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  // A menu when it has items of its own, else a menu item; its action chooses it.
  AccRole AccRoleOf() const override;
  std::string AccName() const override { return StripMnemonic(caption_); }
  AccStates AccStatesOf() const override;
  TAccessible* AccParent() const override;
  std::vector<TAccessible*> AccChildren() const override;
  std::vector<AccAction> AccActions() const override;
  bool AccDoAction(int index) override;
  std::optional<TRect> AccBounds() const override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  TMenuItem* Parent() const { return parent_; }
  int IndexOf(const TMenuItem* item) const;
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  // The menu this item belongs to, if any.
  TMenu* GetParentMenu() const;
  // The letter after a single &, lower case, or 0.
  char Mnemonic() const;

  void SetParentComponent(TComponent* parent) override;

  // Fires OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

 private:
  void Changed();

  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on a menu's root item

  friend class TMenu;
};

class TMenu : public TComponent {
  UI_CLASS(TMenu, TComponent)
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  // The root item; its children are the top-level items.
  TMenuItem* Items() const { return items_; }

  // Fires when any item of the menu changes (caption, check mark, items added or removed).
  TNotifyEvent OnChange;

 private:
  TMenuItem* items_;
};

class TMainMenu : public TMenu {
  UI_CLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(TComponent* owner);
};

}  // namespace ui
