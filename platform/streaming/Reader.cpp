#include "streaming/Reader.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/ClassInfo.h"
#include "core/Exceptions.h"
#include "core/Resources.h"
#include "core/Strings.h"
#include "streaming/Lexer.h"

namespace ui {

namespace {

// A reference waits until every component of the description exists, so that it may name one
// declared further down.
struct FixUp {
  TObject* instance;
  const PropInfo* prop;
  Token name;
};

class DescriptionReader {
 public:
  DescriptionReader(TComponent& root, std::string_view text, std::string_view description)
      : lexer_(text, description), description_(description), root_(root) {}

  void Read();

 private:
  void Advance() { token_ = lexer_.Next(); }
  bool AtKeyword(std::string_view word) const;
  bool Accept(std::string_view symbol);
  void Expect(std::string_view symbol);
  Token Take(Token::Kind kind, const std::string& what);
  [[noreturn]] void Fail(const Token& at, const std::string& message) const;
  [[noreturn]] void BadValue(const Token& at, const PropInfo& prop) const;
  template <class Action>
  void Guarded(const Token& at, const std::string& what, Action action) const;

  std::pair<Token, Token> ReadHeader();
  void ReadRoot();
  void ReadChild(TComponent& parent);
  void ReadBody(TComponent& instance);
  void StartLoading(TComponent& component);
  void SetComponentName(TComponent& component, const Token& name);

  void ReadProperty(TComponent& instance);
  const PropInfo& FindProperty(const TObject& object, const Token& name) const;
  TObject& SubObject(TObject& object, const PropInfo& prop, const Token& name) const;
  PropValue ReadValue(const PropInfo& prop);
  int64_t ReadInteger(const PropInfo& prop);
  int64_t ReadIdent(const PropInfo& prop);
  bool ReadBoolean(const PropInfo& prop);
  std::string ReadString(const PropInfo& prop);
  std::vector<std::string> ReadStringList(const PropInfo& prop);
  int64_t ReadSet(const PropInfo& prop);
  Bytes ReadBinary(const PropInfo& prop);
  void ReadReference(TObject& instance, const PropInfo& prop);
  void ReadHandler(TObject& instance, const PropInfo& prop);
  void Assign(TObject& instance, const PropInfo& prop, const PropValue& value,
              const Token& at) const;

  void FixUpReferences() const;
  TComponent* Resolve(const FixUp& fixUp) const;

