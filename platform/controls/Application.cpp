#include "controls/Application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "controls/Dialogs.h"
#include "controls/FrameMark.h"
#include "controls/GraphicControl.h"
#include "controls/MenuBar.h"
#include "core/MessageQueue.h"
#include "core/Resources.h"
#include "streaming/Reader.h"

namespace ui {

TApplication* Application = nullptr;

namespace {
constexpr int64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;
// How long a focus request of ours may take before the window system's own word counts again.
constexpr int64_t kFocusSettleMs = 1000;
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

// A report that comes while another is on screen only goes to stderr, so that a handler that
// fails on every paint cannot stack boxes without end.
void ShowExceptionBox(const std::string& text, const std::string& caption) {
  static bool showing = false;
  if (showing) return;
  showing = true;
  struct Done {
    ~Done() { showing = false; }
  } done;
  try {
    MessageBox(text, caption, MB_OK | MB_ICONERROR);
  } catch (const EDisplayLost&) {
    throw;
  } catch (const std::exception&) {
    // The report is on stderr already.
  }
}

uintptr_t ShiftBits(InputState state) {
  TShiftState shift;
  if (state.shift) shift.Include(ssShift);
  if (state.ctrl) shift.Include(ssCtrl);
  if (state.alt) shift.Include(ssAlt);
  return shift.Bits();
}
}  // namespace

UI_DEFINE_CLASS(TApplication, TComponent) {}

int TScreen::Width() const { return Application->GetBackend().ScreenSize().cx; }
int TScreen::Height() const { return Application->GetBackend().ScreenSize().cy; }

TWinControl* TScreen::ActiveControl() const {
  return activeForm_ != nullptr ? activeForm_->ActiveControl() : nullptr;
}

TScreen& Screen() { return Application->Screen(); }

TPoint GetCursorPos() { return Application->GetBackend().PointerPosition(); }

bool SetTimer(HWND handle, uintptr_t id, uint32_t periodMs) {
  return TMessageQueue::Instance().SetTimer(handle, id, periodMs,
                                            Application->GetBackend().NowMs());
}

bool KillTimer(HWND handle, uintptr_t id) {
  return TMessageQueue::Instance().KillTimer(handle, id);
}

TApplication::TApplication(std::unique_ptr<Backend> backend)
    : TComponent(nullptr), backend_(std::move(backend)) {
  Application = this;
}

TApplication::~TApplication() {
  Destroying();
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  Application = nullptr;
}

void TApplication::InitForm(TCustomForm& form) {
  std::string resource = std::string(form.ClassName()) + ".form";
  if (FindResource(resource)) LoadFormDescription(form, resource);
  if (mainForm_ == nullptr) mainForm_ = &form;
  if (form.OnCreate) form.OnCreate(&form);
}

void TApplication::Run() {
  if (mainForm_ != nullptr && !mainForm_->Visible()) {
    mainForm_->Show();
    // Painted while the window manager takes the window on, before the loop reads events: the
    // window system answers nothing the loop asks until the manager is done.
    PaintForms();
  }
  while (!terminated_) HandleMessage();
}

void TApplication::HandleMessage() {
  if (ProcessOne()) return;
  MarkFirstCompleteFrame();
  if (RunIdleWork()) return;
  Guard([&] { backend_->WaitEvents(*this, WaitTimeout()); });
}

void TApplication::ProcessMessages() {
  while (!terminated_ && (ProcessOne() || RunIdleWork())) {
  }
}

void TApplication::WhenIdle(TComponent* owner, std::function<void()> work) {
  if (owner != nullptr) owner->FreeNotification(this);
  idleWork_.push_back({owner, std::move(work)});
}

bool TApplication::FramesOnScreen() const {
  return std::all_of(screen_.forms_.begin(), screen_.forms_.end(), [](const TCustomForm* form) {
    return !form->Visible() || (form->pixelsCurrent_ && !form->NeedsPaint());
  });
}

bool TApplication::RunIdleWork() {
  if (idleWork_.empty() || !FramesOnScreen()) return false;
  std::function<void()> work = std::move(idleWork_.front().work);
  idleWork_.pop_front();
  Guard(work);
  return true;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  std::erase_if(idleWork_, [&](const IdleWork& w) { return w.owner == component; });
}

bool TApplication::ProcessOne() {
  TMessageQueue& queue = TMessageQueue::Instance();
  bool did = false;
  if (queue.HasPosted()) {
    Guard([&] { did = queue.DeliverPosted(); });
    return true;
  }
  Guard([&] { did = backend_->WaitEvents(*this, 0); });
  if (did) return true;
  Guard([&] { did = CheckPointerOnFrame(); });
  if (did) return true;
  Guard([&] { did = queue.DeliverDueTimer(backend_->NowMs()); });
  if (did) return true;
  return PaintForms();
}

bool TApplication::PaintForms() {
  bool painted = false;
  for (int i = 0; i < screen_.FormCount(); ++i) {
    TCustomForm* form = screen_.Forms(i);
    if (!form->NeedsPaint() || !form->Visible()) continue;
    Guard([&] { painted = form->PaintPending() || painted; });
  }
  return painted;
}

int TApplication::WaitTimeout() const {
  auto due = TMessageQueue::Instance().NextTimerDue();
  if (PointerUnreported() && (!due || frameCheckDue_ < *due)) due = frameCheckDue_;
  if (!due) return -1;
  int64_t wait = *due - backend_->NowMs();
  return static_cast<int>(std::clamp<int64_t>(wait, 0, 1 << 30));
}

void TApplication::Guard(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDisplayLost&) {
    throw;
  } catch (const std::exception& e) {
    HandleException(e);
  }
}

