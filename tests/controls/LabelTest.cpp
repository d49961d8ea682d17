// Labels: their size follows the text, where the text is drawn, & marks and breaking lines.

#include "FormFixture.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/TextDraw.h"

namespace ui::test {
namespace {

class LabelTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    label_ = Add<TLabel>(Bounds(30, 40, 10, 10));
  }
  int Line() const { return LineHeight(label_->GetFont()); }
  int Width(std::string_view text) const { return TextWidth(label_->GetFont(), text); }

  // The dark pixels of the form's client area, as a box in form client coordinates.
  TRect InkBox() const {
    TRect box{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < form_->ClientHeight(); ++y) {
      for (int x = 0; x < form_->ClientWidth(); ++x) {
        if (!IsDark(PixelAt(*form_, {x, y}))) continue;
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
               std::max(box.Bottom, y + 1)};
      }
    }
    return box;
  }

  TLabel* label_ = nullptr;
};

TEST_F(LabelTest, AutoSizeFollowsTheText) {
  label_->SetCaption("Port settings");
  EXPECT_EQ(label_->Width(), Width("Port settings"));
  EXPECT_EQ(label_->Height(), Line());
  label_->SetCaption("two\r\nlines, the second longer");
  EXPECT_EQ(label_->Width(), Width("lines, the second longer"));
  EXPECT_EQ(label_->Height(), 2 * Line());
  label_->SetAutoSize(false);
  label_->SetCaption("x");
  EXPECT_EQ(label_->Height(), 2 * Line());
}

TEST_F(LabelTest, ALabelMadeBeforeItIsPlacedSizesItselfWhenPlaced) {
  auto* label = new TLabel(form_);
  label->Font()->SetHeight(-20);
  label->SetCaption("Late");
  label->SetParent(form_);
  EXPECT_EQ(label->Width(), TextWidth(label->GetFont(), "Late"));
  EXPECT_EQ(label->Height(), LineHeight(label->GetFont()));
}

TEST_F(LabelTest, ARightJustifiedLabelKeepsItsRightEdge) {
  label_->SetCaption("wide caption here");
  label_->SetAlignment(taRightJustify);
  int right = label_->Left() + label_->Width();
  label_->SetCaption("short");
  EXPECT_EQ(label_->Left() + label_->Width(), right);
}

TEST_F(LabelTest, TheTextIsDrawnInsideTheLabel) {
  label_->SetCaption("Ink stays inside");
  Idle();
  TRect ink = InkBox();
  ASSERT_FALSE(ink.IsEmpty());
  TRect bounds = label_->BoundsRect();
  EXPECT_EQ(ink.Intersect(bounds), ink);
  // The label fills its rectangle with its parent's colour, not its own default.
  EXPECT_EQ(PixelAt(*label_, {label_->Width() - 1, 0}), ColorToRGB(clBtnFace));
}

TEST_F(LabelTest, AnAlignedCentredLabelSpansItsParentWithTheTextInTheMiddle) {
  label_->SetCaption("Centred title");
  label_->SetAlignment(taCenter);
  label_->SetAlign(alTop);
  Idle();
  EXPECT_EQ(label_->BoundsRect(), Bounds(0, 0, form_->ClientWidth(), Line()));
  TRect ink = InkBox();
  int leftGap = ink.Left;
  int rightGap = form_->ClientWidth() - ink.Right;
  EXPECT_LE(std::abs(leftGap - rightGap), 3);
}

TEST_F(LabelTest, AnAmpersandUnderlinesTheNextLetterUnlessShowAccelCharIsOff) {
  label_->SetCaption("&File && more");
  EXPECT_EQ(label_->ShownLines().at(0).text, "File & more");
  EXPECT_EQ(label_->ShownLines().at(0).accel, 0u);
  Idle();
  // No letter of the caption reaches below the baseline; the underline does.
  int underlinedBottom = InkBox().Bottom;
  label_->SetShowAccelChar(false);
  EXPECT_EQ(label_->ShownLines().at(0).text, "&File && more");
  EXPECT_EQ(label_->ShownLines().at(0).accel, std::string::npos);
  label_->SetCaption("File & more");
  Idle();
  EXPECT_GT(underlinedBottom, InkBox().Bottom);
}

TEST_F(LabelTest, WordWrapBreaksAtTheLabelsWidth) {
  label_->SetWordWrap(true);
  label_->SetWidth(Width("a few words"));
  label_->SetCaption("a few words to go");
  std::vector<std::string> lines;
  for (const ShownText& line : label_->ShownLines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"a few words ", "to go"}));
  EXPECT_EQ(label_->Height(), 2 * Line());
}

TEST_F(LabelTest, ALabelTakesTheColourOfAParentThatChangesColour) {
  auto* panel = Add<TPanel>(Bounds(200, 10, 150, 60));
  panel->SetBevelOuter(bvNone);
  label_->SetParent(panel);
  label_->SetBounds(5, 5, 10, 10);
  label_->SetCaption("on a panel");
  panel->SetColor(clAqua);
  Idle();
  EXPECT_EQ(PixelAt(*label_, {label_->Width() - 1, 0}), ColorToRGB(clAqua));
  label_->SetTransparent(true);
  label_->SetColor(clRed);
  Idle();
  EXPECT_EQ(PixelAt(*label_, {label_->Width() - 1, 0}), ColorToRGB(clAqua));
}

}  // namespace
}  // namespace ui::test
