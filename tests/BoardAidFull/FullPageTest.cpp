// The full-height board's page, loaded from its real description.

#include "BoardAidFull/MainForm.h"
#include "assets/PhotoCompanion.h"
#include "pages/PageFixture.h"

namespace {

const PageFacts kPage{"TRV-8D Series Settings Program", {0, 18}, "full-board.jpg"};

// The cap on the left pair is 8X, on the right pair 1X; without a cap the UART runs at 1X too.
std::string DrawnClock(const TMainForm& form) {
  return form.ClockJumper->JumperState() == jsLeft ? "8X" : "1X";
}

#include "pages/SharedPageTests.h"

TEST_F(PageTest, DescriptionPlacesEveryControl) {
  using ui::Bounds;
  ExpectTree({
      {"BoardImage1", "TBoardImage", "MainForm", Bounds(166, 130, 600, 361)},
      {"ClockHighlight", "TBoardHighlight", "BoardImage1", Bounds(248, 88, 337, 25)},
      {"TermHighlight", "TBoardHighlight", "BoardImage1", Bounds(128, 44, 17, 213)},
      {"ClockJumper", "TThreeJumper", "ClockPanel", Bounds(163, 27, 43, 18)},
      {"Label14", "TLabel", "ClockPanel", Bounds(125, 30, 29, 13)},
      {"Label1", "TLabel", "ClockPanel", Bounds(163, 8, 13, 13)},
      {"Label2", "TLabel", "ClockPanel", Bounds(193, 8, 13, 13)},
      {"ClockBox", "TComboBox", "ClockPanel", Bounds(15, 20, 96, 21)},
      {"LDOutJumper", "TTwoJumper", "TerminPanel", Bounds(127, 57, 34, 18)},
      {"LDInJumper", "TTwoJumper", "TerminPanel", Bounds(127, 75, 34, 18)},
      {"Label17", "TLabel", "TerminPanel", Bounds(165, 59, 27, 13)},
      {"Label18", "TLabel", "TerminPanel", Bounds(165, 77, 22, 13)},
      {"LDCheck", "TCheckBox", "TerminPanel", Bounds(9, 64, 112, 21)},
      {"LD485Radio", "TRadioButton", "TerminPanel", Bounds(8, 8, 185, 21)},
      {"LD422Radio", "TRadioButton", "TerminPanel", Bounds(8, 24, 185, 21)},
  });
  EXPECT_EQ(form_->ClockPanel->BoundsRect(), ui::Bounds(477, 326, 220, 59));
  EXPECT_EQ(form_->TerminPanel->BoundsRect(), ui::Bounds(45, 176, 204, 105));
  EXPECT_EQ(form_->ClockJumper->JumperState(), jsRight);
  EXPECT_EQ(form_->SetSup()->CardNameA(), "TRV-8D");
  EXPECT_EQ(form_->SetSup()->CardNameB(), "TRV-8D");
}

TEST_F(PageTest, PickingInTheComboBoxMovesTheClockCap) {
  OpenPopup(*form_->ClockHighlight);
  Pick(*form_->ClockBox, 1);
  EXPECT_EQ(form_->ClockJumper->JumperState(), jsLeft);
  Pick(*form_->ClockBox, 0);
  EXPECT_EQ(form_->ClockJumper->JumperState(), jsRight);
}

TEST_F(PageTest, AChangeWithNoItemSelectedMeans8X) {
  OpenPopup(*form_->ClockHighlight);
  Click(*form_->ClockBox);
  TypeText("2");
  ASSERT_EQ(form_->ClockBox->ItemIndex(), -1);
  EXPECT_EQ(form_->ClockJumper->JumperState(), jsLeft);
}

TEST_F(PageTest, AnOpenClockJumperShows1XWhenTheFocusComesBack) {
  TPopupForm* popup = OpenPopup(*form_->ClockHighlight);
  ASSERT_NE(popup, nullptr);
  Click(*form_->ClockJumper);  // from the right pair to no cap at all
  ASSERT_EQ(form_->ClockJumper->JumperState(), jsOpen);
  Click(*ChildOf<ui::TMemo>(*popup));
  form_->ClockBox->SetItemIndex(1);  // what the box showed is not what counts on entering
  Click(*form_->ClockBox);
  EXPECT_EQ(form_->ClockBox->Text(), "1X");
  EXPECT_EQ(form_->ClockJumper->JumperState(), jsOpen);
}

TEST_F(PageTest, ClicksOnTheClockJumperCycleAndTheComboBoxFollows) {
  OpenPopup(*form_->ClockHighlight);
  struct Step {
    TJumperState state;
    const char* text;
  };
  for (const Step& step : {Step{jsOpen, "1X"}, Step{jsLeft, "8X"}, Step{jsRight, "1X"}}) {
    Click(*form_->ClockJumper);
    EXPECT_EQ(form_->ClockJumper->JumperState(), step.state);
    EXPECT_EQ(form_->ClockBox->Text(), step.text);
  }
}

// The program carries its photograph also at twice the density, for screens drawn at scale 2.
TEST(PagePhotograph, ComesWithItsCompanionAtTwiceTheSize) {
  ui::test::PhotoPair pair;
  ui::test::LoadPhotoPair("full-board.jpg", pair);
}

}  // namespace
