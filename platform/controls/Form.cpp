/*
 * Keeps a form's bounds, state, menu and focus in step with one backend surface, which is made
 * when the form is shown and has none yet. Bounds cover the whole window, and the client area is
 * what remains after the frame and the menu bar. Changes of place, size or style end in
 * SyncSurface, which pushes the hints and the content rectangle to the backend. Activation arrives
 * as messages in Dispatch, while focus changes inside the form go through SetFocusedControl.
 * Showing, hiding and moving the focus run handlers that may free the form, so those paths watch
 * it with a TLifeGuard.
 */
#include "controls/Form.h"

#include <algorithm>

#include "controls/Application.h"
#include "controls/MenuBar.h"
#include "controls/Menus.h"

namespace ui {

namespace {
// Posted on activation: the focus goes to the first tab stop if nothing has taken it by then.
constexpr uint32_t CM_FOCUSFIRST = CM_BASE + 34;
}  // namespace

// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid; the other three enums do the same.
const EnumInfo& EnumTraits<TPosition>::Info() {
  static const EnumInfo info = MakeEnumInfo(
      "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                    "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  return info;
}
const EnumInfo& EnumTraits<TWindowState>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
  return info;
}
const EnumInfo& EnumTraits<TFormStyle>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
  return info;
}
const EnumInfo& EnumTraits<TBorderIcon>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
  return info;
}

// The properties and events are registered unpublished here; TForm below names the ones it
// publishes.
UI_DEFINE_CLASS(TCustomForm, TWinControl) {
  c.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable)
      .Unpublished();
  c.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
             TBorderIcons{biSystemMenu, biMinimize, biMaximize})
      .Unpublished();
  c.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, fsNormal)
      .Unpublished();
  c.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDesigned)
      .Unpublished();
  c.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, wsNormal)
      .Unpublished();
  c.Property("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll, true)
      .Unpublished();
  c.Reference("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu).Unpublished();
  c.Reference("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
      .Unpublished();
  c.Field("OnCreate", &TCustomForm::OnCreate).Unpublished();
  c.Field("OnShow", &TCustomForm::OnShow).Unpublished();
  c.Field("OnHide", &TCustomForm::OnHide).Unpublished();
  c.Field("OnClose", &TCustomForm::OnClose).Unpublished();
  c.Field("OnActivate", &TCustomForm::OnActivate).Unpublished();
  c.Field("OnDeactivate", &TCustomForm::OnDeactivate).Unpublished();
}

UI_DEFINE_CLASS(TForm, TCustomForm) {
  c.Creatable();
  c.Publish({"ActiveControl", "Align",    "AutoScroll",   "AutoSize",    "BorderIcons",
             "BorderStyle",   "Caption",  "ClientHeight", "ClientWidth", "Color",
             "Constraints",   "Enabled",  "Font",         "FormStyle",   "Menu",
             "ParentFont",    "Position", "ShowHint",     "Visible",     "WindowState",
             "OnActivate",    "OnClick",  "OnClose",      "OnCreate",    "OnDblClick",
             "OnDeactivate",  "OnHide",   "OnMouseDown",  "OnMouseMove", "OnMouseUp",
             "OnResize",      "OnShow"});
}

// These setters run before the form has a surface, so nothing reaches the backend yet; the form
// joins the screen's list only once it has its defaults.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  pixels_.SetShared(true);
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
  if (Application != nullptr) Application->Screen().forms_.push_back(this);
}

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}

TCustomForm::~TCustomForm() {
  Destroying();
  // The menu can outlive the form, and its OnChange lambda holds this form's pointer; left in
  // place, a later menu change would call into a destroyed object.
  if (menu_ != nullptr) menu_->OnChange = nullptr;
  if (Application != nullptr) {
    Application->FormDestroyed(this);
    auto& forms = Application->Screen().forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (surface_ != 0) Application->GetBackend().DestroySurface(surface_);
  }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (borderStyle_ == value) return;
  // The client area keeps its size; the frame around it changes.
  TRect client = ClientRect();
  // Extents depends on borderStyle_, so the client size has to be read before this assignment.
  borderStyle_ = value;
  SetClientSize(client.Width(), client.Height());
  SyncSurface();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
  if (formStyle_ == value) return;
  formStyle_ = value;
  SyncSurface();
}