void TApplication::HandleException(const std::exception& e) {
  if (OnException) {
    OnException(this, e);
    return;
  }
  // The line on stderr stays: it is all there is when no display is left to show a box on.
  std::fprintf(stderr, "%s\n", e.what());
  ShowExceptionBox(e.what(), title_.empty() ? "Error" : title_);
}

void TApplication::RunModal(const std::function<bool()>& done) {
  while (!terminated_ && !done()) HandleMessage();
}

TCustomForm* TApplication::FormOfSurface(SurfaceId surface) const {
  for (TCustomForm* form : screen_.forms_) {
    if (form->Surface() == surface) return form;
  }
  return nullptr;
}

void TApplication::ActivateForm(TCustomForm* form) {
  if (NoteActiveForm(form) && form->Surface() != 0) AskFocus(form->Surface());
}

void TApplication::AskFocus(SurfaceId surface) {
  const int64_t now = backend_->NowMs();
  const bool settling = pendingFocus_ != 0 && now - pendingFocusTime_ < kFocusSettleMs;
  overtakenFocus_ = settling && pendingFocus_ != surface ? pendingFocus_ : 0;
  pendingFocus_ = surface;
  pendingFocusTime_ = now;
  backend_->Focus(surface);
}

bool TApplication::NoteActiveForm(TCustomForm* form) {
  // Drop-downs never take the activation from the form they drop from.
  if (form != nullptr && form->SurfaceKindForForm() == SurfaceKind::Popup) return false;
  TCustomForm* old = screen_.activeForm_;
  if (old == form) return false;
  screen_.activeForm_ = form;
  if (old != nullptr) {
    old->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    old->Perform(CM_DEACTIVATE);
  }
  if (form == nullptr || screen_.activeForm_ != form) return false;
  form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  form->Perform(CM_ACTIVATE);
  return true;
}

void TApplication::SetCaptureControl(TControl* control) {
  captureControl_ = control;
}

void TApplication::SetMouseControl(TControl* control) {
  if (control == mouseControl_) return;
  TControl* old = mouseControl_;
  mouseControl_ = control;
  if (old != nullptr) old->Perform(CM_MOUSELEAVE, 0, 0);
  // A leave handler may have moved things so that the pointer is elsewhere now.
  if (control != nullptr && mouseControl_ == control) control->Perform(CM_MOUSEENTER, 0, 0);
}

void TApplication::ControlDestroyed(TControl* control) {
  if (mouseControl_ == control) mouseControl_ = nullptr;
  if (captureControl_ == control) captureControl_ = nullptr;
  if (lastPressControl_ == control) lastPressControl_ = nullptr;
}

