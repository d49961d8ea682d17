#pragma once
// The setup selector's window: a photograph of each board model in a raised panel and four
// lines of instructions. A press on a photograph (or on its panel's bevel) lowers the panel;
// the release starts the settings program for that board from the selector's own folder and,
// when the start succeeds, ends the selector. When the start fails the panel comes back up, the
// window stays, and a message box names the program and why it could not be started.

#include "controls/Form.h"
#include "controls/Image.h"
#include "controls/Memo.h"
#include "controls/Panel.h"

namespace ui {

class TForm1 : public TForm {
  UI_CLASS(TForm1, TForm)
 public:
  explicit TForm1(TComponent* owner);

  // The components of the description, found by name once it is read.
  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TPanel* Panel2 = nullptr;
  TImage* Image2 = nullptr;
  TMemo* Memo1 = nullptr;

  void FormCreate(TObject* Sender);
  // Bound to the panel and to its photograph alike; the button and position do not matter.
  void Panel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 protected:
  void Loaded() override;

 private:
  void StartSettingsProgram(TPanel& panel, const char* fileName);
};

}  // namespace ui
