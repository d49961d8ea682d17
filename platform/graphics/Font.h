#pragma once
// Fonts: a face name matched to an installed face, a size in points at 96 pixels per inch or
// a negative height in pixels, styles and a colour.

#include <string>
#include <string_view>

#include "core/ClassInfo.h"
#include "core/Object.h"
#include "core/Set.h"
#include "core/Strings.h"
#include "graphics/Color.h"

namespace ui {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
template <>
struct EnumTraits<TFontStyle> {
  static const EnumInfo& Info();
};

using TFontCharset = uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;

constexpr int ScreenPixelsPerInch = 96;

class TFont : public TPersistent {
  UI_CLASS(TFont, TPersistent)
 public:
  TFont();

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Negative: the character height in pixels; positive: the cell height in pixels.
  int Height() const { return height_; }
  void SetHeight(int height);
  // Points at 96 pixels per inch; setting it sets Height to -(points * 96 / 72), rounded.
  int Size() const;
  void SetSize(int points);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset);
  // The pixel size to ask the font engine for (the em height).
  int PixelSize() const;

  void Assign(const TPersistent& source) override;
  bool operator==(const TFont& other) const;

  TNotifyEvent OnChange;

 private:
  void Changed();
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TFontStyles style_;
  TColor color_ = clWindowText;
  TFontCharset charset_ = DEFAULT_CHARSET;
};

// What text laid out in a font measures, for code that places text without drawing it.
struct TFontCell {
  int ascent = 0;   // rows above the baseline
  int descent = 0;  // rows below it
};
TFontCell FontCell(const TFont& font);
// The advance of text in font, in pixels, with kerning where the face has it.
int MeasureText(const TFont& font, std::string_view text);

}  // namespace ui
