// Form descriptions that name the standard controls: the classes are registered, the
// published properties read, and the declared defaults are the ones the controls start with.

#include "FormFixture.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Memo.h"
#include "controls/RadioButton.h"
#include "controls/RichEdit.h"
#include "controls/StandardControls.h"
#include "controls/StatusBar.h"
#include "graphics/Bitmap.h"
#include "graphics/Bmp.h"
#include "streaming/Reader.h"

namespace ui::test {
namespace {

const char* const kDescription = R"(object Settings: TForm
  Caption = 'Settings'
  object Title: TLabel
    Left = 8
    Top = 8
    Caption = '&Port'
    Transparent = True
  end
  object Ok: TButton
    Left = 8
    Top = 200
    Caption = 'OK'
    Default = True
    ModalResult = mrOk
    TabOrder = 1
  end
  object Notes: TMemo
    Left = 8
    Top = 40
    Width = 150
    Height = 60
    Lines.Strings = (
      'first line'
      'second line')
    ReadOnly = True
    ScrollBars = ssVertical
    TabOrder = 0
  end
  object Speed: TComboBox
    Left = 8
    Top = 110
    Style = csDropDownList
    ItemHeight = 16
    ItemIndex = 1
    Items.Strings = (
      '9600'
      '19200'
      '38400')
  end
  object Termination: TCheckBox
    Left = 8
    Top = 140
    Caption = 'Termination'
    Checked = True
  end
  object ModeA: TRadioButton
    Left = 8
    Top = 160
    Caption = 'RS-422'
    TabStop = True
  end
  object Status: TStatusBar
    Align = alNone
    Left = 0
    Top = 220
    Width = 200
    SimplePanel = True
    SimpleText = 'Ready'
  end
  object Board: TImage
    Left = 200
    Top = 8
    Stretch = True
  end
  object About: TRichEdit
    Left = 200
    Top = 120
    Lines.Strings = (
      'About')
  end
end
)";

class DescriptionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterStandardControls();
    form_ = new TForm(app_.get());
  }
  template <class T>
  T& Get(const char* name) {
    auto* c = dynamic_cast<T*>(form_->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  TForm* form_ = nullptr;
};

TEST_F(DescriptionTest, EveryStandardClassIsRegistered) {
  for (const char* name :
       {"TForm", "TPanel", "TMainMenu", "TMenuItem", "TLabel", "TButton", "TCheckBox",
        "TRadioButton", "TMemo", "TRichEdit", "TComboBox", "TStatusBar", "TImage"}) {
    const ClassInfo* cls = FindClass(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_EQ(cls->Name(), name);
    EXPECT_TRUE(cls->CanCreate()) << name;
  }
}

TEST_F(DescriptionTest, ADescriptionSetsThePublishedProperties) {
  ReadComponent(*form_, kDescription, "Settings.form");
  EXPECT_EQ(Get<TLabel>("Title").Caption(), "&Port");
  EXPECT_TRUE(Get<TLabel>("Title").Transparent());
  EXPECT_TRUE(Get<TButton>("Ok").Default());
  EXPECT_EQ(Get<TButton>("Ok").ModalResult(), 1);
  EXPECT_EQ(Get<TMemo>("Notes").Text(), "first line\r\nsecond line");
  EXPECT_TRUE(Get<TMemo>("Notes").ReadOnly());
  EXPECT_EQ(Get<TMemo>("Notes").ScrollBars(), ssVertical);
  // The item is named before the items are listed.
  EXPECT_EQ(Get<TComboBox>("Speed").ItemIndex(), 1);
  EXPECT_EQ(Get<TComboBox>("Speed").Text(), "19200");
  EXPECT_EQ(Get<TComboBox>("Speed").ItemHeight(), 16);
  EXPECT_TRUE(Get<TCheckBox>("Termination").Checked());
  EXPECT_TRUE(Get<TRadioButton>("ModeA").TabStop());
  EXPECT_EQ(Get<TStatusBar>("Status").Align(), alNone);
  EXPECT_EQ(Get<TStatusBar>("Status").Top(), 220);
  EXPECT_EQ(Get<TStatusBar>("Status").SimpleText(), "Ready");
  EXPECT_TRUE(Get<TImage>("Board").Stretch());
  EXPECT_EQ(Get<TRichEdit>("About").PlainText(), "About");
  // The memo comes first in tab order, as its TabOrder says.
  EXPECT_EQ(Get<TMemo>("Notes").TabOrder(), 0);
}

TEST_F(DescriptionTest, AnImageReadsItsPictureData) {
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  std::string hex;
  for (uint8_t byte : EncodeBmp(bitmap)) {
    static const char kDigits[] = "0123456789ABCDEF";
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  ReadComponent(*form_,
                "object Settings: TForm\n  object Board: TImage\n    AutoSize = True\n"
                "    Picture.Data = {" +
                    hex + "}\n  end\nend\n",
                "Picture.form");
  TImage& image = Get<TImage>("Board");
  EXPECT_EQ(image.Picture()->Width(), 3);
  EXPECT_EQ(image.BoundsRect(), Bounds(0, 0, 3, 2));
}

TEST_F(DescriptionTest, ALabelsFocusControlIsFixedUpToAControlNamedAfterIt) {
  ReadComponent(*form_,
                "object Settings: TForm\n  object Name: TLabel\n    FocusControl = Speed\n"
                "  end\n  object Speed: TComboBox\n  end\nend\n",
                "Label.form");
  EXPECT_EQ(Get<TLabel>("Name").FocusControl(), &Get<TComboBox>("Speed"));
}

TEST_F(DescriptionTest, ACheckedStateReadFromADescriptionFiresNoClick) {
  int events = 0;
  // A handler bound before the state is read, as a description may do.
  auto* check = new TCheckBox(form_);
  check->SetName("Termination");
  check->SetParent(form_);
  check->SetLoading(true);
  check->OnClick = [&](TObject*) { ++events; };
  check->SetChecked(true);
  check->SetLoading(false);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(events, 0);
}

struct DefaultCase {
  const char* cls;
  const char* property;
  int64_t value;  // false and true as 0 and 1
};

// Booleans, integers and enumerations as one number.
int64_t Number(const PropValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  return std::get<int64_t>(value);
}

class DeclaredDefaultTest : public DescriptionTest,
                            public ::testing::WithParamInterface<DefaultCase> {};

// A property whose value equals its declared default is left out of descriptions, so a new
// control must start with exactly that value.
TEST_P(DeclaredDefaultTest, ANewControlHasTheDeclaredDefault) {
  const DefaultCase& c = GetParam();
  const ClassInfo* cls = FindClass(c.cls);
  ASSERT_NE(cls, nullptr);
  const PropInfo* prop = cls->FindProperty(c.property);
  ASSERT_NE(prop, nullptr) << c.property;
  ASSERT_TRUE(prop->defaultValue.has_value()) << c.property;
  EXPECT_EQ(Number(*prop->defaultValue), c.value);
  std::unique_ptr<TComponent> control(cls->Create(nullptr));
  EXPECT_EQ(Number(prop->get(*control)), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, DeclaredDefaultTest,
    ::testing::Values(
        DefaultCase{"TLabel", "AutoSize", 1}, DefaultCase{"TLabel", "ParentColor", 1},
        DefaultCase{"TLabel", "WordWrap", 0}, DefaultCase{"TLabel", "ShowAccelChar", 1},
        DefaultCase{"TButton", "TabStop", 1}, DefaultCase{"TButton", "Default", 0},
        DefaultCase{"TCheckBox", "TabStop", 1},
        DefaultCase{"TCheckBox", "Alignment", taRightJustify},
        DefaultCase{"TRadioButton", "TabStop", 0}, DefaultCase{"TMemo", "WordWrap", 1},
        DefaultCase{"TMemo", "TabStop", 1}, DefaultCase{"TMemo", "ScrollBars", ssNone},
        DefaultCase{"TComboBox", "ItemIndex", -1}, DefaultCase{"TComboBox", "DropDownCount", 8},
        DefaultCase{"TComboBox", "ItemHeight", 13}, DefaultCase{"TComboBox", "Style", csDropDown},
        DefaultCase{"TStatusBar", "Align", alBottom}, DefaultCase{"TStatusBar", "SizeGrip", 1},
        DefaultCase{"TImage", "Stretch", 0}, DefaultCase{"TRichEdit", "WordWrap", 1}),
    [](const auto& param) { return std::string(param.param.cls) + "_" + param.param.property; });

}  // namespace
}  // namespace ui::test
