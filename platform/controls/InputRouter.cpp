#include "controls/InputRouter.h"

#include <algorithm>
#include <cstdlib>

#include "controls/Application.h"
#include "controls/MenuBar.h"
#include "core/MessageQueue.h"

namespace ui {

namespace {
constexpr EventTime kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;
// How often the loop looks where the pointer went while it rests on one of our frames.
constexpr int64_t kFrameCheckMs = 40;

uint32_t ButtonMessage(MouseButton button, bool down, bool doubleClick) {
  switch (button) {
    case MouseButton::Left:
      return down ? (doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    case MouseButton::Right:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
  return WM_MOUSEMOVE;
}

uintptr_t ShiftBits(InputState state) {
  TShiftState shift;
  if (state.shift) shift.Include(ssShift);
  if (state.ctrl) shift.Include(ssCtrl);
  if (state.alt) shift.Include(ssAlt);
  return shift.Bits();
}
}  // namespace

TInputRouter::TInputRouter(TApplication& app)
    : app_(app), backend_(app.GetBackend()), focus_(app.GetBackend()) {}

void TInputRouter::CancelCapture() {
  if (captureControl_ == nullptr) return;
  TControl* captured = captureControl_;
  captureControl_ = nullptr;
  captured->Perform(WM_CANCELMODE, 0, 0);
}

void TInputRouter::SetMouseControl(TControl* control) {
  if (control == mouseControl_) return;
  TControl* old = mouseControl_;
  mouseControl_ = control;
  if (old != nullptr) old->Perform(CM_MOUSELEAVE, 0, 0);
  // A leave handler may have moved things so that the pointer is elsewhere now.
  if (control != nullptr && mouseControl_ == control) control->Perform(CM_MOUSEENTER, 0, 0);
}

TPoint TInputRouter::PointerAt() const {
  return pointerAt_ ? *pointerAt_ : backend_.PointerPosition();
}

void TInputRouter::NotePointer(const TCustomForm& form, TPoint local) {
  const TRect content = form.ContentRectOnScreen();
  pointerAt_ = TPoint{content.Left + local.X, content.Top + local.Y};
}

void TInputRouter::AskFocus(SurfaceId surface) { focus_.Ask(surface, inputTime_); }

void TInputRouter::ControlDestroyed(TControl* control) {
  if (mouseControl_ == control) mouseControl_ = nullptr;
  if (captureControl_ == control) captureControl_ = nullptr;
  if (lastPressControl_ == control) lastPressControl_ = nullptr;
}

void TInputRouter::FormDestroyed(TCustomForm* form) {
  if (frameForm_ == form) frameForm_ = nullptr;
  if (seenThroughFrame_ == form) seenThroughFrame_ = nullptr;
}

// Once the main form has closed, input that was queued behind the closing click (a second
// click, a key) acts no more: the program is ending.
void TInputRouter::HandleInput(EventTime time, const std::function<void()>& handle) {
  if (app_.Terminated()) return;
  inputTime_ = std::max(inputTime_, time);
  app_.Guard(handle);
  // What the input posted (the first control focused on an activation, say) is done before
  // the next input is handled, however many inputs the window system hands over at once.
  TMessageQueue& queue = TMessageQueue::Instance();
  while (!app_.Terminated() && queue.HasPosted()) app_.Guard([&] { queue.DeliverPosted(); });
}

void TInputRouter::ReturnToModalForm() {
  TCustomForm* modal = app_.ModalForm();
  SurfaceId surface = modal->Surface();
  if (surface == 0) return;
  app_.ActivateForm(modal);
  backend_.Raise(surface);
  // The window system gave the focus to the window that was clicked; take it back even when
  // the modal form is still the active one here.
  AskFocus(surface);
}

TControl* TInputRouter::TargetAt(TCustomForm& form, TPoint local) const {
  TPoint offset = form.ClientOffset();
  TPoint p{local.X - offset.X, local.Y - offset.Y};
  if (!form.ClientRect().Contains(p)) return &form;
  TWinControl* container = &form;
  for (;;) {
    TControl* child = container->ControlAtPos(p);
    if (child == nullptr) return container;
    p = {p.X - child->Left(), p.Y - child->Top()};
    auto* win = dynamic_cast<TWinControl*>(child);
    if (win == nullptr) return child;
    container = win;
  }
}

void TInputRouter::PointerMoved(SurfaceId surface, TPoint local, EventTime time) {
  HandleInput(time, [&] { MovePointer(surface, local); });
}

void TInputRouter::MovePointer(SurfaceId surface, TPoint local) {
  TCustomForm* form = app_.FormOfSurface(surface);
  if (form == nullptr) return;
  NotePointer(*form, local);
  frameForm_ = nullptr;
  seenThroughFrame_ = nullptr;
  if (app_.Blocked(*form)) {
    SetMouseControl(nullptr);
    return;
  }
  if (TMenuBar* bar = form->MenuBar()) {
    if (local.Y < form->MenuBarHeight() && captureControl_ == nullptr) {
      bar->MouseMove(local);
    } else {
      bar->MouseLeave();
    }
  }
  TControl* under = TargetAt(*form, local);
  // An open drop-down holds the pointer as a menu loop does: the control the pointer was over
  // is not left for it, so that closing a menu with the pointer where it was enters nothing.
  if (form->SurfaceKindForForm() != SurfaceKind::Popup) SetMouseControl(under);
  TControl* target = captureControl_ != nullptr ? captureControl_ : under;
  if (target == nullptr) return;
  TRect content = form->ContentRectOnScreen();
  TPoint screenPoint{content.Left + local.X, content.Top + local.Y};
  target->Perform(WM_MOUSEMOVE, 0, PointToLParam(target->ScreenToClient(screenPoint)));
}

void TInputRouter::PointerLeftSurfaces(TPoint screen, EventTime time) {
  HandleInput(time, [&] { PointerOffSurfaces(screen); });
}

void TInputRouter::PointerOffSurfaces(TPoint pointer) {
  pointerAt_ = pointer;
  // On the margin of a frame of ours that the window manager does not draw, the user sees the
  // pointer on the window below it, and the window system tells nothing of moves there.
  if (TCustomForm* below = FormSeenThroughFrame(pointer)) {
    TRect content = below->ContentRectOnScreen();
    MovePointer(below->Surface(), {pointer.X - content.Left, pointer.Y - content.Top});
    seenThroughFrame_ = below;
    frameCheckDue_ = backend_.NowMs() + kFrameCheckMs;
    return;
  }
  seenThroughFrame_ = nullptr;
  // A window's frame belongs to it, as its non-client area does: the pointer leaves the
  // window only when it leaves the frame too.
  frameForm_ = FormFramingPoint(pointer);
  if (frameForm_ != nullptr) frameCheckDue_ = backend_.NowMs() + kFrameCheckMs;
  SetMouseControl(frameForm_);
}

TCustomForm* TInputRouter::FormSeenThroughFrame(TPoint screen) const {
  TCustomForm* framing = app_.FormOfSurface(backend_.SurfaceFramingPointer());
  // Within the extents the window manager reports, the frame is drawn: the pointer is on it.
  if (framing == nullptr || framing->BoundsRect().Contains(screen)) return nullptr;
  TCustomForm* found = nullptr;
  TScreen& screens = app_.Screen();
  for (int i = 0; i < screens.FormCount(); ++i) {
    TCustomForm* form = screens.Forms(i);
    if (form == framing || !form->Visible() || form->Surface() == 0 ||
        form->SurfaceKindForForm() == SurfaceKind::Popup ||
        !form->ContentRectOnScreen().Contains(screen)) {
      continue;
    }
    if (form->FormStyle() == fsStayOnTop) return form;
    if (found == nullptr) found = form;
  }
  return found;
}

TCustomForm* TInputRouter::FormFramingPoint(TPoint screen) const {
  TCustomForm* found = nullptr;
  TScreen& screens = app_.Screen();
  for (int i = 0; i < screens.FormCount(); ++i) {
    TCustomForm* form = screens.Forms(i);
    if (!form->Visible() || form->Surface() == 0 ||
        form->SurfaceKindForForm() == SurfaceKind::Popup) {
      continue;
    }
    // A point inside a window's content that the window system does not give us lies under
    // another program's window.
    if (!form->BoundsRect().Contains(screen) || form->ContentRectOnScreen().Contains(screen)) {
      continue;
    }
    if (form->FormStyle() == fsStayOnTop) return form;
    if (found == nullptr) found = form;
  }
  return found;
}

std::optional<int64_t> TInputRouter::FrameCheckDue() const {
  if (!PointerUnreported()) return std::nullopt;
  return frameCheckDue_;
}

bool TInputRouter::CheckPointerOnFrame() {
  if (!PointerUnreported() || backend_.NowMs() < frameCheckDue_) return false;
  TControl* before = mouseControl_;
  PointerOffSurfaces(backend_.PointerPosition());
  return mouseControl_ != before;
}

void TInputRouter::ButtonChanged(SurfaceId surface, TPoint local, MouseButton button, bool down,
                                 InputState state, EventTime time) {
  HandleInput(time, [&] { ChangeButton(surface, local, button, down, state, time); });
}

void TInputRouter::ChangeButton(SurfaceId surface, TPoint local, MouseButton button, bool down,
                                InputState state, EventTime time) {
  TCustomForm* form = app_.FormOfSurface(surface);
  if (form == nullptr) return;
  NotePointer(*form, local);
  if (app_.Blocked(*form)) {
    if (down) ReturnToModalForm();
    return;
  }
  TMenuBar* bar = form->MenuBar();
  if (bar != nullptr && local.Y < form->MenuBarHeight() && captureControl_ == nullptr) {
    if (!form->Active() && down) app_.ActivateForm(form);
    if (button == MouseButton::Left) down ? bar->MouseDown(local) : bar->MouseUp(local);
    return;
  }
  // A click in the client area ends menu mode.
  if (bar != nullptr && down) bar->Cancel();
  TControl* target = captureControl_ != nullptr ? captureControl_ : TargetAt(*form, local);
  const TPoint screenPoint = *pointerAt_;
  bool doubleClick = false;
  if (down) {
    if (!form->Active()) {
      // Without a window manager nobody else raises a window that is clicked.
      form->BringToFront();
      app_.ActivateForm(form);
    }
    auto* win = dynamic_cast<TWinControl*>(target);
    if (win != nullptr && win->FocusOnClick() && win->CanFocus()) win->SetFocus();
    doubleClick = target == lastPressControl_ && button == lastPressButton_ &&
                  time - lastPressTime_ <= kDoubleClickMs &&
                  std::abs(screenPoint.X - lastPressPoint_.X) <= kDoubleClickSlop &&
                  std::abs(screenPoint.Y - lastPressPoint_.Y) <= kDoubleClickSlop &&
                  target->ControlStyle().Has(csDoubleClicks);
    // A third press starts a new click, not another double click.
    lastPressControl_ = doubleClick ? nullptr : target;
    lastPressButton_ = button;
    lastPressTime_ = time;
    lastPressPoint_ = screenPoint;
  }
  target->Perform(ButtonMessage(button, down, doubleClick), ShiftBits(state),
                  PointToLParam(target->ScreenToClient(screenPoint)));
}

// The wheel goes to the control under the pointer (or the one holding it), and up its parents
// until one of them scrolls.
void TInputRouter::WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                               InputState, EventTime time) {
  HandleInput(time, [&] {
    TCustomForm* form = app_.FormOfSurface(surface);
    if (form == nullptr || app_.Blocked(*form) || local.Y < form->MenuBarHeight()) return;
    TControl* target = captureControl_ != nullptr ? captureControl_ : TargetAt(*form, local);
    for (TControl* c = target; c != nullptr; c = c->Parent()) {
      if (c->Enabled() && c->MouseWheel(notchesX, notchesY)) return;
    }
  });
}

void TInputRouter::KeyPressed(SurfaceId surface, Key key, const std::string& character,
                              InputState state, EventTime time) {
  HandleInput(time, [&] {
    TCustomForm* form = app_.FormOfSurface(surface);
    // Keys typed at a window as it went away were meant for the one that took over from it,
    // as typed-ahead keys are.
    if (form != nullptr && !form->Visible()) form = app_.Screen().ActiveForm();
    if (form != nullptr && form->Visible() && !app_.Blocked(*form)) {
      form->HandleKey(key, character, state);
    }
  });
}

void TInputRouter::FocusChanged(SurfaceId surface, bool focused, EventTime time) {
  HandleInput(time, [&] { ChangeFocus(surface, focused, time); });
}

void TInputRouter::ChangeFocus(SurfaceId surface, bool focused, EventTime time) {
  if (!focus_.IsOwnWord(surface, focused, time)) return;
  TCustomForm* form = app_.FormOfSurface(surface);
  if (focused) {
    if (form == nullptr || !form->Visible()) return;
    if (app_.Blocked(*form)) {
      ReturnToModalForm();
    } else {
      // The window system has given it the focus already. Asking again, with a newer time,
      // would outlast the user's next click elsewhere: a window manager that has meanwhile
      // moved the focus on would hand it back, and the two windows would trade it.
      app_.NoteActiveForm(form);
    }
  } else if (form != nullptr && app_.Screen().ActiveForm() == form) {
    app_.NoteActiveForm(nullptr);
  }
}

void TInputRouter::CloseRequested(SurfaceId surface) {
  TCustomForm* form = app_.FormOfSurface(surface);
  if (form != nullptr && !app_.Blocked(*form)) form->Close();
}

void TInputRouter::Exposed(SurfaceId surface, TRect area) {
  if (TCustomForm* form = app_.FormOfSurface(surface)) form->SurfaceExposed(area);
}

void TInputRouter::Configured(SurfaceId surface, TRect content) {
  if (TCustomForm* form = app_.FormOfSurface(surface)) form->SurfaceConfigured(content);
}

}  // namespace ui
