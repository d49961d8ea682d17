#include "controls/Button.h"

#include "backend/Backend.h"
#include "controls/Form.h"
#include "controls/Frames.h"
#include "controls/TextDraw.h"

namespace ui {

namespace {
const EnumInfo& ModalResultIdents() {
  static const EnumInfo info{"TModalResult",
                             {{"mrNone", 0},
                              {"mrOk", 1},
                              {"mrCancel", 2},
                              {"mrAbort", 3},
                              {"mrRetry", 4},
                              {"mrIgnore", 5},
                              {"mrYes", 6},
                              {"mrNo", 7},
                              {"mrAll", 8},
                              {"mrNoToAll", 9},
                              {"mrYesToAll", 10}}};
  return info;
}

void ForEachButton(TWinControl& container, const std::function<void(TButton&)>& action) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* child = container.Controls(i);
    if (auto* button = dynamic_cast<TButton*>(child)) action(*button);
    if (auto* win = dynamic_cast<TWinControl*>(child)) ForEachButton(*win, action);
  }
}
}  // namespace

UI_DEFINE_CLASS(TButton, TButtonControl) {
  c.Creatable();
  c.Property("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
  c.Property("Default", &TButton::Default, &TButton::SetDefault, false);
  c.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0).idents =
      &ModalResultIdents();
  c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  c.Publish({"Anchors", "Caption", "Constraints", "Enabled", "Font", "Hint", "ParentFont",
             "ParentShowHint", "ShowHint", "TabOrder", "Visible", "OnClick", "OnEnter", "OnExit",
             "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetColor(clBtnFace);
}

void TButton::SetDefault(bool value) {
  if (default_ == value) return;
  default_ = value;
  Invalidate();
}

bool TButton::TakesEnter() const {
  TCustomForm* form = GetParentForm(this);
  auto* focusedButton = form != nullptr ? dynamic_cast<TButton*>(form->ActiveControl()) : nullptr;
  return focusedButton != nullptr ? focusedButton == this : default_;
}

bool TButton::DialogKey(Key key) {
  bool press = (key == Key::Enter && TakesEnter()) || (key == Key::Escape && cancel_);
  if (!press || !CanFocus()) return false;
  Click();
  return true;
}

void TButton::InvalidateDefaultButtons() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return;
  ForEachButton(*form, [](TButton& button) {
    if (button.Default()) button.Invalidate();
  });
}

void TButton::DoEnter() {
  InvalidateDefaultButtons();
  TButtonControl::DoEnter();
}

void TButton::DoExit() {
  InvalidateDefaultButtons();
  TButtonControl::DoExit();
}

void TButton::PaintWindow(TCanvas& canvas) {
  TRect rect = ClientRect();
  if (Focused() || (default_ && TakesEnter())) {
    DrawFlatFrame(canvas, rect, cl3DDkShadow);
  }
  bool pushed = Pushed();
  DrawButtonFrame(canvas, rect, pushed);
  FillSolid(canvas, rect, Color());

  ShownText caption = ResolveAccelerator(Caption(), true);
  TRect face = ClientRect();
  int x = (face.Width() - TextWidth(canvas.Font, caption.text)) / 2;
  int y = (face.Height() - LineHeight(canvas.Font)) / 2;
  if (pushed) {
    ++x;
    ++y;
  }
  DrawShownText(canvas, x, y, caption, Enabled());
  if (Focused()) DrawFocusRect(canvas, {4, 4, face.Right - 4, face.Bottom - 4});
}

}  // namespace ui
