/*
 * Shows a modal message box and returns the number of the button that answered it. A replaceable
 * handler gets each request first; with no handler and no application object, the box's cancel
 * answer is returned without a window. Otherwise a form is built around the wrapped text, made the
 * modal form, shown and run in a nested loop. Button clicks, keys, letters and closing all end in
 * one field, the form's result, which stays 0 until there is an answer. After the loop the earlier
 * modal form and active form are put back, if they are still on the screen.
 */
#include "controls/Dialogs.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "controls/Application.h"
#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/MenuDraw.h"
#include "controls/Menus.h"
#include "controls/Panel.h"

namespace ui {

namespace {

constexpr int kMargin = 12;
// The outlines of the icons follow the box they are given, but the marks inside them use fixed
// pixel offsets fitted to 32, so a new size means redrawing those marks too.
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;  // between the icon and the text
// Limits the wrapping, not the box: with an icon, a full line gives a width of 12 + 32 + 12 + 400
// + 12 = 468.
constexpr int kMaxTextWidth = 400;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kButtonsAbove = 14;  // between the text and the row of buttons

// One handler for the whole program, built at the first call and handed out by reference, so that
// MessageBox and SetMessageBoxHandler work on the same object. It is empty until one is set.
MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

// The & in a caption marks its mnemonic letter. The result must not be 0, which the form reads as
// no answer yet.
struct ButtonSpec {
  const char* caption;
  int result;
};

// The order here is the order on the screen from left to right, and the one in which the default
// button is counted. Any type not listed gets a single OK, so the list is never empty;
// CancelResult and AddButtons depend on that.
std::vector<ButtonSpec> ButtonsFor(unsigned flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}

// What Escape and closing the box answer.
int CancelResult(const std::vector<ButtonSpec>& buttons) {
  // The whole list is searched for Cancel before No is considered: Yes/No/Cancel answers IDCANCEL,
  // Yes/No answers IDNO, and a lone OK falls through to IDOK.
  for (int wanted : {IDCANCEL, IDNO}) {
    for (const ButtonSpec& b : buttons) {
      if (b.result == wanted) return wanted;
    }
  }
  return buttons.front().result;
}

// Greedy word wrap within maxWidth; the text's own line breaks stay. A word wider than the
// limit gets a line of its own, and the box grows to show it.
std::vector<std::string> WrapText(TCanvas& canvas, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : SplitLines(text)) {
    std::istringstream words(paragraph);
    std::string word;
    std::string line;
    // Reading word by word drops leading blanks and turns each run of blanks into one space.
    while (words >> word) {
      std::string longer = line.empty() ? word : line + " " + word;
      // With a limit of 400, a line of 380 that would grow to 430 is stored and the word starts
      // the next one. The test for an empty line keeps an overlong first word from leaving a blank
      // line above it.
      if (!line.empty() && canvas.TextWidth(longer) > maxWidth) {
        lines.push_back(line);
        longer = word;
      }
      line = longer;
    }
    // Stores the rest of the paragraph, even when it is empty, so blank lines in the text survive
    // as blank lines in the box.
    lines.push_back(line);
  }
  return lines;
}

// The icons, drawn with shapes into a kIconSize square.

void DrawErrorIcon(TCanvas& canvas, const TRect& box) {
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = clMaroon;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clRed;
  canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
  canvas.Pen.Color = clWhite;
  // Three strokes side by side thicken each diagonal. The offsets 11 and 9 mirror the two 10s,
  // because the right edge is exclusive: column 10 of 0 to 31 mirrors to 21, which is Right - 11.
  for (int d = -1; d <= 1; ++d) {
    canvas.MoveTo(box.Left + 10 + d, box.Top + 10);
    canvas.LineTo(box.Right - 10 + d, box.Bottom - 10);
    canvas.MoveTo(box.Right - 11 + d, box.Top + 10);
    canvas.LineTo(box.Left + 9 + d, box.Bottom - 10);
  }
}

void DrawWarningIcon(TCanvas& canvas, const TRect& box) {
  const int middle = box.Left + box.Width() / 2;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = clBlack;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clYellow;
  canvas.Polygon(
      {{middle, box.Top + 1}, {box.Right - 1, box.Bottom - 2}, {box.Left, box.Bottom - 2}});
  canvas.Brush.Color = clBlack;
  canvas.FillRect({middle - 2, box.Top + 10, middle + 2, box.Top + 22});
  canvas.FillRect({middle - 2, box.Top + 24, middle + 2, box.Top + 28});
}

// A white disc with a blue rim, for the information and question icons.
void DrawBubble(TCanvas& canvas, const TRect& box) {
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = clNavy;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clWhite;
  canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
}

void DrawInformationIcon(TCanvas& canvas, const TRect& box) {
  DrawBubble(canvas, box);
  const int middle = box.Left + box.Width() / 2;
  canvas.Brush.Color = clBlue;
  canvas.FillRect({middle - 2, box.Top + 7, middle + 2, box.Top + 11});
  canvas.FillRect({middle - 2, box.Top + 13, middle + 2, box.Top + 25});
}

void DrawQuestionIcon(TCanvas& canvas, const TRect& box) {
  DrawBubble(canvas, box);
  canvas.Font.SetHeight(-22);
  canvas.Font.SetStyle({fsBold});
  canvas.Font.SetColor(clBlue);
  canvas.Brush.Style = bsClear;
  const TSize mark = canvas.TextExtent("?");
  canvas.TextOut(box.Left + (box.Width() - mark.cx) / 2, box.Top + (box.Height() - mark.cy) / 2,
                 "?");
}

void DrawIcon(TCanvas& canvas, unsigned icon, const TRect& box) {
  switch (icon) {
    case MB_ICONERROR: DrawErrorIcon(canvas, box); break;
    case MB_ICONWARNING: DrawWarningIcon(canvas, box); break;
    case MB_ICONINFORMATION: DrawInformationIcon(canvas, box); break;
    case MB_ICONQUESTION: DrawQuestionIcon(canvas, box); break;
    default: break;
  }
}

// Decides whether Arrange leaves room for an icon, so it must name the same values that DrawIcon
// draws.
bool KnownIcon(unsigned icon) {
  return icon == MB_ICONERROR || icon == MB_ICONWARNING || icon == MB_ICONINFORMATION ||
         icon == MB_ICONQUESTION;
}

// Compares addresses only and never looks into the form, so it can be asked about one that may
// have been destroyed while the box was running.
bool IsOnScreen(const TCustomForm* form) {
  TScreen& screen = Application->Screen();
  for (int i = 0; i < screen.FormCount(); ++i) {
    if (screen.Forms(i) == form) return true;
  }
  return false;
}

}  // namespace

