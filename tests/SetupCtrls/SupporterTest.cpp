// The setup supporter's start: the header, the card list menu entry, the help timer, design
// state and a window system without timers. Counting cards through the real driver library
// is in CardCountTest.cpp.

#include "SupporterFixture.h"
#include "core/Exceptions.h"

using namespace ui;

namespace {

TEST_F(SupporterTest, HeaderLabelTopsTheMainFormInLargeBoldTahoma) {
  StartUp();
  TLabel* header = supporter_->HeaderLabel();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(form_->FindComponent("HeaderLabel"), header);
  EXPECT_EQ(header->Owner(), form_);
  EXPECT_EQ(header->Parent(), form_);
  EXPECT_EQ(header->Caption(), "TRV-8D Series Settings Program");
  EXPECT_EQ(header->Align(), alTop);
  EXPECT_EQ(header->Alignment(), taCenter);
  EXPECT_TRUE(header->AutoSize());
  EXPECT_EQ(header->Font()->Name(), "Tahoma");
  EXPECT_EQ(header->Font()->Size(), 18);
  EXPECT_EQ(header->Font()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(header->Font()->Color(), clBlack);
  EXPECT_EQ(header->BoundsRect().Left, 0);
  EXPECT_EQ(header->BoundsRect().Top, 0);
  EXPECT_EQ(header->Width(), form_->ClientWidth());
  EXPECT_GT(header->Height(), 18);  // it took the height of its text
}

// Without a card-string handler nobody counts cards: the header always names the program.
struct NameCase {
  const char* label;
  bool useCardNameB;
  bool series;
  const char* header;
};

class HeaderNameTest : public SupporterTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(HeaderNameTest, HeaderNamesTheChosenBoard) {
  supporter_->SetCardNameB("TRV-8D-S");
  supporter_->SetUseCardNameB(GetParam().useCardNameB);
  supporter_->SetbSeries(GetParam().series);
  StartUp();
  EXPECT_EQ(supporter_->HeaderLabel()->Caption(), GetParam().header);
  EXPECT_EQ(supporter_->PCIForm(), nullptr);
  EXPECT_EQ(menu_->Items()->Items(0)->Count(), 1) << "no card list entry without a handler";
}

INSTANTIATE_TEST_SUITE_P(
    Names, HeaderNameTest,
    ::testing::Values(NameCase{"NameASeries", false, true, "TRV-8D Series Settings Program"},
                      NameCase{"NameAOnly", false, false, "TRV-8D Settings Program"},
                      NameCase{"NameBSeries", true, true, "TRV-8D-S Series Settings Program"},
                      NameCase{"NameBOnly", true, false, "TRV-8D-S Settings Program"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(SupporterTest, CardListEntryComesFirstUnderFileAndShowsTheListAgain) {
  supporter_->SetCardNameB("TRV-8D-S");
  supporter_->SetUseCardNameB(true);
  supporter_->OnGetCardString = [](TObject*, int32_t) { return std::string("card"); };
  StartUpAndDismissHelp();
  TMenuItem* file = menu_->Items()->Items(0);
  EXPECT_EQ(Captions(*file),
            (std::vector<std::string>{"Display TRV-8D-S Cards Installed", "E&xit"}));
  TMenuItem* entry = file->Items(0);
  EXPECT_EQ(entry->Name(), "DisplayPCI");
  EXPECT_EQ(entry->Owner(), file);
  EXPECT_EQ(Captions(*menu_->Items()->Items(1)), std::vector<std::string>{});

  TPCIForm* list = supporter_->PCIForm();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Visible()) << "the card list shows at once";
  EXPECT_EQ(list->Caption(), "TRV-8D-S Cards installed");
  list->Close();
  EXPECT_FALSE(list->Visible());
  entry->Click();
  Idle();
  EXPECT_TRUE(list->Visible());
  EXPECT_EQ(backend_->Stacking().back(), list->Surface()) << "brought to the front";
}

struct MenuCase {
  const char* label;
  std::vector<const char*> topItems;  // captions; no main menu when empty
};

class CardListMenuTest : public SupporterTest, public ::testing::WithParamInterface<MenuCase> {};

// Only a top-level item captioned exactly "&File" takes the entry; the rest of the start goes
// on as usual.
TEST_P(CardListMenuTest, NoFileItemMeansNoEntry) {
  form_->SetMenu(nullptr);
  delete menu_;
  menu_ = nullptr;
  if (!GetParam().topItems.empty()) {
    menu_ = new TMainMenu(form_);
    for (const char* caption : GetParam().topItems) AddTopItem(caption);
    form_->SetMenu(menu_);
  }
  supporter_->OnGetCardString = [](TObject*, int32_t) { return std::string("card"); };
  StartUp();
  if (menu_ != nullptr) {
    for (int i = 0; i < menu_->Items()->Count(); ++i) {
      EXPECT_EQ(menu_->Items()->Items(i)->Count(), 0) << GetParam().topItems[i];
    }
  }
  EXPECT_NE(supporter_->PCIForm(), nullptr);
  EXPECT_NE(supporter_->HeaderLabel()->Caption(), "");
  EXPECT_TRUE(supporter_->HelpPending());
}

INSTANTIATE_TEST_SUITE_P(
    Menus, CardListMenuTest,
    ::testing::Values(MenuCase{"NoMainMenu", {}}, MenuCase{"NoAmpersand", {"File", "&Help"}},
                      MenuCase{"OtherCase", {"&file", "&FILE"}},
                      MenuCase{"TrailingText", {"&File ", "&Files"}}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(SupporterTest, FirstTickAbout100msAfterStartUpShowsTheHelpWindowOnce) {
  EXPECT_FALSE(TimerRuns()) << "idle until StartUp";
  StartUp();
  THelpForm* help = supporter_->HelpForm();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(supporter_->HelpPending());
  EXPECT_TRUE(TimerRuns());
  Wait(99);
  EXPECT_FALSE(help->Visible());
  Wait(1);
  EXPECT_TRUE(help->Visible());
  EXPECT_EQ(backend_->Stacking().back(), help->Surface());
  EXPECT_FALSE(supporter_->HelpPending());
  EXPECT_FALSE(TimerRuns()) << "the timer stops when nothing is left to do";

  help->Hide();
  Wait(1000);
  EXPECT_FALSE(help->Visible()) << "shown once only";
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SupporterTest, WindowsBelongToTheMainForm) {
  supporter_->OnGetCardString = [](TObject*, int32_t) { return std::string(); };
  StartUp();
  for (TForm* window : std::vector<TForm*>{supporter_->HelpForm(), supporter_->TechForm(),
                                           supporter_->PCIForm()}) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Owner(), form_) << window->Name();
    EXPECT_EQ(window->FormStyle(), fsStayOnTop) << window->Name();
    EXPECT_EQ(form_->FindComponent(window->Name()), window);
  }
  EXPECT_FALSE(supporter_->TechForm()->Visible()) << "the support window waits for the Help menu";
}

TEST_F(SupporterTest, InAFormDesignerStartUpCreatesNothing) {
  supporter_->OnGetCardString = [](TObject*, int32_t) { return std::string("card"); };
  supporter_->SetDesigning(true);
  const int components = form_->ComponentCount();
  const int forms = Screen().FormCount();
  StartUp();
  Wait(500);
  EXPECT_EQ(form_->ComponentCount(), components);
  EXPECT_EQ(Screen().FormCount(), forms);
  EXPECT_EQ(supporter_->HeaderLabel(), nullptr);
  EXPECT_EQ(supporter_->HelpForm(), nullptr);
  EXPECT_EQ(supporter_->TechForm(), nullptr);
  EXPECT_EQ(menu_->Items()->Items(0)->Count(), 1);
  EXPECT_FALSE(supporter_->HelpPending());
  EXPECT_FALSE(TimerRuns());
}

TEST_F(SupporterTest, NoTimerLeftIsRaisedFromWhatTriedToStartOne) {
  TMessageQueue::Instance().SetTimerCapacity(0);
  ShowForm();
  try {
    supporter_->SetCalibrating(true);
    ADD_FAILURE() << "a calibration started on a timer that the window system does not have";
  } catch (const EOutOfResources& e) {
    EXPECT_STREQ(e.what(), "Not enough timers available");
  }
  // Stopping needs no timer while no help window is pending.
  supporter_->StopCalibration(nullptr);
  EXPECT_FALSE(supporter_->Calibrating());

  EXPECT_THROW(supporter_->StartUp(), EOutOfResources);
  EXPECT_NE(supporter_->HelpForm(), nullptr) << "raised by the last step, arming the timer";
  EXPECT_FALSE(TimerRuns());
}

TEST_F(SupporterTest, CloseButtonsHideTheirWindow) {
  StartUpAndDismissHelp();
  TTechForm* tech = supporter_->TechForm();
  tech->Show();
  Idle();
  supporter_->CloseButtonClick(tech->CloseButton);
  EXPECT_FALSE(tech->Visible());
  EXPECT_EQ(form_->FindComponent("TechForm"), tech) << "hidden, not destroyed";
}

TEST_F(SupporterTest, DescriptionKeepsTheConstructorsValuesForWhatItDoesNotStore) {
  Load(R"(
object MainForm: TForm
  object SetSup2: TSetupSupporter
    CardNameA = 'TRV-8D'
  end
end
)");
  auto* loaded = dynamic_cast<TSetupSupporter*>(form_->FindComponent("SetSup2"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->CardNameA(), "TRV-8D");
  EXPECT_TRUE(loaded->ChangeButtons()) << "declared False, yet every supporter starts True";
  EXPECT_TRUE(loaded->bSeries());
  EXPECT_EQ(loaded->Channels(), 8);
  EXPECT_FALSE(loaded->UseCardNameB());
  EXPECT_FALSE(loaded->MultiPort());
}

}  // namespace
