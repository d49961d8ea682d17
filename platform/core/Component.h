#pragma once
// Components: owned, named objects. The owner frees what it owns; a component that merely
// refers to another is told when that one goes away.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Exceptions.h"
#include "core/Object.h"
#include "core/Set.h"

namespace ui {

enum TComponentStateItem { csLoading, csReading, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
  UI_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }

  const std::string& Name() const { return name_; }
  // Throws EComponentError when the name is not an identifier or another component of the same
  // owner already has it (compared without regard to case).
  void SetName(const std::string& name);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  TComponent* FindComponent(std::string_view name) const;
  // stem followed by the smallest whole number from 1 up that no owned component carries.
  std::string UniqueName(std::string_view stem) const;

  TComponentState ComponentState() const { return state_; }
  bool InState(TComponentStateItem item) const { return state_.Has(item); }
  // Sets or clears design state for this component and everything it owns.
  void SetDesigning(bool designing);
  void SetLoading(bool loading);

  // Asks to be told (through Notification) when other goes away, although it is not ours.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // The object that the description nests this component in (a control's parent, a menu
  // item's parent item).
  virtual void SetParentComponent(TComponent*) {}

  // Runs once after the whole description that created this component was read and its
  // references fixed up; clears the loading state.
  virtual void Loaded();

  // Frees this component once the loop delivers posted messages again: how a handler frees the
  // component whose event it runs in. Nothing happens if it goes another way meanwhile.
  void Release();

 protected:
  // Told when a component is inserted into or removed from the owner, or when a component
  // this one asked about goes away. The default passes the news to everything owned.
  virtual void Notification(TComponent* component, TOperation operation);
  // Marks this component and everything it owns as being destroyed; safe to call repeatedly.
  void Destroying();

 private:
  void DestroyComponents();
  friend class TLifeGuard;

  // Made when first asked for; its weak references expire as the component goes.
  mutable std::shared_ptr<const bool> life_;
  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  TComponentState state_;
  int tag_ = 0;
};

// Whether a component still exists, for code that runs a handler, which may free the component
// it runs for, and then would go on using that component:
//   TLifeGuard life(*this);
//   Click();
//   if (!life.Alive()) return;
class TLifeGuard {
 public:
  explicit TLifeGuard(const TComponent& component);
  bool Alive() const { return !life_.expired(); }

 private:
  std::weak_ptr<const bool> life_;
};

bool IsValidIdent(std::string_view name);

// The component of owner's description called name, as a T: what a form's published field
// points at once the description is read. A description that lacks it, or gives it a class that
// is not a T, cannot drive the form.
template <class T>
T* PublishedComponent(const TComponent& owner, std::string_view name) {
  auto* component = dynamic_cast<T*>(owner.FindComponent(name));
  if (component == nullptr)
    throw EReadError(std::string(owner.ClassName()) + ": the description has no " +
                     T::StaticClass().Name() + " called '" + std::string(name) + "'");
  return component;
}

}  // namespace ui
