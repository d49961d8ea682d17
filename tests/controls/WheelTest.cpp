// The mouse wheel: it scrolls what lies under the pointer, three lines a notch, stopping at the
// ends; a control that does not scroll passes the turn to its parents; an open combo list
// scrolls its rows; a form that a modal one blocks hears nothing.

#include "FormFixture.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/ComboDropDown.h"
#include "controls/Memo.h"
#include "controls/Panel.h"
#include "controls/RichEdit.h"

namespace ui::test {
namespace {

std::vector<std::string> Numbered(const char* stem, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(stem + std::to_string(i));
  return lines;
}

class WheelTest : public FormTest {
 protected:
  // Turns the wheel with the pointer at a client point of control.
  void TurnOver(const TControl& control, TPoint client, int notches, int sideways = 0) {
    PointAt(control, client);
    backend_->TurnWheel(notches, sideways);
    Idle();
  }
  static TPoint Inside(const TControl& control) {
    return {control.Width() / 3, control.Height() / 3};
  }
  // The presented pixels of a control's client area, row by row.
  std::vector<uint32_t> Shown(const TControl& control) const {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < control.Height(); ++y) {
      for (int x = 0; x < control.Width(); ++x) pixels.push_back(PixelAt(control, {x, y}));
    }
    return pixels;
  }
};

struct TextCase {
  const char* name;
  TScrollingText* (*make)(TComponent* owner);
};

class ScrollingTextWheelTest : public WheelTest, public ::testing::WithParamInterface<TextCase> {
 protected:
  TScrollingText* Make(TWinControl* parent) {
    TScrollingText* text = GetParam().make(form_);
    text->SetParent(parent);
    text->SetBounds(10, 10, 200, 120);
    return text;
  }
};

TEST_P(ScrollingTextWheelTest, ANotchScrollsThreeLinesAndTheEndsHold) {
  TScrollingText* text = Make(form_);
  text->Lines()->SetItems(Numbered("line ", 60));
  Idle();
  text->ScrollTo(1 << 20);
  const int last = text->FirstShown();
  ASSERT_GT(last, 12);
  text->ScrollTo(0);

  struct Step {
    int notches;
    int firstShown;
  };
  for (Step step : {Step{1, 3}, Step{2, 9}, Step{-1, 6}, Step{-5, 0}, Step{100, last},
                    Step{1, last}}) {
    TurnOver(*text, Inside(*text), step.notches);
    EXPECT_EQ(text->FirstShown(), step.firstShown) << "after " << step.notches;
  }
}

TEST_P(ScrollingTextWheelTest, TheWheelBesideTheFieldLeavesItAlone) {
  auto* panel = Add<TPanel>(Bounds(10, 10, 380, 200));
  TScrollingText* text = Make(panel);
  text->Lines()->SetItems(Numbered("line ", 60));
  Idle();
  TurnOver(*panel, {300, 100}, 2);
  EXPECT_EQ(text->FirstShown(), 0);
  TurnOver(*text, Inside(*text), 2);
  EXPECT_EQ(text->FirstShown(), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ScrollingTextWheelTest,
    ::testing::Values(
        TextCase{"Memo", [](TComponent* o) -> TScrollingText* { return new TMemo(o); }},
        TextCase{"RichEdit", [](TComponent* o) -> TScrollingText* { return new TRichEdit(o); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WheelTest, TheSidewaysWheelScrollsOnlyUnbrokenLines) {
  auto* memo = Add<TMemo>(Bounds(10, 10, 150, 60));
  memo->Lines()->SetItems({"the start of a line far too long for the field to show in one go",
                           "short"});
  Idle();
  const auto wrapped = Shown(*memo);
  TurnOver(*memo, Inside(*memo), 0, 2);
  EXPECT_EQ(Shown(*memo), wrapped) << "broken lines have nothing to the right";

  memo->SetWordWrap(false);
  Idle();
  const auto atStart = Shown(*memo);
  TurnOver(*memo, Inside(*memo), 0, -1);
  EXPECT_EQ(Shown(*memo), atStart) << "nothing lies left of the start";
  TurnOver(*memo, Inside(*memo), 0, 2);
  EXPECT_NE(Shown(*memo), atStart);
  EXPECT_EQ(memo->FirstShown(), 0) << "sideways is not down";
  TurnOver(*memo, Inside(*memo), 0, -2);
  EXPECT_EQ(Shown(*memo), atStart);
}

// A container that takes the wheel itself, to see the turn travel up from its children.
class WheelCatcher : public TPanel {
 public:
  using TPanel::TPanel;
  bool MouseWheel(int notchesX, int notchesY) override {
    turns.push_back({notchesX, notchesY});
    return true;
  }
  std::vector<TPoint> turns;
};

TEST_F(WheelTest, AControlThatDoesNotScrollPassesTheTurnToItsParents) {
  auto* catcher = Add<WheelCatcher>(Bounds(10, 10, 300, 200));
  auto* inner = Add<TPanel>(catcher, Bounds(10, 10, 200, 150));
  auto* button = Add<TButton>(inner, Bounds(10, 10, 75, 25));
  auto* memo = Add<TMemo>(inner, Bounds(10, 50, 150, 60));
  TurnOver(*button, {5, 5}, 1);
  TurnOver(*inner, {190, 140}, -2, 0);
  TurnOver(*button, {5, 5}, 0, 1);
  EXPECT_EQ(catcher->turns, (std::vector<TPoint>{{0, 1}, {0, -2}, {1, 0}}));
  TurnOver(*memo, Inside(*memo), 1);
  EXPECT_EQ(catcher->turns.size(), 3u) << "the memo scrolls; its parents hear nothing";
}

TEST_F(WheelTest, AnOpenComboListScrollsItsRows) {
  auto* combo = Add<TComboBox>(Bounds(20, 20, 150, 21));
  combo->Items()->SetItems(Numbered("item ", 20));
  std::vector<int> picks;
  combo->OnChange = [&](TObject*) { picks.push_back(combo->ItemIndex()); };
  ClickAt(*combo, {combo->Width() - 8, combo->Height() / 2});
  TComboDropDown* list = combo->DropDownList();
  ASSERT_NE(list, nullptr);
  const TPoint firstRow = list->ClientToScreen({20, 1 + combo->ItemHeight() / 2});
  ASSERT_EQ(list->ItemAtScreen(firstRow), 0);

  struct Step {
    int notches;
    int firstRowShows;
  };
  // Eight rows of twenty: the last one can start at item 12.
  for (Step step : {Step{1, 3}, Step{2, 9}, Step{3, 12}, Step{-1, 9}, Step{-9, 0}, Step{2, 6}}) {
    TurnOver(*list, {20, 20}, step.notches);
    EXPECT_EQ(list->ItemAtScreen(firstRow), step.firstRowShows) << "after " << step.notches;
  }
  // The wheel goes to the open list wherever the pointer is, as every pointer event does.
  TurnOver(*form_, {300, 250}, -1);
  EXPECT_EQ(list->ItemAtScreen(firstRow), 3);
  ASSERT_TRUE(combo->DroppedDown());

  ClickAt(*list, list->ScreenToClient(firstRow));
  EXPECT_EQ(picks, std::vector<int>{3});
}

TEST_F(WheelTest, AFormBlockedByAModalOneDoesNotScroll) {
  auto* memo = Add<TMemo>(Bounds(10, 10, 150, 60));
  memo->Lines()->SetItems(Numbered("line ", 30));
  TForm* modal = app_->CreateForm<TForm>();
  modal->SetBounds(600, 500, 200, 100);
  modal->Show();
  app_->SetModalForm(modal);
  TurnOver(*memo, Inside(*memo), 2);
  EXPECT_EQ(memo->FirstShown(), 0);
  app_->SetModalForm(nullptr);
  TurnOver(*memo, Inside(*memo), 2);
  EXPECT_EQ(memo->FirstShown(), 6);
}

}  // namespace
}  // namespace ui::test