void TCustomForm::SetWindowState(TWindowState value) {
  if (windowState_ == value) return;
  TWindowState old = windowState_;
  // Stored before the bounds change, because SetBounds already sends the hints and these read
  // windowState_.
  windowState_ = value;
  // A hidden or loading form only remembers the state; PlaceOnShow gives a maximised one its
  // full-screen bounds later.
  if (!Visible() || InState(csLoading)) return;
  if (value == wsMaximized) {
    // Taken while the bounds are still the normal ones: leaving wsMaximized goes back to them, and
    // Hints works out the restored content from them.
    restoredBounds_ = BoundsRect();
    TSize screen = Application->GetBackend().ScreenSize();
    SetBounds(0, 0, screen.cx, screen.cy);
  } else if (old == wsMaximized && !restoredBounds_.IsEmpty()) {
    SetBounds(restoredBounds_.Left, restoredBounds_.Top, restoredBounds_.Width(),
              restoredBounds_.Height());
  }
  SyncSurface();
}

void TCustomForm::SetMenu(TMainMenu* menu) {
  if (menu_ == menu) return;
  // Read while menu_ is still the old one, since ClientRect subtracts the menu bar's height. The
  // window then grows or shrinks by the bar and the client area keeps its size.
  TRect client = ClientRect();
  if (menu_ != nullptr) menu_->OnChange = nullptr;
  menu_ = menu;
  menuBar_ = menu_ != nullptr ? std::make_unique<TMenuBar>(*this) : nullptr;
  if (menu_ != nullptr) {
    // Makes the menu's destruction reach Notification, which drops both menu_ and the bar built
    // for it.
    menu_->FreeNotification(this);
    menu_->OnChange = [this](TObject*) {
      if (menuBar_ != nullptr) menuBar_->MenuChanged();
    };
  }
  if (!InState(csLoading)) SetClientSize(client.Width(), client.Height());
  Invalidate();
}

int TCustomForm::MenuBarHeight() const { return menu_ != nullptr ? TMenuBar::kHeight : 0; }

// A form with bsNone also counts as Normal here; that it has no frame shows only in Extents and
// KindExtents.
SurfaceKind TCustomForm::SurfaceKindForForm() const {
  switch (borderStyle_) {
    case bsToolWindow:
    case bsSizeToolWin: return SurfaceKind::Tool;
    case bsDialog: return SurfaceKind::Dialog;
    default: return SurfaceKind::Normal;
  }
}

FrameExtents TCustomForm::Extents() const {
  if (Application == nullptr || borderStyle_ == bsNone) return {};
  Backend& backend = Application->GetBackend();
  // A window's own frame can differ from its kind's: a maximised one loses its borders.
  return surface_ != 0 ? backend.SurfaceExtents(surface_) : backend.Extents(SurfaceKindForForm());
}

FrameExtents TCustomForm::KindExtents() const {
  if (Application == nullptr || borderStyle_ == bsNone) return {};
  return Application->GetBackend().Extents(SurfaceKindForForm());
}

// With a frame of 4 at the left, right and bottom and 24 on top, and no menu, a 320 by 240 form
// has a client area of 312 by 212. A window smaller than its frame gives 0, never a negative size.
TRect TCustomForm::ClientRect() const {
  FrameExtents e = Extents();
  return {0, 0, std::max(0, Width() - e.left - e.right),
          std::max(0, Height() - e.top - e.bottom - MenuBarHeight())};
}

// The reverse of ClientRect: adds the frame and the menu bar back to get the window's bounds.
void TCustomForm::SetClientSize(int width, int height) {
  FrameExtents e = Extents();
  SetBounds(Left(), Top(), width + e.left + e.right,
            height + e.top + e.bottom + MenuBarHeight());
}

// Unlike ClientRect, this keeps the menu bar's strip, because the bar is part of the form's own
// surface and not of the window system's frame.
TRect TCustomForm::ContentRectOnScreen() const {
  FrameExtents e = Extents();
  return {Left() + e.left, Top() + e.top, Left() + Width() - e.right,
          Top() + Height() - e.bottom};
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  SyncSurface();
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == activeControl_) return;
  // On the active, visible form the control has to take the real focus, so activeControl_ is left
  // alone here. Otherwise the control is just noted, without CM_EXIT or CM_ENTER, and a noted
  // control keeps CM_ACTIVATE from looking for the first tab stop.
  if (control != nullptr && !InState(csLoading) && Visible() && Active()) {
    control->SetFocus();
    return;
  }
  activeControl_ = control;
  if (control != nullptr) control->FreeNotification(this);
}

