#include "core/ClassInfo.h"

#include <map>

#include "core/Strings.h"

namespace ui {

std::optional<int64_t> EnumInfo::Find(std::string_view name) const {
  for (const auto& [n, v] : values) {
    if (SameText(n, name)) return v;
  }
  return std::nullopt;
}

std::string EnumInfo::NameOf(int64_t value) const {
  for (const auto& [n, v] : values) {
    if (v == value) return n;
  }
  return std::to_string(value);
}

EnumInfo MakeEnumInfo(std::string typeName, std::initializer_list<std::string_view> names) {
  EnumInfo info{std::move(typeName), {}};
  int64_t ordinal = 0;
  for (std::string_view n : names) info.values.emplace_back(std::string(n), ordinal++);
  return info;
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_) {
    if (c == &other) return true;
  }
  return false;
}

const PropInfo* ClassInfo::FindDeclared(std::string_view name) const {
  for (const auto& p : properties_) {
    if (SameText(p->name, name)) return p.get();
  }
  return nullptr;
}

bool ClassInfo::PublishesInherited(std::string_view name) const {
  for (const auto& n : republished_) {
    if (SameText(n, name)) return true;
  }
  return false;
}

const PropInfo* ClassInfo::FindProperty(std::string_view name) const {
  // A class may publish a property that an ancestor declared unpublished; once published it
  // stays published in descendants.
  bool publishedBelow = false;
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_) {
    if (c->PublishesInherited(name)) publishedBelow = true;
    if (const PropInfo* p = c->FindDeclared(name)) {
      return (p->published || publishedBelow) ? p : nullptr;
    }
  }
  return nullptr;
}

std::vector<const PropInfo*> ClassInfo::PublishedProperties() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_) chain.insert(chain.begin(), c);
  std::vector<const PropInfo*> result;
  for (const ClassInfo* c : chain) {
    for (const auto& p : c->properties_) {
      if (FindProperty(p->name) == p.get()) result.push_back(p.get());
    }
  }
  return result;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent_) {
    for (const auto& m : c->methods_) {
      if (SameText(m.name, name)) return &m;
    }
  }
  return nullptr;
}

TComponent* ClassInfo::Create(TComponent* owner) const {
  if (!factory_) throw EReadError("class " + name_ + " cannot be created from a description");
  return factory_(owner);
}

PropInfo& ClassInfo::AddProperty(PropInfo info) {
  properties_.push_back(std::make_unique<PropInfo>(std::move(info)));
  return *properties_.back();
}

void ClassInfo::Publish(std::initializer_list<std::string_view> inheritedNames) {
  for (std::string_view n : inheritedNames) republished_.emplace_back(n);
}

namespace {
std::map<std::string, const ClassInfo*, TextLess>& Registry() {
  static std::map<std::string, const ClassInfo*, TextLess> registry;
  return registry;
}
}  // namespace

void RegisterClass(const ClassInfo& cls) { Registry()[cls.Name()] = &cls; }

const ClassInfo* FindClass(std::string_view name) {
  auto it = Registry().find(std::string(name));
  return it == Registry().end() ? nullptr : it->second;
}

}  // namespace ui
