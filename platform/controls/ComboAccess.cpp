/*
 * Presents a combo box's list and its entries to assistive technology. The objects hold no text or
 * selection of their own: they ask the combo box each time, and choosing an entry goes back to its
 * AccSelectChild. Entries are known by index and are created or dropped when the list is asked for
 * its children.
 */
#include "controls/ComboAccess.h"

#include "controls/ComboBox.h"

namespace ui {

std::string TComboAccessItem::AccName() const {
  TStrings& items = *combo_.Items();
  // The strings may have become fewer since the list last adjusted its entries, so an index past
  // the end gives an empty name.
  return index_ < items.Count() ? items[index_] : std::string();
}

AccStates TComboAccessItem::AccStatesOf() const {
  AccStates states = AccParent()->AccStatesOf().Include(AccState::Selectable);
  if (combo_.ItemIndex() == index_) states.Include(AccState::Selected);
  return states;
}

// Relies on the combo box reporting its list as the first child, and on there being one even while
// closed.
TAccessible* TComboAccessItem::AccParent() const { return combo_.AccChildren().front(); }

std::vector<AccAction> TComboAccessItem::AccActions() const {
  return {{"click", "Chooses the item", ""}};
}

bool TComboAccessItem::AccDoAction(int index) {
  // Here index is the action's number, while index_ is the entry to choose.
  return index == 0 && combo_.AccSelectChild(index_);
}

AccStates TComboAccessList::AccStatesOf() const {
  AccStates states;
  AccStates combo = combo_.AccStatesOf();
  for (AccState s : {AccState::Enabled, AccState::Sensitive}) {
    if (combo.Has(s)) states.Include(s);
  }
  if (combo_.DroppedDown()) states.Include(AccState::Visible).Include(AccState::Showing);
  return states;
}

TAccessible* TComboAccessList::AccParent() const { return &combo_; }

std::vector<TAccessible*> TComboAccessList::AccChildren() const {
  const auto count = static_cast<size_t>(combo_.Items()->Count());
  // Existing entries keep their addresses as the list grows. When it shrinks from 5 strings to 3,
  // the resize destroys entries 3 and 4, and pointers to them handed out earlier become invalid.
  while (items_.size() < count) {
    items_.push_back(std::make_unique<TComboAccessItem>(combo_, static_cast<int>(items_.size())));
  }
  items_.resize(count);
  std::vector<TAccessible*> children;
  for (const auto& item : items_) children.push_back(item.get());
  return children;
}

std::optional<std::vector<int>> TComboAccessList::AccSelectedChildren() const {
  int index = combo_.ItemIndex();
  if (index < 0) return std::vector<int>{};
  return std::vector<int>{index};
}

bool TComboAccessList::AccSelectChild(int index) { return combo_.AccSelectChild(index); }

}  // namespace ui
