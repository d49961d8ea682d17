#pragma once
// The board photograph: a panel that draws one picture, centres itself on its parent at every
// paint, and parents the highlight rings. It remembers where the description put it, which the
// popups use to place themselves, and opens its First ring's popup on WM_OPENFIRST.

#include "controls/Menus.h"
#include "controls/Panel.h"
#include "graphics/Picture.h"

class TBoardHighlight;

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

  // An image map whose children are the spots (Accessibility.cpp).
  ui::AccRole AccRoleOf() const override { return ui::AccRole::ImageMap; }
  std::vector<ui::TAccessible*> AccChildren() const override;

 protected:
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

 private:
  ui::TRect PictureRect() const;
  void PictureUpdated();
  bool PaletteUpdated();
  void OpenFirst(ui::TMessage& message);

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
};
