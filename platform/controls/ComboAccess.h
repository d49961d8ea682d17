#pragma once
// What assistive technology sees of a combo box's list: a list object whose children are the
// items, whether or not the list is dropped down. Choosing among them chooses as the user does.

#include <memory>
#include <vector>

#include "core/Accessible.h"

namespace ui {

class TComboBox;
class TComboAccessList;

class TComboAccessItem : public TAccessible {
 public:
  TComboAccessItem(TComboBox& combo, int index) : combo_(combo), index_(index) {}
  AccRole AccRoleOf() const override { return AccRole::ListItem; }
  std::string AccName() const override;
  AccStates AccStatesOf() const override;
  TAccessible* AccParent() const override;
  std::vector<AccAction> AccActions() const override;
  bool AccDoAction(int index) override;

 private:
  TComboBox& combo_;
  int index_;
};

class TComboAccessList : public TAccessible {
 public:
  explicit TComboAccessList(TComboBox& combo) : combo_(combo) {}
  TComboBox& Combo() const { return combo_; }
  AccRole AccRoleOf() const override { return AccRole::List; }
  AccStates AccStatesOf() const override;
  TAccessible* AccParent() const override;
  // One item object per item, made as the items are asked for and kept while they last.
  std::vector<TAccessible*> AccChildren() const override;
  std::optional<std::vector<int>> AccSelectedChildren() const override;
  bool AccSelectChild(int index) override;

 private:
  TComboBox& combo_;
  mutable std::vector<std::unique_ptr<TComboAccessItem>> items_;
};

}  // namespace ui
