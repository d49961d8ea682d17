// The rich text reader, and the rich edit that shows what it read.

#include "FormFixture.h"
#include "controls/RichEdit.h"
#include "controls/Rtf.h"

namespace ui::test {
namespace {

// A document as the programs' about texts are written.
const std::string kSettingsDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
    "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
    "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n"
    "{\\b Travane TRV-8D Series Settings Program}\\par\\par\\fs24\r\n"
    "{\\cf1\\fs24\\b Yellow circles} provide information.\\par\\par}";

struct RunSummary {
  std::string text;
  bool bold;
  double points;
  TColor color;
  std::string face;
  friend bool operator==(const RunSummary&, const RunSummary&) = default;
  friend void PrintTo(const RunSummary& r, std::ostream* os) {
    *os << "{\"" << r.text << "\", bold " << r.bold << ", " << r.points << "pt, colour " << std::hex
        << static_cast<int32_t>(r.color) << std::dec << ", " << r.face << "}";
  }
};

std::vector<std::vector<RunSummary>> Summarise(const RtfDocument& document) {
  std::vector<std::vector<RunSummary>> paragraphs;
  for (const RtfParagraph& paragraph : document.paragraphs) {
    std::vector<RunSummary> runs;
    for (const RtfRun& run : paragraph.runs) {
      runs.push_back(
          {run.text, run.format.bold, run.format.Points(), run.format.color, run.format.face});
    }
    paragraphs.push_back(runs);
  }
  return paragraphs;
}

TEST(RtfReaderTest, ReadsTheSettingsDocumentsRunsAndParagraphs) {
  const TColor grey = RGB(64, 64, 64);
  const TColor yellow = RGB(255, 255, 64);
  std::vector<std::vector<RunSummary>> expected{
      {{"Travane TRV-8D Series Settings Program", true, 16, grey, "Verdana"}},
      {},
      {{"Yellow circles", true, 12, yellow, "Verdana"},
       {" provide information.", false, 12, grey, "Verdana"}},
      {}};
  RtfDocument document = ParseRtf(kSettingsDocument);
  EXPECT_EQ(Summarise(document), expected);
  EXPECT_EQ(document.PlainText(),
            "Travane TRV-8D Series Settings Program\r\n\r\nYellow circles provide "
            "information.\r\n");
  // An empty paragraph is as tall as the text it follows.
  EXPECT_EQ(document.paragraphs[1].mark.halfPoints, 32);
}

struct TextCase {
  const char* name;
  std::string rtf;
  std::string text;
};

class RtfTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, GivesThePlainText) {
  EXPECT_EQ(ParseRtf(GetParam().rtf).PlainText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, RtfTextTest,
    ::testing::Values(
        TextCase{"EmDash", "{\\rtf1 a\\emdash b}",
                 "a\xE2\x80\x94"
                 "b"},
        TextCase{"HexByteInCodePage1252", "{\\rtf1 caf\\'e9 \\'93q\\'94}",
                 "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
        TextCase{"UnicodeSkipsItsStandIn", "{\\rtf1\\uc1 \\u8364?5}",
                 "\xE2\x82\xAC"
                 "5"},
        TextCase{"NegativeUnicode", "{\\rtf1 \\u-3913?}", "\xEF\x82\xB7"},
        // Out of the 16-bit range or a lone surrogate half: the replacement character, never
        // bytes that are not UTF-8.
        TextCase{"UnicodeBeyondSixteenBits", "{\\rtf1 \\u8364255?a}", "\xEF\xBF\xBD" "a"},
        TextCase{"UnicodeBelowSixteenBits", "{\\rtf1 \\u-40000?a}", "\xEF\xBF\xBD" "a"},
        TextCase{"UnicodeSurrogateHalf", "{\\rtf1 \\u-10179?a}", "\xEF\xBF\xBD" "a"},
        TextCase{"UnicodeHighestOfSixteenBits", "{\\rtf1 \\u65535?}", "\xEF\xBF\xBF"},
        TextCase{"ControlSymbols", "{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}"},
        TextCase{"StarredGroupIsSkippedWhole", "{\\rtf1 x{\\*\\generator Writer {nested} 1.0;}y}",
                 "xy"},
        TextCase{"UnknownWordsAreSkippedWithTheirParameter", "{\\rtf1\\foo12 a\\bar-3\\baz b}",
                 "ab"},
        TextCase{"IgnoredDestinations",
                 "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}body}", "body"},
        TextCase{"SourceLineBreaksAreNoText", "{\\rtf1 one\r\ntwo\\par\nthree}", "onetwo\r\nthree"},
        TextCase{"TextAfterTheDocumentIsIgnored", "{\\rtf1 in}out", "in"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RtfReaderTest, AnEmptyFirstColourIsTheAutomaticColour) {
  RtfDocument document =
      ParseRtf("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 red\\cf0 auto}");
  ASSERT_EQ(document.paragraphs.size(), 1u);
  const auto& runs = document.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].format.color, clRed);
  EXPECT_EQ(runs[1].format.color, clWindowText);
}

TEST(RtfReaderTest, GroupsRestoreTheFormatAndPlainResetsIt) {
  RtfDocument document = ParseRtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f1\\fs20\\b bold{\\i\\b0 "
      "italic}\\plain plain}");
  const auto& runs = document.paragraphs.at(0).runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].format.face, "Courier New");
  EXPECT_TRUE(runs[0].format.bold);
  EXPECT_FALSE(runs[1].format.bold);
  EXPECT_TRUE(runs[1].format.italic);
  EXPECT_EQ(runs[1].format.halfPoints, 20);
  EXPECT_TRUE(runs[2].format == RtfCharFormat{});
}

TEST(RtfReaderTest, ParagraphAlignmentLastsUntilPard) {
  RtfDocument document = ParseRtf("{\\rtf1\\qc centred\\par still\\par\\pard left\\par}");
  ASSERT_EQ(document.paragraphs.size(), 3u);
  EXPECT_EQ(document.paragraphs[0].alignment, taCenter);
  EXPECT_EQ(document.paragraphs[1].alignment, taCenter);
  EXPECT_EQ(document.paragraphs[2].alignment, taLeftJustify);
}

class RichEditTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    rich_ = Add<TRichEdit>(Bounds(10, 10, 180, 90));
  }
  TRichEdit* rich_ = nullptr;
};

