// The AT-SPI2 interfaces, each one table that serves every object path: the object a path
// names is found first, then its description answers.

#include <algorithm>

#include "accessibility/AtspiCodes.h"
#include "accessibility/AtspiServer.h"
#include "core/Component.h"

namespace ui::atspi {

namespace {

// The handlers' userdata is taken up by the object that Find stores there, so they reach the
// server this way instead.
AtspiServer& Server() { return AtspiServer::Current(); }
// Valid because Find stores a TAccessible pointer. A void pointer carries no type, so storing a
// pointer to a derived class there instead could give a wrong address.
TAccessible& Of(void* userdata) { return *static_cast<TAccessible*>(userdata); }

// Coordinate kinds of the protocol.
constexpr uint32_t kScreen = 0;
constexpr uint32_t kWindow = 1;

// Called by sd-bus to learn whether a path has an interface. 1 hands the object on to the handlers
// as their userdata; 0 says there is no such object or interface at that path, and the caller gets
// sd-bus's own error.
int Find(sd_bus*, const char* path, const char* interface, void*, void** found, sd_bus_error*) {
  TAccessible* object = Server().Paths().Find(path);
  if (object == nullptr) return 0;
  std::vector<std::string> names = InterfacesOf(*object);
  // Without this test the tables would answer for objects they do not suit, such as Selection on a
  // plain label.
  if (std::find(names.begin(), names.end(), interface) == names.end()) return 0;
  *found = object;
  return 1;
}

// Bounds in the coordinates the protocol asks for, in device pixels.
TRect Scaled(TRect r) {
  // Both edges are multiplied, so sizes grow along with positions: at scale 2 the edges 10 and 30
  // become 20 and 60, and the width goes from 20 to 40.
  const int s = Server().Scale();
  return {r.Left * s, r.Top * s, r.Right * s, r.Bottom * s};
}

// The search starts at the object itself, so a window is its own window. Null when neither the
// object nor an ancestor is one, as for the root.
TAccessible* WindowOf(TAccessible& object) {
  TAccessible* at = &object;
  while (at != nullptr && !IsWindowRole(at->AccRoleOf())) at = at->AccParent();
  return at;
}

// Bounds start as screen coordinates and are shifted before they are scaled. With a window at
// (100, 50) and scale 2, a button at (110, 70, 190, 95) gives (10, 20, 90, 45) in window
// coordinates, and (20, 40, 180, 90) in the reply.
TRect Extents(TAccessible& object, uint32_t coordType) {
  std::optional<TRect> bounds = object.AccBounds();
  if (!bounds) return {};
  TRect r = *bounds;
  if (coordType != kScreen) {
    // Kinds other than screen and window count as relative to the parent.
    TAccessible* relative = coordType == kWindow ? WindowOf(object) : object.AccParent();
    // With no such relative, or one without bounds, the screen coordinates stand.
    if (relative != nullptr) {
      if (std::optional<TRect> origin = relative->AccBounds()) {
        r = r.Offset(-origin->Left, -origin->Top);
      }
    }
  }
  return Scaled(r);
}

// Indexes come from other programs, so negative and too large ones give null instead of reading
// outside the list.
TAccessible* ChildAt(TAccessible& object, int index) {
  std::vector<TAccessible*> children = object.AccChildren();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)];
}

// Replies with one value of a basic type.
template <class T>
int Reply(sd_bus_message* m, const char* type, T value) {
  // The value travels through C variadic arguments, so T must suit the type letter after
  // promotion: an int or bool for "b", a double for "d". A 64-bit value for "i" would be misread.
  return Sd().reply_method_return(m, type, value);
}

// object may be null, for an index out of range or a point that hits nothing; AppendReference is
// handed it as it is. The first failure stays in r, skips the later steps and is returned, which
// makes sd-bus answer with an error.
int ReplyReference(sd_bus_message* m, TAccessible* object) {
  sd_bus_message* reply = nullptr;
  int r = Sd().message_new_method_return(m, &reply);
  if (r >= 0) r = Server().AppendReference(reply, object);
  // Given no bus, send uses the one the message belongs to.
  if (r >= 0) r = Sd().send(nullptr, reply, nullptr);
  Sd().message_unref(reply);
  return r;
}

