#pragma once
// The numbers and names AT-SPI2 gives roles, states and relations, and which of its interfaces
// an object offers. They are a stable part of the protocol.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Accessible.h"

namespace ui::atspi {

uint32_t RoleNumber(AccRole role);
// Frames, dialogs and alerts: the top-level windows.
bool IsWindowRole(AccRole role);
std::string RoleName(AccRole role);
// The state set as the protocol's two 32-bit words.
std::array<uint32_t, 2> StateWords(AccStates states);
uint32_t StateNumber(AccState state);
// The name state-changed events carry ("focused", "checked"...).
std::string StateName(AccState state);
uint32_t RelationNumber(AccRelationKind kind);

// The interfaces an object offers, beside Accessible, Component (for what is shown) and
// Application (for the root).
std::vector<std::string> InterfacesOf(TAccessible& object);

}  // namespace ui::atspi
