#include "core/Resources.h"

#include <algorithm>
#include <map>

namespace ui {

namespace {
std::map<std::string, ResourceData, std::less<>>& Table() {
  static std::map<std::string, ResourceData, std::less<>> table;
  return table;
}
}  // namespace

ResourceRegistration::ResourceRegistration(const char* name, const unsigned char* data,
                                           size_t size) {
  Table()[name] = ResourceData(data, size);
}

std::optional<ResourceData> FindResource(std::string_view name) {
  auto it = Table().find(name);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ResourceNameOf(ResourceData data) {
  for (const auto& [name, resource] : Table()) {
    if (resource.size() == data.size() && std::equal(resource.begin(), resource.end(), data.begin())) {
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace ui