// Accessible.

int GetName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
            sd_bus_error*) {
  // The temporary string lives to the end of this statement, which is enough, as append copies the
  // text into the message.
  return Sd().message_append(reply, "s", Of(userdata).AccName().c_str());
}

int GetDescription(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error*) {
  return Sd().message_append(reply, "s", Of(userdata).AccDescription().c_str());
}

int GetParent(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
              sd_bus_error*) {
  TAccessible& object = Of(userdata);
  // The root has no parent inside the program; above it stands the registry, on a bus name of its
  // own, so the reference is written by hand.
  if (&object == &Server().Paths().Root()) {
    return Sd().message_append(reply, "(so)", "org.a11y.atspi.Registry", kRootPath);
  }
  return Server().AppendReference(reply, object.AccParent());
}

int GetChildCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                  void* userdata, sd_bus_error*) {
  // Counts the same list that GetChildAtIndex picks from, so the valid indexes run from 0 to one
  // less than this.
  return Sd().message_append(reply, "i", static_cast<int>(Of(userdata).AccChildren().size()));
}

int GetLocale(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
              sd_bus_error*) {
  return Sd().message_append(reply, "s", "");
}

int GetAccessibleId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                    void* userdata, sd_bus_error*) {
  // An accessible object need not be a component, so the cast may give null. For a component the
  // id is its Name, which lets a test robot find it without relying on the text shown.
  auto* component = dynamic_cast<TComponent*>(&Of(userdata));
  return Sd().message_append(reply, "s", component != nullptr ? component->Name().c_str() : "");
}

int GetChildAtIndex(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int index = 0;
  if (int r = Sd().message_read(m, "i", &index); r < 0) return r;
  return ReplyReference(m, ChildAt(Of(userdata), index));
}

int GetChildren(sd_bus_message* m, void* userdata, sd_bus_error*) {
  sd_bus_message* reply = nullptr;
  int r = Sd().message_new_method_return(m, &reply);
  if (r >= 0) r = Sd().message_open_container(reply, 'a', "(so)");
  // After a failure the loop runs on without writing, and r keeps the error for the return.
  for (TAccessible* child : Of(userdata).AccChildren()) {
    if (r >= 0) r = Server().AppendReference(reply, child);
  }
  if (r >= 0) r = Sd().message_close_container(reply);
  if (r >= 0) r = Sd().send(nullptr, reply, nullptr);
  Sd().message_unref(reply);
  return r;
}

int GetIndexInParent(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Reply(m, "i", Of(userdata).AccIndexInParent());
}

int GetRelationSet(sd_bus_message* m, void* userdata, sd_bus_error*) {
  sd_bus_message* reply = nullptr;
  int r = Sd().message_new_method_return(m, &reply);
  // One struct per relation holds its number and the list of its targets: a label for one field
  // gives (1, [field]). Containers must be closed in reverse order: the targets, the struct, then
  // the outer array.
  if (r >= 0) r = Sd().message_open_container(reply, 'a', "(ua(so))");
  for (const AccRelation& relation : Of(userdata).AccRelations()) {
    if (r >= 0) r = Sd().message_open_container(reply, 'r', "ua(so)");
    if (r >= 0) r = Sd().message_append(reply, "u", RelationNumber(relation.kind));
    if (r >= 0) r = Sd().message_open_container(reply, 'a', "(so)");
    for (TAccessible* target : relation.targets) {
      if (r >= 0) r = Server().AppendReference(reply, target);
    }
    if (r >= 0) r = Sd().message_close_container(reply);
    if (r >= 0) r = Sd().message_close_container(reply);
  }
  if (r >= 0) r = Sd().message_close_container(reply);
  if (r >= 0) r = Sd().send(nullptr, reply, nullptr);
  Sd().message_unref(reply);
  return r;
}

