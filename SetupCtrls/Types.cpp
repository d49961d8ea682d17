#include "SetupCtrls/Types.h"

namespace ui {

const EnumInfo& EnumTraits<THighlightType>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("THighlightType", {"htOptions", "htSettings", "htCalibration"});
  return info;
}

const EnumInfo& EnumTraits<TOrientationType>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TOrientationType", {"otUp", "otDown", "otLeft", "otRight"});
  return info;
}

const EnumInfo& EnumTraits<TJumperState>::Info() {
  static const EnumInfo info = MakeEnumInfo("TJumperState", {"jsOpen", "jsLeft", "jsRight"});
  return info;
}

}  // namespace ui
