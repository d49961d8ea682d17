#include "graphics/Font.h"

#include <cstdlib>

#include "core/Types.h"
#include "graphics/TextEngine.h"

namespace ui {

namespace {

// The character sets a form description names; the numbers are the window system's.
const EnumInfo& CharsetIdents() {
  static const EnumInfo info{"TFontCharset",
                             {{"ANSI_CHARSET", 0},
                              {"DEFAULT_CHARSET", 1},
                              {"SYMBOL_CHARSET", 2},
                              {"MAC_CHARSET", 77},
                              {"SHIFTJIS_CHARSET", 128},
                              {"HANGEUL_CHARSET", 129},
                              {"JOHAB_CHARSET", 130},
                              {"GB2312_CHARSET", 134},
                              {"CHINESEBIG5_CHARSET", 136},
                              {"GREEK_CHARSET", 161},
                              {"TURKISH_CHARSET", 162},
                              {"VIETNAMESE_CHARSET", 163},
                              {"HEBREW_CHARSET", 177},
                              {"ARABIC_CHARSET", 178},
                              {"BALTIC_CHARSET", 186},
                              {"RUSSIAN_CHARSET", 204},
                              {"THAI_CHARSET", 222},
                              {"EASTEUROPE_CHARSET", 238},
                              {"OEM_CHARSET", 255}}};
  return info;
}

// value * numerator / denominator rounded half away from zero, as the window system's MulDiv
// does; point sizes shown to people were always computed that way.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = std::llabs(denominator) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const long long magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

constexpr int kDefaultHeight = -11;

}  // namespace

const EnumInfo& EnumTraits<TFontStyle>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return info;
}

// Height and Name have no declared default: they are what tells one font from another, so a
// description always states them.
UI_DEFINE_CLASS(TFont, TPersistent) {
  c.Property("Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET).idents =
      &CharsetIdents();
  c.Property("Color", &TFont::Color, &TFont::SetColor, clWindowText);
  c.Property("Height", &TFont::Height, &TFont::SetHeight);
  c.Property("Name", &TFont::Name, &TFont::SetName);
  c.Property("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{});
}

TFont::TFont() = default;

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, ScreenPixelsPerInch); }

void TFont::SetSize(int points) {
  SetHeight(-Round(points * static_cast<double>(ScreenPixelsPerInch) / 72.0));
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == charset_) return;
  charset_ = charset;
  Changed();
}

int TFont::PixelSize() const {
  // Height 0 asks the window system for its default size.
  if (height_ == 0) return -kDefaultHeight;
  if (height_ < 0) return -height_;
  return EmSizeForCellHeight(*this, height_);
}

TFontCell FontCell(const TFont& font) {
  TextLayout layout = LayOutText(font, "");
  return {layout.ascent, layout.descent};
}

int MeasureText(const TFont& font, std::string_view text) { return LayOutText(font, text).width; }

void TFont::Assign(const TPersistent& source) {
  const auto* font = dynamic_cast<const TFont*>(&source);
  if (font == nullptr) {
    inherited::Assign(source);
    return;
  }
  if (*font == *this) return;
  name_ = font->name_;
  height_ = font->height_;
  style_ = font->style_;
  color_ = font->color_;
  charset_ = font->charset_;
  Changed();
}

bool TFont::operator==(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && style_ == other.style_ &&
         color_ == other.color_ && charset_ == other.charset_;
}

}  // namespace ui
