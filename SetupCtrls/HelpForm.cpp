#include <algorithm>

#include "SetupCtrls/BoardImage.h"
#include "SetupCtrls/SetupSupporter.h"
#include "SetupCtrls/SupporterWindows.h"
#include "controls/Application.h"

using namespace ui;

namespace {

constexpr TColor kHelpBackground = RGB(221, 221, 221);
// The text below the heading, and the Start button below the text.
constexpr int kTextTop = 24;
constexpr int kTextWidth = 305;
constexpr int kTextHeight = 73;
constexpr int kStartTop = 105;
constexpr int kStartWidth = 173;
constexpr int kStartHeight = 25;
constexpr int kBottomMargin = 8;
// The screen the window was laid out for; larger screens get a proportionally larger window.
constexpr double kDesignScreenWidth = 800;
constexpr double kDesignScreenHeight = 450;

}  // namespace

UI_DEFINE_CLASS(THelpForm, TForm) {}

THelpForm::THelpForm(TComponent* owner, const TSetupSupporter& supporter) : TForm(owner) {
  SetName("HelpForm");
  SetCaption("Instructions for Settings utility");
  SetFormStyle(fsStayOnTop);
  SetPosition(poMainFormCenter);

  HelpLabel = new TLabel(this);
  HelpLabel->SetName("HelpLabel");
  HelpLabel->SetParent(this);
  HelpLabel->SetAlign(alTop);
  HelpLabel->SetAlignment(taCenter);
  HelpLabel->SetCaption("How to use this program");
  HelpLabel->Font()->SetName("Verdana");
  HelpLabel->Font()->SetSize(12);
  HelpLabel->Font()->SetStyle({fsBold});

  HelpRich = new TRichEdit(this);
  HelpRich->SetName("HelpRich");
  HelpRich->SetParent(this);
  HelpRich->SetBounds(0, kTextTop, kTextWidth, kTextHeight);
  HelpRich->SetReadOnly(true);
  HelpRich->SetScrollBars(ssVertical);
  HelpRich->SetColor(kHelpBackground);
  HelpRich->SetWordWrap(true);
  HelpRich->LoadRtf(HelpDocument(supporter));

  StartButton = new TButton(this);
  StartButton->SetName("StartButton");
  StartButton->SetParent(this);
  StartButton->SetDefault(true);
  StartButton->SetCancel(true);
  StartButton->SetBounds(StartButton->Left(), kStartTop, kStartWidth, kStartHeight);
  StartButton->SetCaption("Start");
  StartButton->SetTabOrder(0);
  StartButton->OnClick = [this](TObject* sender) { StartButtonClick(sender); };

  SetClientWidth(HelpRich->Width());
  FitToContents(*this);
  SetClientHeight(ClientHeight() + kBottomMargin);
  HelpRich->SetAnchors({akLeft, akTop, akRight, akBottom});
  StartButton->SetLeft((ClientWidth() - StartButton->Width()) / 2);
  // Neither side anchored: the button stays centred as the window grows.
  StartButton->SetAnchors({akBottom});
  ScaleToScreen();
}

// Fonts keep their size; the text only re-wraps in the larger box.
void THelpForm::ScaleToScreen() {
  const double factor =
      std::max(1.0, std::min(Screen().Height() / kDesignScreenHeight,
                             Screen().Width() / kDesignScreenWidth));
  SetClientSize(Round(ClientWidth() * factor), Round(ClientHeight() * factor));
}

void THelpForm::StartButtonClick(TObject*) {
  Hide();
  TCustomForm* main = Application->MainForm();
  if (main == nullptr) return;
  for (int i = 0; i < main->ControlCount(); ++i) {
    TControl* child = main->Controls(i);
    if (child->ClassName() == "TBoardImage") {
      child->Perform(WM_OPENFIRST, 0, 0);
      return;
    }
  }
}
