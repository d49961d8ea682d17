#include "controls/StandardControls.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Form.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Memo.h"
#include "controls/Menus.h"
#include "controls/Panel.h"
#include "controls/RadioButton.h"
#include "controls/RichEdit.h"
#include "controls/StatusBar.h"

namespace ui {

void RegisterStandardControls() {
  for (const ClassInfo* cls :
       {&TForm::StaticClass(), &TPanel::StaticClass(), &TMainMenu::StaticClass(),
        &TMenuItem::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass(),
        &TCheckBox::StaticClass(), &TRadioButton::StaticClass(), &TMemo::StaticClass(),
        &TRichEdit::StaticClass(), &TComboBox::StaticClass(), &TStatusBar::StaticClass(),
        &TImage::StaticClass()}) {
    RegisterClass(*cls);
  }
}

}  // namespace ui
