// Memos: typing, moving the caret, selecting with keys and mouse, the clipboard, line
// breaking and scrolling; only the user's edits fire OnChange.

#include "FormFixture.h"
#include "controls/Memo.h"
#include "controls/TextDraw.h"

namespace ui::test {
namespace {

constexpr InputState kShift{true, false, false};
constexpr InputState kCtrl{false, true, false};

class MemoTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    memo_ = Add<TMemo>(Bounds(10, 10, 200, 120));
    memo_->OnChange = [this](TObject*) { ++changes_; };
    memo_->SetFocus();
    Idle();
  }
  void Ctrl(char letter) {
    backend_->PressKey(Key::Character, std::string(1, letter), kCtrl);
    Idle();
  }
  // The client point of the start of a character of the first line.
  TPoint PointOfColumn(int column) const {
    std::string_view line = memo_->Lines()->Get(0);
    return {5 + TextWidth(memo_->GetFont(), line.substr(0, static_cast<size_t>(column))), 10};
  }

  TMemo* memo_ = nullptr;
  int changes_ = 0;
};

TEST_F(MemoTest, TypingEditsTheLinesAndFiresOnChangeForEachEdit) {
  TypeText("Hello");
  PressKey(Key::Enter);
  TypeText("world");
  EXPECT_EQ(memo_->Lines()->Items(), (std::vector<std::string>{"Hello", "world"}));
  EXPECT_EQ(memo_->Text(), "Hello\r\nworld");
  EXPECT_EQ(changes_, 11);
}

TEST_F(MemoTest, CaretKeysMoveAndDeletionKeysDelete) {
  TypeText("abcd");
  PressKey(Key::Left);
  PressKey(Key::Left);
  PressKey(Key::Backspace);  // before the c
  PressKey(Key::Delete);     // the c
  EXPECT_EQ(memo_->Text(), "ad");
  PressKey(Key::Home);
  TypeText("<");
  PressKey(Key::End);
  TypeText(">");
  EXPECT_EQ(memo_->Text(), "<ad>");
}

TEST_F(MemoTest, BackspaceAtALineStartJoinsTheLines) {
  memo_->Lines()->SetItems({"one", "two"});
  PressKey(Key::Down);
  PressKey(Key::Home);
  PressKey(Key::Backspace);
  EXPECT_EQ(memo_->Text(), "onetwo");
  EXPECT_EQ(changes_, 1);
}

TEST_F(MemoTest, ShiftArrowsSelectAndTheClipboardCopiesCutsAndPastes) {
  TypeText("one two");
  for (int i = 0; i < 3; ++i) PressKey(Key::Left, kShift);
  EXPECT_EQ(memo_->SelText(), "two");
  Ctrl('c');
  EXPECT_EQ(backend_->ClipboardText(), "two");
  Ctrl('x');
  EXPECT_EQ(memo_->Text(), "one ");
  PressKey(Key::Home);
  Ctrl('v');
  EXPECT_EQ(memo_->Text(), "twoone ");
  backend_->SetClipboardText("a\r\nb");
  Ctrl('a');
  Ctrl('v');
  EXPECT_EQ(memo_->Lines()->Items(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(MemoTest, ControlCharactersWorkAsTheirCtrlLetters) {
  TypeText("xyz");
  backend_->PressKey(Key::Character, "\x01");  // Ctrl+A as the window system may send it
  backend_->PressKey(Key::Character, "\x03");
  Idle();
  EXPECT_EQ(backend_->ClipboardText(), "xyz");
  EXPECT_EQ(memo_->Text(), "xyz");
}

TEST_F(MemoTest, DraggingTheMouseSelects) {
  memo_->Lines()->SetItems({"drag across this"});
  HoldAt(*memo_, PointOfColumn(5));
  PointAt(*memo_, PointOfColumn(11));
  ReleaseAt(*memo_, PointOfColumn(11));
  EXPECT_EQ(memo_->SelText(), "across");
  EXPECT_EQ(memo_->SelStart(), 5);
  EXPECT_EQ(memo_->SelLength(), 6);
}

TEST_F(MemoTest, AReadOnlyMemoTakesNoEditsButCopies) {
  memo_->Lines()->SetItems({"fixed"});
  memo_->SetReadOnly(true);
  TypeText("x");
  PressKey(Key::Backspace);
  Ctrl('a');
  Ctrl('x');
  Ctrl('c');
  EXPECT_EQ(memo_->Text(), "fixed");
  EXPECT_EQ(backend_->ClipboardText(), "fixed");
  EXPECT_EQ(changes_, 0);
}

TEST_F(MemoTest, ChangesFromCodeFireNothing) {
  memo_->Lines()->Add("added");
  memo_->SetText("set\r\ntext");
  EXPECT_EQ(memo_->Lines()->Count(), 2);
  EXPECT_EQ(changes_, 0);
}

TEST_F(MemoTest, LinesBreakAtTheFieldsWidthUnlessWordWrapIsOff) {
  memo_->Lines()->SetItems({"a line of words long enough to need more than one row of the memo"});
  EXPECT_GT(memo_->RowCount(), 1);
  memo_->SetWordWrap(false);
  EXPECT_EQ(memo_->RowCount(), 1);
}

TEST_F(MemoTest, TheScrollBarArrowsScrollAndTheCaretKeepsInView) {
  memo_->SetScrollBars(ssVertical);
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) lines.push_back("line " + std::to_string(i));
  memo_->Lines()->SetItems(lines);
  Idle();
  const int barX = memo_->Width() - 2 - 8;
  ClickAt(*memo_, {barX, memo_->Height() - 2 - 8});  // the down arrow
  EXPECT_EQ(memo_->TopRow(), 1);
  ClickAt(*memo_, {barX, 2 + 8});  // the up arrow
  EXPECT_EQ(memo_->TopRow(), 0);
  PressKey(Key::End, kCtrl);
  EXPECT_GT(memo_->TopRow(), 30);
  EXPECT_EQ(memo_->CaretPos().line, 39);
}

TEST_F(MemoTest, TheFocusedEditableMemoShowsItsCaret) {
  // An empty memo: the only dark pixels inside the field are the caret's.
  const TRect field{3, 3, 60, 20};
  EXPECT_GT(DarkPixels(*memo_, field), 0);
  memo_->SetReadOnly(true);
  Idle();
  EXPECT_EQ(DarkPixels(*memo_, field), 0);
}

}  // namespace
}  // namespace ui::test