int GetRole(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Reply(m, "u", RoleNumber(Of(userdata).AccRoleOf()));
}

// Serves GetLocalizedRoleName too, so that call also gets the protocol's English name.
int GetRoleName(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Reply(m, "s", RoleName(Of(userdata).AccRoleOf()).c_str());
}

int GetState(sd_bus_message* m, void* userdata, sd_bus_error*) {
  std::array<uint32_t, 2> words = StateWords(Of(userdata).AccStatesOf());
  sd_bus_message* reply = nullptr;
  int r = Sd().message_new_method_return(m, &reply);
  // The size is in bytes, not elements: two 32-bit words make 8, and the caller receives an array
  // of two numbers.
  if (r >= 0) r = Sd().message_append_array(reply, 'u', words.data(), sizeof words);
  if (r >= 0) r = Sd().send(nullptr, reply, nullptr);
  Sd().message_unref(reply);
  return r;
}

int GetAttributes(sd_bus_message* m, void*, sd_bus_error*) {
  // The 1 is the number of entries in the dictionary; a key and a value follow for each one.
  return Sd().reply_method_return(m, "a{ss}", 1, "toolkit", "BoardAid");
}

int GetApplication(sd_bus_message* m, void*, sd_bus_error*) {
  return ReplyReference(m, &Server().Paths().Root());
}

int GetInterfaces(sd_bus_message* m, void* userdata, sd_bus_error*) {
  sd_bus_message* reply = nullptr;
  int r = Sd().message_new_method_return(m, &reply);
  if (r >= 0) r = Sd().message_open_container(reply, 'a', "s");
  for (const std::string& name : InterfacesOf(Of(userdata))) {
    if (r >= 0) r = Sd().message_append(reply, "s", name.c_str());
  }
  if (r >= 0) r = Sd().message_close_container(reply);
  if (r >= 0) r = Sd().send(nullptr, reply, nullptr);
  Sd().message_unref(reply);
  return r;
}

// The signatures must match what the handlers read and append, since sd-bus checks calls and
// replies against them. The first 0 of a property is an offset that sd-bus adds to the userdata;
// another value would give Of a wrong address.
sd_bus_vtable kAccessible[] = {
    kTableStart,
    SD_BUS_PROPERTY("Name", "s", GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", GetDescription, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", GetLocale, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", GetAccessibleId, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, 0),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetState", "", "au", GetState, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, 0),
    SD_BUS_VTABLE_END,
};

// Application (the root only).

int GetToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*) {
  return Sd().message_append(reply, "s", "BoardAid");
}

int GetVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
               sd_bus_error*) {
  return Sd().message_append(reply, "s", "1.0");
}

int GetAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                    sd_bus_error*) {
  return Sd().message_append(reply, "s", "2.1");
}

// Id is a number the registry hands out: it writes the property through SetId, and the server
// keeps it for this getter.
int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
          sd_bus_error*) {
  return Sd().message_append(reply, "i", Server().applicationId);
}

int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void*,
          sd_bus_error*) {
  return Sd().message_read(value, "i", &Server().applicationId);
}

int GetApplicationLocale(sd_bus_message* m, void*, sd_bus_error*) { return Reply(m, "s", ""); }
// Answers with an empty reply, so that the caller sees success; the event name is neither read nor
// kept.
int IgnoreListener(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().reply_method_return(m, "");
}
int GetBusAddress(sd_bus_message* m, void*, sd_bus_error*) { return Reply(m, "s", ""); }

// The constant flag tells callers that they may keep the value they have read. Id goes without it
// because it can be written.
sd_bus_vtable kApplication[] = {
    kTableStart,
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkitName, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", GetVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetAtspiVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", GetApplicationLocale, 0),
    SD_BUS_METHOD("RegisterEventListener", "s", "", IgnoreListener, 0),
    SD_BUS_METHOD("DeregisterEventListener", "s", "", IgnoreListener, 0),
    SD_BUS_METHOD("GetApplicationBusAddress", "", "s", GetBusAddress, 0),
    SD_BUS_VTABLE_END,
};

