#pragma once
// Class information: the exact class name, the parent class, how to create an instance, the
// published properties with their declared defaults and the published handler methods. Form
// descriptions are read through it.

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "core/Exceptions.h"
#include "core/Set.h"

namespace ui {

class TObject;
class TPersistent;
class TComponent;
class ClassInfo;

// Names of the values of an enumeration (or named values of an integer, such as colours).
struct EnumInfo {
  std::string typeName;
  std::vector<std::pair<std::string, int64_t>> values;

  // Identifiers compare without regard to case.
  std::optional<int64_t> Find(std::string_view name) const;
  std::string NameOf(int64_t value) const;
};

// Specialise for every enumeration that a property uses.
template <class E>
struct EnumTraits;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::Info(); };

using Bytes = std::vector<uint8_t>;

// A property value as the reader produces it. Enumerations, sets and colours travel as integers.
using PropValue = std::variant<std::monostate, int64_t, bool, std::string,
                               std::vector<std::string>, Bytes, TObject*, std::any>;

enum class PropKind { Integer, Boolean, String, Enum, Set, Strings, Binary, Object, Component, Event };

struct PropInfo {
  std::string name;
  PropKind kind = PropKind::Integer;
  const EnumInfo* idents = nullptr;       // Enum and Set names; named Integer values
  const ClassInfo* valueClass = nullptr;  // Component and Object kinds
  bool published = true;
  std::function<void(TObject&, const PropValue&)> set;
  std::function<PropValue(TObject&)> get;
  std::function<TPersistent*(TObject&)> object;  // Object kind: the sub-object
  std::optional<PropValue> defaultValue;         // the declared default; none means "always stored"

  PropInfo& Unpublished() {
    published = false;
    return *this;
  }
};

struct MethodInfo {
  std::string name;
  std::function<std::any(TObject&)> bind;  // yields the std::function of the method's signature
};

// How a value type maps to a property kind. Specialise for new value types.
template <class T, class = void>
struct PropTraits;

template <>
struct PropTraits<bool> {
  static constexpr PropKind kind = PropKind::Boolean;
  static const EnumInfo* Idents() { return nullptr; }
  static PropValue To(bool v) { return v; }
  static bool From(const PropValue& v) { return std::get<bool>(v); }
};

template <class T>
struct PropTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr PropKind kind = PropKind::Integer;
  static const EnumInfo* Idents() { return nullptr; }
  static PropValue To(T v) { return static_cast<int64_t>(v); }
  static T From(const PropValue& v);
};

template <>
struct PropTraits<std::string> {
  static constexpr PropKind kind = PropKind::String;
  static const EnumInfo* Idents() { return nullptr; }
  static PropValue To(const std::string& v) { return v; }
  static std::string From(const PropValue& v) { return std::get<std::string>(v); }
};

template <>
struct PropTraits<std::vector<std::string>> {
  static constexpr PropKind kind = PropKind::Strings;
  static const EnumInfo* Idents() { return nullptr; }
  static PropValue To(const std::vector<std::string>& v) { return v; }
  static std::vector<std::string> From(const PropValue& v) {
    return std::get<std::vector<std::string>>(v);
  }
};

template <>
struct PropTraits<Bytes> {
  static constexpr PropKind kind = PropKind::Binary;
  static const EnumInfo* Idents() { return nullptr; }
  static PropValue To(const Bytes& v) { return v; }
  static Bytes From(const PropValue& v) { return std::get<Bytes>(v); }
};

template <NamedEnum E>
struct PropTraits<E> {
  static constexpr PropKind kind = PropKind::Enum;
  static const EnumInfo* Idents() { return &EnumTraits<E>::Info(); }
  static PropValue To(E v) { return static_cast<int64_t>(v); }
  static E From(const PropValue& v) { return static_cast<E>(std::get<int64_t>(v)); }
};

template <NamedEnum E>
struct PropTraits<TSet<E>> {
  static constexpr PropKind kind = PropKind::Set;
  static const EnumInfo* Idents() { return &EnumTraits<E>::Info(); }
  static PropValue To(TSet<E> v) { return static_cast<int64_t>(v.Bits()); }
  static TSet<E> From(const PropValue& v) {
    return TSet<E>::FromBits(static_cast<uint32_t>(std::get<int64_t>(v)));
  }
};

template <class R, class... A>
struct PropTraits<std::function<R(A...)>> {
  static constexpr PropKind kind = PropKind::Event;
  static const EnumInfo* Idents() { return nullptr; }
  static PropValue To(const std::function<R(A...)>& v) { return std::any(v); }
  static std::function<R(A...)> From(const PropValue& v) {
    return std::any_cast<std::function<R(A...)>>(std::get<std::any>(v));
  }
};

template <class T>
T PropTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::From(
    const PropValue& v) {
  int64_t n = std::get<int64_t>(v);
  if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      n > static_cast<int64_t>(std::numeric_limits<T>::max())) {
    throw EReadError("value " + std::to_string(n) + " out of range");
  }
  return static_cast<T>(n);
}

class ClassInfo {
 public:
  using Factory = std::function<TComponent*(TComponent* owner)>;

  ClassInfo(std::string name, const ClassInfo* parent) : name_(std::move(name)), parent_(parent) {}
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const std::string& Name() const { return name_; }
  const ClassInfo* Parent() const { return parent_; }
  bool InheritsFrom(const ClassInfo& other) const;

  // A published property of this class or an ancestor; names compare without regard to case.
  const PropInfo* FindProperty(std::string_view name) const;
  // Published properties in declaration order, ancestors first.
  std::vector<const PropInfo*> PublishedProperties() const;
  const MethodInfo* FindMethod(std::string_view name) const;