  Lexer lexer_;
  std::string_view description_;
  TComponent& root_;
  Token token_;
  std::vector<TComponent*> loading_;  // creation order, root first
  std::vector<FixUp> fixUps_;
};

void DescriptionReader::Read() {
  try {
    Advance();
    ReadRoot();
    if (token_.kind != Token::End) {
      Fail(token_, "unexpected " + Describe(token_) + " after the form's 'end'");
    }
    FixUpReferences();
    for (TComponent* component : loading_) component->Loaded();
  } catch (...) {
    // Half-read components are not Loaded, but neither may they go on believing they are
    // being loaded.
    for (TComponent* component : loading_) component->SetLoading(false);
    throw;
  }
}

bool DescriptionReader::AtKeyword(std::string_view word) const {
  return token_.kind == Token::Ident && SameText(token_.text, word);
}

bool DescriptionReader::Accept(std::string_view symbol) {
  if (token_.kind != Token::Symbol || token_.text != symbol) return false;
  Advance();
  return true;
}

void DescriptionReader::Expect(std::string_view symbol) {
  if (!Accept(symbol)) {
    Fail(token_, "expected '" + std::string(symbol) + "' but found " + Describe(token_));
  }
}

Token DescriptionReader::Take(Token::Kind kind, const std::string& what) {
  if (token_.kind != kind) Fail(token_, "expected " + what + " but found " + Describe(token_));
  Token taken = token_;
  Advance();
  return taken;
}

void DescriptionReader::Fail(const Token& at, const std::string& message) const {
  ThrowReadError(description_, at.line, message);
}

void DescriptionReader::BadValue(const Token& at, const PropInfo& prop) const {
  Fail(at, "invalid value " + Describe(at) + " for property '" + prop.name + "'");
}

// Runs a call into a component, turning its complaint into one that names the line.
template <class Action>
void DescriptionReader::Guarded(const Token& at, const std::string& what, Action action) const {
  try {
    action();
  } catch (const Exception& e) {
    Fail(at, what + ": " + e.Message());
  }
}

std::pair<Token, Token> DescriptionReader::ReadHeader() {
  if (!AtKeyword("object")) Fail(token_, "expected 'object' but found " + Describe(token_));
  Advance();
  Token name = Take(Token::Ident, "a component name");
  Expect(":");
  Token cls = Take(Token::Ident, "a class name");
  return {name, cls};
}

void DescriptionReader::ReadRoot() {
  StartLoading(root_);
  auto [name, cls] = ReadHeader();
  if (cls.text != root_.ClassName()) {
    Fail(cls, "class " + Describe(cls) + " does not match the form's class " +
                  std::string(root_.ClassName()));
  }
  SetComponentName(root_, name);
  ReadBody(root_);
}

void DescriptionReader::ReadChild(TComponent& parent) {
  auto [name, clsName] = ReadHeader();
  // The registry forgives case; a description must not.
  const ClassInfo* cls = FindClass(clsName.text);
  if (cls == nullptr || cls->Name() != clsName.text) {
    Fail(clsName, "unknown class " + Describe(clsName));
  }
  if (!cls->CanCreate()) {
    Fail(clsName, "class " + Describe(clsName) + " cannot be created from a description");
  }
  TComponent* child = cls->Create(&root_);
  StartLoading(*child);
  SetComponentName(*child, name);
  Guarded(name, "cannot place " + Describe(name) + " in '" + parent.Name() + "'",
          [&] { child->SetParentComponent(&parent); });
  ReadBody(*child);
}

void DescriptionReader::ReadBody(TComponent& instance) {
  for (;;) {
    if (token_.kind == Token::End) Fail(token_, "missing 'end' of '" + instance.Name() + "'");
    if (AtKeyword("end")) {
      Advance();
      return;
    }
    if (AtKeyword("object")) {
      ReadChild(instance);
    } else {
      ReadProperty(instance);
    }
  }
}

void DescriptionReader::StartLoading(TComponent& component) {
  component.SetLoading(true);
  loading_.push_back(&component);
}

void DescriptionReader::SetComponentName(TComponent& component, const Token& name) {
  Guarded(name, "cannot name a component " + Describe(name),
          [&] { component.SetName(name.text); });
}

void DescriptionReader::ReadProperty(TComponent& instance) {
  Token name = Take(Token::Ident, "a property name, 'object' or 'end'");
  TObject* target = &instance;
  const PropInfo* prop = &FindProperty(*target, name);
  while (Accept(".")) {
    target = &SubObject(*target, *prop, name);
    name = Take(Token::Ident, "a property name");
    prop = &FindProperty(*target, name);
  }
  Expect("=");
  if (prop->kind == PropKind::Component) {
    ReadReference(*target, *prop);
  } else if (prop->kind == PropKind::Event) {
    ReadHandler(*target, *prop);
  } else {
    Token at = token_;
    PropValue value = ReadValue(*prop);
    Assign(*target, *prop, value, at);
  }
}

const PropInfo& DescriptionReader::FindProperty(const TObject& object, const Token& name) const {
  const PropInfo* prop = object.Class().FindProperty(name.text);
  if (prop == nullptr) {
    Fail(name, "unknown property " + Describe(name) + " of " + std::string(object.ClassName()));
  }
  return *prop;
}

TObject& DescriptionReader::SubObject(TObject& object, const PropInfo& prop,
                                      const Token& name) const {
  TPersistent* sub = prop.kind == PropKind::Object ? prop.object(object) : nullptr;
  if (sub == nullptr) {
    Fail(name, "property " + Describe(name) + " of " + std::string(object.ClassName()) +
                   " has no properties of its own");
  }
  return *sub;
}

PropValue DescriptionReader::ReadValue(const PropInfo& prop) {
  switch (prop.kind) {
    case PropKind::Integer: return ReadInteger(prop);
    case PropKind::Boolean: return ReadBoolean(prop);
    case PropKind::String: return ReadString(prop);
    case PropKind::Enum: return ReadIdent(prop);
    case PropKind::Set: return ReadSet(prop);
    case PropKind::Strings: return ReadStringList(prop);
    case PropKind::Binary: return ReadBinary(prop);
    default: BadValue(token_, prop);  // objects take dotted names, not values
  }
}

int64_t DescriptionReader::ReadInteger(const PropInfo& prop) {
  if (token_.kind == Token::Ident) return ReadIdent(prop);  // a named value, such as a colour
  if (token_.kind != Token::Integer) BadValue(token_, prop);
  int64_t value = token_.number;
  Advance();
  return value;
}

int64_t DescriptionReader::ReadIdent(const PropInfo& prop) {
  std::optional<int64_t> value;
  if (token_.kind == Token::Ident && prop.idents != nullptr) value = prop.idents->Find(token_.text);
  if (!value) BadValue(token_, prop);
  Advance();
  return *value;
}

bool DescriptionReader::ReadBoolean(const PropInfo& prop) {
  bool value = AtKeyword("True");
  if (!value && !AtKeyword("False")) BadValue(token_, prop);
  Advance();
  return value;
}

std::string DescriptionReader::ReadString(const PropInfo& prop) {
  if (token_.kind != Token::String) BadValue(token_, prop);
  std::string value = token_.str;
  Advance();
  while (Accept("+")) value += Take(Token::String, "a string after '+'").str;
  return value;
}

std::vector<std::string> DescriptionReader::ReadStringList(const PropInfo& prop) {
  if (!Accept("(")) BadValue(token_, prop);
  std::vector<std::string> items;
  while (!Accept(")")) items.push_back(ReadString(prop));
  return items;
}

int64_t DescriptionReader::ReadSet(const PropInfo& prop) {
  if (!Accept("[")) BadValue(token_, prop);
  int64_t bits = 0;
  if (Accept("]")) return bits;
  do {
    bits |= int64_t(1) << ReadIdent(prop);
  } while (Accept(","));
  Expect("]");
  return bits;
}

Bytes DescriptionReader::ReadBinary(const PropInfo& prop) {
  if (token_.kind == Token::Binary) return Take(Token::Binary, "binary data").bytes;
  if (!Accept("@")) BadValue(token_, prop);
  Token file = Take(Token::String, "a resource name after '@'");
  std::optional<ResourceData> data = FindResource(file.str);
  if (!data) Fail(file, "missing resource " + Describe(file));
  return Bytes(data->begin(), data->end());
}

void DescriptionReader::ReadReference(TObject& instance, const PropInfo& prop) {
  if (token_.kind != Token::Ident) BadValue(token_, prop);
  fixUps_.push_back(FixUp{&instance, &prop, token_});
  Advance();
}

void DescriptionReader::ReadHandler(TObject& instance, const PropInfo& prop) {
  Token name = Take(Token::Ident, "a handler name for event '" + prop.name + "'");
  const MethodInfo* method = root_.Class().FindMethod(name.text);
  if (method == nullptr) {
    Fail(name, "unknown handler " + Describe(name) + " in " + std::string(root_.ClassName()));
  }
  try {
    prop.set(instance, PropValue(std::in_place_type<std::any>, method->bind(root_)));
  } catch (const std::bad_any_cast&) {
    Fail(name, "handler " + Describe(name) + " does not fit event '" + prop.name + "'");
  }
}

void DescriptionReader::Assign(TObject& instance, const PropInfo& prop, const PropValue& value,
                               const Token& at) const {
  Guarded(at, "cannot set '" + prop.name + "' to " + Describe(at),
          [&] { prop.set(instance, value); });
}

void DescriptionReader::FixUpReferences() const {
  for (const FixUp& fixUp : fixUps_) {
    PropValue target(std::in_place_type<TObject*>, Resolve(fixUp));
    Assign(*fixUp.instance, *fixUp.prop, target, fixUp.name);
  }
}

TComponent* DescriptionReader::Resolve(const FixUp& fixUp) const {
  const std::string& name = fixUp.name.text;
  if (SameText(name, "nil")) return nullptr;
  TComponent* found = root_.FindComponent(name);
  if (found == nullptr && SameText(name, root_.Name())) found = &root_;
  if (found == nullptr) {
    Fail(fixUp.name, "unknown component " + Describe(fixUp.name) + " for property '" +
                         fixUp.prop->name + "'");
  }
  if (!found->InheritsFrom(*fixUp.prop->valueClass)) {
    Fail(fixUp.name, "component " + Describe(fixUp.name) + " is a " +
                         std::string(found->ClassName()) + ", not a " +
                         fixUp.prop->valueClass->Name());
  }
  return found;
}

}  // namespace

void ReadComponent(TComponent& root, std::string_view text, std::string_view descriptionName) {
  DescriptionReader(root, text, descriptionName).Read();
}

void LoadFormDescription(TComponent& root, std::string_view resourceName) {
  std::optional<ResourceData> data = FindResource(resourceName);
  if (!data) throw EReadError("form description '" + std::string(resourceName) + "' not found");
  std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
  ReadComponent(root, text, resourceName);
}

}  // namespace ui