void TApplication::FormDestroyed(TCustomForm* form) {
  if (frameForm_ == form) frameForm_ = nullptr;
  if (seenThroughFrame_ == form) seenThroughFrame_ = nullptr;
  if (screen_.activeForm_ == form) screen_.activeForm_ = nullptr;
  if (mainForm_ == form) mainForm_ = nullptr;
  if (modalForm_ == form) modalForm_ = nullptr;
}

bool TApplication::Blocked(const TCustomForm& form) const {
  return modalForm_ != nullptr && &form != modalForm_ &&
         form.SurfaceKindForForm() != SurfaceKind::Popup;
}

void TApplication::ReturnToModalForm() {
  SurfaceId surface = modalForm_->Surface();
  if (surface == 0) return;
  ActivateForm(modalForm_);
  backend_->Raise(surface);
  // The window system gave the focus to the window that was clicked; take it back even when
  // the modal form is still the active one here.
  AskFocus(surface);
}

TControl* TApplication::TargetAt(TCustomForm& form, TPoint local) const {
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

void TApplication::PointerMoved(SurfaceId surface, TPoint local) {
  TCustomForm* form = FormOfSurface(surface);
  if (form == nullptr || terminated_) return;
  frameForm_ = nullptr;
  seenThroughFrame_ = nullptr;
  if (Blocked(*form)) {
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

void TApplication::PointerLeftSurfaces() {
  if (!terminated_) PointerOffSurfaces();
}

void TApplication::PointerOffSurfaces() {
  const TPoint pointer = backend_->PointerPosition();
  // On the margin of a frame of ours that the window manager does not draw, the user sees the
  // pointer on the window below it, and the window system tells nothing of moves there.
  if (TCustomForm* below = FormSeenThroughFrame(pointer)) {
    TRect content = below->ContentRectOnScreen();
    PointerMoved(below->Surface(), {pointer.X - content.Left, pointer.Y - content.Top});
    seenThroughFrame_ = below;
    frameCheckDue_ = backend_->NowMs() + kFrameCheckMs;
    return;
  }
  seenThroughFrame_ = nullptr;
  // A window's frame belongs to it, as its non-client area does: the pointer leaves the
  // window only when it leaves the frame too.
  frameForm_ = FormFramingPoint(pointer);
  if (frameForm_ != nullptr) frameCheckDue_ = backend_->NowMs() + kFrameCheckMs;
  SetMouseControl(frameForm_);
}

TCustomForm* TApplication::FormSeenThroughFrame(TPoint screen) const {
  TCustomForm* framing = FormOfSurface(backend_->SurfaceFramingPointer());
  // Within the extents the window manager reports, the frame is drawn: the pointer is on it.
  if (framing == nullptr || framing->BoundsRect().Contains(screen)) return nullptr;
  TCustomForm* found = nullptr;
  for (TCustomForm* form : screen_.forms_) {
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

TCustomForm* TApplication::FormFramingPoint(TPoint screen) const {
  TCustomForm* found = nullptr;
  for (TCustomForm* form : screen_.forms_) {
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

bool TApplication::CheckPointerOnFrame() {
  if (!PointerUnreported() || backend_->NowMs() < frameCheckDue_) return false;
  TControl* before = mouseControl_;
  PointerOffSurfaces();
  return mouseControl_ != before;
}

void TApplication::ButtonChanged(SurfaceId surface, TPoint local, MouseButton button, bool down,
                                 InputState state) {
  TCustomForm* form = FormOfSurface(surface);
  // Once the main form has closed, input that was queued behind the closing click (a second
  // click, a key) acts no more: the program is ending.
  if (form == nullptr || terminated_) return;
  if (Blocked(*form)) {
    if (down) ReturnToModalForm();
    return;
  }
  TMenuBar* bar = form->MenuBar();
  if (bar != nullptr && local.Y < form->MenuBarHeight() && captureControl_ == nullptr) {
    if (!form->Active() && down) ActivateForm(form);
    if (button == MouseButton::Left) down ? bar->MouseDown(local) : bar->MouseUp(local);
    return;
  }
  // A click in the client area ends menu mode.
  if (bar != nullptr && down) bar->Cancel();
  TControl* target = captureControl_ != nullptr ? captureControl_ : TargetAt(*form, local);
  TRect content = form->ContentRectOnScreen();
  TPoint screenPoint{content.Left + local.X, content.Top + local.Y};
  bool doubleClick = false;
  if (down) {
    if (!form->Active()) {
      // Without a window manager nobody else raises a window that is clicked.
      form->BringToFront();
      ActivateForm(form);
    }
    auto* win = dynamic_cast<TWinControl*>(target);
    if (win != nullptr && win->FocusOnClick() && win->CanFocus()) win->SetFocus();
    int64_t now = backend_->NowMs();
    doubleClick = target == lastPressControl_ && button == lastPressButton_ &&
                  now - lastPressTime_ <= kDoubleClickMs &&
                  std::abs(screenPoint.X - lastPressPoint_.X) <= kDoubleClickSlop &&
                  std::abs(screenPoint.Y - lastPressPoint_.Y) <= kDoubleClickSlop &&
                  target->ControlStyle().Has(csDoubleClicks);
    // A third press starts a new click, not another double click.
    lastPressControl_ = doubleClick ? nullptr : target;
    lastPressButton_ = button;
    lastPressTime_ = now;
    lastPressPoint_ = screenPoint;
  }
  uintptr_t shift = ShiftBits(state);
  target->Perform(ButtonMessage(button, down, doubleClick), shift,
                  PointToLParam(target->ScreenToClient(screenPoint)));
}

// The wheel goes to the control under the pointer (or the one holding it), and up its parents
// until one of them scrolls.
void TApplication::WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                               InputState) {
  TCustomForm* form = FormOfSurface(surface);
  if (form == nullptr || Blocked(*form) || local.Y < form->MenuBarHeight()) return;
  TControl* target = captureControl_ != nullptr ? captureControl_ : TargetAt(*form, local);
  for (TControl* c = target; c != nullptr; c = c->Parent()) {
    if (c->Enabled() && c->MouseWheel(notchesX, notchesY)) return;
  }
}

void TApplication::KeyPressed(SurfaceId surface, Key key, const std::string& character,
                              InputState state) {
  TCustomForm* form = FormOfSurface(surface);
  if (form != nullptr && !terminated_ && !Blocked(*form)) form->HandleKey(key, character, state);
}

void TApplication::FocusChanged(SurfaceId surface, bool focused) {
  TCustomForm* form = FormOfSurface(surface);
  // While a focus request of ours settles, the window system's reports only confirm it.
  if (pendingFocus_ != 0 && backend_->NowMs() - pendingFocusTime_ < kFocusSettleMs) {
    if (focused && surface == pendingFocus_) {
      pendingFocus_ = 0;
      overtakenFocus_ = 0;
    } else if (focused && surface == overtakenFocus_) {
      // A window manager carried out our earlier request after the later one (one that judges
      // a request by the focus it last saw drops the later as done already): ask again.
      overtakenFocus_ = 0;
      backend_->Focus(pendingFocus_);
    }
    return;
  }
  pendingFocus_ = 0;
  overtakenFocus_ = 0;
  if (focused) {
    if (form == nullptr || !form->Visible()) return;
    if (Blocked(*form)) {
      ReturnToModalForm();
    } else {
      // The window system has given it the focus already. Asking again, with a newer time,
      // would outlast the user's next click elsewhere: a window manager that has meanwhile
      // moved the focus on would hand it back, and the two windows would trade it.
      NoteActiveForm(form);
    }
  } else if (form != nullptr && screen_.activeForm_ == form) {
    NoteActiveForm(nullptr);
  }
}

void TApplication::CloseRequested(SurfaceId surface) {
  TCustomForm* form = FormOfSurface(surface);
  if (form != nullptr && !Blocked(*form)) form->Close();
}

void TApplication::Exposed(SurfaceId surface, TRect area) {
  if (TCustomForm* form = FormOfSurface(surface)) form->SurfaceExposed(area);
}

void TApplication::Configured(SurfaceId surface, TRect content) {
  if (TCustomForm* form = FormOfSurface(surface)) form->SurfaceConfigured(content);
}

}  // namespace ui