// Tells only the controls whose state changes. If the focus goes from an edit in panel A to one in
// panel B, both inside a group box, the old edit and A get CM_EXIT, then B and the new edit get
// CM_ENTER; the group box hears nothing. The form itself as target means that no control has the
// focus.
void TCustomForm::SetFocusedControl(TWinControl* control) {
  if (control == this) control = nullptr;
  if (activeControl_ == control) return;
  TWinControl* old = activeControl_;
  // Set before any handler runs, so that handlers see the new control and notify can tell from a
  // changed value that one of them moved the focus on.
  activeControl_ = control;
  if (control != nullptr) control->FreeNotification(this);
  // Leave the containers that do not hold the new control, innermost first...
  std::vector<TWinControl*> left;
  for (TWinControl* c = old; c != nullptr && c != this; c = c->Parent()) {
    if (control != nullptr && c->ContainsControl(control)) break;
    left.push_back(c);
  }
  // ...then enter the ones that hold it and did not hold the old one, outermost first.
  std::vector<TWinControl*> entered;
  for (TWinControl* c = control; c != nullptr && c != this; c = c->Parent()) {
    if (old != nullptr && c->ContainsControl(old)) break;
    entered.insert(entered.begin(), c);
  }
  // The handlers may move the focus on, or free any of these controls or the form itself.
  TLifeGuard formLife(*this);
  auto notify = [&](const std::vector<TWinControl*>& controls, uint32_t msg) {
    // All guards are made before the first message, since a handler may free a control that comes
    // later in the list.
    std::vector<TLifeGuard> lives;
    for (TWinControl* c : controls) lives.emplace_back(*c);
    for (size_t i = 0; i < controls.size(); ++i) {
      if (!lives[i].Alive()) continue;
      controls[i]->Perform(msg);
      // A handler that moved the focus on has started its own round of messages, so this one stops
      // and CM_ENTER is not sent for a control that is no longer current. The form's life is
      // tested first, because activeControl_ can't be read once the form is gone.
      if (!formLife.Alive() || activeControl_ != control) return false;
    }
    return true;
  };
  if (notify(left, CM_EXIT)) notify(entered, CM_ENTER);
}

