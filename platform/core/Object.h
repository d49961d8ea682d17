#pragma once
// The root of the object model: exact class names, class information for streaming, and
// message dispatch that falls back to the parent class's handling.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Messages.h"

namespace ui {

class ClassInfo;
template <class C>
class ClassBuilder;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const ClassInfo& StaticClass();
  virtual const ClassInfo& Class() const { return StaticClass(); }

  // The exact class name: a derived class answers its own name, never its parent's.
  std::string_view ClassName() const;
  bool InheritsFrom(const ClassInfo& cls) const;

  // Runs this class's handler for the message, or its parent class's, and finally
  // DefaultHandler.
  virtual void Dispatch(TMessage& message) { DefaultHandler(message); }
  virtual void DefaultHandler(TMessage&) {}
};

// Objects that a form description can fill in, and that can copy themselves from another.
class TPersistent : public TObject {
 public:
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  // Copies the state of source into this object; throws EInvalidCast when the classes do not
  // fit.
  virtual void Assign(const TPersistent& source);
};

// Declares the class information members of a class. Use in the public section.
#define UI_CLASS(Name, Base)                                             \
 public:                                                                 \
  using inherited = Base;                                                \
  static const ::ui::ClassInfo& StaticClass();                           \
  static void DescribeClass(::ui::ClassBuilder<Name>& c);                \
  const ::ui::ClassInfo& Class() const override { return StaticClass(); }

// Checked conversion by exact class name or inheritance, as "as" does.
template <class T>
T* As(TObject* object) {
  return dynamic_cast<T*>(object);
}

}  // namespace ui
