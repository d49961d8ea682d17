#pragma once
// Reads form descriptions: the text form of a form and the components it owns, as the form
// designer saves it.

#include <string_view>

#include "core/Component.h"

namespace ui {

// Fills root from a description whose outermost object is of root's exact class. Every nested
// object is created with root as its owner and nested in the object that encloses it.
// References to other components are resolved once the whole description is read, then every
// component's Loaded runs, root first and the rest in the order the description names them.
// Throws EReadError naming descriptionName, the line and the offending word; whatever was
// created by then stays owned by root.
void ReadComponent(TComponent& root, std::string_view text, std::string_view descriptionName);

// ReadComponent with the text of the embedded file resourceName.
void LoadFormDescription(TComponent& root, std::string_view resourceName);

}  // namespace ui