// A push button of a message box: Enter or Space press it when it has the focus; the cancel
// button also takes Escape; its letter presses it from anywhere in the box.
class TMessageButton : public TCustomControl {
  UI_CLASS(TMessageButton, TCustomControl)
 public:
  TMessageButton(TComponent* owner, const std::string& caption, bool cancel)
      : TCustomControl(owner), cancel_(cancel) {
    SetName(StripMnemonic(caption));
    SetCaption(caption);
    SetTabStop(true);
  }

  bool KeyDown(Key key, InputState) override {
    if (key != Key::Enter && key != Key::Space) return false;
    Click();
    return true;
  }
  bool KeyPress(const std::string& character) override;
  // Exactly the button whose result equals the form's cancel answer takes Escape; in a box with OK
  // alone, that is OK.
  bool DialogKey(Key key) override {
    if (key != Key::Escape || !cancel_) return false;
    Click();
    return true;
  }
  bool FocusOnClick() const override { return true; }

  AccRole AccRoleOf() const override { return AccRole::PushButton; }
  std::vector<AccAction> AccActions() const override {
    std::string key;
    if (char letter = CaptionMnemonic(Caption()); letter != 0) key = std::string(1, letter);
    return {{"click", "Presses the button", key}};
  }
  // Index 0 is the one action that AccActions lists. It goes through Click, so it answers the box
  // just as a key does.
  bool AccDoAction(int index) override {
    if (index != 0 || !Enabled()) return false;
    Click();
    return true;
  }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    // Only affects the painting; the click itself does not depend on it.
    down_ = button == mbLeft;
    Invalidate();
    TCustomControl::MouseDown(button, shift, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    down_ = false;
    Invalidate();
    TCustomControl::MouseUp(button, shift, x, y);
  }
  // The frame and the dotted rectangle depend on the focus, so gaining or losing it needs a
  // repaint.
  void DoEnter() override {
    Invalidate();
    TCustomControl::DoEnter();
  }
  void DoExit() override {
    Invalidate();
    TCustomControl::DoExit();
  }

 private:
  bool cancel_;
  bool down_ = false;
};

UI_DEFINE_CLASS(TMessageButton, TCustomControl) {}

