#pragma once
// Files compiled into the executable (form descriptions, photographs), found by file name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ui {

using ResourceData = std::span<const unsigned char>;

// Registers data under name for the life of the program; the build's generated sources make
// one of these per embedded file.
struct ResourceRegistration {
  ResourceRegistration(const char* name, const unsigned char* data, size_t size);
};

std::optional<ResourceData> FindResource(std::string_view name);

// The name of a resource whose bytes are exactly data, if there is one: a picture read from a
// form description finds its way back to the file it came from.
std::optional<std::string> ResourceNameOf(ResourceData data);

}  // namespace ui