// Component.

int Contains(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int x = 0, y = 0;
  uint32_t type = 0;
  if (int r = Sd().message_read(m, "iiu", &x, &y, &type); r < 0) return r;
  // Extents are in device pixels and in the kind the caller named, so its x and y are compared
  // without conversion.
  return Reply(m, "b", Extents(Of(userdata), type).Contains({x, y}) ? 1 : 0);
}

// Goes down into the first child that holds the point, in the order of AccChildren, and does not
// come back to try its siblings. Where no child holds it, the object itself is the answer. A child
// reaching outside its parent is not found there, since the parent is tested first.
TAccessible* DeepestAt(TAccessible& object, TPoint p, uint32_t type) {
  for (TAccessible* child : object.AccChildren()) {
    if (Extents(*child, type).Contains(p)) return DeepestAt(*child, p, type);
  }
  return &object;
}

int GetAccessibleAtPoint(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int x = 0, y = 0;
  uint32_t type = 0;
  if (int r = Sd().message_read(m, "iiu", &x, &y, &type); r < 0) return r;
  TAccessible& object = Of(userdata);
  // Stays null when no child holds the point: the object asked is not itself given as the answer.
  TAccessible* found = nullptr;
  for (TAccessible* child : object.AccChildren()) {
    if (Extents(*child, type).Contains({x, y})) found = DeepestAt(*child, {x, y}, type);
    if (found != nullptr) break;
  }
  return ReplyReference(m, found);
}

int GetExtents(sd_bus_message* m, void* userdata, sd_bus_error*) {
  uint32_t type = 0;
  if (int r = Sd().message_read(m, "u", &type); r < 0) return r;
  TRect e = Extents(Of(userdata), type);
  // The protocol wants a width and a height, not the right and bottom edges: (20, 40, 180, 90) is
  // sent as 20, 40, 160, 50.
  return Sd().reply_method_return(m, "(iiii)", e.Left, e.Top, e.Width(), e.Height());
}

int GetPosition(sd_bus_message* m, void* userdata, sd_bus_error*) {
  uint32_t type = 0;
  if (int r = Sd().message_read(m, "u", &type); r < 0) return r;
  TRect e = Extents(Of(userdata), type);
  // Two separate values here, where GetExtents sends one struct; the table's signatures differ in
  // the same way.
  return Sd().reply_method_return(m, "ii", e.Left, e.Top);
}

int GetSize(sd_bus_message* m, void* userdata, sd_bus_error*) {
  // The size is the same in every kind of coordinates, and screen needs no look at a window or
  // parent.
  TRect e = Extents(Of(userdata), kScreen);
  return Sd().reply_method_return(m, "ii", e.Width(), e.Height());
}

// Windows lie in the window layer, everything in them in the widget layer.
int GetLayer(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Reply(m, "u", IsWindowRole(Of(userdata).AccRoleOf()) ? 7u : 3u);
}

int GetMDIZOrder(sd_bus_message* m, void*, sd_bus_error*) {
  // The protocol's answer for an object that has no place in a stack of MDI windows.
  return Reply(m, "n", static_cast<int16_t>(-1));
}

int GrabFocus(sd_bus_message* m, void* userdata, sd_bus_error*) {
  TAccessible& object = Of(userdata);
  bool can = object.AccStatesOf().Has(AccState::Focusable);
  // Moving the focus can run the program's own code, so it is handed to PutOff and not done inside
  // the bus call. The function takes the object as its argument and captures no pointer to it.
  if (can) Server().PutOff(&object, [](TAccessible& o) { o.AccGrabFocus(); });
  // True means that the request was taken on, not that the focus has moved.
  return Reply(m, "b", can ? 1 : 0);
}

int GetAlpha(sd_bus_message* m, void*, sd_bus_error*) { return Reply(m, "d", 1.0); }

sd_bus_vtable kComponent[] = {
    kTableStart,
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, 0),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, 0),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, 0),
    SD_BUS_VTABLE_END,
};

