#pragma once
// Colours: $00BBGGRR values (red in the low byte) and the system colours, which name a role
// and are resolved to a value when drawn.

#include <cstdint>

#include "core/ClassInfo.h"

namespace ui {

enum TColor : int32_t {};

constexpr TColor MakeColor(uint32_t bbggrr) { return static_cast<TColor>(bbggrr); }
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
  return MakeColor(uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16));
}

constexpr TColor clBlack = MakeColor(0x000000);
constexpr TColor clMaroon = MakeColor(0x000080);
constexpr TColor clGreen = MakeColor(0x008000);
constexpr TColor clOlive = MakeColor(0x008080);
constexpr TColor clNavy = MakeColor(0x800000);
constexpr TColor clPurple = MakeColor(0x800080);
constexpr TColor clTeal = MakeColor(0x808000);
constexpr TColor clGray = MakeColor(0x808080);
constexpr TColor clSilver = MakeColor(0xC0C0C0);
constexpr TColor clRed = MakeColor(0x0000FF);
constexpr TColor clLime = MakeColor(0x00FF00);
constexpr TColor clYellow = MakeColor(0x00FFFF);
constexpr TColor clBlue = MakeColor(0xFF0000);
constexpr TColor clFuchsia = MakeColor(0xFF00FF);
constexpr TColor clAqua = MakeColor(0xFFFF00);
constexpr TColor clWhite = MakeColor(0xFFFFFF);

// System colours: the high byte marks them; the low byte is the role.
constexpr TColor clScrollBar = MakeColor(0xFF000000);
constexpr TColor clBackground = MakeColor(0xFF000001);
constexpr TColor clActiveCaption = MakeColor(0xFF000002);
constexpr TColor clInactiveCaption = MakeColor(0xFF000003);
constexpr TColor clMenu = MakeColor(0xFF000004);
constexpr TColor clWindow = MakeColor(0xFF000005);
constexpr TColor clWindowFrame = MakeColor(0xFF000006);
constexpr TColor clMenuText = MakeColor(0xFF000007);
constexpr TColor clWindowText = MakeColor(0xFF000008);
constexpr TColor clCaptionText = MakeColor(0xFF000009);
constexpr TColor clHighlight = MakeColor(0xFF00000D);
constexpr TColor clHighlightText = MakeColor(0xFF00000E);
constexpr TColor clBtnFace = MakeColor(0xFF00000F);
constexpr TColor clBtnShadow = MakeColor(0xFF000010);
constexpr TColor clGrayText = MakeColor(0xFF000011);
constexpr TColor clBtnText = MakeColor(0xFF000012);
constexpr TColor clInactiveCaptionText = MakeColor(0xFF000013);
constexpr TColor clBtnHighlight = MakeColor(0xFF000014);
constexpr TColor cl3DDkShadow = MakeColor(0xFF000015);
constexpr TColor cl3DLight = MakeColor(0xFF000016);
constexpr TColor clInfoText = MakeColor(0xFF000017);
constexpr TColor clInfoBk = MakeColor(0xFF000018);
constexpr TColor clNone = MakeColor(0x1FFFFFFF);

// The $00BBGGRR value a colour paints with; system colours take the classic desktop scheme.
uint32_t ColorToRGB(TColor color);
inline uint8_t GetRValue(uint32_t rgb) { return rgb & 0xFF; }
inline uint8_t GetGValue(uint32_t rgb) { return (rgb >> 8) & 0xFF; }
inline uint8_t GetBValue(uint32_t rgb) { return (rgb >> 16) & 0xFF; }

// The colour names a form description may use (clWhite, clBtnFace, ...).
const EnumInfo& ColorIdents();

template <>
struct PropTraits<TColor> {
  static constexpr PropKind kind = PropKind::Integer;
  static const EnumInfo* Idents() { return &ColorIdents(); }
  static PropValue To(TColor v) { return static_cast<int64_t>(v); }
  static TColor From(const PropValue& v) {
    return static_cast<TColor>(static_cast<int32_t>(std::get<int64_t>(v)));
  }
};

}  // namespace ui
