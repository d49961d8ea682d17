#pragma once
// How an object of the user interface describes itself to assistive technology (screen
// readers, test robots): its role, name, states, actions, relations, text and place. Every
// kind of control overrides what applies to it; a bridge in the platform turns the
// descriptions into the desktop's protocol. Nothing here knows of any bus.

#include <optional>
#include <string>
#include <vector>

#include "core/Set.h"
#include "core/Types.h"

namespace ui {

enum class AccRole {
  Unknown, Application, Frame, Dialog, Panel, Filler, PushButton, Label, CheckBox, RadioButton,
  ComboBox, List, ListItem, Text, MenuBar, Menu, MenuItem, CheckMenuItem, Separator, StatusBar,
  Image, ImageMap, ScrollBar, Alert
};

enum class AccState {
  Active, Checkable, Checked, Collapsed, Editable, Enabled, Expandable, Expanded, Focusable,
  Focused, HasPopup, Modal, MultiLine, SingleLine, ReadOnly, Selectable, Selected, Sensitive,
  Showing, Visible
};
using AccStates = TSet<AccState>;

class TAccessible;

enum class AccRelationKind { LabelFor, LabelledBy, MemberOf };

struct AccRelation {
  AccRelationKind kind;
  std::vector<TAccessible*> targets;
};

struct AccAction {
  std::string name;         // "click", "press", "toggle"...
  std::string description;  // for people
  std::string keyBinding;   // the mnemonic, e.g. "<Alt>s", or empty
};

// Text the object shows, with a caret and a selection. Offsets count characters (code
// points), not bytes.
class TAccessibleText {
 public:
  virtual ~TAccessibleText() = default;
  virtual std::string AccTextContent() const = 0;
  virtual int AccCaretOffset() const { return -1; }
  virtual bool AccSetCaretOffset(int /*offset*/) { return false; }
  // The selected range [start, end), start == end when nothing is selected.
  virtual std::pair<int, int> AccSelectionRange() const { return {0, 0}; }
  // Where the character at offset is drawn, in screen coordinates; none when not shown.
  virtual std::optional<TRect> AccCharacterBounds(int /*offset*/) const { return std::nullopt; }
  // Start offsets of the lines as they are laid out, first line first (always 0 first).
  virtual std::vector<int> AccLineStarts() const;
};

class TAccessible {
 public:
  TAccessible() = default;
  TAccessible(const TAccessible&) = delete;
  TAccessible& operator=(const TAccessible&) = delete;
  virtual ~TAccessible();

  virtual AccRole AccRoleOf() const = 0;
  virtual std::string AccName() const { return {}; }
  virtual std::string AccDescription() const { return {}; }
  virtual AccStates AccStatesOf() const { return {}; }
  virtual TAccessible* AccParent() const = 0;
  virtual std::vector<TAccessible*> AccChildren() const { return {}; }
  virtual std::vector<AccRelation> AccRelations() const { return {}; }
  virtual std::vector<AccAction> AccActions() const { return {}; }
  // Does action index as the user's click or key would; false when there is no such action or
  // it cannot be done now.
  virtual bool AccDoAction(int /*index*/) { return false; }
  // The object's rectangle on the screen, in the program's pixels; none when not shown.
  virtual std::optional<TRect> AccBounds() const { return std::nullopt; }
  virtual bool AccGrabFocus() { return false; }
  virtual TAccessibleText* AccText() { return nullptr; }
  // Choosing among the children (a list's items): none when the object does not select.
  virtual std::optional<std::vector<int>> AccSelectedChildren() const { return std::nullopt; }
  virtual bool AccSelectChild(int /*index*/) { return false; }

  // Where the object is among its parent's children, or -1.
  int AccIndexInParent() const;
};

// Told when an accessible object goes away, so that whoever exported it forgets it.
class TAccessibleObserver {
 public:
  virtual ~TAccessibleObserver() = default;
  virtual void AccessibleDestroyed(TAccessible* object) = 0;
};
void SetAccessibleObserver(TAccessibleObserver* observer);

// The text's characters counted as code points of UTF-8.
int Utf8Length(const std::string& text);
// The byte offset of character index in text (clamped to its length).
size_t Utf8ByteOffset(const std::string& text, int index);

}  // namespace ui
