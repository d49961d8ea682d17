#include <gtest/gtest.h>

#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/Exceptions.h"

namespace ui {
namespace {

// Records what it is told about other components going away.
class TWatcher : public TComponent {
  UI_CLASS(TWatcher, TComponent)
 public:
  using TComponent::TComponent;
  TComponent* watched = nullptr;
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == watched) watched = nullptr;
  }
};

}  // namespace
UI_DEFINE_CLASS(TWatcher, TComponent) {}
namespace {

TEST(Component, ExactClassNames) {
  TComponent plain(nullptr);
  TWatcher watcher(nullptr);
  EXPECT_EQ(plain.ClassName(), "TComponent");
  EXPECT_EQ(watcher.ClassName(), "TWatcher");
  EXPECT_TRUE(watcher.InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(plain.InheritsFrom(TWatcher::StaticClass()));
}

TEST(Component, NamesAreUniquePerOwnerWithoutRegardToCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("Settings1");
  auto* b = new TComponent(&owner);
  EXPECT_THROW(b->SetName("SETTINGS1"), EComponentError);
  EXPECT_EQ(owner.FindComponent("settings1"), a);
  EXPECT_THROW(b->SetName("1Settings"), EComponentError);
  b->SetName("Settings2");

  TComponent otherOwner(nullptr);
  auto* c = new TComponent(&otherOwner);
  EXPECT_NO_THROW(c->SetName("Settings1"));  // another owner, another namespace
}

TEST(Component, UniqueNameTakesSmallestFreeNumber) {
  TComponent owner(nullptr);
  EXPECT_EQ(owner.UniqueName("Settings"), "Settings1");
  (new TComponent(&owner))->SetName("settings1");
  (new TComponent(&owner))->SetName("Settings3");
  EXPECT_EQ(owner.UniqueName("Settings"), "Settings2");
  (new TComponent(&owner))->SetName("Settings2");
  EXPECT_EQ(owner.UniqueName("Settings"), "Settings4");
}

TEST(Component, OwnerFreesWhatItOwnsAndSiblingsHearOfIt) {
  auto* owner = new TComponent(nullptr);
  auto* watcher = new TWatcher(owner);
  auto* target = new TComponent(owner);
  watcher->watched = target;
  EXPECT_EQ(owner->ComponentCount(), 2);
  delete target;  // the owner's list shrinks and the sibling is told
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(watcher->watched, nullptr);
  delete owner;  // frees the watcher; AddressSanitizer reports a leak or double free otherwise
}

TEST(Component, FreeNotificationAcrossOwners) {
  TComponent ownerA(nullptr);
  TComponent ownerB(nullptr);
  auto* watcher = new TWatcher(&ownerA);
  auto* target = new TComponent(&ownerB);
  watcher->watched = target;
  watcher->FreeNotification(target);
  delete target;
  EXPECT_EQ(watcher->watched, nullptr);
}

TEST(Component, StateReachesOwnedComponents) {
  TComponent owner(nullptr);
  auto* child = new TComponent(&owner);
  owner.SetDesigning(true);
  EXPECT_TRUE(child->InState(csDesigning));
  auto* late = new TComponent(&owner);
  EXPECT_TRUE(late->InState(csDesigning));
  owner.SetDesigning(false);
  EXPECT_FALSE(child->InState(csDesigning));
  owner.SetLoading(true);
  EXPECT_TRUE(owner.InState(csLoading));
  owner.Loaded();
  EXPECT_FALSE(owner.InState(csLoading));
}

// A guard tells whether its component still exists, however it went: freed itself, or with its
// owner; guards made before or after one another agree.
TEST(Component, LifeGuardSeesTheComponentGo) {
  auto* owner = new TComponent(nullptr);
  auto* child = new TComponent(owner);
  TLifeGuard ownerLife(*owner);
  TLifeGuard childLife(*child);
  TLifeGuard childLifeAgain(*child);
  EXPECT_TRUE(ownerLife.Alive());
  EXPECT_TRUE(childLife.Alive());
  delete owner;
  EXPECT_FALSE(ownerLife.Alive());
  EXPECT_FALSE(childLife.Alive()) << "freed with its owner";
  EXPECT_FALSE(childLifeAgain.Alive());

  auto* single = new TComponent(nullptr);
  TLifeGuard singleLife(*single);
  delete single;
  EXPECT_FALSE(singleLife.Alive());
}

}  // namespace
}  // namespace ui
