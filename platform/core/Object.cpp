#include "core/Object.h"

#include "core/ClassInfo.h"

namespace ui {

const ClassInfo& TObject::StaticClass() {
  static ClassInfo info("TObject", nullptr);
  return info;
}

std::string_view TObject::ClassName() const { return Class().Name(); }

bool TObject::InheritsFrom(const ClassInfo& cls) const { return Class().InheritsFrom(cls); }

const ClassInfo& TPersistent::StaticClass() {
  static ClassInfo info("TPersistent", &TObject::StaticClass());
  return info;
}

void TPersistent::Assign(const TPersistent& source) {
  throw EInvalidCast("Cannot assign a " + std::string(source.ClassName()) + " to a " +
                     std::string(ClassName()));
}

}  // namespace ui
