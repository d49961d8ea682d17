#include "template/MainFormShell.h"

#include "SetupCtrls/SupporterWindows.h"
#include "core/MessageQueue.h"

using namespace ui;

UI_DEFINE_CLASS(TMainFormShell, TForm) {
  c.Method("FormShow", &TMainFormShell::FormShow);
  c.Method("Exit2Click", &TMainFormShell::Exit2Click);
  c.Method("Howtousethisprogram1Click", &TMainFormShell::Howtousethisprogram1Click);
  c.Method("TechnicalSupport1Click", &TMainFormShell::TechnicalSupport1Click);
}

TMainFormShell::TMainFormShell(TComponent* owner) : TForm(owner) {}

void TMainFormShell::Loaded() {
  TForm::Loaded();
  setSup_ = Published<TSetupSupporter>("SetSup");
}

// The supporter puts its header on this window and measures the screen, so it waits until the
// window is really there; clearing the handler keeps a later showing from starting it again.
void TMainFormShell::FormShow(TObject* /*Sender*/) {
  PostMessage(Handle(), WM_STARTSUPPORTER, 0, 0);
  OnShow = nullptr;
}

void TMainFormShell::Dispatch(TMessage& message) {
  if (message.Msg == WM_STARTSUPPORTER) {
    WMStartSupporter(message);
    return;
  }
  TForm::Dispatch(message);
}

void TMainFormShell::Activate() {
  TForm::Activate();
  if (auto* photograph = dynamic_cast<TBoardImage*>(ActiveControl())) {
    photograph->ActivationChanged();
  }
}

void TMainFormShell::Deactivate() {
  TForm::Deactivate();
  if (auto* photograph = dynamic_cast<TBoardImage*>(ActiveControl())) {
    photograph->ActivationChanged();
  }
}

void TMainFormShell::WMStartSupporter(TMessage& /*message*/) { setSup_->StartUp(); }

void TMainFormShell::Exit2Click(TObject* /*Sender*/) { Close(); }

// Both windows stay on top by their own style, so making them visible is all it takes; one
// already showing is left where the user put it.
void TMainFormShell::Howtousethisprogram1Click(TObject* /*Sender*/) {
  if (THelpForm* help = setSup_->HelpForm()) help->SetVisible(true);
}

void TMainFormShell::TechnicalSupport1Click(TObject* /*Sender*/) {
  if (TTechForm* tech = setSup_->TechForm()) tech->SetVisible(true);
}
