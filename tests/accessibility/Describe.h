/*
 * Turns an accessible object's states, actions and children into strings that a test can compare
 * and print; states become a set, without order, while actions and children keep the order in
 * which the object gives them.
 */
#pragma once
// What an object tells assistive technology, in the protocol's words, for readable checks.

#include <set>
#include <string>
#include <vector>

#include "accessibility/AtspiCodes.h"
#include "core/Accessible.h"

namespace ui::test {

inline std::set<std::string> StateNames(const TAccessible& object) {
  std::set<std::string> names;
  AccStates states = object.AccStatesOf();
  // The loop ends at Visible, so a state with a greater value would not be listed.
  for (unsigned i = 0; i <= static_cast<unsigned>(AccState::Visible); ++i) {
    if (states.Has(static_cast<AccState>(i))) names.insert(atspi::StateName(static_cast<AccState>(i)));
  }
  return names;
}

inline std::vector<std::string> ActionNames(const TAccessible& object) {
  std::vector<std::string> names;
  for (const AccAction& action : object.AccActions()) names.push_back(action.name);
  return names;
}

inline std::vector<std::string> ChildNames(const TAccessible& object) {
  std::vector<std::string> names;
  for (TAccessible* child : object.AccChildren()) names.push_back(child->AccName());
  return names;
}

}  // namespace ui::test
