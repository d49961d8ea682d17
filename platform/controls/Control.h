#pragma once
// The control: a component with a place on its parent, visibility, enabling, alignment,
// anchors, size constraints, colour and font, mouse handling and the pointer crossing
// notifications.

#include <functional>
#include <memory>
#include <string>

#include "core/Accessible.h"
#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/Messages.h"
#include "core/Set.h"
#include "core/Strings.h"
#include "core/Types.h"
#include "graphics/Canvas.h"
#include "graphics/Color.h"
#include "graphics/Font.h"

namespace ui {

class TWinControl;
class TCustomForm;
enum class Key;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// The form border styles; a control's TBorderStyle uses the first two.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

template <> struct EnumTraits<TAlign> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TAnchorKind> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TBevelCut> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TFormBorderStyle> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TAlignment> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TScrollStyle> { static const EnumInfo& Info(); };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Mouse messages as the controls receive them; coordinates are client coordinates.
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t CM_ACTIVATE = CM_BASE + 0;
constexpr uint32_t CM_DEACTIVATE = CM_BASE + 1;

// Packs client coordinates into LParam, as the window system does.
inline intptr_t PointToLParam(TPoint p) {
  return static_cast<intptr_t>((static_cast<uint32_t>(p.Y & 0xFFFF) << 16) |
                               static_cast<uint32_t>(p.X & 0xFFFF));
}
inline TPoint LParamToPoint(intptr_t l) {
  return {static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF)};
}

class TSizeConstraints : public TPersistent {
  UI_CLASS(TSizeConstraints, TPersistent)
 public:
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MaxHeight() const { return maxHeight_; }
  void SetMinWidth(int v) { Set(minWidth_, v); }
  void SetMinHeight(int v) { Set(minHeight_, v); }
  void SetMaxWidth(int v) { Set(maxWidth_, v); }
  void SetMaxHeight(int v) { Set(maxHeight_, v); }
  // Width and height held inside the limits (0 means no limit).
  void Apply(int& width, int& height) const;
  void Assign(const TPersistent& source) override;

  TNotifyEvent OnChange;

 private:
  void Set(int& field, int value);
  int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};

enum TControlStyleItem { csOpaque, csAcceptsControls, csSetCaption, csClickEvents,
                         csCaptureMouse, csDoubleClicks };
using TControlStyle = TSet<TControlStyleItem>;

class TControl : public TComponent, public TAccessible {
  UI_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // What assistive technology is told: the caption as the name, visibility and enabling as
  // states, the parent as parent, the place on the screen.
  AccRole AccRoleOf() const override { return AccRole::Filler; }
  std::string AccName() const override;
  std::string AccDescription() const override { return hint_; }
  AccStates AccStatesOf() const override;
  TAccessible* AccParent() const override;
  std::optional<TRect> AccBounds() const override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  void SetParentComponent(TComponent* parent) override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  virtual TRect ClientRect() const { return {0, 0, width_, height_}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
  void SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }
  virtual void SetClientSize(int width, int height);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent up to a showing form.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool value);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors value);
  TSizeConstraints* Constraints() { return &constraints_; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  TFont* Font() { return &font_; }
  const TFont& GetFont() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value) { showHint_ = value; }
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value) { parentShowHint_ = value; }

  TControlStyle ControlStyle() const { return style_; }
  void SetControlStyle(TControlStyle style) { style_ = style; }
  bool IsDesigning() const { return InState(csDesigning); }

  // Marks the control's area for painting at the next paint of its form.
  virtual void Invalidate();
  // Paints the control's form now.
  void Repaint();
  void Update();
  virtual void BringToFront();
  void SendToBack();

  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  // Sends a message to this control now and returns its result.
  intptr_t Perform(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
  virtual void WndProc(TMessage& message);
  void Dispatch(TMessage& message) override;

  // The mouse wheel turned over this control by notches (positive: down, or right for a
  // sideways wheel); true when the control scrolled. Unused turns go to the parent.
  virtual bool MouseWheel(int /*notchesX*/, int /*notchesY*/) { return false; }
  // A form offers Enter and Escape to every control (a default or cancel button takes them)
  // when the focused control did not use the key; true when used.
  virtual bool DialogKey(Key) { return false; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // The platform's click notification: fires OnClick.
  virtual void Click();
  virtual void DblClick();

 protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The press this control saw will not be released to it (WM_CANCELMODE).
  virtual void CancelMode() { clicked_ = false; }
  // The pointer entered or left this control (CM_MOUSEENTER, CM_MOUSELEAVE).
  virtual void MouseEnter(TMessage& message);
  virtual void MouseLeave(TMessage& message);
  // A size the control would rather have; return false to refuse any change.
  virtual bool CanAutoSize(int& newWidth, int& newHeight);
  void AdjustSize();
  virtual void Resize();
  virtual void TextChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  virtual void ColorChanged() { Invalidate(); }
  virtual void VisibleChanged() {}
  // Runs just before the control is painted, while nothing paints: the one moment in which a
  // control may move or resize itself for that paint. Painting itself only draws.
  virtual void BeforePaint() {}
  virtual void EnabledChanged() { Invalidate(); }
  void Loaded() override;

  // Keeps the distances that the anchors promise when the parent's client size changes.
  void UpdateAnchorRules();
  void ApplyAnchors(TSize parentClient);
  friend class TWinControl;

  // The control's own rectangle in its form's surface, clipped to its parents.
  TRect SurfaceRect() const;
  // Where the control's (0, 0) lies in its form's surface.
  TPoint SurfaceOrigin() const;

 private:
  void HandleMouse(TMessage& message);
  void ParentFontChanged();
  void ParentColorChanged();

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  TSizeConstraints constraints_;
  bool autoSize_ = false;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  TFont font_;
  bool parentFont_ = true;
  std::string caption_;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TControlStyle style_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  bool clicked_ = false;
  bool settingBounds_ = false;
  // Where the anchors hold the control: its edges and centre against the parent's client
  // size when they were taken.
  TRect anchorBounds_;
  TSize anchorParentSize_;
  bool anchorRulesValid_ = false;
};

// The form a control is on, or nullptr.
TCustomForm* GetParentForm(const TControl* control);

}  // namespace ui
