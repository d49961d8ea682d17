#include "controls/Application.h"

#include <algorithm>
#include <cstdio>

#include "controls/Dialogs.h"
#include "controls/FrameMark.h"
#include "core/MessageQueue.h"
#include "core/Resources.h"
#include "streaming/Reader.h"

namespace ui {

TApplication* Application = nullptr;

namespace {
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
}  // namespace

UI_DEFINE_CLASS(TApplication, TComponent) {}

int TScreen::Width() const { return Application->GetBackend().ScreenSize().cx; }
int TScreen::Height() const { return Application->GetBackend().ScreenSize().cy; }

TWinControl* TScreen::ActiveControl() const {
  return activeForm_ != nullptr ? activeForm_->ActiveControl() : nullptr;
}

TScreen& Screen() { return Application->Screen(); }

TPoint GetCursorPos() { return Application->Input().PointerAt(); }

bool SetTimer(HWND handle, uintptr_t id, uint32_t periodMs) {
  return TMessageQueue::Instance().SetTimer(handle, id, periodMs,
                                            Application->GetBackend().NowMs());
}

bool KillTimer(HWND handle, uintptr_t id) {
  return TMessageQueue::Instance().KillTimer(handle, id);
}

TApplication::TApplication(std::unique_ptr<Backend> backend)
    : TComponent(nullptr), backend_(std::move(backend)), input_(*this) {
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
  Guard([&] { backend_->WaitEvents(input_, WaitTimeout()); });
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
  Guard([&] { did = backend_->WaitEvents(input_, 0); });
  if (did) return true;
  Guard([&] { did = input_.CheckPointerOnFrame(); });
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
  if (auto frameCheck = input_.FrameCheckDue(); frameCheck && (!due || *frameCheck < *due)) {
    due = frameCheck;
  }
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
  if (NoteActiveForm(form) && form->Surface() != 0) input_.AskFocus(form->Surface());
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

// The release of a press made before the modal form came would reach a blocked form and be
// dropped: the control that holds the pointer lets go now, as on the class library's desktop.
void TApplication::SetModalForm(TCustomForm* form) {
  modalForm_ = form;
  if (form != nullptr) input_.CancelCapture();
}

void TApplication::ControlDestroyed(TControl* control) { input_.ControlDestroyed(control); }

void TApplication::FormDestroyed(TCustomForm* form) {
  input_.FormDestroyed(form);
  if (screen_.activeForm_ == form) screen_.activeForm_ = nullptr;
  if (mainForm_ == form) mainForm_ = nullptr;
  if (modalForm_ == form) modalForm_ = nullptr;
}

bool TApplication::Blocked(const TCustomForm& form) const {
  return modalForm_ != nullptr && &form != modalForm_ &&
         form.SurfaceKindForForm() != SurfaceKind::Popup;
}

}  // namespace ui
