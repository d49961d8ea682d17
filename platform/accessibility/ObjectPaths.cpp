/*
 * Maps objects to bus paths and back through two tables that PathOf fills together and
 * AccessibleDestroyed empties together, so they must stay exact inverses.
 */
#include "accessibility/ObjectPaths.h"

#include <charconv>

namespace ui::atspi {

ObjectPaths::ObjectPaths(TAccessible& root) : root_(root) { SetAccessibleObserver(this); }

ObjectPaths::~ObjectPaths() { SetAccessibleObserver(nullptr); }

std::string ObjectPaths::PathOf(TAccessible* object) {
  if (object == nullptr) return kNullPath;
  if (object == &root_) return kRootPath;
  // next_ is taken only for a new object: the first one named gets 1, and asking again finds that
  // 1.
  auto [at, added] = numbers_.try_emplace(object, next_);
  if (added) objects_[next_++] = object;
  return std::string(kPathPrefix) + "/" + std::to_string(at->second);
}

TAccessible* ObjectPaths::Find(const std::string& path) const {
  if (path == kRootPath) return &root_;
  const std::string prefix = std::string(kPathPrefix) + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return nullptr;
  uint64_t number = 0;
  const char* first = path.data() + prefix.size();
  const char* last = path.data() + path.size();
  auto [end, error] = std::from_chars(first, last, number);
  // The number must fill the whole rest: "12x", an empty rest or a number past 64 bits names
  // nothing.
  if (error != std::errc() || end != last) return nullptr;
  auto found = objects_.find(number);
  return found == objects_.end() ? nullptr : found->second;
}

void ObjectPaths::AccessibleDestroyed(TAccessible* object) {
  if (auto found = numbers_.find(object); found != numbers_.end()) {
    objects_.erase(found->second);
    numbers_.erase(found);
  }
  // Called even for an object that never had a path.
  if (onDestroyed) onDestroyed(object);
}

}  // namespace ui::atspi
