#pragma once
// What the main windows of both settings programs share: the start of the setup supporter once
// the window is on the screen, File > Exit and the two Help commands. Each program's TMainForm
// derives from it and adds its board page.

#include <string_view>

#include "SetupCtrls/SetupCtrls.h"
#include "controls/Form.h"

// Posted by the main form to itself at its first showing; starts the supporter.
constexpr uint32_t WM_STARTSUPPORTER = ui::WM_USER + 153;

class TMainFormShell : public ui::TForm {
  UI_CLASS(TMainFormShell, ui::TForm)
 public:
  explicit TMainFormShell(ui::TComponent* owner);

  TSetupSupporter* SetSup() const { return setSup_; }

  void FormShow(ui::TObject* Sender);
  void Exit2Click(ui::TObject* Sender);
  void Howtousethisprogram1Click(ui::TObject* Sender);
  void TechnicalSupport1Click(ui::TObject* Sender);

  void Dispatch(ui::TMessage& message) override;

 protected:
  void Loaded() override;
  // The photograph's focus mark shows only while this window is active.
  void Activate() override;
  void Deactivate() override;

  template <class T>
  T* Published(std::string_view name) const {
    return ui::PublishedComponent<T>(*this, name);
  }

 private:
  void WMStartSupporter(ui::TMessage& message);

  TSetupSupporter* setSup_ = nullptr;
};
