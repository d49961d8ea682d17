#include "demo/DemoForm.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Memo.h"
#include "controls/Panel.h"
#include "controls/RadioButton.h"
#include "controls/RichEdit.h"
#include "controls/StatusBar.h"
#include "graphics/Bitmap.h"

namespace ui {

namespace {

const char* const kAboutRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}"
    "{\\colortbl\\red64\\green64\\blue64;\\red200\\green160\\blue0;\\red64\\green64\\blue255;}"
    "\\pard\\f0\\fs24\\cf0{\\b Travane TRV-8D Settings}\\par\\fs18 "
    "{\\cf1\\b Yellow circles} provide information \\emdash{} point at one.\\par "
    "{\\cf2 Blue circles} mark jumpers. Caf\\'e9 \\u8364? 5.\\par}";

template <class T>
T* Place(TForm* form, TWinControl* parent, const char* name, TRect bounds) {
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return control;
}

// A small picture drawn in code: a blue to green gradient with a white frame.
void FillPicture(TImage& image) {
  TBitmap bitmap;
  bitmap.SetSize(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      bool frame = x == 0 || y == 0 || x == 63 || y == 47;
      bitmap.SetPixel(x, y,
                      frame ? 0xFFFFFF
                            : ColorToRGB(RGB(40, static_cast<uint8_t>(60 + x * 3),
                                             static_cast<uint8_t>(220 - y * 3))));
    }
  }
  image.Picture()->SetGraphic(&bitmap);
}

void AddChoices(TForm* form) {
  auto* group = Place<TPanel>(form, form, "ChoicePanel", Bounds(8, 32, 220, 190));
  group->SetBevelOuter(bvLowered);
  auto* speedLabel = Place<TLabel>(form, group, "SpeedLabel", Bounds(8, 10, 60, 13));
  speedLabel->SetCaption("&Speed:");
  auto* speed = Place<TComboBox>(form, group, "SpeedCombo", Bounds(70, 6, 140, 21));
  speed->Items()->SetItems({"9600", "19200", "38400", "57600", "115200"});
  speed->SetItemIndex(2);
  auto* mode = Place<TComboBox>(form, group, "ModeCombo", Bounds(70, 32, 140, 21));
  mode->SetStyle(csDropDownList);
  mode->Items()->SetItems({"RS-422", "RS-485 two-wire", "RS-485 four-wire"});
  mode->SetItemIndex(0);
  auto* termination = Place<TCheckBox>(form, group, "TerminationCheck", Bounds(8, 62, 200, 17));
  termination->SetCaption("&Termination resistors");
  termination->SetChecked(true);
  Place<TCheckBox>(form, group, "BiasCheck", Bounds(8, 82, 200, 17))->SetCaption("Line bias");
  auto* disabled = Place<TCheckBox>(form, group, "DisabledCheck", Bounds(8, 102, 200, 17));
  disabled->SetCaption("Not on this board");
  disabled->SetEnabled(false);
  const char* irqs[] = {"IRQ shared", "IRQ 5", "IRQ 10"};
  for (int i = 0; i < 3; ++i) {
    std::string name = "IrqRadio" + std::to_string(i);
    auto* radio = Place<TRadioButton>(form, group, name.c_str(), Bounds(8, 124 + 20 * i, 200, 17));
    radio->SetCaption(irqs[i]);
    radio->SetChecked(i == 0);
  }
}

void AddTexts(TForm* form) {
  auto* memo = Place<TMemo>(form, form, "NotesMemo", Bounds(236, 32, 196, 90));
  memo->SetScrollBars(ssVertical);
  memo->Lines()->SetItems({"Set the jumpers with the board out of the computer.",
                           "Each port has its own termination jumper.", "Line 3", "Line 4",
                           "Line 5", "Line 6", "Line 7", "Line 8"});
  auto* about = Place<TRichEdit>(form, form, "AboutRichEdit", Bounds(236, 130, 196, 92));
  about->SetReadOnly(true);
  about->SetScrollBars(ssVertical);
  about->LoadRtf(kAboutRtf);
}

void AddBottom(TForm* form) {
  auto* image = Place<TImage>(form, form, "BoardImage", Bounds(440, 32, 100, 75));
  image->SetStretch(true);
  FillPicture(*image);
  auto* centred = Place<TImage>(form, form, "CentredImage", Bounds(440, 115, 100, 75));
  centred->SetCenter(true);
  FillPicture(*centred);
  auto* ok = Place<TButton>(form, form, "OkButton", Bounds(300, 232, 75, 25));
  ok->SetCaption("OK");
  ok->SetDefault(true);
  auto* cancel = Place<TButton>(form, form, "CancelButton", Bounds(381, 232, 75, 25));
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  auto* help = Place<TButton>(form, form, "HelpButton", Bounds(462, 232, 75, 25));
  help->SetCaption("&Help");
  help->SetEnabled(false);
  // Aligned to the bottom: the form places it.
  auto* status = new TStatusBar(form);
  status->SetName("StatusBar");
  status->SetParent(form);
  status->Panels()->Add()->SetText("Ready");
  status->Panels()->Items(0)->SetWidth(120);
  TStatusPanel* board = status->Panels()->Add();
  board->SetText("TRV-8D");
  board->SetWidth(100);
  board->SetAlignment(taCenter);
  status->Panels()->Add()->SetText("All controls");
}

}  // namespace

void BuildDemoForm(TForm* form) {
  form->SetName("DemoForm");
  form->SetCaption("Standard controls");
  form->SetClientSize(548, 290);
  auto* title = Place<TLabel>(form, form, "TitleLabel", Bounds(0, 0, 100, 13));
  title->SetCaption("Travane TRV-8D \xE2\x80\x94 standard controls");
  title->SetAlignment(taCenter);
  title->SetAlign(alTop);
  title->Font()->SetStyle({fsBold});
  AddChoices(form);
  AddTexts(form);
  AddBottom(form);
}

}  // namespace ui