void TMessageButton::Paint() {
  TCanvas& canvas = Canvas();
  TRect rect = ClientRect();
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(rect);
  // The focused button is the default one and wears the black frame.
  if (Focused()) {
    canvas.Brush.Color = clWindowFrame;
    canvas.FrameRect(rect);
    // Moves the bevel inside the black frame, which would otherwise be painted over.
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  if (down_) {
    canvas.Brush.Color = clBtnShadow;
    canvas.FrameRect(rect);
  } else {
    DrawBevel(canvas, rect, bvRaised, 2);
  }
  const int shift = down_ ? 1 : 0;
  // Measured without the & mark, to centre the caption by its visible text: 25 pixels of text in a
  // width of 75 start at 25, or at 26 while pressed.
  const TSize text = canvas.TextExtent(StripMnemonic(Caption()));
  canvas.Font.SetColor(clBtnText);
  DrawMenuCaption(canvas, (Width() - text.cx) / 2 + shift, (Height() - text.cy) / 2 + shift,
                  Caption());
  if (Focused()) {
    canvas.Pen.Style = psDot;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(4, 4, Width() - 4, Height() - 4);
  }
}

// The box's icon and text. They lie in a control of their own, since a form draws nothing on
// itself but its colour (controls/FirstFrame.h).
class TMessageBody : public TGraphicControl {
  UI_CLASS(TMessageBody, TGraphicControl)
 public:
  TMessageBody(TComponent* owner, unsigned icon, std::vector<std::string> lines, int lineHeight)
      : TGraphicControl(owner), icon_(icon), lines_(std::move(lines)), lineHeight_(lineHeight) {}
  void SetTextAt(TPoint at) { textAt_ = at; }
  const std::vector<std::string>& Lines() const { return lines_; }

 protected:
  void Paint() override;

 private:
  unsigned icon_;
  std::vector<std::string> lines_;
  int lineHeight_;
  TPoint textAt_;
};

UI_DEFINE_CLASS(TMessageBody, TGraphicControl) {}

void TMessageBody::Paint() {
  TCanvas& canvas = Canvas();
  DrawIcon(canvas, icon_, Bounds(kMargin, kMargin, kIconSize, kIconSize));
  canvas.Font.SetColor(clWindowText);
  canvas.Brush.Style = bsClear;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].empty()) continue;
    canvas.TextOut(textAt_.X, textAt_.Y + static_cast<int>(i) * lineHeight_, lines_[i]);
  }
}

// The box: icon and text above, the buttons centred below them.
class TMessageForm : public TForm {
  UI_CLASS(TMessageForm, TForm)
 public:
  TMessageForm(const std::string& text, const std::string& caption, unsigned flags);

  // The number of the button pressed, or 0 while there is none.
  int Result() const { return result_; }
  int CancelResult() const { return cancelResult_; }
  void PressMnemonic(char letter);

  // An alert: a screen reader reads its text, which the box paints itself, at once.
  AccRole AccRoleOf() const override { return AccRole::Alert; }
  std::string AccDescription() const override {
    std::string text;
    for (const std::string& line : body_->Lines()) text += (text.empty() ? "" : "\n") + line;
    return text;
  }
  // Its text is its description: the buttons are all there is to visit in it.
  std::vector<TAccessible*> AccChildren() const override {
    return {buttons_.begin(), buttons_.end()};
  }

 protected:
  // Closing without a button counts as the cancel answer, while an answer already given stays. The
  // form is only hidden, because MessageBox owns it and still reads the result after the loop.
  void DoClose(TCloseAction& action) override {
    if (result_ == 0) result_ = cancelResult_;
    action = caHide;
  }

 private:
  void AddButtons(const std::vector<ButtonSpec>& buttons, unsigned flags);
  void Arrange(bool icon, int textWidth, int textHeight);

  TMessageBody* body_ = nullptr;
  std::vector<TMessageButton*> buttons_;
  int cancelResult_;
  int result_ = 0;
};

UI_DEFINE_CLASS(TMessageForm, TForm) {}

bool TMessageButton::KeyPress(const std::string& character) {
  auto* box = dynamic_cast<TMessageForm*>(Parent());
  if (box == nullptr || character.empty()) return false;
  // Only the first byte counts, in lower case to match the mnemonics. The cast to unsigned char is
  // needed because tolower is undefined for negative values. The key counts as used even when no
  // button has that letter.
  box->PressMnemonic(static_cast<char>(std::tolower(static_cast<unsigned char>(character[0]))));
  return true;
}

TMessageForm::TMessageForm(const std::string& text, const std::string& caption, unsigned flags)
    : TForm(nullptr) {
  SetCaption(caption);
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  const std::vector<ButtonSpec> buttons = ButtonsFor(flags);
  // Must be set before AddButtons, which compares each button's result with it to find the cancel
  // button.
  cancelResult_ = ui::CancelResult(buttons);
  AddButtons(buttons, flags);

  // The form is not shown yet, so the text is measured on a scratch bitmap that carries the form's
  // font.
  TBitmap scratch;
  TCanvas canvas(scratch);
  canvas.Font.Assign(GetFont());
  std::vector<std::string> lines = WrapText(canvas, text, kMaxTextWidth);
  const int lineHeight = canvas.TextHeight("Ag");
  int textWidth = 0;
  for (const std::string& line : lines) {
    if (!line.empty()) textWidth = std::max(textWidth, canvas.TextWidth(line));
  }
  // Taken before the lines are moved into the body, after which their count can no longer be
  // relied on.
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  const unsigned icon = flags & MB_ICONMASK;
  body_ = new TMessageBody(this, icon, std::move(lines), lineHeight);
  body_->SetParent(this);
  Arrange(KnownIcon(icon), textWidth, textHeight);
}

