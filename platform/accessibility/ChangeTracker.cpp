/*
 * Finds what changed in the accessible tree by comparing snapshots of two walks. Collect starts
 * Visit at the root; Visit takes a snapshot of each object it reaches, has Compare match it with
 * the one from the walk before, and goes on to the children. The differences gather in one list of
 * events, a parent's before its children's, and the new snapshots replace the old. Snapshots are
 * keyed by address, so Forget has to be called when an object is destroyed.
 */
#include "accessibility/ChangeTracker.h"

#include <algorithm>

#include "accessibility/AtspiCodes.h"

namespace ui::atspi {

namespace {
constexpr const char* kObject = "org.a11y.atspi.Event.Object";
constexpr const char* kWindow = "org.a11y.atspi.Event.Window";
constexpr const char* kFocus = "org.a11y.atspi.Event.Focus";

// The states whose changes a screen reader hears of.
constexpr AccState kTold[] = {AccState::Active,   AccState::Checked,   AccState::Enabled,
                              AccState::Expanded, AccState::Collapsed, AccState::Focused,
                              AccState::Selected, AccState::Sensitive, AccState::Showing};

Event StateEvent(TAccessible& object, AccState state, bool on) {
  return {&object, kObject, "StateChanged", StateName(state), on ? 1 : 0, 0, nullptr, false, {}};
}

// Where the texts differ: the common start and end are left out.
void TextEvents(TAccessible& object, const std::string& before, const std::string& after,
                std::vector<Event>& events) {
  // The comparison goes by bytes, so it can stop inside a UTF-8 character; bytes of the form
  // 10xxxxxx continue one, and start steps back over them. From C3 A9 to C3 A8 the first byte is
  // equal, but start returns to 0 and the whole character counts as changed.
  size_t start = 0;
  while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
  while (start > 0 && (static_cast<unsigned char>(after[start]) & 0xC0) == 0x80) --start;
  size_t end = 0;
  // The common end must not reach into the common start, or repeated letters would count twice.
  // From "aa" to "aaa" start is 2, nothing is left of before, end stays 0, and one "a" is inserted
  // at 2.
  while (end < before.size() - start && end < after.size() - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
    ++end;
  }
  while (end > 0 && (static_cast<unsigned char>(after[after.size() - end]) & 0xC0) == 0x80) --end;
  // start counts bytes, but events carry character offsets.
  const int offset = Utf8Length(before.substr(0, start));
  std::string removed = before.substr(start, before.size() - start - end);
  std::string added = after.substr(start, after.size() - start - end);
  // The deletion goes first, so that both events hold at the same offset when applied in turn:
  // "cat" to "cut" deletes "a" at 1, then inserts "u" at 1.
  if (!removed.empty()) {
    events.push_back({&object, kObject, "TextChanged", "delete", offset, Utf8Length(removed),
                      nullptr, true, removed});
  }
  if (!added.empty()) {
    events.push_back({&object, kObject, "TextChanged", "insert", offset, Utf8Length(added), nullptr,
                      true, added});
  }
}
}  // namespace

ChangeTracker::Snapshot ChangeTracker::Take(TAccessible& object) {
  Snapshot s;
  s.states = object.AccStatesOf();
  s.name = object.AccName();
  s.children = object.AccChildren();
  if (TAccessibleText* text = object.AccText()) {
    s.hasText = true;
    s.text = text->AccTextContent();
    s.caret = text->AccCaretOffset();
  }
  s.selected = object.AccSelectedChildren();
  return s;
}

std::vector<Event> ChangeTracker::Collect(TAccessible& root) {
  std::unordered_map<TAccessible*, Snapshot> now;
  std::vector<Event> events;
  Visit(root, now, events);
  // Replaced only after the walk, because Visit still reads the old snapshots. Objects no longer
  // reached drop out here.
  last_ = std::move(now);
  // On the first walk there is nothing to compare with, so its events are thrown away and just the
  // snapshots stay.
  if (!walked_) {
    walked_ = true;
    events.clear();
  }
  return events;
}

void ChangeTracker::Visit(TAccessible& object, std::unordered_map<TAccessible*, Snapshot>& now,
                          std::vector<Event>& events) const {
  // An object reached by two ways is handled once, and a cycle cannot recurse forever.
  if (now.contains(&object)) return;
  // The reference stays valid while the children are added, since an unordered_map does not move
  // its elements when it grows.
  Snapshot& after = now[&object] = Take(object);
  auto found = last_.find(&object);
  Compare(object, found == last_.end() ? nullptr : &found->second, after, events);
  for (TAccessible* child : std::vector<TAccessible*>(after.children)) Visit(*child, now, events);
}

void ChangeTracker::Compare(TAccessible& object, const Snapshot* before, const Snapshot& after,
                            std::vector<Event>& events) const {
  // What is new is told only where a screen reader must hear it: the active window and the
  // focus.
  AccStates was = before != nullptr ? before->states : AccStates{};
  for (AccState state : kTold) {
    bool on = after.states.Has(state);
    if (on == was.Has(state) ||
        (before == nullptr && state != AccState::Active && state != AccState::Focused)) {
      continue;
    }
    if (state == AccState::Active && IsWindowRole(object.AccRoleOf())) {
      events.push_back(
          {&object, kWindow, on ? "Activate" : "Deactivate", "", 0, 0, nullptr, true, after.name});
    }
    events.push_back(StateEvent(object, state, on));
    if (state == AccState::Focused && on) {
      events.push_back({&object, kFocus, "Focus", "", 0, 0, nullptr, false, {}});
    }
  }
  // A new object has no earlier values to compare. Its parent, if known before, announces it with
  // an "add" event.
  if (before == nullptr) return;
  if (before->name != after.name) {
    events.push_back(
        {&object, kObject, "PropertyChange", "accessible-name", 0, 0, nullptr, true, after.name});
  }
  // Removals carry the index in the old list, additions the one in the new. From a, b, c to a, c,
  // d, b is removed at 1 and d added at 2. A mere change of order sends nothing.
  for (size_t i = 0; i < before->children.size(); ++i) {
    TAccessible* child = before->children[i];
    if (std::find(after.children.begin(), after.children.end(), child) == after.children.end()) {
      events.push_back({&object,
                        kObject,
                        "ChildrenChanged",
                        "remove",
                        static_cast<int>(i),
                        0,
                        child,
                        false,
                        {}});
    }
  }
  for (size_t i = 0; i < after.children.size(); ++i) {
    TAccessible* child = after.children[i];
    if (std::find(before->children.begin(), before->children.end(), child) ==
        before->children.end()) {
      events.push_back(
          {&object, kObject, "ChildrenChanged", "add", static_cast<int>(i), 0, child, false, {}});
    }
  }
  // Text and caret are compared only if the object had text in both walks.
  if (after.hasText && before->hasText) {
    if (before->text != after.text) TextEvents(object, before->text, after.text, events);
    if (before->caret != after.caret) {
      events.push_back(
          {&object, kObject, "TextCaretMoved", "", after.caret, 0, nullptr, false, {}});
    }
  }
  if (before->selected != after.selected) {
    events.push_back({&object, kObject, "SelectionChanged", "", 0, 0, nullptr, false, {}});
  }
}

// Removes the object's own snapshot, or a new object at the same address would be compared with
// the dead one. It is also taken out of the child lists, so that Compare does not put a dangling
// pointer into a "remove" event. This goes through every snapshot.
void ChangeTracker::Forget(TAccessible* object) {
  last_.erase(object);
  for (auto& [parent, snapshot] : last_) {
    std::erase(snapshot.children, object);
  }
}

}  // namespace ui::atspi
