#pragma once
// The application object: the message loop that serves posted messages, input (through its
// input router), timers and painting; the main form and ending the program; activation and
// modal forms; the report of exceptions that escape a handler; and the screen (forms, size,
// pointer).

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "controls/Form.h"
#include "controls/InputRouter.h"
#include "core/Component.h"

namespace ui {

class TScreen {
 public:
  int Width() const;
  int Height() const;
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
  TCustomForm* ActiveForm() const { return activeForm_; }
  TWinControl* ActiveControl() const;

 private:
  friend class TApplication;
  friend class TCustomForm;
  std::vector<TCustomForm*> forms_;
  TCustomForm* activeForm_ = nullptr;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent, public TAccessible {
  UI_CLASS(TApplication, TComponent)
 public:
  explicit TApplication(std::unique_ptr<Backend> backend);
  ~TApplication() override;

  Backend& GetBackend() { return *backend_; }

  // The root of what assistive technology sees: the program, with its shown windows
  // (ApplicationAccess.cpp).
  AccRole AccRoleOf() const override { return AccRole::Application; }
  std::string AccName() const override { return title_; }
  TAccessible* AccParent() const override { return nullptr; }
  std::vector<TAccessible*> AccChildren() const override;
  TScreen& Screen() { return screen_; }

  // Creates a form owned by the application from the description compiled in for its class
  // ("<class name>.form"), if there is one. The first form created becomes the main form.
  template <class T>
  T* CreateForm() {
    T* form = new T(this);
    InitForm(*form);
    return form;
  }
  TCustomForm* MainForm() const { return mainForm_; }
  // The program's name for people; message boxes about errors carry it as their caption.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  // Shows the main form and runs the loop until Terminate.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Runs one step of the loop; waits for an event when there is nothing to do.
  void HandleMessage();
  // Runs the loop until nothing is left to do now (messages, input, due timers, painting,
  // idle work), without waiting.
  void ProcessMessages();
  // Work that can wait until what is shown is on the screen: the loop runs it a piece at a
  // time when it has nothing else to do and every shown form's pixels are on the screen. The
  // work of an owner that goes away is dropped with it.
  void WhenIdle(TComponent* owner, std::function<void()> work);

  // Reports an exception that escaped a handler: OnException if assigned, otherwise a message
  // box with its text.
  void HandleException(const std::exception& e);
  TExceptionEvent OnException;

  // Runs action, sending any exception to HandleException.
  void Guard(const std::function<void()>& action);

  // Focus and activation.
  void ActivateForm(TCustomForm* form);
  TControl* MouseControl() const { return input_.MouseControl(); }
  TControl* CaptureControl() const { return input_.CaptureControl(); }
  void SetCaptureControl(TControl* control) { input_.SetCaptureControl(control); }
  // Forget a control that is going away.
  void ControlDestroyed(TControl* control);
  void FormDestroyed(TCustomForm* form);
  TCustomForm* FormOfSurface(SurfaceId surface) const;

  // A modal loop: runs the loop until done() is true or the program ends.
  void RunModal(const std::function<bool()>& done);
  // While set, only this form (and drop-downs) takes pointer and keyboard input; the others
  // send the user back to it.
  TCustomForm* ModalForm() const { return modalForm_; }
  // A control holding the pointer is told to let go (WM_CANCELMODE) when a modal form comes.
  void SetModalForm(TCustomForm* form);

  // Pointer crossing: tells the control the pointer left and the control it entered.
  void SetMouseControl(TControl* control) { input_.SetMouseControl(control); }
  const TInputRouter& Input() const { return input_; }

 private:
  friend class TInputRouter;
  void InitForm(TCustomForm& form);
  bool ProcessOne();
  bool PaintForms();
  bool FramesOnScreen() const;
  bool RunIdleWork();
  int WaitTimeout() const;
  void Notification(TComponent* component, TOperation operation) override;
  // Whether form is blocked by a modal form: it takes no input then.
  bool Blocked(const TCustomForm& form) const;
  // Makes form the active one here and tells the forms; whether form is active afterwards.
  bool NoteActiveForm(TCustomForm* form);

  std::unique_ptr<Backend> backend_;
  TInputRouter input_;
  TScreen screen_;
  TCustomForm* mainForm_ = nullptr;
  TCustomForm* modalForm_ = nullptr;
  std::string title_;
  bool terminated_ = false;
  struct IdleWork {
    TComponent* owner;
    std::function<void()> work;
  };
  std::deque<IdleWork> idleWork_;
};

extern TApplication* Application;

// The screen of the running application.
TScreen& Screen();
// The pointer's position on the screen, as of the input being handled (TInputRouter::PointerAt).
TPoint GetCursorPos();

// Window timers on the application's clock: WM_TIMER with WParam id goes to handle every
// periodMs. SetTimer fails (false) when the window system has no timer left.
bool SetTimer(HWND handle, uintptr_t id, uint32_t periodMs);
bool KillTimer(HWND handle, uintptr_t id);

}  // namespace ui
