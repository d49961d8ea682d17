// The technical support window and the card list.

#include "SetupCtrls/SetupSupporter.h"
#include "SetupCtrls/SupporterWindows.h"

using namespace ui;

namespace {

TMemo* MakeMemo(TForm& form, const char* name) {
  auto* memo = new TMemo(&form);
  memo->SetName(name);
  memo->SetParent(&form);
  memo->SetBounds(8, 8, 305, 89);
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  memo->SetWordWrap(true);
  return memo;
}

TButton* MakeCloseButton(TForm& form, int left, TSetupSupporter& supporter) {
  auto* button = new TButton(&form);
  button->SetName("CloseButton");
  button->SetParent(&form);
  button->SetBounds(left, 105, 73, 25);
  button->SetCaption("Close");
  button->SetCancel(true);
  button->SetTabOrder(0);
  button->OnClick = [&supporter](TObject* sender) { supporter.CloseButtonClick(sender); };
  return button;
}

}  // namespace

UI_DEFINE_CLASS(TTechForm, TForm)

TTechForm::TTechForm(TComponent* owner, TSetupSupporter& supporter) : TForm(owner) {
  SetName("TechForm");
  SetCaption("Technical Support");
  SetFormStyle(fsStayOnTop);
  SetPosition(poDefaultPosOnly);

  TechMemo = MakeMemo(*this, "TechMemo");
  TechMemo->SetText(TechSupportText(supporter));
  CloseButton = MakeCloseButton(*this, 165, supporter);

  FitToContents(*this);
  TechMemo->SetAnchors({akLeft, akTop, akRight, akBottom});
  CloseButton->SetLeft((ClientWidth() - CloseButton->Width()) / 2);
  CloseButton->SetAnchors({akBottom});
}

UI_DEFINE_CLASS(TPCIForm, TForm)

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
  CloseButton = MakeCloseButton(*this, (Width() - 73) / 2, supporter);

  FitToContents(*this);
  PCIMemo->SetAnchors({akLeft, akTop, akRight, akBottom});
  CloseButton->SetAnchors({akBottom});
}
