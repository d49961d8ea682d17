#pragma once
// A highlight ring over one spot of the board photograph. Pointing at it lights it and opens
// its popup with the spot's configuration group; clicking it, moving into the popup or
// choosing its menu entry pins the popup. Rings on one board image with the same title and
// kind are companions: they light, pin and close together and share one popup and one entry.

#include <functional>
#include <string>

#include "SetupCtrls/Types.h"
#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/Menus.h"
#include "graphics/Bitmap.h"

class TRadioPanel;
class TPopupForm;

class TBoardHighlight : public ui::TGraphicControl {
  UI_CLASS(TBoardHighlight, ui::TGraphicControl)
 public:
  explicit TBoardHighlight(ui::TComponent* owner);
  ~TBoardHighlight() override;

  bool CreatePopup() const { return createPopup_; }
  void SetCreatePopup(bool value) { createPopup_ = value; }
  THighlightType HighlightType() const { return highlightType_; }
  void SetHighlightType(THighlightType value);
  TRadioPanel* RadioPanel() const { return radioPanel_; }
  void SetRadioPanel(TRadioPanel* value);
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value);

  const std::string& PlainTitle() const { return plainTitle_; }
  const std::string& IdentTitle() const { return identTitle_; }
  bool Lit() const { return lit_; }
  bool Pinned() const { return pinned_; }
  bool PopupActive() const { return popupActive_; }
  bool Prepared() const { return prepared_; }
  TPopupForm* Popup() const { return popup_; }
  // The popup of this ring's spot, whichever companion built it, or nullptr.
  TPopupForm* SpotPopup();
  // The menu entry this ring made; a companion's ring made it when this one has none.
  ui::TMenuItem* MenuEntry() const { return menuEntry_; }
  ui::TMainMenu* HostMenu() const { return hostMenu_; }
  ui::TColor RingColor() const { return ringColor_; }
  float IdleOpacity() const { return idleOpacity_; }
  float LitOpacity() const { return litOpacity_; }
  float HotOpacity() const { return hotOpacity_; }
  const ui::TBitmap& IdleImage() const { return idleImage_; }
  const ui::TBitmap& LitImage() const {
    RenderOtherLooks();
    return litImage_;
  }
  const ui::TBitmap& HotImage() const {
    RenderOtherLooks();
    return hotImage_;
  }

  // Fires OnClick, then pins the popup.
  void Click() override;
  void Pin();
  void PinAndFocus();
  void Unlight();
  void SetPopupActive(bool active, bool propagate);

  // The popup (HighlightPopup.cpp).
  void ShowPopup();
  void PopupClose(ui::TObject* sender, ui::TCloseAction& action);
  void DoneClick(ui::TObject* sender);
  // Gives the focus to where a freshly shown popup has it: the first control of the panel,
  // or "Done" without a panel.
  void FocusPopupStart();

  // The menu entry and the tour of a kind's popups (HighlightMenus.cpp).
  void AddMenuEntry();
  void CheckMenuEntry(bool checked);
  void MenuEntryClick(ui::TObject* sender);
  void PreviousClick(ui::TObject* sender);
  void NextClick(ui::TObject* sender);

  // Blends an elliptical ring touching the sides of image onto what the image holds.
  static void RenderRing(ui::TBitmap& image, int a, int b, bool bright, ui::TColor color,
                         float opacity);
  static std::string MakePlainTitle(const std::string& title);
  static std::string MakeIdentTitle(const std::string& title);

  void Dispatch(ui::TMessage& message) override;

  // A spot is a push button named by its title, with companions as one (Accessibility.cpp).
  // Its action opens and pins the popup as a click would; it is expanded while that shows.
  ui::AccRole AccRoleOf() const override { return ui::AccRole::PushButton; }
  std::string AccName() const override { return plainTitle_; }
  ui::AccStates AccStatesOf() const override;
  std::optional<ui::TRect> AccBounds() const override;
  std::vector<ui::AccAction> AccActions() const override;
  bool AccDoAction(int index) override;
  // Whether this ring stands for its spot: the first of its companions.
  bool LeadsCompanions() const;

 protected:
  void Paint() override;
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

 private:
  void PointerEnter(ui::TMessage& message);
  void PointerLeave(ui::TMessage& message);
  void RenderImages();
  void RenderOtherLooks() const;
  void Prepare();
  bool IsCompanion(const ui::TControl* control) const;
  // Visits the companions on the parent board image, by index as counted at the start.
  void ForEachCompanion(const std::function<void(TBoardHighlight&)>& visit, bool includeSelf);
  void TourTo(int step);
  bool PointerInPopup() const;
  void BuildPopup();
  // A popup window with its buttons, memo and status bar, not yet bound to this highlight:
  // made when the loop is idle, so that the first pointing only places and fills it.
  TPopupForm* NewPopupForm();
  void PrepareSparePopup();
  ui::TMenuItem* FindKindItem() const;
  const char* KindCaption() const;

  ui::TBitmap idleImage_;
  // Hold the photograph beneath until their rings are worked out, when first asked for.
  mutable ui::TBitmap hotImage_;
  mutable ui::TBitmap litImage_;
  mutable bool otherLooksPending_ = false;
  float idleOpacity_ = 0;
  float hotOpacity_ = 0;
  float litOpacity_ = 0;
  ui::TColor ringColor_ = ui::clBlack;
  THighlightType highlightType_ = htOptions;
  bool lit_ = false;
  TPopupForm* popup_ = nullptr;
  TPopupForm* spare_ = nullptr;  // made ahead for popup_, owned like it
  std::string title_;
  std::string plainTitle_;
  std::string identTitle_;
  ui::TMainMenu* hostMenu_ = nullptr;
  ui::TMenuItem* menuEntry_ = nullptr;
  bool prepared_ = false;
  bool createPopup_ = true;
  bool pinned_ = false;
  TRadioPanel* radioPanel_ = nullptr;
  bool popupActive_ = false;

  friend class TPopupForm;
};
