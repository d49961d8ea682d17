// The low-profile board's page, loaded from its real description.

#include "BoardAidSlim/MainForm.h"
#include "assets/PhotoCompanion.h"
#include "pages/PageFixture.h"

namespace {

const PageFacts kPage{"TRV-8D-S Series Settings Program", {16, 0}, "slim-board.jpg"};

// A fitted cap selects the 8X clock.
std::string DrawnClock(const TMainForm& form) { return form.ClockJumper->Closed() ? "8X" : "1X"; }

#include "pages/SharedPageTests.h"

TEST_F(PageTest, DescriptionPlacesEveryControl) {
  using ui::Bounds;
  ExpectTree({
      {"BoardImage1", "TBoardImage", "MainForm", Bounds(166, 130, 600, 414)},
      {"ClockHighlight", "TBoardHighlight", "BoardImage1", Bounds(566, 218, 28, 20)},
      {"TermHighlight", "TBoardHighlight", "BoardImage1", Bounds(94, 147, 30, 173)},
      {"Label1", "TLabel", "ClockPanel", Bounds(187, 16, 20, 26)},
      {"ClockJumper", "TTwoJumper", "ClockPanel", Bounds(147, 19, 34, 18)},
      {"ClockBox", "TComboBox", "ClockPanel", Bounds(15, 20, 96, 21)},
      {"LDOutJumper", "TTwoJumper", "TerminPanel", Bounds(127, 59, 18, 34)},
      {"LDInJumper", "TTwoJumper", "TerminPanel", Bounds(143, 59, 18, 34)},
      {"Label2", "TLabel", "TerminPanel", Bounds(112, 70, 7, 13)},
      {"LDCheck", "TCheckBox", "TerminPanel", Bounds(9, 64, 88, 21)},
      {"LD485Radio", "TRadioButton", "TerminPanel", Bounds(8, 8, 185, 21)},
      {"LD422Radio", "TRadioButton", "TerminPanel", Bounds(8, 24, 185, 21)},
  });
  EXPECT_EQ(form_->ClockPanel->BoundsRect(), ui::Bounds(477, 326, 220, 59));
  EXPECT_EQ(form_->TerminPanel->BoundsRect(), ui::Bounds(45, 176, 204, 105));
  EXPECT_EQ(dynamic_cast<ui::TLabel*>(form_->FindComponent("Label1"))->Caption(), "X8\r\nCLK");
  EXPECT_FALSE(form_->ClockJumper->Closed());
  EXPECT_EQ(form_->SetSup()->CardNameA(), "TRV-8D-S");
  EXPECT_EQ(form_->SetSup()->CardNameB(), "TRV-8D-X");
}

TEST_F(PageTest, PickingInTheComboBoxFitsAndRemovesTheClockCap) {
  OpenPopup(*form_->ClockHighlight);
  Pick(*form_->ClockBox, 1);
  EXPECT_TRUE(form_->ClockJumper->Closed());
  Pick(*form_->ClockBox, 0);
  EXPECT_FALSE(form_->ClockJumper->Closed());
}

TEST_F(PageTest, AChangeWithNoItemSelectedMeans8X) {
  OpenPopup(*form_->ClockHighlight);
  Click(*form_->ClockBox);
  TypeText("2");
  ASSERT_EQ(form_->ClockBox->ItemIndex(), -1);
  EXPECT_TRUE(form_->ClockJumper->Closed());
}

TEST_F(PageTest, ClicksOnTheClockJumperToggleAndTheComboBoxFollows) {
  OpenPopup(*form_->ClockHighlight);
  Click(*form_->ClockJumper);
  EXPECT_TRUE(form_->ClockJumper->Closed());
  EXPECT_EQ(form_->ClockBox->Text(), "8X");
  Click(*form_->ClockJumper);
  EXPECT_FALSE(form_->ClockJumper->Closed());
  EXPECT_EQ(form_->ClockBox->Text(), "1X");
}

TEST_F(PageTest, TerminationJumpersStayUprightAfterTheirFirstPaint) {
  OpenPopup(*form_->TermHighlight);
  Click(*form_->LD422Radio);  // paints the second one too
  for (const TTwoJumper* jumper : {form_->LDOutJumper, form_->LDInJumper}) {
    EXPECT_EQ(jumper->Orientation(), otRight);
    EXPECT_EQ(jumper->Width(), 18);
    EXPECT_EQ(jumper->Height(), 34);
  }
}

// The program carries its photograph also at twice the density, for screens drawn at scale 2.
TEST(PagePhotograph, ComesWithItsCompanionAtTwiceTheSize) {
  ui::test::PhotoPair pair;
  ui::test::LoadPhotoPair("slim-board.jpg", pair);
}

}  // namespace
