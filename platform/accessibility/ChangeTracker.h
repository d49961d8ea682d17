#pragma once
// Finds what changed in the tree since the last look and says it as the events a screen reader
// listens to: focus and other state changes, window activation, name, text, caret and selection
// changes, children added and removed. It looks when the loop is about to wait, so that the
// events follow the changes in order and only settled states are told.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Accessible.h"

namespace ui::atspi {

struct Event {
  TAccessible* source = nullptr;
  std::string interface;  // "org.a11y.atspi.Event.Object", ".Window", ".Focus"
  std::string member;     // "StateChanged", "Activate"...
  std::string kind;       // "focused", "add", "insert"... or empty
  int detail1 = 0;
  int detail2 = 0;
  // The event's data: an object (children changed), else a text when hasText, else 0.
  TAccessible* object = nullptr;
  bool hasText = false;
  std::string text;
};

class ChangeTracker {
 public:
  // Walks the shown tree under root. The first walk only takes note.
  std::vector<Event> Collect(TAccessible& root);
  // object is going away: no event names it from now on.
  void Forget(TAccessible* object);

 private:
  struct Snapshot {
    AccStates states;
    std::string name;
    std::vector<TAccessible*> children;
    bool hasText = false;
    std::string text;
    int caret = -1;
    std::optional<std::vector<int>> selected;
  };
  static Snapshot Take(TAccessible& object);
  void Visit(TAccessible& object, std::unordered_map<TAccessible*, Snapshot>& now,
             std::vector<Event>& events) const;
  void Compare(TAccessible& object, const Snapshot* before, const Snapshot& after,
               std::vector<Event>& events) const;

  std::unordered_map<TAccessible*, Snapshot> last_;
  bool walked_ = false;
};

}  // namespace ui::atspi