// Action.

int GetNActions(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                void* userdata, sd_bus_error*) {
  return Sd().message_append(reply, "i", static_cast<int>(Of(userdata).AccActions().size()));
}

// The action the message's index names, or none.
std::optional<AccAction> ActionOf(sd_bus_message* m, void* userdata, int& index) {
  // A failed read and an index out of range both give none, so the callers answer with an empty
  // text or false and not with an error.
  if (Sd().message_read(m, "i", &index) < 0) return std::nullopt;
  std::vector<AccAction> actions = Of(userdata).AccActions();
  if (index < 0 || index >= static_cast<int>(actions.size())) return std::nullopt;
  return actions[static_cast<size_t>(index)];
}

int ActionName(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int index = 0;
  std::optional<AccAction> action = ActionOf(m, userdata, index);
  return Reply(m, "s", action ? action->name.c_str() : "");
}

int ActionDescription(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int index = 0;
  std::optional<AccAction> action = ActionOf(m, userdata, index);
  return Reply(m, "s", action ? action->description.c_str() : "");
}

int ActionKeyBinding(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int index = 0;
  std::optional<AccAction> action = ActionOf(m, userdata, index);
  return Reply(m, "s", action ? action->keyBinding.c_str() : "");
}

int GetActions(sd_bus_message* m, void* userdata, sd_bus_error*) {
  sd_bus_message* reply = nullptr;
  int r = Sd().message_new_method_return(m, &reply);
  if (r >= 0) r = Sd().message_open_container(reply, 'a', "(sss)");
  for (const AccAction& a : Of(userdata).AccActions()) {
    if (r >= 0) {
      // The order is fixed by the protocol: name, description, key binding.
      r = Sd().message_append(reply, "(sss)", a.name.c_str(), a.description.c_str(),
                              a.keyBinding.c_str());
    }
  }
  if (r >= 0) r = Sd().message_close_container(reply);
  if (r >= 0) r = Sd().send(nullptr, reply, nullptr);
  Sd().message_unref(reply);
  return r;
}

int DoAction(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int index = 0;
  std::optional<AccAction> action = ActionOf(m, userdata, index);
  // A disabled control still lists its actions but refuses to carry them out.
  bool can = action && Of(userdata).AccStatesOf().Has(AccState::Enabled);
  // index is captured by value, because this local variable is gone once the handler returns. It
  // is the position in AccActions, which AccDoAction is given in turn.
  if (can) Server().PutOff(&Of(userdata), [index](TAccessible& o) { o.AccDoAction(index); });
  return Reply(m, "b", can ? 1 : 0);
}

