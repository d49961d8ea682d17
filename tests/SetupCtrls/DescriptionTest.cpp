// What form descriptions can set on the board-setup controls, with which declared defaults,
// and what they cannot set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SetupCtrlsTest.h"

using namespace ui;

namespace {

// Boolean and integer property values as one number, for comparison.
int64_t Number(const PropValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  return std::get<int64_t>(value);
}

struct Declared {
  const char* property;
  int64_t value;
};

struct ClassCase {
  const ClassInfo& cls;
  std::function<TComponent*()> make;
  // Declared defaults, each also the value the constructor gives.
  std::vector<Declared> defaults;
  std::vector<const char*> published;
  std::vector<const char*> unpublished;
};

std::vector<ClassCase> Classes() {
  return {
      {TTwoJumper::StaticClass(),
       [] { return new TTwoJumper(nullptr); },
       {{"Closed", 0}, {"BaseColor", 0x808080}, {"PinColor", 0x00FFFF},
        {"JumperColor", 0x000080}, {"Orientation", otUp}, {"BorderStyle", bsSingle}},
       {"OnClick", "Align", "Anchors", "Enabled", "Constraints", "ParentShowHint", "ShowHint",
        "Visible", "OnMouseDown", "OnMouseMove", "OnMouseUp"},
       {"Caption", "Color", "OnDblClick"}},
      {TThreeJumper::StaticClass(),
       [] { return new TThreeJumper(nullptr); },
       {{"JumperState", jsOpen}, {"BaseColor", 0x808080}, {"PinColor", 0x00FFFF},
        {"JumperColor", 0x000080}, {"Orientation", otUp}, {"BorderStyle", bsSingle},
        {"AllowOpen", 1}},
       {"Align", "Anchors", "Enabled", "Constraints", "ParentShowHint", "ShowHint", "Visible",
        "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnClick"},
       {"Caption", "Color", "OnDblClick"}},
      {TRadioPanel::StaticClass(),
       [] { return new TRadioPanel(nullptr); },
       {{"RadioEnabled", 0}, {"MemoHeight", 58}, {"FinalAnchors", TAnchors{akLeft, akTop}.Bits()},
        {"Color", clBtnFace}, {"ParentColor", 0}, {"TabStop", 0}, {"Visible", 0}},
       {"Lines", "Align", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth",
        "BorderStyle", "Constraints", "Enabled", "FullRepaint", "ParentFont", "ParentShowHint",
        "ShowHint", "TabOrder", "OnRadioChange", "OnActivate", "OnDeactivate", "OnClick",
        "OnDblClick", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp",
        "OnResize"},
       {"Anchors", "Caption", "Hosted", "Alignment", "Font"}},
  };
}

TEST(SetupCtrlsClasses, DescriptionsSeeThePublishedPropertiesWithTheirDefaults) {
  for (const ClassCase& c : Classes()) {
    SCOPED_TRACE(c.cls.Name());
    std::unique_ptr<TComponent> instance(c.make());
    for (const Declared& d : c.defaults) {
      SCOPED_TRACE(d.property);
      const PropInfo* prop = c.cls.FindProperty(d.property);
      ASSERT_NE(prop, nullptr);
      ASSERT_TRUE(prop->defaultValue.has_value());
      EXPECT_EQ(Number(*prop->defaultValue), d.value);
      EXPECT_EQ(Number(prop->get(*instance)), d.value);
    }
    for (const char* name : c.published) EXPECT_NE(c.cls.FindProperty(name), nullptr) << name;
    for (const char* name : c.unpublished) EXPECT_EQ(c.cls.FindProperty(name), nullptr) << name;
  }
}

TEST(SetupCtrlsClasses, RegistrationMakesThemKnownByName) {
  RegisterSetupControls();
  for (const ClassInfo* cls :
       {&TRadioPanel::StaticClass(), &TTwoJumper::StaticClass(), &TThreeJumper::StaticClass()}) {
    EXPECT_EQ(FindClass(cls->Name()), cls);
    EXPECT_TRUE(cls->CanCreate());
  }
}

using DescriptionTest = SetupCtrlsTest;

TEST_F(DescriptionTest, RadioPanelWithLinesAndJumpersLoads) {
  Load(R"(object Form1: TForm
  object TerminationPanel: TRadioPanel
    Left = 8
    Top = 16
    RadioEnabled = True
    Lines.Strings = (
      'Fit one jumper:'
      'the end of the line.')
    MemoHeight = 40
    FinalAnchors = [akLeft, akTop, akRight]
    Color = clWhite
    object Jumper1: TTwoJumper
      Closed = True
      Orientation = otLeft
      BorderStyle = bsNone
    end
    object Jumper2: TThreeJumper
      JumperState = jsRight
      JumperColor = clRed
    end
  end
end)");
  auto* panel = dynamic_cast<TRadioPanel*>(form_->FindComponent("TerminationPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->RadioEnabled());
  EXPECT_EQ(panel->Lines()->Items(),
            (std::vector<std::string>{"Fit one jumper:", "the end of the line."}));
  EXPECT_EQ(panel->MemoHeight(), 40);
  EXPECT_EQ(panel->FinalAnchors(), (TAnchors{akLeft, akTop, akRight}));
  EXPECT_EQ(panel->Anchors(), (TAnchors{akLeft, akTop}));
  EXPECT_EQ(panel->Color(), clWhite);
  EXPECT_FALSE(panel->Visible());
  ASSERT_EQ(panel->ControlCount(), 2);
  auto* two = dynamic_cast<TTwoJumper*>(panel->Controls(0));
  auto* three = dynamic_cast<TThreeJumper*>(panel->Controls(1));
  ASSERT_TRUE(two != nullptr && three != nullptr);
  EXPECT_EQ(two->Owner(), form_);
  EXPECT_TRUE(two->Closed());
  EXPECT_EQ(two->Orientation(), otLeft);
  EXPECT_EQ(two->BorderStyle(), bsNone);
  EXPECT_EQ(three->JumperState(), jsRight);
  EXPECT_EQ(three->JumperColor(), clRed);
}

TEST_F(DescriptionTest, RadioPanelRefusesAnchorsAndCaption) {
  for (const char* line : {"Anchors = [akLeft]", "Caption = 'Clock'"}) {
    SCOPED_TRACE(line);
    const std::string text = std::string("object Form1: TForm\n  object P: TRadioPanel\n    ") +
                             line + "\n  end\nend";
    EXPECT_THROW(Load(text), EReadError);
    delete form_->FindComponent("P");
  }
}

}  // namespace
