#pragma once
// The three small tool windows the setup supporter builds in code: the help window with its
// "Start" button, the technical support window and the card list. They float above the main
// window, are owned (and freed) by it, and only hide when closed.

#include <string>

#include "controls/Button.h"
#include "controls/Form.h"
#include "controls/Label.h"
#include "controls/Memo.h"
#include "controls/RichEdit.h"

class TSetupSupporter;

class THelpForm : public ui::TForm {
  UI_CLASS(THelpForm, ui::TForm)
 public:
  // Builds the whole window for supporter's board and maker, fitted and scaled to the screen.
  THelpForm(ui::TComponent* owner, const TSetupSupporter& supporter);

  ui::TRichEdit* HelpRich = nullptr;
  ui::TLabel* HelpLabel = nullptr;
  ui::TButton* StartButton = nullptr;

  // Hides the window and opens and pins the popup of the board image's first ring.
  void StartButtonClick(ui::TObject* Sender);

 private:
  void ScaleToScreen();
};

class TTechForm : public ui::TForm {
  UI_CLASS(TTechForm, ui::TForm)
 public:
  TTechForm(ui::TComponent* owner, TSetupSupporter& supporter);

  ui::TMemo* TechMemo = nullptr;
  ui::TButton* CloseButton = nullptr;
};

class TPCIForm : public ui::TForm {
  UI_CLASS(TPCIForm, ui::TForm)
 public:
  // Shows itself at once, before its controls exist.
  TPCIForm(ui::TComponent* owner, TSetupSupporter& supporter);

  ui::TMemo* PCIMemo = nullptr;
  ui::TButton* CloseButton = nullptr;
};

// The rich text document the help window shows, composed from the supporter's settings.
std::string HelpDocument(const TSetupSupporter& supporter);

// The text of the technical support window.
std::string TechSupportText(const TSetupSupporter& supporter);

// Moves the visible children so that their bounding box starts at the client area's top-left
// corner, and makes the client area exactly the size of that box.
void FitToContents(ui::TCustomForm& form);
