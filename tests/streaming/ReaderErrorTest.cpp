#include <gtest/gtest.h>

#include <string>

#include "TestClasses.h"
#include "core/Exceptions.h"
#include "streaming/Reader.h"

namespace ui {
namespace {

struct ErrorCase {
  std::string name;
  std::string text;
  int line;
  std::string word;
};

// A form whose body is lines, starting on line 2.
std::string InForm(const std::string& lines) {
  return "object Form1: TTestForm\n  " + lines + "\nend\n";
}

// A form holding item A, whose body is lines, starting on line 3.
std::string InItem(const std::string& lines) {
  return InForm("object A: TTestItem\n    " + lines + "\n  end");
}

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class DescriptionError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DescriptionError, NamesTheDescriptionLineAndWord) {
  const ErrorCase& c = GetParam();
  TTestForm form(nullptr);
  try {
    ReadComponent(form, c.text, "Broken.form");
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    std::string message = e.what();
    std::string place = "Broken.form(" + std::to_string(c.line) + "): ";
    EXPECT_EQ(message.substr(0, place.size()), place) << message;
    EXPECT_NE(message.find(c.word, place.size()), std::string::npos) << message;
  }
  // Whatever was read stays the form's to free, and nothing thinks it is still loading.
  EXPECT_TRUE(form.loadedNames.empty());
  EXPECT_FALSE(form.InState(csLoading));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    EXPECT_FALSE(form.Components(i)->InState(csLoading));
  }
}

std::string CaseName(const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

const ErrorCase kSyntaxErrors[] = {
    {"NoObject", "Left = 1\n", 1, "'Left'"},
    {"MissingColon", "object Form1 TTestForm\nend\n", 1, "'TTestForm'"},
    {"MissingEquals", InForm("Tag 3"), 2, "'3'"},
    {"Junk", InForm("Tag = 3 %"), 2, "'%'"},
    {"BadNumber", InForm("Tag = 12px"), 2, "'12px'"},
    {"HugeNumber", InForm("Tag = 99999999999999999999"), 2, "'99999999999999999999'"},
    {"UnterminatedString", InItem("Caption = 'abc"), 3, "'abc"},
    {"StringCutByPlus", InItem("Caption = 'abc' +\n      12"), 4, "'12'"},
    {"BadCharCode", InItem("Caption = #1114112"), 3, "'#1114112'"},
    {"BadHex", InItem("Data = {\n      0A 0G }"), 4, "'G'"},
    {"OddHex", InItem("Data = { 0A1 }"), 3, "hex digits"},
    {"MissingEnd", "object Form1: TTestForm\n  object A: TTestItem\n  end\n\n", 3, "'end'"},
    {"TextAfterEnd", "object Form1: TTestForm\nend\nLeft = 1\n", 3, "'Left'"},
};
INSTANTIATE_TEST_SUITE_P(Syntax, DescriptionError, ::testing::ValuesIn(kSyntaxErrors), CaseName);

const ErrorCase kClassErrors[] = {
    {"RootClassMismatch", "object Form1: TTestItem\nend\n", 1, "'TTestItem'"},
    {"RootClassCase", "object Form1: TTESTFORM\nend\n", 1, "'TTESTFORM'"},
    {"UnknownClass", InForm("object A: TNoSuchItem\n  end"), 2, "'TNoSuchItem'"},
    {"ClassCase", InForm("object A: TTESTITEM\n  end"), 2, "'TTESTITEM'"},
    {"NotAComponent", InForm("object A: TTestSettings\n  end"), 2, "'TTestSettings'"},
    {"NameClash", InItem("object a: TTestItem\n    end"), 3, "'a'"},
};
INSTANTIATE_TEST_SUITE_P(Classes, DescriptionError, ::testing::ValuesIn(kClassErrors), CaseName);

const ErrorCase kPropertyErrors[] = {
    {"UnknownProperty", InItem("Captoin = 'x'"), 3, "'Captoin' of TTestItem"},
    {"UnknownSubProperty", InItem("Font.Nmae = 'x'"), 3, "'Nmae' of TTestFont"},
    {"DotAfterPlainProperty", InItem("Caption.Size = 1"), 3, "'Caption'"},
    {"ValueForObject", InItem("Font = 'x'"), 3, "'x'"},
    {"StringForNumber", InForm("Tag = 'ten'"), 2, "'ten'"},
    {"NameForNumber", InForm("Tag = ten"), 2, "'ten'"},
    {"NumberForString", InItem("Caption = 12"), 3, "'12'"},
    {"OutOfRange", InItem("Small = 128"), 3, "'128'"},
    {"BadBoolean", InItem("Visible = Yes"), 3, "'Yes'"},
    {"BadEnum", InItem("Align = taMiddle"), 3, "'taMiddle'"},
    {"BadSetElement", InItem("Sides = [sdLeft, sdMiddle]"), 3, "'sdMiddle'"},
    {"UnclosedSet", InItem("Sides = [sdLeft"), 4, "'end'"},
    {"BadColour", InItem("Color = clWhitey"), 3, "'clWhitey'"},
    {"BadListItem", InItem("Lines.Strings = (\n      'a'\n      12)"), 5, "'12'"},
    {"MissingResource", InItem("Data = @'missing.bin'"), 3, "'missing.bin'"},
    {"NotAPicture", InItem("Picture.Data = { 0001 }"), 3, "'Data'"},
};
INSTANTIATE_TEST_SUITE_P(Properties, DescriptionError, ::testing::ValuesIn(kPropertyErrors),
                         CaseName);

const ErrorCase kReferenceErrors[] = {
    {"UnknownReference", InItem("Buddy = Nobody"), 3, "'Nobody'"},
    {"ReferenceOfWrongClass", InItem("Buddy = Form1"), 3, "'Form1'"},
    {"StringForReference", InItem("Buddy = 'A'"), 3, "'A'"},
    {"UnknownHandler", InItem("OnClick = ItemClik"), 3, "'ItemClik'"},
    {"HandlerOfWrongSignature", InItem("OnClick = ItemResized"), 3, "'ItemResized'"},
};
INSTANTIATE_TEST_SUITE_P(References, DescriptionError, ::testing::ValuesIn(kReferenceErrors),
                         CaseName);

TEST(DescriptionErrors, MissingDescriptionIsNamed) {
  TTestForm form(nullptr);
  try {
    LoadFormDescription(form, "NoSuchForm.form");
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchForm.form"), std::string::npos) << e.what();
  }
}

TEST(DescriptionErrors, ErrorDeepInTheTreeLeavesWhatWasCreatedToTheForm) {
  TTestForm form(nullptr);
  EXPECT_THROW(ReadComponent(form, R"(object Form1: TTestForm
  object Outer: TTestItem
    object Middle: TTestItem
      object Inner: TTestItem
        Buddy = Outer
        Left = oops
      end
    end
  end
end)",
                             "Deep.form"),
               EReadError);
  ASSERT_EQ(form.ComponentCount(), 3);
  // References wait for the end, which never came.
  EXPECT_EQ(dynamic_cast<TTestItem*>(form.Components(2))->buddy, nullptr);
}

}  // namespace
}  // namespace ui
