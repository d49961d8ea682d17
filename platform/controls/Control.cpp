#include "controls/Control.h"

#include <algorithm>

#include "controls/Application.h"
#include "controls/Form.h"
#include "controls/Menus.h"
#include "controls/WinControl.h"

namespace ui {

const EnumInfo& EnumTraits<TAlign>::Info() {
  static const EnumInfo info = MakeEnumInfo(
      "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  return info;
}
const EnumInfo& EnumTraits<TAnchorKind>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
  return info;
}
const EnumInfo& EnumTraits<TBevelCut>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
  return info;
}
const EnumInfo& EnumTraits<TFormBorderStyle>::Info() {
  static const EnumInfo info = MakeEnumInfo(
      "TFormBorderStyle",
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  return info;
}
const EnumInfo& EnumTraits<TAlignment>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  return info;
}
const EnumInfo& EnumTraits<TScrollStyle>::Info() {
  static const EnumInfo info =
      MakeEnumInfo("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  return info;
}

UI_DEFINE_CLASS(TSizeConstraints, TPersistent) {
  c.Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0);
  c.Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0);
  c.Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0);
  c.Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
}

void TSizeConstraints::Set(int& field, int value) {
  if (field == value) return;
  field = value;
  if (OnChange) OnChange(this);
}

void TSizeConstraints::Apply(int& width, int& height) const {
  if (maxWidth_ > 0) width = std::min(width, maxWidth_);
  if (maxHeight_ > 0) height = std::min(height, maxHeight_);
  width = std::max(width, minWidth_);
  height = std::max(height, minHeight_);
}

void TSizeConstraints::Assign(const TPersistent& source) {
  auto* other = dynamic_cast<const TSizeConstraints*>(&source);
  if (other == nullptr) return TPersistent::Assign(source);
  minWidth_ = other->minWidth_;
  minHeight_ = other->minHeight_;
  maxWidth_ = other->maxWidth_;
  maxHeight_ = other->maxHeight_;
  if (OnChange) OnChange(this);
}

// Properties every control has; each class publishes the ones its descriptions may set.
UI_DEFINE_CLASS(TControl, TComponent) {
  c.Property("Left", &TControl::Left, &TControl::SetLeft);
  c.Property("Top", &TControl::Top, &TControl::SetTop);
  c.Property("Width", &TControl::Width, &TControl::SetWidth);
  c.Property("Height", &TControl::Height, &TControl::SetHeight);
  c.Property("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth).Unpublished();
  c.Property("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight).Unpublished();
  c.Property("Align", &TControl::Align, &TControl::SetAlign, alNone).Unpublished();
  c.Property("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop})
      .Unpublished();
  c.Object<TSizeConstraints>("Constraints", &TControl::Constraints).Unpublished();
  c.Property("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, false).Unpublished();
  c.Property("Caption", &TControl::Caption, &TControl::SetCaption).Unpublished();
  c.Property("Color", &TControl::Color, &TControl::SetColor).Unpublished();
  c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Unpublished();
  c.Object<TFont>("Font", &TControl::Font).Unpublished();
  c.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true).Unpublished();
  c.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled, true).Unpublished();
  c.Property("Visible", &TControl::Visible, &TControl::SetVisible, true).Unpublished();
  c.Property("Hint", &TControl::Hint, &TControl::SetHint).Unpublished();
  c.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Unpublished();
  c.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
      .Unpublished();
  c.Field("OnClick", &TControl::OnClick).Unpublished();
  c.Field("OnDblClick", &TControl::OnDblClick).Unpublished();
  c.Field("OnResize", &TControl::OnResize).Unpublished();
  c.Field("OnMouseDown", &TControl::OnMouseDown).Unpublished();
  c.Field("OnMouseUp", &TControl::OnMouseUp).Unpublished();
  c.Field("OnMouseMove", &TControl::OnMouseMove).Unpublished();
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.OnChange = [this](TObject*) {
    parentFont_ = false;
    FontChanged();
  };
  constraints_.OnChange = [this](TObject*) { SetBounds(left_, top_, width_, height_); };
}

TControl::~TControl() {
  Destroying();
  if (Application != nullptr) Application->ControlDestroyed(this);
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_ != nullptr) {
    Invalidate();
    parent_->RemoveControl(this);
  }
  if (parent != nullptr) {
    parent->InsertControl(this);
    if (parentFont_) ParentFontChanged();
    if (parentColor_) ParentColorChanged();
    UpdateAnchorRules();
    Invalidate();
  }
}

void TControl::SetParentComponent(TComponent* parent) {
  if (auto* win = dynamic_cast<TWinControl*>(parent)) SetParent(win);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  constraints_.Apply(width, height);
  // Sizing to the contents waits until the control is placed, as it waits for a window.
  if (autoSize_ && parent_ != nullptr && !InState(csLoading) && !settingBounds_) {
    int w = width, h = height;
    if (CanAutoSize(w, h)) {
      width = w;
      height = h;
    }
  }
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // A form's place is its window's, not pixels of a parent: moving it changes none of its
  // pixels, and a new size gets a new bitmap, painted whole.
  const bool ownWindow = parent_ == nullptr;
  if (!ownWindow) Invalidate();
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (!settingBounds_) UpdateAnchorRules();
  if (!ownWindow) Invalidate();
  if (resized) Resize();
  // An aligned control goes back where its alignment puts it, and its neighbours make room.
  if (align_ != alNone && parent_ != nullptr && !settingBounds_) parent_->Realign();
}

void TControl::SetClientSize(int width, int height) {
  TRect client = ClientRect();
  SetBounds(left_, top_, width_ + (width - client.Width()), height_ + (height - client.Height()));
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
    if (c->parent_ == nullptr) return dynamic_cast<const TCustomForm*>(c) != nullptr;
  }
  return false;
}

