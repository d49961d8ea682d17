#include "streaming/Reader.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <variant>

#include "TestClasses.h"
#include "core/Resources.h"

namespace ui {
namespace {

TTestItem* Item(const TComponent& form, std::string_view name) {
  return dynamic_cast<TTestItem*>(form.FindComponent(name));
}

// A property's value by dotted name, read back through the class information.
PropValue Get(TObject& object, std::string_view path) {
  TObject* target = &object;
  for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
    target = target->Class().FindProperty(path.substr(0, dot))->object(*target);
    path.remove_prefix(dot + 1);
  }
  return target->Class().FindProperty(path)->get(*target);
}

// PropValue has no == (std::any has none), so values compare by how they print.
std::string Show(const PropValue& value) {
  std::ostringstream out;
  if (auto* n = std::get_if<int64_t>(&value)) out << *n;
  if (auto* b = std::get_if<bool>(&value)) out << (*b ? "True" : "False");
  if (auto* s = std::get_if<std::string>(&value)) out << "'" << *s << "'";
  if (auto* list = std::get_if<std::vector<std::string>>(&value)) {
    for (const auto& s : *list) out << "'" << s << "' ";
  }
  if (auto* bytes = std::get_if<Bytes>(&value)) {
    for (uint8_t byte : *bytes) out << int(byte) << ' ';
  }
  return std::to_string(value.index()) + ":" + out.str();
}

TEST(Reader, LoadsFormWithNestingReferencesAndHandlers) {
  TTestForm form(nullptr);
  LoadFormDescription(form, "TestForm.form");

  EXPECT_EQ(form.Name(), "TestForm");
  EXPECT_EQ(form.Tag(), 3);
  ASSERT_EQ(form.ComponentCount(), 3);
  TTestItem* panel = Item(form, "Panel");
  TTestItem* inner = Item(form, "Inner");
  TTestItem* later = Item(form, "Later");
  // Creation follows the description; everything belongs to the form, nested or not.
  EXPECT_EQ(form.Components(0), panel);
  EXPECT_EQ(form.Components(1), inner);
  EXPECT_EQ(form.Components(2), later);
  EXPECT_EQ(panel->parent, &form);
  EXPECT_EQ(inner->parent, panel);
  EXPECT_EQ(later->parent, &form);

  EXPECT_EQ(inner->buddy, later);  // named before Later existed
  EXPECT_EQ(later->buddy, panel);  // named in other case
  EXPECT_EQ(panel->link, &form);
  EXPECT_EQ(inner->Caption(), "X8\r\nCLK");

  ASSERT_TRUE(inner->onClick);
  inner->onClick(later);
  EXPECT_EQ(form.clicked, std::vector<TObject*>{later});

  std::optional<ResourceData> blob = FindResource("blob.bin");
  ASSERT_TRUE(blob);
  EXPECT_EQ(later->data, Bytes(blob->begin(), blob->end()));
}

TEST(Reader, ComponentsAreLoadingUntilTheirLoadedRunsOnceInCreationOrder) {
  TTestForm form(nullptr);
  LoadFormDescription(form, "TestForm.form");
  TTestItem* inner = Item(form, "Inner");

  EXPECT_EQ(form.loadedNames, (std::vector<std::string>{"TestForm", "Panel", "Inner", "Later"}));
  EXPECT_TRUE(inner->captionSetWhileLoading);
  EXPECT_EQ(inner->buddyWhenLoaded, Item(form, "Later"));  // fixed up before Loaded
  EXPECT_FALSE(form.InState(csLoading));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    EXPECT_FALSE(form.Components(i)->InState(csLoading)) << form.Components(i)->Name();
  }
  inner->SetCaption("after");
  EXPECT_FALSE(inner->captionSetWhileLoading);
}

