#pragma once
// The menu bar of a form: drawn across the top of the form's surface, above the client area,
// with its drop-down submenus; driven by the pointer and the keyboard (F10, Alt, Alt+letter,
// arrows, Enter, Escape).

#include <cstddef>
#include <memory>
#include <string>

#include "backend/Backend.h"
#include "core/Accessible.h"
#include "core/Types.h"
#include "graphics/Canvas.h"

namespace ui {

class TCustomForm;
class TMainMenu;
class TMenuItem;
class TMenuPopup;

class TMenuBar : public TAccessible {
 public:
  static constexpr int kHeight = 20;

  explicit TMenuBar(TCustomForm& form);
  ~TMenuBar();
  TMenuBar(const TMenuBar&) = delete;
  TMenuBar& operator=(const TMenuBar&) = delete;

  // Draws the top-level items into bar (surface coordinates).
  void Paint(TCanvas& canvas, const TRect& bar);
  // Pointer input over the bar, in bar coordinates.
  void MouseMove(TPoint p);
  void MouseDown(TPoint p);
  void MouseUp(TPoint p);
  void MouseLeave();
  // Keyboard input while the form is active; true when the bar used the key.
  bool KeyDown(Key key, const std::string& character, InputState state);
  // A top-level item is selected or its drop-down is open.
  bool Active() const;
  // Where a top-level item is drawn, in bar coordinates.
  TRect ItemRect(int index) const;

  // The menu's items changed: the bar and the open drop-downs show them anew.
  void MenuChanged();
  // Leaves menu mode and closes every drop-down.
  void Cancel();
  // The selected top-level item, or -1.
  int Selected() const;
  // The open drop-downs, outermost first.
  int DropDownCount() const;
  TMenuPopup* DropDown(int level) const;

  // Pointer input that reached an open drop-down (which holds the pointer grab), in screen
  // coordinates.
  void TrackMove(TPoint screen);
  void TrackDown(TPoint screen);
  void TrackUp(TPoint screen);
  // The item a drop-down lists is going away: that drop-down and the ones it opened close.
  void DropDownLost(TMenuPopup& dropDown);

  // The bar's top-level items are its children; the form is its parent.
  AccRole AccRoleOf() const override { return AccRole::MenuBar; }
  AccStates AccStatesOf() const override;
  TAccessible* AccParent() const override;
  std::vector<TAccessible*> AccChildren() const override;
  std::optional<TRect> AccBounds() const override;
  // Where item is drawn on the screen: on the bar, or in an open drop-down; none when hidden.
  std::optional<TRect> ItemBoundsOnScreen(const TMenuItem& item) const;
  // Whether item's drop-down is open.
  bool ShowsDropDownOf(const TMenuItem& item) const;

 private:
  struct State;

  TMenuItem* Root() const;
  TMenuItem* TopItem(int index) const;
  int ItemAt(TPoint p) const;
  bool HasDropDown(int index) const;
  int NextTop(int from, int step) const;
  int DropDownAt(TPoint screen) const;
  TPoint BarOrigin() const;

  void Select(int index, bool open, bool highlightFirst);
  // A press on top-level item index (-1: on none that can be chosen).
  void PressTopItem(int index);
  void OpenPopup(TMenuItem& item, const TRect& anchor, bool beside, bool highlightFirst);
  void OpenSubmenu(size_t level, bool highlightFirst);
  void CloseFrom(size_t level);
  void Choose(TMenuItem& item);
  void HoverRow(size_t level, TPoint screen);
  void SetHot(int index);
  void InvalidateBar();

  bool ToggleMenuMode();
  bool OpenByMnemonic(const std::string& character);
  void BarKey(Key key, const std::string& character);
  void DropDownKey(Key key, const std::string& character);
  void ChooseHighlighted(size_t level);

  TCustomForm& form_;
  std::unique_ptr<State> state_;
};

// The menu bar that shows menu on a shown form, or nullptr.
TMenuBar* MenuBarShowing(const TMainMenu* menu);

}  // namespace ui