void TCustomForm::SetFocus() {
  if (!Visible() || !Enabled()) {
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
  if (Application != nullptr) Application->ActivateForm(this);
}

void TCustomForm::BringToFront() {
  // A form placed inside another control is ordered among its siblings there; only a top-level one
  // is raised as a window.
  if (Parent() != nullptr) {
    TWinControl::BringToFront();
    return;
  }
  if (surface_ != 0 && Visible()) Application->GetBackend().Raise(surface_);
}

SurfaceHints TCustomForm::Hints() const {
  SurfaceHints h;
  h.title = Caption();
  h.kind = SurfaceKindForForm();
  h.stayOnTop = formStyle_ == fsStayOnTop;
  h.maximized = windowState_ == wsMaximized;
  h.resizable = borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin;
  TCustomForm* main = Application != nullptr ? Application->MainForm() : nullptr;
  // While the main form has no surface yet this is 0, so the hint names no window.
  if (main != nullptr && main != this) h.transientFor = main->surface_;
  h.modal = Application != nullptr && Application->ModalForm() == this;
  FrameExtents e = Extents();
  if (h.maximized && !restoredBounds_.IsEmpty()) {
    // Restored, it has the frame of its kind again, not the maximised one it may have now.
    const FrameExtents f = KindExtents();
    const TRect& r = restoredBounds_;
    // Bounds of (100, 100, 420, 340) with a frame of 4 at the sides and bottom and 24 on top give
    // a content of (104, 124, 416, 336).
    h.restoredContent = {r.Left + f.left, r.Top + f.top, r.Right - f.right, r.Bottom - f.bottom};
  }
  auto* self = const_cast<TCustomForm*>(this);
  // Constraints limit the whole window but the hint wants the content, so the frame comes off; an
  // unset minimum of 0 stays 0 instead of turning negative.
  h.minContentSize = {std::max(0, self->Constraints()->MinWidth() - e.left - e.right),
                      std::max(0, self->Constraints()->MinHeight() - e.top - e.bottom)};
  h.background = ColorToRGB(Color());
  return h;
}

void TCustomForm::ColorChanged() {
  TWinControl::ColorChanged();
  // The hints carry the colour as the window's background; without this the window system would go
  // on filling with the old one.
  if (surface_ != 0) Application->GetBackend().SetHints(surface_, Hints());
}

void TCustomForm::EnsureSurface() {
  if (surface_ != 0 || Application == nullptr) return;
  surface_ = Application->GetBackend().CreateSurface(Hints(), ContentRectOnScreen());
}

void TCustomForm::SyncSurface() {
  TSize size = SurfaceSize();
  // Comes before the test for a surface, so that a form without one still notes that its bitmap no
  // longer fits.
  if (pixels_.DrawnSize() != size) InvalidateWholeSurface();
  if (surface_ == 0 || Application == nullptr) return;
  Backend& backend = Application->GetBackend();
  backend.SetHints(surface_, Hints());
  backend.SetContent(surface_, ContentRectOnScreen());
}

void TCustomForm::PlaceOnShow() {
  TSize screen = Application->GetBackend().ScreenSize();
  // A window shown maximised first takes its designed place, which restoring brings back.
  const bool maximized = windowState_ == wsMaximized;
  // The place to restore is known from an earlier time; recording the bounds again could overwrite
  // it with the full-screen ones.
  if (maximized && !restoredBounds_.IsEmpty()) {
    SetBounds(0, 0, screen.cx, screen.cy);
    return;
  }
  PlaceByPosition(screen);
  if (maximized) {
    restoredBounds_ = BoundsRect();
    SetBounds(0, 0, screen.cx, screen.cy);
  }
}

void TCustomForm::PlaceByPosition(TSize screen) {
  // On a 1920 by 1080 screen a 320 by 240 form lands at (800, 420). A form larger than the area
  // sticks out equally on both sides.
  auto centreOn = [&](TRect area) {
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
              Width(), Height());
  };
  TCustomForm* main = Application->MainForm();
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      centreOn({0, 0, screen.cx, screen.cy});
      break;
    case poMainFormCenter:
    case poOwnerFormCenter:
      if (main != nullptr && main != this) {
        centreOn(main->BoundsRect());
      } else {
        centreOn({0, 0, screen.cx, screen.cy});
      }
      break;
    case poDefault:
    case poDefaultPosOnly:
      // Only the first showing cascades; later ones leave the form where it was last.
      if (!shownOnce_) {
        // Cascade new windows from the top-left corner, as window systems do.
        int step = 22 * (Application->Screen().FormCount() % 8 + 1);
        // The step runs from 22 to 176 pixels and then starts over: three forms on the screen give
        // 88, eight give 22 again.
        SetBounds(step, step, Width(), Height());
      }
      break;
    default:
      break;
  }
}

void TCustomForm::SetVisible(bool value) {
  // Without a real change, without an application or while loading, only the base class acts: no
  // events, no placing and no surface.
  if (Visible() == value || Application == nullptr || InState(csLoading)) {
    TWinControl::SetVisible(value);
    return;
  }
  // OnShow and OnHide may free the form.
  TLifeGuard life(*this);
  if (value) {
    // Runs before PlaceOnShow, so a size set in OnShow still counts when the form is centred.
    DoShow();
    if (!life.Alive()) return;
    PlaceOnShow();
    shownOnce_ = true;
    // Has to be copied before the form turns visible, as that marks all of it dirty and the real
    // changes could no longer be told apart.
    const TRectSet changedWhileHidden = dirty_;
    TWinControl::SetVisible(true);
    EnsureSurface();
    // EnsureSurface does nothing when a surface is left from an earlier showing, so that one gets
    // its current hints and place here.
    SyncSurface();
    // Becoming visible invalidates all of the form. But pixels kept since it was last shown
    // need painting only where something changed meanwhile. (A new size is painted whole when
    // the bitmap is fitted to it.) The window lost all of them while it was hidden.
    if (pixelsCurrent_) {
      dirty_ = changedWhileHidden;
      areasToSend_.Add({0, 0, pixels_.DrawnSize().cx, pixels_.DrawnSize().cy});
    } else {
      InvalidateWholeSurface();
    }
    Application->GetBackend().Show(surface_, true);
    Application->GetBackend().Raise(surface_);
  } else {
    DoHide();
    if (!life.Alive()) return;
    // Hiding invalidates all of the form too; the pixels it keeps are still those it showed.
    const TRectSet changedBefore = dirty_;
    TWinControl::SetVisible(false);
    dirty_ = changedBefore;
    // The keyboard moves on while this window still holds it: keys the user types as it goes
    // reach the form that takes over, not whatever the window system falls back to.
    if (Active()) {
      TCustomForm* main = Application->MainForm();
      Application->ActivateForm(main != nullptr && main != this && main->Visible() ? main
                                                                                  : nullptr);
    }
    if (surface_ != 0) Application->GetBackend().Show(surface_, false);
  }
}

