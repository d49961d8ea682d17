#pragma once
// The bus object path of every exported object: the root has its fixed path, the others a
// number given when first named and never given again. A destroyed object's path leads nowhere.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "core/Accessible.h"

namespace ui::atspi {

inline constexpr const char* kPathPrefix = "/org/a11y/atspi/accessible";
inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";

class ObjectPaths : public TAccessibleObserver {
 public:
  explicit ObjectPaths(TAccessible& root);
  ~ObjectPaths() override;
  ObjectPaths(const ObjectPaths&) = delete;
  ObjectPaths& operator=(const ObjectPaths&) = delete;

  std::string PathOf(TAccessible* object);
  // The living object at path, or nullptr.
  TAccessible* Find(const std::string& path) const;
  TAccessible& Root() const { return root_; }

  // Hears of every object that goes away, after its path is forgotten.
  std::function<void(TAccessible*)> onDestroyed;
  void AccessibleDestroyed(TAccessible* object) override;

 private:
  TAccessible& root_;
  uint64_t next_ = 1;
  std::unordered_map<TAccessible*, uint64_t> numbers_;
  std::unordered_map<uint64_t, TAccessible*> objects_;
};

}  // namespace ui::atspi
