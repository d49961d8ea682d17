#pragma once
// Windowed controls: they hold child controls, take the keyboard focus, have a handle that
// messages can be posted to, and lay out their children (alignment and anchors). Painting goes
// into the form's surface: the control first, then its graphic children in their order, then
// its windowed children in theirs.

#include <memory>
#include <set>
#include <vector>

#include "controls/Control.h"
#include "core/MessageQueue.h"
#include "core/RectSet.h"

namespace ui {

enum class Key;
struct InputState;

class TWinControl : public TControl, public TMessageTarget {
  UI_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // Children in the platform's order: graphic controls first, then windowed controls, each
  // group in its z-order (the painting order).
  int ControlCount() const;
  TControl* Controls(int index) const;
  bool ContainsControl(const TControl* control) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // The deepest visible, enabled child at client point p, or nullptr.
  TControl* ControlAtPos(TPoint p, bool allowDisabled = false) const;

  // A handle for posting messages to this control; made on first use.
  HWND Handle();
  void HandleMessage(TMessage& message) override { WndProc(message); }

  int TabOrder() const;
  void SetTabOrder(int value);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value) { tabStop_ = value; }
  bool CanFocus() const;
  bool Focused() const;
  // Gives this control the keyboard focus and activates its form; throws EInvalidOperation
  // when the control or its form cannot take it (hidden or disabled).
  virtual void SetFocus();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // Paints this control and its children into surface; origin is where the control's (0, 0)
  // lies in the surface and clip the part of the surface to paint.
  void PaintTree(TBitmap& surface, TPoint origin, const TRect& clip);
  // Runs BeforePaint of this control and of its children that lie in areas (surface
  // coordinates), parents before their children; prepared keeps each to one call. Returns
  // whether any ran: a control that moved may have brought others into areas.
  bool PrepareTree(const TRectSet& areas, std::set<const TControl*>& prepared);
  TCanvas& ControlCanvas();

  void Dispatch(TMessage& message) override;

  // Keyboard input sent to the focused control. Return true when the key was used.
  virtual bool KeyDown(Key key, InputState state);
  virtual bool KeyPress(const std::string& character);
  // Whether a click gives this control the focus, as native controls do.
  virtual bool FocusOnClick() const { return false; }

  // Lays the children out again: aligned ones first, then the anchored ones.
  void Realign();

  // The visible children, in their order; focus states for a control that takes the focus.
  AccRole AccRoleOf() const override { return AccRole::Panel; }
  AccStates AccStatesOf() const override;
  std::vector<TAccessible*> AccChildren() const override;
  // Labelled by the labels whose FocusControl it is.
  std::vector<AccRelation> AccRelations() const override;
  bool AccGrabFocus() override;

 protected:
  // Paints the control itself; the default fills the client area with Color unless opaque.
  virtual void PaintWindow(TCanvas& canvas);
  // Paints over the children, once they are painted: for marks that lie across them.
  virtual void PaintOverChildren(TCanvas& /*canvas*/) {}
  virtual void DoEnter();
  virtual void DoExit();
  void VisibleChanged() override;
  void Resize() override;

 private:
  friend class TControl;
  std::vector<TControl*>& ListFor(const TControl* control);
  void PaintChild(TControl* child, TBitmap& surface, TPoint origin, const TRect& clip);
  static bool Prepare(TControl& control, const TRectSet& areas,
                      std::set<const TControl*>& prepared);

  std::vector<TControl*> graphicControls_;
  std::vector<TControl*> winControls_;
  HWND handle_ = 0;
  bool tabStop_ = false;
  std::unique_ptr<TCanvas> canvas_;
  bool painting_ = false;  // PaintTree is painting this control itself
};

// A windowed control that draws itself on its canvas.
class TCustomControl : public TWinControl {
  UI_CLASS(TCustomControl, TWinControl)
 public:
  using TWinControl::TWinControl;
  TCanvas& Canvas() { return ControlCanvas(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(TCanvas& canvas) override;
};

}  // namespace ui