// The form hides unless OnClose picks another action: caNone keeps it open, and caFree hides and
// releases it. For the main form any action but caNone ends the application instead.
void TCustomForm::Close() {
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else if (action == caFree) {
    Hide();
    Release();
  } else {
    Hide();
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ACTIVATE:
      // Screen.ActiveForm already tells which form is active; nothing else to record.
      message.Result = 0;
      return;
    case CM_ACTIVATE:
      // A control being focused activates its form first; it takes the focus right after.
      if (activeControl_ == nullptr) PostMessage(Handle(), CM_FOCUSFIRST, 0, 0);
      Activate();
      return;
    case CM_FOCUSFIRST:
      // Tested again because the form may have lost the keyboard, or a control gained the focus,
      // while the message waited.
      if (Active() && activeControl_ == nullptr) SelectNext(true);
      return;
    case CM_DEACTIVATE:
      // A form that loses the keyboard leaves menu mode and closes its drop-downs; so does the
      // main form's menu that this one used, unless the main form has the keyboard now.
      if (menuBar_ != nullptr) menuBar_->Cancel();
      if (LendsMainMenu() && !Application->MainForm()->Active()) KeyboardMenu()->Cancel();
      Deactivate();
      return;
    case WM_CLOSE:
      Close();
      return;
    default:
      TWinControl::Dispatch(message);
  }
}

bool TCustomForm::Active() const {
  return Application != nullptr && Application->Screen().ActiveForm() == this;
}

// menu_ and activeControl_ are plain pointers to objects the form does not own, so they are
// cleared as soon as their target goes. No CM_EXIT is sent to a control that is being removed.
void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == menu_) {
    menu_ = nullptr;
    menuBar_.reset();
  }
  if (component == activeControl_) activeControl_ = nullptr;
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  if (menu_ != nullptr) SetClientSize(ClientWidth(), ClientHeight());
}

}  // namespace ui

namespace ui {

AccRole TCustomForm::AccRoleOf() const {
  bool modal = Application != nullptr && Application->ModalForm() == this;
  // A modal form is a dialog whatever its border; a bsDialog form is one even when it is not
  // modal.
  return borderStyle_ == bsDialog || modal ? AccRole::Dialog : AccRole::Frame;
}

AccStates TCustomForm::AccStatesOf() const {
  AccStates states = TControl::AccStatesOf();
  if (Active()) states.Include(AccState::Active);
  if (Application != nullptr && Application->ModalForm() == this) states.Include(AccState::Modal);
  return states;
}

TAccessible* TCustomForm::AccParent() const { return Application; }

std::vector<TAccessible*> TCustomForm::AccChildren() const {
  std::vector<TAccessible*> children;
  // The menu bar is not among the form's child controls, so it is added by hand, ahead of them.
  if (menuBar_ != nullptr) children.push_back(menuBar_.get());
  std::vector<TAccessible*> controls = TWinControl::AccChildren();
  children.insert(children.end(), controls.begin(), controls.end());
  return children;
}

std::optional<TRect> TCustomForm::AccBounds() const {
  // A hidden form has no place on the screen to report; a visible one gives its whole window,
  // frame included.
  if (!Visible()) return std::nullopt;
  return BoundsRect();
}

}  // namespace ui
