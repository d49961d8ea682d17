#pragma once
// The menu bar of a form: drawn across the top of the form's surface, above the client area,
// with its drop-down submenus; driven by the pointer and the keyboard (F10, Alt, Alt+letter,
// arrows, Enter, Escape).

#include <memory>
#include <string>

#include "backend/Backend.h"
#include "core/Types.h"
#include "graphics/Canvas.h"

namespace ui {

class TCustomForm;
class TMainMenu;
class TMenuItem;

class TMenuBar {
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

 private:
  struct State;
  TCustomForm& form_;
  std::unique_ptr<State> state_;
};

}  // namespace ui
