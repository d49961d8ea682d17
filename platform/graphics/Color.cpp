#include "graphics/Color.h"

namespace ui {

uint32_t ColorToRGB(TColor color) {
  uint32_t value = static_cast<uint32_t>(color);
  if ((value & 0xFF000000u) != 0xFF000000u) return value & 0x00FFFFFFu;
  // The classic desktop scheme, as $00BBGGRR.
  switch (value & 0xFF) {
    case 0x00: return 0xC8D0D4;  // scroll bar
    case 0x01: return 0xA56E3A;  // desktop
    case 0x02: return 0x6A240A;  // active caption
    case 0x03: return 0x808080;  // inactive caption
    case 0x04: return 0xC8D0D4;  // menu
    case 0x05: return 0xFFFFFF;  // window
    case 0x06: return 0x000000;  // window frame
    case 0x07: return 0x000000;  // menu text
    case 0x08: return 0x000000;  // window text
    case 0x09: return 0xFFFFFF;  // caption text
    case 0x0D: return 0x6A240A;  // highlight
    case 0x0E: return 0xFFFFFF;  // highlight text
    case 0x0F: return 0xC8D0D4;  // button face
    case 0x10: return 0x808080;  // button shadow
    case 0x11: return 0x808080;  // grey text
    case 0x12: return 0x000000;  // button text
    case 0x13: return 0xC8D0D4;  // inactive caption text
    case 0x14: return 0xFFFFFF;  // button highlight
    case 0x15: return 0x404040;  // dark shadow
    case 0x16: return 0xC8D0D4;  // light
    case 0x17: return 0x000000;  // tooltip text
    case 0x18: return 0xE1FFFF;  // tooltip background
    default: return 0x000000;
  }
}

const EnumInfo& ColorIdents() {
  static const EnumInfo info{
      "TColor",
      {{"clBlack", clBlack},           {"clMaroon", clMaroon},
       {"clGreen", clGreen},           {"clOlive", clOlive},
       {"clNavy", clNavy},             {"clPurple", clPurple},
       {"clTeal", clTeal},             {"clGray", clGray},
       {"clSilver", clSilver},         {"clRed", clRed},
       {"clLime", clLime},             {"clYellow", clYellow},
       {"clBlue", clBlue},             {"clFuchsia", clFuchsia},
       {"clAqua", clAqua},             {"clWhite", clWhite},
       {"clScrollBar", clScrollBar},   {"clBackground", clBackground},
       {"clActiveCaption", clActiveCaption},
       {"clInactiveCaption", clInactiveCaption},
       {"clMenu", clMenu},             {"clWindow", clWindow},
       {"clWindowFrame", clWindowFrame},
       {"clMenuText", clMenuText},     {"clWindowText", clWindowText},
       {"clCaptionText", clCaptionText},
       {"clHighlight", clHighlight},   {"clHighlightText", clHighlightText},
       {"clBtnFace", clBtnFace},       {"clBtnShadow", clBtnShadow},
       {"clGrayText", clGrayText},     {"clBtnText", clBtnText},
       {"clInactiveCaptionText", clInactiveCaptionText},
       {"clBtnHighlight", clBtnHighlight},
       {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight},
       {"clInfoText", clInfoText},     {"clInfoBk", clInfoBk},
       {"clNone", clNone}}};
  return info;
}

}  // namespace ui
