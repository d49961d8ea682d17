// The technical support window and the card list.

#include "SetupCtrls/SetupSupporter.h"
#include "SetupCtrls/SupporterWindows.h"

using namespace ui;

namespace {

constexpr int kMargin = 8;
constexpr int kMemoWidth = 305;
constexpr int kMemoHeight = 89;
constexpr int kButtonTop = kMargin + kMemoHeight + kMargin;
constexpr int kButtonWidth = 73;
constexpr int kButtonHeight = 25;
// Where the support window's button was designed; fitting the window centres it again.
constexpr int kTechButtonLeft = 165;

TMemo* MakeMemo(TForm& form, const char* name) {
  auto* memo = new TMemo(&form);
  memo->SetName(name);
  memo->SetParent(&form);
  memo->SetBounds(kMargin, kMargin, kMemoWidth, kMemoHeight);
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  memo->SetWordWrap(true);
  return memo;
}

TButton* MakeCloseButton(TForm& form, int left, TSetupSupporter& supporter) {
  auto* button = new TButton(&form);
  button->SetName("CloseButton");
  button->SetParent(&form);
  button->SetBounds(left, kButtonTop, kButtonWidth, kButtonHeight);
  button->SetCaption("Close");
  button->SetCancel(true);
  button->SetTabOrder(0);
  button->OnClick = [&supporter](TObject* sender) { supporter.CloseButtonClick(sender); };
  return button;
}

}  // namespace

UI_DEFINE_CLASS(TTechForm, TForm) {}

TTechForm::TTechForm(TComponent* owner, TSetupSupporter& supporter) : TForm(owner) {
  SetName("TechForm");
  SetCaption("Technical Support");
  SetFormStyle(fsStayOnTop);
  SetPosition(poDefaultPosOnly);

  TechMemo = MakeMemo(*this, "TechMemo");
  TechMemo->SetText(TechSupportText(supporter));
  CloseButton = MakeCloseButton(*this, kTechButtonLeft, supporter);

  FitToContents(*this);
  TechMemo->SetAnchors({akLeft, akTop, akRight, akBottom});
  CloseButton->SetLeft((ClientWidth() - CloseButton->Width()) / 2);
  CloseButton->SetAnchors({akBottom});
}

UI_DEFINE_CLASS(TPCIForm, TForm) {}

TPCIForm::TPCIForm(TComponent* owner, TSetupSupporter& supporter) : TForm(owner) {
  SetName("PCIForm");
  SetCaption(supporter.BoardName() + " Cards installed");
  SetFormStyle(fsStayOnTop);
  SetPosition(poDefaultPosOnly);
  Show();

  PCIMemo = MakeMemo(*this, "PCIMemo");
  PCIMemo->Font()->SetName("Tahoma");
  PCIMemo->Font()->SetSize(10);
  PCIMemo->Font()->SetStyle({fsBold});
  // Centred on the window's outer width as it is before fitting, and not centred again.
  CloseButton = MakeCloseButton(*this, (Width() - kButtonWidth) / 2, supporter);

  FitToContents(*this);
  PCIMemo->SetAnchors({akLeft, akTop, akRight, akBottom});
  CloseButton->SetAnchors({akBottom});
}
