#include <gtest/gtest.h>

#include <functional>

#include "core/ClassInfo.h"
#include "core/Exceptions.h"
#include "graphics/Font.h"

namespace ui {
namespace {

TEST(Font, Defaults) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_TRUE(font.Style().Empty());
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
}

// Points and pixels at 96 pixels per inch.
struct SizeCase {
  int points;
  int height;
};

class PointSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PointSizes, SetSizeGivesTheHeightInPixels) {
  TFont font;
  font.SetSize(GetParam().points);
  EXPECT_EQ(font.Height(), GetParam().height);
  EXPECT_EQ(font.Size(), GetParam().points);
  EXPECT_EQ(font.PixelSize(), -GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Font, PointSizes,
                         ::testing::Values(SizeCase{8, -11}, SizeCase{9, -12}, SizeCase{10, -13},
                                           SizeCase{12, -16}, SizeCase{14, -19},
                                           SizeCase{24, -32}));

TEST(Font, SizeOfAHeightBetweenPointsIsRounded) {
  TFont font;
  font.SetHeight(-15);  // 11.25 points
  EXPECT_EQ(font.Size(), 11);
  font.SetHeight(-17);  // 12.75 points
  EXPECT_EQ(font.Size(), 13);
}

// Each setter, given a value that differs from the default.
struct SetterCase {
  const char* name;
  std::function<void(TFont&)> change;
};

class FontChanges : public ::testing::TestWithParam<SetterCase> {};

TEST_P(FontChanges, AreAnnouncedOnceAndNotWhenRepeated) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &font);
    ++changes;
  };
  GetParam().change(font);
  EXPECT_EQ(changes, 1);
  GetParam().change(font);
  EXPECT_EQ(changes, 1) << "the same value again is no change";
}

INSTANTIATE_TEST_SUITE_P(
    Font, FontChanges,
    ::testing::Values(SetterCase{"Name", [](TFont& f) { f.SetName("Verdana"); }},
                      SetterCase{"Height", [](TFont& f) { f.SetHeight(-20); }},
                      SetterCase{"Size", [](TFont& f) { f.SetSize(14); }},
                      SetterCase{"Style", [](TFont& f) { f.SetStyle({fsBold, fsItalic}); }},
                      SetterCase{"Color", [](TFont& f) { f.SetColor(clRed); }},
                      SetterCase{"Charset", [](TFont& f) { f.SetCharset(0); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Font, AssignCopiesEverythingWithOneChange) {
  TFont source;
  source.SetName("Tahoma");
  source.SetHeight(-13);
  source.SetStyle({fsUnderline});
  source.SetColor(clNavy);
  source.SetCharset(0);
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject*) { ++changes; };
  font.Assign(source);
  EXPECT_TRUE(font == source);
  EXPECT_EQ(changes, 1);
  font.Assign(source);
  EXPECT_EQ(changes, 1);
  TPersistent other;
  EXPECT_THROW(font.Assign(other), EInvalidCast);
}

TEST(Font, DescriptionsSetItThroughItsPublishedProperties) {
  const ClassInfo& info = TFont::StaticClass();
  TFont font;
  const PropInfo* charset = info.FindProperty("Charset");
  ASSERT_NE(charset, nullptr);
  ASSERT_NE(charset->idents, nullptr);
  charset->set(font, *charset->idents->Find("ANSI_CHARSET"));
  EXPECT_EQ(font.Charset(), 0);

  const PropInfo* style = info.FindProperty("Style");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->kind, PropKind::Set);
  const int64_t italic = *style->idents->Find("fsItalic");
  style->set(font, int64_t{1} << italic);
  EXPECT_TRUE(font.Style() == TFontStyles({fsItalic}));

  const PropInfo* color = info.FindProperty("Color");
  ASSERT_NE(color, nullptr);
  color->set(font, *color->idents->Find("clRed"));
  EXPECT_EQ(font.Color(), clRed);

  info.FindProperty("Height")->set(font, int64_t{-16});
  info.FindProperty("Name")->set(font, std::string("Verdana"));
  EXPECT_EQ(font.Height(), -16);
  EXPECT_EQ(font.Name(), "Verdana");
}

}  // namespace
}  // namespace ui