TEST_F(RichEditTest, ShowsTheDocumentBrokenAtItsWidth) {
  rich_->LoadRtf(kSettingsDocument);
  EXPECT_EQ(rich_->Lines()->Items(),
            (std::vector<std::string>{"Travane TRV-8D Series Settings Program", "",
                                      "Yellow circles provide information.", ""}));
  // The 16 point title and the last paragraph each need more than one line at this width.
  EXPECT_GT(rich_->LineCount(), 4);
  rich_->SetWidth(1000);
  EXPECT_EQ(rich_->LineCount(), 4);
}

TEST_F(RichEditTest, DrawsTheRunsInTheirColours) {
  rich_->SetWidth(400);
  rich_->LoadRtf("{\\rtf1{\\colortbl\\red0\\green0\\blue255;}\\cf0\\fs48 WWWW}");
  Idle();
  int blue = 0;
  for (int y = 2; y < 40; ++y) {
    for (int x = 2; x < 100; ++x) {
      uint32_t p = PixelAt(*rich_, {x, y});
      blue += GetBValue(p) > 200 && GetRValue(p) < 100 && GetGValue(p) < 100;
    }
  }
  EXPECT_GT(blue, 20);
}

TEST_F(RichEditTest, TheBackgroundColourIsSetFromCode) {
  rich_->SetColor(clYellow);
  Idle();
  EXPECT_EQ(PixelAt(*rich_, {rich_->Width() - 5, rich_->Height() - 5}), ColorToRGB(clYellow));
}

TEST_F(RichEditTest, TheScrollBarAndTheKeysScroll) {
  rich_->SetScrollBars(ssVertical);
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 30; ++i) rtf += "line " + std::to_string(i) + "\\par ";
  rich_->LoadRtf(rtf + "}");
  Idle();
  ClickAt(*rich_, {rich_->Width() - 10, rich_->Height() - 10});
  EXPECT_EQ(rich_->TopLine(), 1);
  rich_->SetFocus();
  PressKey(Key::End);
  int last = rich_->TopLine();
  EXPECT_GT(last, 20);
  PressKey(Key::Down);
  EXPECT_EQ(rich_->TopLine(), last);
  PressKey(Key::Home);
  EXPECT_EQ(rich_->TopLine(), 0);
}

TEST_F(RichEditTest, LinesFromCodeShowInTheControlsFont) {
  rich_->Lines()->SetItems({"plain", "text"});
  ASSERT_EQ(rich_->Document().paragraphs.size(), 2u);
  EXPECT_EQ(rich_->PlainText(), "plain\r\ntext");
  EXPECT_EQ(rich_->Document().paragraphs[0].runs.at(0).format.halfPoints, 0);
}

}  // namespace
}  // namespace ui::test