TEST(Reader, ValuesOfEveryKind) {
  struct Case {
    std::string assignment;
    std::string property;
    PropValue expected;
  };
  const int64_t int64Min = std::numeric_limits<int64_t>::min();
  const Case cases[] = {
      {"Left = 336", "Left", int64_t{336}},
      {"Left = -11", "Left", int64_t{-11}},
      {"Left = $1F", "Left", int64_t{0x1F}},
      {"Left = -$10", "Left", int64_t{-16}},
      {"Small = -128", "Small", int64_t{-128}},
      {"Big = -9223372036854775808", "Big", int64Min},
      {"Big = $7FFFFFFFFFFFFFFF", "Big", std::numeric_limits<int64_t>::max()},
      {"Visible = False", "Visible", false},
      {"Visible = TRUE", "Visible", true},
      {"Align = taClient", "Align", int64_t{taClient}},
      {"Align = TALEFT", "Align", int64_t{taLeft}},
      {"Sides = [sdLeft, sdBottom]", "Sides", int64_t{TTestSides{sdLeft, sdBottom}.Bits()}},
      {"Sides = []", "Sides", int64_t{0}},
      {"Caption = 'Setup'", "Caption", std::string("Setup")},
      {"Caption = ''", "Caption", std::string()},
      {"Caption = 'It''s'", "Caption", std::string("It's")},
      {"Caption = 'X8'#13#10'CLK'", "Caption", std::string("X8\r\nCLK")},
      {"Caption = #$41'b'#99", "Caption", std::string("Abc")},
      {"Caption = 'caf'#233", "Caption", std::string("caf\xC3\xA9")},
      {"Caption = 'up to ' +\n      '115,200.'", "Caption", std::string("up to 115,200.")},
      {"Caption = 'a' + #9 + 'b'", "Caption", std::string("a\tb")},
      {"Caption = '// not a comment' // but this is", "Caption", std::string("// not a comment")},
      {"Data = { 00ff10\n  7A }", "Data", Bytes{0x00, 0xFF, 0x10, 0x7A}},
      {"Data = {}", "Data", Bytes{}},
      {"Lines.Strings = (\n  'one'\n  'two ' +\n    'three'\n  '')", "Lines.Strings",
       std::vector<std::string>{"one", "two three", ""}},
      {"Lines.Strings = ()", "Lines.Strings", std::vector<std::string>{}},
      {"Font.Name = 'MS Sans Serif'", "Font.Name", std::string("MS Sans Serif")},
      {"Font.Height = -11", "Font.Height", int64_t{-11}},
      {"font.outline.WIDTH = 2", "Font.Outline.Width", int64_t{2}},
      {"Color = clWhite", "Color", int64_t{clWhite}},
      {"Color = clbtnface", "Color", int64_t{clBtnFace}},
      {"Color = $0000FF", "Color", int64_t{clRed}},
      {"Color = $FF00000F", "Color", int64_t{clBtnFace}},
      {"Color = -16777201", "Color", int64_t{clBtnFace}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    TTestForm form(nullptr);
    ReadComponent(form, "object Form1: TTestForm\n  object Item: TTestItem\n    " + c.assignment +
                            "\n  end\nend\n",
                  "Values.form");
    EXPECT_EQ(Show(Get(*Item(form, "Item"), c.property)), Show(c.expected));
  }
}

TEST(Reader, PictureFromEmbeddedFileOrInlineHex) {
  std::optional<ResourceData> file = FindResource("tiny.bmp");
  ASSERT_TRUE(file);
  Bytes bytes(file->begin(), file->end());
  TPicture direct;
  direct.LoadFromBytes(bytes);

  // Inline data comes in lines, as a designer writes it.
  std::ostringstream hex;
  hex << std::hex << std::uppercase << std::setfill('0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    hex << (i % 16 == 0 ? "\n      " : "") << std::setw(2) << int(bytes[i]);
  }
  TTestForm form(nullptr);
  ReadComponent(form, R"(object Form1: TTestForm
  object FromFile: TTestItem
    Picture.Data = @'tiny.bmp'
  end
  object Inline: TTestItem
    Picture.Data = {)" + hex.str() + R"(}
  end
end)",
                "Pictures.form");
  for (const char* name : {"FromFile", "Inline"}) {
    SCOPED_TRACE(name);
    const TPicture& picture = Item(form, name)->picture;
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), direct.Width());
    EXPECT_EQ(picture.Height(), direct.Height());
  }
}

TEST(Reader, PropertiesApplyInDescriptionOrder) {
  TTestForm form(nullptr);
  ReadComponent(form, R"(object Form1: TTestForm
  object Other: TTestItem
  end
  object Item: TTestItem
    Left = 1
    Left = 2
    Buddy = Other
    Buddy = nil
    Link = Other
  end
end)",
                "Order.form");
  TTestItem* item = Item(form, "Item");
  EXPECT_EQ(item->left, 2);
  EXPECT_EQ(item->buddy, nullptr);
  EXPECT_EQ(item->link, Item(form, "Other"));
}

TEST(Reader, HandlerRunsOnTheForm) {
  TTestForm form(nullptr);
  ReadComponent(form, R"(object Form1: TTestForm
  object First: TTestItem
    OnClick = itemclick
  end
  object Second: TTestItem
    OnClick = ItemClick
  end
end)",
                "Handlers.form");
  TTestItem* first = Item(form, "First");
  TTestItem* second = Item(form, "Second");
  second->onClick(second);
  first->onClick(first);
  EXPECT_EQ(form.clicked, (std::vector<TObject*>{second, first}));
}

}  // namespace
}  // namespace ui
