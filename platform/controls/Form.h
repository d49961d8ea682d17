#pragma once
// Top-level windows. A form keeps its outer bounds (frame, caption and menu bar included) like
// any control keeps its bounds; the client area is what lies inside the frame and below the
// menu bar. Every form paints into its own surface bitmap, which the backend shows.

#include <functional>
#include <memory>

#include "backend/Backend.h"
#include "controls/FirstFrame.h"
#include "controls/WinControl.h"
#include "core/RectSet.h"
#include "graphics/Bitmap.h"

namespace ui {

class TMainMenu;
class TMenuBar;

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

template <> struct EnumTraits<TPosition> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TWindowState> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TFormStyle> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TBorderIcon> { static const EnumInfo& Info(); };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TCustomForm : public TWinControl {
  UI_CLASS(TCustomForm, TWinControl)
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons value) { borderIcons_ = value; }
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState value);
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool value) { autoScroll_ = value; }
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* control);
  // Moves the focus inside this form, sending exit and enter notifications to the containers
  // whose boundary it crosses.
  void SetFocusedControl(TWinControl* control);
  bool Active() const;

  // A window: a frame, or a dialog when it has a dialog's border or keeps the rest waiting;
  // active while it has the keyboard. Its children are its menu bar, then its controls.
  AccRole AccRoleOf() const override;
  AccStates AccStatesOf() const override;
  TAccessible* AccParent() const override;
  std::vector<TAccessible*> AccChildren() const override;
  std::optional<TRect> AccBounds() const override;

  void SetVisible(bool value) override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetFocus() override;
  // Raises the window above the others of its layer.
  void BringToFront() override;
  void Close();
  // Frame extents of this form's kind of window.
  FrameExtents Extents() const;
  // The frame its kind of window gets when it is not maximised.
  FrameExtents KindExtents() const;
  // The kind of window the form lives in; drop-downs answer Popup.
  virtual SurfaceKind SurfaceKindForForm() const;
  int MenuBarHeight() const;
  TRect ClientRect() const override;
  void SetClientSize(int width, int height) override;
  // The client area's top-left corner in the form's surface.
  TPoint ClientOffset() const { return {0, MenuBarHeight()}; }
  TRect ContentRectOnScreen() const;
  TMenuBar* MenuBar() const { return menuBar_.get(); }

  // Keyboard input for this form, in this order: the menu bar's keys (a form without a menu of
  // its own uses the main form's), the focused control, the form's own KeyDown, the dialog
  // keys. Tab and Shift+Tab move the focus; Enter and Escape press the default and cancel
  // buttons.
  void HandleKey(Key key, const std::string& character, InputState state);
  // Moves the focus to the next (or previous) control in tab order that can take it.
  void SelectNext(bool forward);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // Window system side, used by the application.
  SurfaceId Surface() const { return surface_; }
  // Makes the window system's window now, hidden, so that the first showing does not wait for
  // it.
  void PrepareSurface() { EnsureSurface(); }
  // The pixels as last painted; sized to the content at the next paint.
  TBitmap& SurfaceBitmap() { return pixels_; }
  // The content area's size: the menu bar and the client area.
  TSize SurfaceSize() const;
  void InvalidateSurface(const TRect& rect);
  void InvalidateWholeSurface();
  bool NeedsPaint() const { return !dirty_.IsEmpty() || !areasToSend_.IsEmpty(); }
  // The areas waiting to be painted, in surface coordinates.
  const TRectSet& DirtyAreas() const { return dirty_; }
  // Paints what was invalidated, again until painting leaves nothing invalid, and presents
  // that with what the window system asked to have again; false when there was nothing to do
  // or the window system cannot show it yet.
  bool PaintPending();
  // The window system lost area of the window's pixels: sent again from the bitmap when that
  // is up to date, painted otherwise.
  void SurfaceExposed(const TRect& area);
  // The window manager moved or resized the window.
  void SurfaceConfigured(TRect content);

  void Dispatch(TMessage& message) override;

 protected:
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  // The window system fills the window with the form's colour until the form's pixels come.
  void ColorChanged() override;
  // The form's colour; in the first frame only under its controls (controls/FirstFrame.h).
  void PaintWindow(TCanvas& canvas) override;

 private:
  static bool OfferDialogKey(TWinControl& container, Key key);
  TMenuBar* KeyboardMenu() const;
  bool LendsMainMenu() const { return menuBar_ == nullptr && KeyboardMenu() != nullptr; }
  SurfaceHints Hints() const;
  void EnsureSurface();
  void PlaceByPosition(TSize screen);
  void PlaceOnShow();
  void SyncSurface();
  void FitBitmap();
  void PrepareControls();
  void PaintArea(const TRect& area);

  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  TWindowState windowState_ = wsNormal;
  bool autoScroll_ = true;
  TMainMenu* menu_ = nullptr;
  std::unique_ptr<TMenuBar> menuBar_;
  TWinControl* activeControl_ = nullptr;
  bool shownOnce_ = false;
  TRect restoredBounds_;
  SurfaceId surface_ = 0;
  TBitmap pixels_;
  bool pixelsCurrent_ = false;  // pixels_ holds the finished frame, but for dirty_
  TRectSet dirty_;
  // Where the window lacks what pixels_ holds: not sent yet, or lost since.
  TRectSet areasToSend_;
  TFirstFrame firstFrame_;

  friend class TApplication;
};

class TForm : public TCustomForm {
  UI_CLASS(TForm, TCustomForm)
 public:
  explicit TForm(TComponent* owner);
};

}  // namespace ui
