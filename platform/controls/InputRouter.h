#pragma once
// Input from the window system to the controls, one input at a time in the order given and
// judged by its own time: pointer crossing and capture, presses and double clicks, the wheel,
// keys, focus reports, and the pointer on frames of ours, where the window system reports
// nothing. What an input posts runs before the next input.

#include <functional>
#include <optional>
#include <string>

#include "backend/Backend.h"
#include "controls/FocusRequests.h"

namespace ui {

class TApplication;
class TControl;
class TCustomForm;

class TInputRouter final : public BackendSink {
 public:
  explicit TInputRouter(TApplication& app);

  TControl* MouseControl() const { return mouseControl_; }
  TControl* CaptureControl() const { return captureControl_; }
  void SetCaptureControl(TControl* control) { captureControl_ = control; }
  // The control holding the pointer lets go: the release of its press would reach a form
  // that a modal one blocks, and be dropped.
  void CancelCapture();
  // Pointer crossing: tells the control the pointer left and the control it entered.
  void SetMouseControl(TControl* control);
  // Where the pointer was at the newest pointer input handled.
  TPoint PointerAt() const;
  // Asks for the keyboard focus on surface for the input being handled.
  void AskFocus(SurfaceId surface);
  // When the loop must look where the pointer went: it rests on a frame of ours, where the
  // window system reports no moves.
  std::optional<int64_t> FrameCheckDue() const;
  // Looks, if it is time; true when the pointer left the frame.
  bool CheckPointerOnFrame();
  // Forget a control or form that is going away.
  void ControlDestroyed(TControl* control);
  void FormDestroyed(TCustomForm* form);

  // BackendSink.
  void PointerMoved(SurfaceId surface, TPoint local, EventTime time) override;
  void PointerLeftSurfaces(TPoint screen, EventTime time) override;
  void ButtonChanged(SurfaceId surface, TPoint local, MouseButton button, bool down,
                     InputState state, EventTime time) override;
  void WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                   InputState state, EventTime time) override;
  void KeyPressed(SurfaceId surface, Key key, const std::string& character, InputState state,
                  EventTime time) override;
  void FocusChanged(SurfaceId surface, bool focused, EventTime time) override;
  void CloseRequested(SurfaceId surface) override;
  void Exposed(SurfaceId surface, TRect area) override;
  void Configured(SurfaceId surface, TRect content) override;

 private:
  // Handles one input at its time, then what it posted.
  void HandleInput(EventTime time, const std::function<void()>& handle);
  void MovePointer(SurfaceId surface, TPoint local);
  void ChangeButton(SurfaceId surface, TPoint local, MouseButton button, bool down,
                    InputState state, EventTime time);
  void ChangeFocus(SurfaceId surface, bool focused, EventTime time);
  void NotePointer(const TCustomForm& form, TPoint local);
  TControl* TargetAt(TCustomForm& form, TPoint local) const;
  // The pointer is over none of our windows' insides: on the frame of one of them (which then
  // counts as over that window) or elsewhere.
  void PointerOffSurfaces(TPoint pointer);
  // The shown form whose frame, not inside, holds the screen point; stay-on-top ones first.
  TCustomForm* FormFramingPoint(TPoint screen) const;
  // The shown form whose inside holds the screen point where that lies under the undrawn
  // margin of another of our windows' frames, or none.
  TCustomForm* FormSeenThroughFrame(TPoint screen) const;
  // Whether the pointer rests where the window system reports no moves: the loop looks.
  bool PointerUnreported() const { return frameForm_ != nullptr || seenThroughFrame_ != nullptr; }
  // A press on a form that a modal one blocks brings the modal one back.
  void ReturnToModalForm();

  TApplication& app_;
  Backend& backend_;
  TFocusRequests focus_;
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
  EventTime lastPressTime_ = -1000000;
  TPoint lastPressPoint_;
  // The window system's time of the newest input handled: what the program does now, the
  // user asked for then.
  EventTime inputTime_ = 0;
  std::optional<TPoint> pointerAt_;
};

}  // namespace ui
