#pragma once
// The board photograph: a panel that draws one picture, centres itself on its parent at every
// paint, and parents the highlight rings. It remembers where the description put it, which the
// popups use to place themselves, and opens its First ring's popup on WM_OPENFIRST.
// It is also the keyboard's way to the rings: one Tab stop, with one spot current at a time
// (companions are one spot), marked while the keyboard is in use (BoardKeyboard.cpp).

#include <string>
#include <vector>

#include "SetupCtrls/FocusMark.h"
#include "controls/Menus.h"
#include "controls/Panel.h"
#include "graphics/Picture.h"

class TBoardHighlight;
class TPopupForm;

constexpr uint32_t WM_OPENFIRST = ui::WM_USER + 162;

class TBoardImage : public ui::TCustomPanel {
  UI_CLASS(TBoardImage, ui::TCustomPanel)
 public:
  explicit TBoardImage(ui::TComponent* owner);
  ~TBoardImage() override;

  TBoardHighlight* First() const { return first_; }
  void SetFirst(TBoardHighlight* value);
  ui::TMainMenu* Menu() const { return menu_; }
  void SetMenu(ui::TMainMenu* value);
  bool CenterOnForm() const { return centerOnForm_; }
  void SetCenterOnForm(bool value) { centerOnForm_ = value; }
  bool Scale() const { return scale_; }
  void SetScale(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  ui::TPicture* Picture() { return &picture_; }
  void SetPicture(const ui::TPicture& value) { picture_.Assign(value); }

  double Aspect() const { return aspect_; }
  bool Drawing() const { return drawing_; }
  bool DesignPosSaved() const { return designPosSaved_; }
  int DesignLeft() const { return designLeft_; }
  int DesignTop() const { return designTop_; }
  // This platform draws on 32-bit surfaces only: a picture never brings a palette.
  void* GetPalette() const;

  void Dispatch(ui::TMessage& message) override;

  // The keyboard (BoardKeyboard.cpp).
  // The spot the keyboard is at: the highlight its menu entry belongs to.
  TBoardHighlight* Current() const { return current_; }
  // The spots in the order of their menu entries; spots without an entry follow, in the order
  // their highlights were made.
  std::vector<TBoardHighlight*> Spots() const;
  // Whether the focus mark is shown: the photograph has the focus and the keyboard was used.
  bool FocusMarkShown() const;
  // Takes the focus back from a popup by the keyboard: the mark shows round ring's spot.
  void FocusFromKeyboard(TBoardHighlight* ring);
  // F6 (forward) and Shift+F6 from window from: the focus goes round the main window and the
  // pinned popups, in the order they were opened.
  void FocusNextWindow(const ui::TCustomForm* from, bool forward);
  // The popups tell when they are shown and hidden, which sets the order F6 goes in.
  void PopupShown(TPopupForm* popup);
  void PopupHidden(TPopupForm* popup);
  // Whether the window is active changes whether the focus mark shows.
  void ActivationChanged() { InvalidateFocusMark(); }
  bool KeyDown(ui::Key key, ui::InputState state) override;
  bool KeyPress(const std::string& character) override;
  // An image map whose children are the spots (Accessibility.cpp).
  ui::AccRole AccRoleOf() const override { return ui::AccRole::ImageMap; }
  std::vector<ui::TAccessible*> AccChildren() const override;

 protected:
  // Records the designed place before the first paint, then centres the image on its parent
  // before every paint.
  void BeforePaint() override;
  void Paint() override;
  void PaintOverChildren(ui::TCanvas& canvas) override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void Notification(ui::TComponent* component, ui::TOperation operation) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  ui::TRect PictureRect() const;
  void PictureUpdated();
  bool PaletteUpdated();
  void OpenFirst(ui::TMessage& message);
  // The highlight that stands for ring's spot.
  TBoardHighlight* SpotOf(TBoardHighlight* ring) const;
  void SetCurrent(TBoardHighlight* ring);
  void EnsureCurrent();
  void MoveInDirection(ui::Key key);
  // Opens the current spot's popup as a click on its ring does, with the focus in it.
  void OpenCurrent();
  ui::TCustomForm* NextWindow(const ui::TCustomForm* window, bool forward) const;
  void InvalidateFocusMark();

  ui::TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool transparent_ = false;
  bool drawing_ = false;
  double aspect_ = 1.0;
  bool scale_ = true;
  ui::TMainMenu* menu_ = nullptr;
  bool centerOnForm_ = true;
  bool designPosSaved_ = false;
  TBoardHighlight* first_ = nullptr;
  int designLeft_ = 0;
  int designTop_ = 0;
  TBoardHighlight* current_ = nullptr;
  bool keyboardUsed_ = false;
  // The shown popups, in the order they were shown.
  std::vector<TPopupForm*> shownPopups_;
  TFocusMark focusMark_;
};
