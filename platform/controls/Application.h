#pragma once
// The application object: the message loop that serves posted messages, input, timers and
// painting; the main form and ending the program; the report of exceptions that escape a
// handler; and the screen (forms, size, pointer).

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "controls/Form.h"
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

class TApplication : public TComponent, public TAccessible, private BackendSink {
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
  TControl* MouseControl() const { return mouseControl_; }
  TControl* CaptureControl() const { return captureControl_; }
  void SetCaptureControl(TControl* control);
  // Forget a control that is going away.
  void ControlDestroyed(TControl* control);
  void FormDestroyed(TCustomForm* form);
  TCustomForm* FormOfSurface(SurfaceId surface) const;

  // A modal loop: runs the loop until done() is true or the program ends.
  void RunModal(const std::function<bool()>& done);
  // While set, only this form (and drop-downs) takes pointer and keyboard input; the others
  // send the user back to it.
  TCustomForm* ModalForm() const { return modalForm_; }
  void SetModalForm(TCustomForm* form) { modalForm_ = form; }

  // Pointer crossing: tells the control the pointer left and the control it entered.
  void SetMouseControl(TControl* control);

 private:
  void InitForm(TCustomForm& form);
  bool ProcessOne();
  bool PaintForms();
  bool FramesOnScreen() const;
  bool RunIdleWork();
  int WaitTimeout() const;
  void Notification(TComponent* component, TOperation operation) override;

  // BackendSink.
  void PointerMoved(SurfaceId surface, TPoint local) override;
  void PointerLeftSurfaces() override;
  void ButtonChanged(SurfaceId surface, TPoint local, MouseButton button, bool down,
                     InputState state) override;
  void WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                   InputState state) override;
  void KeyPressed(SurfaceId surface, Key key, const std::string& character,
                  InputState state) override;
  void FocusChanged(SurfaceId surface, bool focused) override;
  void CloseRequested(SurfaceId surface) override;
  void Exposed(SurfaceId surface, TRect area) override;
  void Configured(SurfaceId surface, TRect content) override;

  TControl* TargetAt(TCustomForm& form, TPoint local) const;
  // The pointer is over none of our windows' insides: on the frame of one of them (which then
  // counts as over that window) or elsewhere.
  void PointerOffSurfaces();
  // The shown form whose frame, not inside, holds the screen point; stay-on-top ones first.
  TCustomForm* FormFramingPoint(TPoint screen) const;
  // The shown form whose inside holds the screen point where that lies under the undrawn
  // margin of another of our windows' frames, or none.
  TCustomForm* FormSeenThroughFrame(TPoint screen) const;
  // Whether the pointer rests where the window system reports no moves: the loop looks.
  bool PointerUnreported() const { return frameForm_ != nullptr || seenThroughFrame_ != nullptr; }
  // While the pointer rests on a frame, looks again whether it left it; true if it did.
  bool CheckPointerOnFrame();
  // Whether form is blocked by a modal form; a press on a blocked form brings the modal one back.
  bool Blocked(const TCustomForm& form) const;
  void ReturnToModalForm();
  // Makes form the active one here and tells the forms; whether form is active afterwards.
  bool NoteActiveForm(TCustomForm* form);
  // Asks the window system for the focus on surface, and notes the request until it settles.
  void AskFocus(SurfaceId surface);

  std::unique_ptr<Backend> backend_;
  TScreen screen_;
  TCustomForm* mainForm_ = nullptr;
  TCustomForm* modalForm_ = nullptr;
  std::string title_;
  bool terminated_ = false;
  TControl* mouseControl_ = nullptr;
  TControl* captureControl_ = nullptr;
  // The form whose frame the pointer is on: the window system reports nothing while the
  // pointer is over a window manager's frame or another program's window, so the loop looks.
  TCustomForm* frameForm_ = nullptr;
  // The form the pointer shows over through such a margin.
  TCustomForm* seenThroughFrame_ = nullptr;
  int64_t frameCheckDue_ = 0;
  // The last press, to tell a double click from two clicks.
  TControl* lastPressControl_ = nullptr;
  MouseButton lastPressButton_ = MouseButton::Left;
  int64_t lastPressTime_ = -1000000;
  TPoint lastPressPoint_;
  SurfaceId pendingFocus_ = 0;
  int64_t pendingFocusTime_ = 0;
  // The request pendingFocus_ took over from while that one was still settling.
  SurfaceId overtakenFocus_ = 0;
  struct IdleWork {
    TComponent* owner;
    std::function<void()> work;
  };
  std::deque<IdleWork> idleWork_;
};

extern TApplication* Application;

// The screen of the running application.
TScreen& Screen();
// The pointer's position on the screen.
TPoint GetCursorPos();

// Window timers on the application's clock: WM_TIMER with WParam id goes to handle every
// periodMs. SetTimer fails (false) when the window system has no timer left.
bool SetTimer(HWND handle, uintptr_t id, uint32_t periodMs);
bool KillTimer(HWND handle, uintptr_t id);

}  // namespace ui