void TControl::SetVisible(bool value) {
  if (visible_ == value) return;
  if (!value) Invalidate();
  visible_ = value;
  if (value) Invalidate();
  VisibleChanged();
  if (parent_ != nullptr && align_ != alNone) parent_->Realign();
}

void TControl::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  EnabledChanged();
}

void TControl::SetAlign(TAlign value) {
  if (align_ == value) return;
  align_ = value;
  if (parent_ != nullptr) parent_->Realign();
}

void TControl::SetAnchors(TAnchors value) {
  if (anchors_ == value) return;
  anchors_ = value;
  UpdateAnchorRules();
}

void TControl::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  if (value) AdjustSize();
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::AdjustSize() {
  if (!autoSize_ || parent_ == nullptr || InState(csLoading)) return;
  int w = width_, h = height_;
  if (CanAutoSize(w, h)) SetBounds(left_, top_, w, h);
}

void TControl::SetColor(TColor value) {
  if (color_ == value && !parentColor_) return;
  color_ = value;
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  if (parentColor_ == value) return;
  parentColor_ = value;
  if (value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || parent_ == nullptr) return;
  color_ = parent_->Color();
  ColorChanged();
}

void TControl::SetParentFont(bool value) {
  if (parentFont_ == value) return;
  parentFont_ = value;
  if (value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || parent_ == nullptr) return;
  TNotifyEvent keep = std::move(font_.OnChange);
  font_.Assign(*parent_->Font());
  font_.OnChange = std::move(keep);
  FontChanged();
  if (auto* win = dynamic_cast<TWinControl*>(this)) {
    for (int i = 0; i < win->ControlCount(); ++i) win->Controls(i)->ParentFontChanged();
  }
}

void TControl::SetCaption(const std::string& value) {
  if (caption_ == value) return;
  caption_ = value;
  TextChanged();
}

void TControl::Loaded() {
  TComponent::Loaded();
  if (parentFont_) ParentFontChanged();
  if (parentColor_) ParentColorChanged();
  UpdateAnchorRules();
  AdjustSize();
}

TPoint TControl::SurfaceOrigin() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return {};
  TPoint at = form->ClientOffset();
  for (const TControl* c = this; c != form; c = c->parent_) {
    at.X += c->left_;
    at.Y += c->top_;
  }
  return at;
}

TRect TControl::SurfaceRect() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return {};
  TPoint offset = form->ClientOffset();
  if (this == form) return form->ClientRect().Offset(offset.X, offset.Y);
  // Each parent clips its children to its client area.
  TRect rect = parent_->SurfaceRect();
  TPoint parentOrigin = parent_->SurfaceOrigin();
  return rect.Intersect(BoundsRect().Offset(parentOrigin.X, parentOrigin.Y));
}

void TControl::Invalidate() {
  if (!visible_ && !IsDesigning()) return;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return;
  if (form == this) {
    form->InvalidateWholeSurface();
    return;
  }
  // A hidden form keeps its pixels, and hears of what changes meanwhile to paint it when it
  // shows again.
  for (const TControl* c = this; c != form; c = c->parent_) {
    if (!c->visible_) return;
  }
  form->InvalidateSurface(SurfaceRect());
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (TCustomForm* form = GetParentForm(this)) form->PaintPending();
}

void TControl::BringToFront() {
  if (parent_ == nullptr) return;
  auto& list = parent_->ListFor(this);
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  list.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (parent_ == nullptr) return;
  auto& list = parent_->ListFor(this);
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  list.insert(list.begin(), this);
  Invalidate();
}

TPoint TControl::ClientOrigin() const {
  if (parent_ == nullptr) {
    if (auto* form = dynamic_cast<const TCustomForm*>(this)) {
      TRect content = form->ContentRectOnScreen();
      return {content.Left, content.Top + form->MenuBarHeight()};
    }
    return {left_, top_};
  }
  TPoint p = parent_->ClientOrigin();
  return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

intptr_t TControl::Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) {
  if (message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MBUTTONUP) {
    HandleMouse(message);
    return;
  }
  Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
      MouseEnter(message);
      return;
    case CM_MOUSELEAVE:
      MouseLeave(message);
      return;
    case WM_CANCELMODE:
      CancelMode();
      return;
    default:
      TComponent::Dispatch(message);
  }
}