  bool CanCreate() const { return static_cast<bool>(factory_); }
  TComponent* Create(TComponent* owner) const;

  // Building.
  PropInfo& AddProperty(PropInfo info);
  void Publish(std::initializer_list<std::string_view> inheritedNames);
  void AddMethod(MethodInfo info) { methods_.push_back(std::move(info)); }
  void SetFactory(Factory f) { factory_ = std::move(f); }

 private:
  const PropInfo* FindDeclared(std::string_view name) const;
  bool PublishesInherited(std::string_view name) const;

  std::string name_;
  const ClassInfo* parent_;
  std::vector<std::unique_ptr<PropInfo>> properties_;
  std::vector<std::string> republished_;
  std::vector<MethodInfo> methods_;
  Factory factory_;
};

// Typed helper to fill a ClassInfo for class C.
template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // A property read through get and written through set; both may be member functions or
  // callables taking the object.
  template <class G, class S>
  PropInfo& Property(std::string name, G get, S set) {
    using T = std::decay_t<std::invoke_result_t<G, C&>>;
    using Traits = PropTraits<T>;
    PropInfo p;
    p.name = std::move(name);
    p.kind = Traits::kind;
    if constexpr (Traits::kind == PropKind::Integer || Traits::kind == PropKind::Enum ||
                  Traits::kind == PropKind::Set) {
      p.idents = Traits::Idents();
    }
    p.get = [get](TObject& o) { return Traits::To(std::invoke(get, static_cast<C&>(o))); };
    p.set = [set](TObject& o, const PropValue& v) {
      std::invoke(set, static_cast<C&>(o), Traits::From(v));
    };
    return info_.AddProperty(std::move(p));
  }

  template <class G, class S, class T>
  PropInfo& Property(std::string name, G get, S set, T declaredDefault) {
    using V = std::decay_t<std::invoke_result_t<G, C&>>;
    PropInfo& p = Property(std::move(name), get, set);
    p.defaultValue = PropTraits<V>::To(static_cast<V>(declaredDefault));
    return p;
  }

  // A plain field, stored as it is.
  template <class T>
  PropInfo& Field(std::string name, T C::*field) {
    return Property(
        std::move(name), [field](C& c) -> T { return c.*field; },
        [field](C& c, T v) { c.*field = std::move(v); });
  }

  // A reference to another component, fixed up after the whole description is read.
  template <class G, class S>
  PropInfo& Reference(std::string name, G get, S set) {
    using P = std::decay_t<std::invoke_result_t<G, C&>>;
    using T = std::remove_pointer_t<P>;
    PropInfo p;
    p.name = std::move(name);
    p.kind = PropKind::Component;
    p.valueClass = &T::StaticClass();
    p.get = [get](TObject& o) -> PropValue {
      return static_cast<TObject*>(std::invoke(get, static_cast<C&>(o)));
    };
    p.set = [set](TObject& o, const PropValue& v) {
      TObject* target = std::get<TObject*>(v);
      std::invoke(set, static_cast<C&>(o), dynamic_cast<T*>(target));
    };
    p.defaultValue = static_cast<TObject*>(nullptr);
    return info_.AddProperty(std::move(p));
  }

  // A sub-object whose own properties the description sets with dotted names (Font.Name).
  template <class T, class G>
  PropInfo& Object(std::string name, G get) {
    PropInfo p;
    p.name = std::move(name);
    p.kind = PropKind::Object;
    p.valueClass = &T::StaticClass();
    p.object = [get](TObject& o) -> TPersistent* {
      return std::invoke(get, static_cast<C&>(o));
    };
    return info_.AddProperty(std::move(p));
  }

  // A handler method that events of the same signature can be bound to by name.
  template <class R, class... A>
  void Method(std::string name, R (C::*method)(A...)) {
    MethodInfo m;
    m.name = std::move(name);
    m.bind = [method](TObject& o) -> std::any {
      C* self = &static_cast<C&>(o);
      return std::function<R(A...)>([self, method](A... args) -> R {
        return (self->*method)(std::forward<A>(args)...);
      });
    };
    info_.AddMethod(std::move(m));
  }

  void Publish(std::initializer_list<std::string_view> inheritedNames) {
    info_.Publish(inheritedNames);
  }

  // Lets a form description create instances: new C(owner).
  void Creatable() {
    info_.SetFactory([](TComponent* owner) -> TComponent* { return new C(owner); });
  }

 private:
  ClassInfo& info_;
};

// Defines C::StaticClass() and opens C::DescribeClass, whose body follows the macro as
// ordinary code and describes the class to a ClassBuilder<C>& named c:
//
//   UI_DEFINE_CLASS(TJumper, TGraphicControl) {
//     c.Creatable();
//     c.Property("Closed", &TJumper::Closed, &TJumper::SetClosed, false);
//   }
#define UI_DEFINE_CLASS(C, BaseC)                                   \
  const ::ui::ClassInfo& C::StaticClass() {                         \
    static ::ui::ClassInfo info(#C, &BaseC::StaticClass());         \
    static const bool described = [] {                              \
      ::ui::ClassBuilder<C> builder(info);                          \
      DescribeClass(builder);                                       \
      return true;                                                  \
    }();                                                            \
    (void)described;                                                \
    return info;                                                    \
  }                                                                 \
  void C::DescribeClass([[maybe_unused]] ::ui::ClassBuilder<C>& c)

// The class registry: classes a form description may name.
void RegisterClass(const ClassInfo& cls);
const ClassInfo* FindClass(std::string_view name);

// The named values an enumeration type's properties accept.
EnumInfo MakeEnumInfo(std::string typeName, std::initializer_list<std::string_view> names);

}  // namespace ui
