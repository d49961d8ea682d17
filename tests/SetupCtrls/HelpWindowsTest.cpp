// The help, technical support and card list windows: the composed help document and support
// text, the laid-out geometry, scaling to the screen, Escape and the "Start" button.

#include "SupporterFixture.h"
#include "controls/Panel.h"

using namespace ui;

namespace {

// The document for Travane's TRV-8D with " Series", no port note and no card list, written
// out whole.
const std::string kPlainDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
    "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
    "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n"
    "{\\b Travane TRV-8D Series Settings Program}\\par\\par\\fs24\r\n"
    "This program will help you configure the option jumpers and settings associated with "
    "this product. You should have the product in-hand when first using this program."
    "\\par\\par\r\n"
    "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches."
    "\\par\\par\r\n"
    "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
    "standard and optional features of the product family.\\par\\par\r\n"
    "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require "
    "actually controlling the hardware device. Run this settings program again once the card "
    "is installed. Repeat the {\\cf1 setup circles} (using the same settings) to configure "
    "this program, then perform the {\\cf3 calibration circles}.\\par\\par\r\n"
    "Mouse over the highlight circles to see configuration or information popups for "
    "{\\cf1 setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to "
    "make its popup remain on-screen. You can have all or as many of these popups onscreen at "
    "the same time as you desire.\\par\\par\r\n"
    "}";

const std::string kPortNote =
    "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
    "configuration options for each port are handled identically; this program only shows "
    "the setup once, but you need to perform this setup for each group of options on your "
    "device.\\par\\par\r\n";

std::string CardListSentence(const std::string& name) {
  return "To see a list of " + name + " cards installed, click \"Display " + name +
         " Cards Installed\" under the File menu.\\par\\par\r\n";
}

// The plain document with extra paragraphs before its closing brace.
std::string PlainDocumentWith(const std::string& extra) {
  return kPlainDocument.substr(0, kPlainDocument.size() - 1) + extra + "}";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

struct DocumentCase {
  const char* label;
  std::string company;
  bool series;
  bool multiPort;
  bool cardStrings;
  bool useCardNameB;
  std::string document;
};

class HelpDocumentTest : public SupporterTest,
                         public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(HelpDocumentTest, DocumentIsComposedExactly) {
  const DocumentCase& c = GetParam();
  supporter_->SetCompanyName(c.company);
  supporter_->SetbSeries(c.series);
  supporter_->SetMultiPort(c.multiPort);
  supporter_->SetCardNameB("TRV-8D-S");
  supporter_->SetUseCardNameB(c.useCardNameB);
  if (c.cardStrings) supporter_->OnGetCardString = [](TObject*, int32_t) { return "x"; };
  EXPECT_EQ(HelpDocument(*supporter_), c.document);

  StartUp();
  // The window shows that very document.
  TRichEdit* rich = supporter_->HelpForm()->HelpRich;
  EXPECT_EQ(rich->PlainText(), ParseRtf(c.document).PlainText());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, HelpDocumentTest,
    ::testing::Values(
        DocumentCase{"Plain", "Travane", true, false, false, false, kPlainDocument},
        DocumentCase{"PortNote", "Travane", true, true, false, false,
                     PlainDocumentWith(kPortNote)},
        DocumentCase{"CardList", "Travane", true, false, true, false,
                     PlainDocumentWith(CardListSentence("TRV-8D"))},
        DocumentCase{"PortNoteThenCardList", "Travane", true, true, true, false,
                     PlainDocumentWith(kPortNote + CardListSentence("TRV-8D"))},
        DocumentCase{"NoCompany", "", true, false, false, false,
                     Replaced(kPlainDocument, "{\\b Travane TRV-8D",
                              "{\\b  TRV-8D")},
        DocumentCase{"NoSeries", "Travane", false, false, false, false,
                     Replaced(kPlainDocument, "TRV-8D Series Settings", "TRV-8D Settings")},
        DocumentCase{"CardNameB", "Travane", true, false, true, true,
                     Replaced(PlainDocumentWith(CardListSentence("TRV-8D-S")),
                              "Travane TRV-8D Series", "Travane TRV-8D-S Series")}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(SupporterTest, SupportTextCarriesCompanyAndCallHow) {
  const std::string expected =
      "There are several ways to get technical support. First and fastest is to skim the "
      "relevant sections of the manual. However, some questions require personal assistance, "
      "and Travane stands ready to provide that help. You can call us weekdays from 8 to 5 "
      "Pacific time at (800) 555-0100 for any of your product questions.\r\n\r\n"
      "In order to provide the best and fastest support possible, we ask that you be at your "
      "computer when you call, and have the Travane product manual and Resource Disc at hand.";
  EXPECT_EQ(TechSupportText(*supporter_), expected);
  supporter_->SetCompanyName("");
  EXPECT_EQ(TechSupportText(*supporter_),
            Replaced(Replaced(expected, "and Travane stands", "and  stands"),
                     "the Travane product", "the  product"));

  supporter_->SetCompanyName("Travane");
  StartUp();
  TMemo* memo = supporter_->TechForm()->TechMemo;
  EXPECT_EQ(memo->Lines()->Count(), 3) << "the line breaks split the text into lines";
  EXPECT_EQ(memo->Text(), expected);
}

TEST_F(SupporterTest, HelpWindowIsLaidOutAroundItsDocument) {
  backend_->SetScreenSize({800, 600});
  StartUp();
  THelpForm* help = supporter_->HelpForm();
  EXPECT_EQ(help->Name(), "HelpForm");
  EXPECT_EQ(help->Caption(), "Instructions for Settings utility");
  EXPECT_EQ(help->Position(), poMainFormCenter);
  EXPECT_EQ(help->BorderStyle(), bsSizeable);
  EXPECT_EQ(help->FindComponent("CloseButton"), nullptr) << "the help window has no Close";

  TLabel* label = help->HelpLabel;
  EXPECT_EQ(label->Name(), "HelpLabel");
  EXPECT_EQ(label->Caption(), "How to use this program");
  EXPECT_EQ(label->Align(), alTop);
  EXPECT_EQ(label->Alignment(), taCenter);
  EXPECT_EQ(label->Font()->Name(), "Verdana");
  EXPECT_EQ(label->Font()->Size(), 12);
  EXPECT_EQ(label->Font()->Style(), TFontStyles{fsBold});

  TRichEdit* rich = help->HelpRich;
  EXPECT_EQ(rich->Name(), "HelpRich");
  EXPECT_EQ(rich->BoundsRect(), Bounds(0, 24, 305, 73));
  EXPECT_TRUE(rich->ReadOnly());
  EXPECT_EQ(rich->ScrollBars(), ssVertical);
  EXPECT_EQ(rich->Color(), MakeColor(0xDDDDDD));
  EXPECT_TRUE(rich->WordWrap());
  EXPECT_EQ(rich->Anchors(), (TAnchors{akLeft, akTop, akRight, akBottom}));

  TButton* start = help->StartButton;
  EXPECT_EQ(start->Name(), "StartButton");
  EXPECT_EQ(start->Caption(), "Start");
  EXPECT_TRUE(start->Default());
  EXPECT_TRUE(start->Cancel());
  EXPECT_EQ(start->TabOrder(), 0);
  EXPECT_EQ(start->Anchors(), TAnchors{akBottom});

  // Shown, the window sits over the middle of the main window.
  Wait(100);
  ASSERT_TRUE(help->Visible());
  const TRect main = form_->BoundsRect();
  EXPECT_EQ(help->Left(), main.Left + (main.Width() - help->Width()) / 2);
  EXPECT_EQ(help->Top(), main.Top + (main.Height() - help->Height()) / 2);
}

struct ScreenCase {
  int screenWidth;
  int screenHeight;
  int clientWidth;
  int clientHeight;
};

class HelpScalingTest : public SupporterTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(HelpScalingTest, HelpWindowGrowsWithTheScreenKeepingStartCentred) {
  const ScreenCase& c = GetParam();
  backend_->SetScreenSize({c.screenWidth, c.screenHeight});
  StartUp();
  THelpForm* help = supporter_->HelpForm();
  EXPECT_EQ(help->ClientWidth(), c.clientWidth);
  EXPECT_EQ(help->ClientHeight(), c.clientHeight);
  TButton* start = help->StartButton;
  EXPECT_EQ(start->Left(), (c.clientWidth - 173) / 2) << "centred";
  EXPECT_EQ(start->Top(), c.clientHeight - 33) << "kept its distance from the bottom";
  EXPECT_EQ(start->Width(), 173);
  EXPECT_EQ(start->Height(), 25);
  TRichEdit* rich = help->HelpRich;
  EXPECT_EQ(rich->BoundsRect(), (TRect{0, 24, c.clientWidth, c.clientHeight - 41}));
  EXPECT_EQ(help->HelpLabel->Width(), c.clientWidth);
  EXPECT_EQ(help->HelpLabel->Font()->Size(), 12) << "fonts are not scaled";
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpScalingTest,
                         ::testing::Values(ScreenCase{800, 600, 305, 138},
                                           ScreenCase{640, 480, 305, 138},
                                           ScreenCase{1024, 768, 390, 177},
                                           ScreenCase{1280, 1024, 488, 221},
                                           ScreenCase{1600, 450, 305, 138}),
                         [](const auto& param) {
                           return std::to_string(param.param.screenWidth) + "x" +
                                  std::to_string(param.param.screenHeight);
                         });

struct ToolWindowCase {
  const char* label;
  bool cardList;
  const char* name;
  const char* memoName;
  int closeLeft;
};

class ToolWindowTest : public SupporterTest,
                       public ::testing::WithParamInterface<ToolWindowCase> {
 protected:
  TForm* Window() {
    if (GetParam().cardList) return supporter_->PCIForm();
    return supporter_->TechForm();
  }
};

TEST_P(ToolWindowTest, FittedToMemoAndCloseButtonAndEscapeHides) {
  supporter_->OnGetCardString = [](TObject*, int32_t) { return std::string(); };
  StartUpAndDismissHelp();
  TForm* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Name(), GetParam().name);
  EXPECT_EQ(window->Position(), poDefaultPosOnly);
  EXPECT_EQ(window->ClientWidth(), 305);
  EXPECT_EQ(window->ClientHeight(), 122);
  auto* memo = dynamic_cast<TMemo*>(window->FindComponent(GetParam().memoName));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->BoundsRect(), Bounds(0, 0, 305, 89));
  EXPECT_TRUE(memo->ReadOnly());
  EXPECT_TRUE(memo->WordWrap());
  EXPECT_EQ(memo->ScrollBars(), ssVertical);
  EXPECT_EQ(memo->Anchors(), (TAnchors{akLeft, akTop, akRight, akBottom}));
  auto* close = dynamic_cast<TButton*>(window->FindComponent("CloseButton"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->BoundsRect(), Bounds(GetParam().closeLeft, 97, 73, 25));
  EXPECT_EQ(close->Caption(), "Close");
  EXPECT_TRUE(close->Cancel());
  EXPECT_FALSE(close->Default());
  EXPECT_EQ(close->TabOrder(), 0);
  EXPECT_EQ(close->Anchors(), TAnchors{akBottom});

  window->Show();
  window->SetFocus();
  Idle();
  EXPECT_TRUE(close->Focused()) << "the first tab stop takes the focus";
  PressKey(Key::Space);
  EXPECT_FALSE(window->Visible());
  window->Show();
  window->SetFocus();
  Idle();
  PressKey(Key::Escape);
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(form_->FindComponent(GetParam().name), window) << "hidden, not destroyed";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ToolWindowTest,
    ::testing::Values(ToolWindowCase{"TechnicalSupport", false, "TechForm", "TechMemo", 116},
                      ToolWindowCase{"CardList", true, "PCIForm", "PCIMemo", 115}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(SupporterTest, CardListMemoIsBoldTahoma) {
  supporter_->OnGetCardString = [](TObject*, int32_t) { return std::string(); };
  StartUp();
  TMemo* memo = supporter_->PCIForm()->PCIMemo;
  EXPECT_EQ(memo->Font()->Name(), "Tahoma");
  EXPECT_EQ(memo->Font()->Size(), 10);
  EXPECT_EQ(memo->Font()->Style(), TFontStyles{fsBold});
}

// The main form of a settings program as far as "Start" is concerned: a board image with its
// first ring and the configuration panel that ring's popup hosts.
class StartButtonTest : public SupporterTest {
 protected:
  void SetUp() override {
    SupporterTest::SetUp();
    form_->SetClientSize(800, 600);
    panel_ = new TRadioPanel(form_);
    panel_->SetParent(form_);
    panel_->SetBounds(10, 10, 220, 59);
    image_ = AddImage("BoardImage1", 100);
    first_ = AddRing(image_, "&Baud Multiplier");
    first_->SetRadioPanel(panel_);
    image_->SetFirst(first_);
  }

  TBoardImage* AddImage(const char* name, int top) {
    auto* image = new TBoardImage(form_);
    image->SetName(name);
    image->SetParent(form_);
    image->SetAutoSize(false);
    image->SetCenterOnForm(false);
    image->SetBounds(100, top, 300, 200);
    return image;
  }
  TBoardHighlight* AddRing(TBoardImage* image, const char* title) {
    auto* ring = new TBoardHighlight(form_);
    ring->SetParent(image);
    ring->SetBounds(20, 20, 80, 30);
    ring->SetTitle(title);
    return ring;
  }
  // The first time the timer shows it, later the Help menu does.
  void ShowHelp() {
    if (supporter_->HelpForm() == nullptr) {
      StartUp();
      Wait(100);
    } else {
      supporter_->HelpForm()->Show();
    }
    ASSERT_TRUE(supporter_->HelpForm()->Visible());
    supporter_->HelpForm()->SetFocus();
    Idle();
  }

  TRadioPanel* panel_ = nullptr;
  TBoardImage* image_ = nullptr;
  TBoardHighlight* first_ = nullptr;
};

// Enter presses the default button and Escape the cancel button; "Start" is both, and it has
// the focus when the window comes up, so Space presses it too.
TEST_F(StartButtonTest, StartEnterAndEscapeOpenAndPinTheFirstRingsPopup) {
  const std::vector<std::pair<const char*, std::function<void()>>> presses = {
      {"Escape", [this] { PressKey(Key::Escape); }},
      {"Enter", [this] { PressKey(Key::Enter); }},
      {"Space", [this] { PressKey(Key::Space); }},
      {"click", [this] { Click(*supporter_->HelpForm()->StartButton); }}};
  for (const auto& [how, press] : presses) {
    SCOPED_TRACE(how);
    ShowHelp();
    press();
    EXPECT_FALSE(supporter_->HelpForm()->Visible());
    ASSERT_NE(first_->Popup(), nullptr);
    EXPECT_TRUE(first_->Popup()->Visible());
    EXPECT_TRUE(first_->Pinned());
    EXPECT_EQ(Screen().ActiveForm(), first_->Popup());
    first_->Popup()->Close();
    Idle();
    EXPECT_FALSE(first_->Popup()->Visible());
  }
}

TEST_F(StartButtonTest, OnlyTheFirstBoardImageAmongTheMainFormsChildrenIsAsked) {
  // A board image inside a panel is no direct child and does not count.
  auto* holder = new TPanel(form_);
  holder->SetParent(form_);
  holder->SetBounds(0, 0, 50, 50);
  holder->SetTabOrder(0);
  auto* nested = new TBoardImage(form_);
  nested->SetParent(holder);
  TBoardHighlight* nestedRing = AddRing(nested, "Nested");
  nested->SetFirst(nestedRing);
  TBoardImage* second = AddImage("BoardImage2", 320);
  TBoardHighlight* secondRing = AddRing(second, "Second");
  second->SetFirst(secondRing);

  ShowHelp();
  supporter_->HelpForm()->StartButtonClick(supporter_->HelpForm()->StartButton);
  Idle();
  EXPECT_TRUE(first_->Pinned());
  EXPECT_EQ(secondRing->Popup(), nullptr);
  EXPECT_EQ(nestedRing->Popup(), nullptr);
}

TEST_F(SupporterTest, StartWithoutABoardImageOnlyHidesTheHelp) {
  StartUp();
  Wait(100);
  const int forms = Screen().FormCount();
  supporter_->HelpForm()->StartButtonClick(nullptr);
  Idle();
  EXPECT_FALSE(supporter_->HelpForm()->Visible());
  EXPECT_EQ(Screen().FormCount(), forms);
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