// The parent hears of crossings of its children, the child named in LParam.
void TControl::MouseEnter(TMessage& message) {
  if (parent_ != nullptr) {
    parent_->Perform(CM_MOUSEENTER, message.WParam, reinterpret_cast<intptr_t>(this));
  }
}

void TControl::MouseLeave(TMessage& message) {
  if (parent_ != nullptr) {
    parent_->Perform(CM_MOUSELEAVE, message.WParam, reinterpret_cast<intptr_t>(this));
  }
}

// A click handler may free the control: what follows it runs only while the control exists.
void TControl::HandleMouse(TMessage& message) {
  TPoint p = LParamToPoint(message.LParam);
  TShiftState shift = TShiftState::FromBits(static_cast<uint32_t>(message.WParam));
  TLifeGuard life(*this);
  switch (message.Msg) {
    case WM_MOUSEMOVE:
      MouseMove(shift, p.X, p.Y);
      break;
    case WM_LBUTTONDOWN:
      if (style_.Has(csCaptureMouse) && Application) Application->SetCaptureControl(this);
      if (style_.Has(csClickEvents)) clicked_ = true;
      MouseDown(mbLeft, shift, p.X, p.Y);
      break;
    case WM_LBUTTONDBLCLK:
      if (style_.Has(csCaptureMouse) && Application) Application->SetCaptureControl(this);
      // The second press of a double click is not a click.
      if (style_.Has(csClickEvents)) DblClick();
      if (life.Alive()) MouseDown(mbLeft, shift.Include(ssDouble), p.X, p.Y);
      break;
    case WM_LBUTTONUP:
      if (Application && Application->CaptureControl() == this) {
        Application->SetCaptureControl(nullptr);
      }
      if (clicked_) {
        clicked_ = false;
        if (ClientRect().Contains(p)) Click();
      }
      if (life.Alive()) MouseUp(mbLeft, shift, p.X, p.Y);
      break;
    case WM_RBUTTONDOWN:
      MouseDown(mbRight, shift, p.X, p.Y);
      break;
    case WM_RBUTTONUP:
      MouseUp(mbRight, shift, p.X, p.Y);
      break;
    case WM_MBUTTONDOWN:
      MouseDown(mbMiddle, shift, p.X, p.Y);
      break;
    case WM_MBUTTONUP:
      MouseUp(mbMiddle, shift, p.X, p.Y);
      break;
    default:
      break;
  }
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::UpdateAnchorRules() {
  if (parent_ == nullptr) {
    anchorRulesValid_ = false;
    return;
  }
  anchorBounds_ = BoundsRect();
  TRect client = parent_->ClientRect();
  anchorParentSize_ = {client.Width(), client.Height()};
  anchorRulesValid_ = true;
}

void TControl::ApplyAnchors(TSize parentClient) {
  if (!anchorRulesValid_ || align_ != alNone) return;
  // One axis: both edges anchored stretch, one edge keeps its distance, none keeps the centre
  // at the same proportion of the parent.
  auto axis = [](int start, int size, int oldParent, int newParent, bool nearEdge,
                 bool farEdge, int& outStart, int& outSize) {
    outStart = start;
    outSize = size;
    if (nearEdge && farEdge) {
      outSize = size + (newParent - oldParent);
    } else if (farEdge) {
      outStart = start + (newParent - oldParent);
    } else if (!nearEdge && oldParent > 0) {
      int centre = start + size / 2;
      outStart = static_cast<int>(static_cast<int64_t>(centre) * newParent / oldParent) - size / 2;
    }
  };
  int l, w, t, h;
  axis(anchorBounds_.Left, anchorBounds_.Width(), anchorParentSize_.cx, parentClient.cx,
       anchors_.Has(akLeft), anchors_.Has(akRight), l, w);
  axis(anchorBounds_.Top, anchorBounds_.Height(), anchorParentSize_.cy, parentClient.cy,
       anchors_.Has(akTop), anchors_.Has(akBottom), t, h);
  settingBounds_ = true;
  SetBounds(l, t, w, h);
  settingBounds_ = false;
}

TCustomForm* GetParentForm(const TControl* control) {
  const TControl* c = control;
  while (c != nullptr && c->Parent() != nullptr) c = c->Parent();
  return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

}  // namespace ui

namespace ui {

std::string TControl::AccName() const { return StripMnemonic(caption_); }

AccStates TControl::AccStatesOf() const {
  AccStates states;
  if (visible_) states.Include(AccState::Visible);
  if (Showing()) states.Include(AccState::Showing);
  bool enabled = true;
  for (const TControl* c = this; c != nullptr; c = c->parent_) enabled = enabled && c->enabled_;
  if (enabled) states.Include(AccState::Enabled).Include(AccState::Sensitive);
  return states;
}

TAccessible* TControl::AccParent() const { return parent_; }

std::optional<TRect> TControl::AccBounds() const {
  if (!Showing()) return std::nullopt;
  TPoint origin = parent_ != nullptr ? parent_->ClientToScreen({left_, top_}) : TPoint{left_, top_};
  return Bounds(origin.X, origin.Y, width_, height_);
}

}  // namespace ui