void TMessageForm::AddButtons(const std::vector<ButtonSpec>& buttons, unsigned flags) {
  for (const ButtonSpec& choice : buttons) {
    auto* button = new TMessageButton(this, choice.caption, choice.result == cancelResult_);
    button->SetParent(this);
    // The result is captured by value, since the list of choices is gone once the constructor
    // returns.
    button->OnClick = [this, result = choice.result](TObject*) { result_ = result; };
    buttons_.push_back(button);
  }
  // The default button's index lies in the bits from 8 upwards: MB_DEFBUTTON2 is 0x100 and gives
  // 1. An index past the end is held to the last button, so MB_DEFBUTTON3 in a Yes/No box picks
  // No.
  const size_t preferred = (flags & MB_DEFMASK) >> 8;
  SetActiveControl(buttons_[std::min(preferred, buttons_.size() - 1)]);
}

// Places everything from the measured text. With an icon and one line of 15 pixels, the text
// starts at (56, 20), the body is 32 high, the buttons begin at 12 + 32 + 14 = 58 and the client
// height is 58 + 23 + 12 = 93.
void TMessageForm::Arrange(bool icon, int textWidth, int textHeight) {
  const int textLeft = icon ? kMargin + kIconSize + kIconGap : kMargin;
  const int bodyHeight = std::max(icon ? kIconSize : 0, textHeight);
  // A short text stands level with the middle of the icon.
  body_->SetTextAt({textLeft, kMargin + (bodyHeight - textHeight) / 2});
  const int count = static_cast<int>(buttons_.size());
  const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  // The wider of text and button row decides: three buttons take 3 * 75 + 2 * 6 = 237, so that box
  // is at least 261 wide.
  const int width = std::max(textLeft + textWidth + kMargin, rowWidth + 2 * kMargin);
  const int buttonsTop = kMargin + bodyHeight + kButtonsAbove;
  int left = (width - rowWidth) / 2;
  for (TMessageButton* button : buttons_) {
    button->SetBounds(left, buttonsTop, kButtonWidth, kButtonHeight);
    left += kButtonWidth + kButtonGap;
  }
  // The body reaches to the buttons, so that nothing of the text can spill out of it.
  body_->SetBounds(0, 0, width, buttonsTop);
  SetClientSize(width, buttonsTop + kButtonHeight + kMargin);
}

void TMessageForm::PressMnemonic(char letter) {
  for (TMessageButton* button : buttons_) {
    // A caption without a mnemonic yields 0, so a letter of 0 must not match or it would press
    // such a button. The first match wins.
    if (letter != 0 && CaptionMnemonic(button->Caption()) == letter) {
      button->Click();
      return;
    }
  }
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (Handler()) return Handler()({text, caption, flags});
  if (Application == nullptr) return CancelResult(ButtonsFor(flags));
  auto box = std::make_unique<TMessageForm>(text, caption, flags);
  // Both forms are noted before the box is shown, as showing it changes which form is active.
  TCustomForm* previousActive = Application->Screen().ActiveForm();
  TCustomForm* outerModal = Application->ModalForm();
  // Modal before it is shown, so that the window goes up as a modal dialog.
  Application->SetModalForm(box.get());
  box->Show();
  box->SetFocus();
  // Ends on an answer, or when the box is hidden by some way that sets none; the next line then
  // supplies the cancel answer.
  Application->RunModal([&box] { return box->Result() != 0 || !box->Visible(); });
  const int result = box->Result() != 0 ? box->Result() : box->CancelResult();
  box->Hide();
  // Puts back an outer modal form, as when one box opens from another, and drops the pointer to
  // this box before it is destroyed.
  Application->SetModalForm(IsOnScreen(outerModal) ? outerModal : nullptr);
  box.reset();
  // The screen check must come first: the form may be null or gone, and Visible would then read
  // through a bad pointer.
  if (IsOnScreen(previousActive) && previousActive->Visible()) {
    Application->ActivateForm(previousActive);
  }
  return result;
}

// Returns the handler it replaces, so a caller can put it back later. An empty handler brings the
// real box back.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace ui