sd_bus_vtable kAction[] = {
    kTableStart,
    SD_BUS_PROPERTY("NActions", "i", GetNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", ActionDescription, 0),
    SD_BUS_METHOD("GetName", "i", "s", ActionName, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", ActionName, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", ActionKeyBinding, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, 0),
    SD_BUS_VTABLE_END,
};

// Selection.

std::vector<int> SelectedOf(TAccessible& object) {
  // Nothing selected and no selection at all look the same here; the difference matters in
  // InterfacesOf, which offers Selection for the former.
  return object.AccSelectedChildren().value_or(std::vector<int>{});
}

int GetNSelected(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                 void* userdata, sd_bus_error*) {
  return Sd().message_append(reply, "i", static_cast<int>(SelectedOf(Of(userdata)).size()));
}

// The combo box selects among its list's items.
TAccessible* SelectionChild(TAccessible& object, int index) {
  TAccessible* holder = &object;
  // Relies on the list being the combo box's first child: index 2 of a combo box means child 2 of
  // its child 0. A combo box without children gives null.
  if (object.AccRoleOf() == AccRole::ComboBox) holder = ChildAt(object, 0);
  return holder != nullptr ? ChildAt(*holder, index) : nullptr;
}

int GetSelectedChild(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int which = 0;
  if (int r = Sd().message_read(m, "i", &which); r < 0) return r;
  std::vector<int> selected = SelectedOf(Of(userdata));
  TAccessible* child = nullptr;
  // which counts among the selected children and is not a child index: with child 4 alone
  // selected, 0 gives child 4 and 1 gives null.
  if (which >= 0 && which < static_cast<int>(selected.size())) {
    child = SelectionChild(Of(userdata), selected[static_cast<size_t>(which)]);
  }
  return ReplyReference(m, child);
}

int SelectChild(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int index = 0;
  if (int r = Sd().message_read(m, "i", &index); r < 0) return r;
  // The lookup serves to check the index. The request itself goes to the object asked, so a combo
  // box receives AccSelectChild and not the list inside it.
  bool can = SelectionChild(Of(userdata), index) != nullptr &&
             Of(userdata).AccStatesOf().Has(AccState::Enabled);
  if (can) Server().PutOff(&Of(userdata), [index](TAccessible& o) { o.AccSelectChild(index); });
  return Reply(m, "b", can ? 1 : 0);
}

int IsChildSelected(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int index = 0;
  if (int r = Sd().message_read(m, "i", &index); r < 0) return r;
  std::vector<int> selected = SelectedOf(Of(userdata));
  // Here index is a child index, unlike in GetSelectedChild. An index that does not exist is not
  // in the list and gives false.
  return Reply(m, "b", std::find(selected.begin(), selected.end(), index) != selected.end());
}

// A single choice cannot be taken away or widened.
int RefuseIndexed(sd_bus_message* m, void*, sd_bus_error*) {
  int index = 0;
  if (int r = Sd().message_read(m, "i", &index); r < 0) return r;
  return Reply(m, "b", 0);
}
int Refuse(sd_bus_message* m, void*, sd_bus_error*) { return Reply(m, "b", 0); }

// Calls that would leave nothing selected, or more than one child, lead to the refusals. They
// reply false and not an error, so a caller can tell them from an unknown method.
sd_bus_vtable kSelection[] = {
    kTableStart,
    SD_BUS_PROPERTY("NSelectedChildren", "i", GetNSelected, 0, 0),
    SD_BUS_METHOD("GetSelectedChild", "i", "(so)", GetSelectedChild, 0),
    SD_BUS_METHOD("SelectChild", "i", "b", SelectChild, 0),
    SD_BUS_METHOD("DeselectSelectedChild", "i", "b", RefuseIndexed, 0),
    SD_BUS_METHOD("IsChildSelected", "i", "b", IsChildSelected, 0),
    SD_BUS_METHOD("SelectAll", "", "b", Refuse, 0),
    SD_BUS_METHOD("ClearSelection", "", "b", Refuse, 0),
    SD_BUS_METHOD("DeselectChild", "i", "b", RefuseIndexed, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

// Adds the tables below one path prefix as fallbacks, so objects can come and go without being
// registered: Find looks them up at each call. The slots collected hold the registrations, and
// releasing one takes its table off the bus.
void AddInterfaceTables(sd_bus* bus, std::vector<sd_bus_slot*>& slots) {
  struct Table {
    const char* name;
    sd_bus_vtable* table;
  };
  // The names must be spelled as in InterfacesOf, because Find compares the two; a table under
  // another name would not answer.
  const Table tables[] = {
      {"org.a11y.atspi.Accessible", kAccessible},
      {"org.a11y.atspi.Application", kApplication},
      {"org.a11y.atspi.Component", kComponent},
      {"org.a11y.atspi.Action", kAction},
      {"org.a11y.atspi.Selection", kSelection},
  };
  for (Table t : tables) {
    sd_bus_slot* slot = nullptr;
    // A table that cannot be added leaves no slot behind, and the others are still tried.
    if (AddFallbackTable(bus, &slot, kPathPrefix, t.name, t.table, Find, nullptr) >= 0) {
      slots.push_back(slot);
    }
  }
  // Text has its table elsewhere but shares Find, so it too answers just for the objects that
  // offer it.
  AddTextTable(bus, slots, Find);
}

}  // namespace ui::atspi
