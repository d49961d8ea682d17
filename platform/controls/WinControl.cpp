#include "controls/WinControl.h"

#include <algorithm>

#include "backend/Backend.h"
#include "controls/Application.h"
#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/Label.h"

namespace ui {

UI_DEFINE_CLASS(TWinControl, TControl) {
  c.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Unpublished();
  c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false).Unpublished();
  c.Field("OnEnter", &TWinControl::OnEnter).Unpublished();
  c.Field("OnExit", &TWinControl::OnExit).Unpublished();
}

UI_DEFINE_CLASS(TCustomControl, TWinControl) {}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  SetControlStyle(ControlStyle().Include(csAcceptsControls));
}

TWinControl::~TWinControl() {
  Destroying();
  // Children go with their parent, whoever owns them; each leaves its owner's list as it goes.
  while (!winControls_.empty()) delete winControls_.back();
  while (!graphicControls_.empty()) delete graphicControls_.back();
  if (handle_ != 0) TMessageQueue::Instance().Unregister(handle_);
}

std::vector<TControl*>& TWinControl::ListFor(const TControl* control) {
  return dynamic_cast<const TWinControl*>(control) != nullptr ? winControls_ : graphicControls_;
}

int TWinControl::ControlCount() const {
  return static_cast<int>(graphicControls_.size() + winControls_.size());
}

TControl* TWinControl::Controls(int index) const {
  auto i = static_cast<size_t>(index);
  if (i < graphicControls_.size()) return graphicControls_[i];
  return winControls_.at(i - graphicControls_.size());
}

bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c != nullptr; c = c->Parent()) {
    if (c == this) return true;
  }
  return false;
}

void TWinControl::InsertControl(TControl* control) {
  ListFor(control).push_back(control);
  control->parent_ = this;
  if (control->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  // A child being destroyed no longer knows that it was windowed; look in both lists.
  for (auto* list : {&graphicControls_, &winControls_}) {
    list->erase(std::remove(list->begin(), list->end(), control), list->end());
  }
  control->parent_ = nullptr;
  // The focus does not stay with a control that left the form.
  if (TCustomForm* form = GetParentForm(this)) {
    TWinControl* focused = form->ActiveControl();
    auto* win = dynamic_cast<TWinControl*>(control);
    if (focused != nullptr && win != nullptr && win->ContainsControl(focused)) {
      form->SetActiveControl(nullptr);
    }
  }
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) const {
  auto takes = [&](const TControl* c) {
    return c->Visible() && (c->Enabled() || allowDisabled) && c->BoundsRect().Contains(p);
  };
  // Windowed children lie above graphic ones; within a group the last is on top.
  for (auto it = winControls_.rbegin(); it != winControls_.rend(); ++it) {
    if (takes(*it)) return *it;
  }
  for (auto it = graphicControls_.rbegin(); it != graphicControls_.rend(); ++it) {
    if (takes(*it)) return *it;
  }
  return nullptr;
}

HWND TWinControl::Handle() {
  if (handle_ == 0) handle_ = TMessageQueue::Instance().Register(this);
  return handle_;
}

int TWinControl::TabOrder() const {
  if (Parent() == nullptr) return -1;
  const auto& siblings = Parent()->winControls_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

void TWinControl::SetTabOrder(int value) {
  TWinControl* p = Parent();
  if (p == nullptr) return;
  auto& siblings = p->winControls_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  size_t pos = std::clamp<size_t>(static_cast<size_t>(std::max(value, 0)), 0, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(pos), this);
}

bool TWinControl::CanFocus() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return false;
  for (const TControl* c = this; c != nullptr; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

bool TWinControl::Focused() const {
  TCustomForm* form = GetParentForm(this);
  return form != nullptr && form->Active() && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !CanFocus()) {
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
  // As the window system does: the window is activated first, then the control gets focus.
  if (!form->Active()) form->SetFocus();
  form->SetFocusedControl(this);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    default:
      TControl::Dispatch(message);
  }
}

bool TWinControl::KeyDown(Key, InputState) { return false; }
bool TWinControl::KeyPress(const std::string&) { return false; }

TCanvas& TWinControl::ControlCanvas() {
  // While the control paints, its canvas keeps the clip of the part being painted again, so
  // that it does not paint over children that are not.
  if (painting_ && canvas_) return *canvas_;
  TCustomForm* form = GetParentForm(this);
  static TBitmap nowhere;
  TBitmap& surface = form != nullptr ? form->SurfaceBitmap() : nowhere;
  TPoint origin = SurfaceOrigin();
  TRect area = form == this ? ClientRect().Offset(origin.X, origin.Y) : SurfaceRect();
  TRect clip = area.Offset(-origin.X, -origin.Y);
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(surface, origin, clip);
  canvas_->Bind(surface, origin, clip);
  canvas_->Font.Assign(GetFont());
  return *canvas_;
}

void TWinControl::PaintWindow(TCanvas& canvas) {
  if (ControlStyle().Has(csOpaque)) return;
  canvas.Brush.Color = Color();
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(ClientRect());
}

void TCustomControl::PaintWindow(TCanvas& canvas) {
  TWinControl::PaintWindow(canvas);
  Paint();
}

void TWinControl::PaintTree(TBitmap& surface, TPoint origin, const TRect& clip) {
  const TRect own = ClientRect().Offset(origin.X, origin.Y).Intersect(clip);
  if (own.IsEmpty()) return;
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(surface, origin, TRect{});
  canvas_->Bind(surface, origin, own.Offset(-origin.X, -origin.Y));
  canvas_->Font.Assign(GetFont());
  painting_ = true;
  struct Done {
    bool& painting;
    ~Done() { painting = false; }
  } done{painting_};
  PaintWindow(*canvas_);
  for (size_t i = 0; i < graphicControls_.size(); ++i) {
    PaintChild(graphicControls_[i], surface, origin, own);
  }
  for (size_t i = 0; i < winControls_.size(); ++i) {
    PaintChild(winControls_[i], surface, origin, own);
  }
  canvas_->Bind(surface, origin, own.Offset(-origin.X, -origin.Y));
  PaintOverChildren(*canvas_);
}

namespace {
bool Painted(const TControl& control) { return control.Visible() || control.IsDesigning(); }
}  // namespace

bool TWinControl::Prepare(TControl& control, const TRectSet& areas,
                          std::set<const TControl*>& prepared) {
  if (prepared.contains(&control) || !areas.Overlaps(control.SurfaceRect())) return false;
  prepared.insert(&control);
  control.BeforePaint();
  return true;
}

bool TWinControl::PrepareTree(const TRectSet& areas, std::set<const TControl*>& prepared) {
  bool ran = Prepare(*this, areas, prepared);
  // Children are clipped to their parent: none of them is painted where it is not.
  if (!areas.Overlaps(SurfaceRect())) return ran;
  for (size_t i = 0; i < graphicControls_.size(); ++i) {
    TControl& child = *graphicControls_[i];
    if (Painted(child)) ran = Prepare(child, areas, prepared) || ran;
  }
  for (size_t i = 0; i < winControls_.size(); ++i) {
    auto& child = static_cast<TWinControl&>(*winControls_[i]);
    if (Painted(child)) ran = child.PrepareTree(areas, prepared) || ran;
  }
  return ran;
}

void TWinControl::PaintChild(TControl* child, TBitmap& surface, TPoint origin, const TRect& clip) {
  if (!child->Visible() && !child->IsDesigning()) return;
  TPoint at{origin.X + child->Left(), origin.Y + child->Top()};
  if (auto* win = dynamic_cast<TWinControl*>(child)) {
    win->PaintTree(surface, at, clip);
  } else if (auto* graphic = dynamic_cast<TGraphicControl*>(child)) {
    graphic->PaintOn(surface, origin, clip);
  }
}

void TWinControl::Resize() {
  Realign();
  TControl::Resize();
}

void TWinControl::VisibleChanged() {
  TControl::VisibleChanged();
  if (Visible()) return;
  // Hiding a container takes the focus out of it.
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->ActiveControl() != nullptr &&
      ContainsControl(form->ActiveControl())) {
    form->SetActiveControl(nullptr);
  }
}

void TWinControl::Realign() {
  TRect area = ClientRect();
  TSize client{area.Width(), area.Height()};
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible() && !c->IsDesigning()) continue;
    c->settingBounds_ = true;
    switch (c->Align()) {
      case alTop:
        c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
        area.Top += c->Height();
        break;
      case alBottom:
        c->SetBounds(area.Left, area.Bottom - c->Height(), area.Width(), c->Height());
        area.Bottom -= c->Height();
        break;
      case alLeft:
        c->SetBounds(area.Left, area.Top, c->Width(), area.Height());
        area.Left += c->Width();
        break;
      case alRight:
        c->SetBounds(area.Right - c->Width(), area.Top, c->Width(), area.Height());
        area.Right -= c->Width();
        break;
      default:
        break;
    }
    c->settingBounds_ = false;
  }
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Align() == alClient) {
      c->settingBounds_ = true;
      c->SetBounds(area.Left, area.Top, area.Width(), area.Height());
      c->settingBounds_ = false;
    } else {
      c->ApplyAnchors(client);
    }
  }
}

}  // namespace ui

namespace ui {

AccStates TWinControl::AccStatesOf() const {
  AccStates states = TControl::AccStatesOf();
  if (tabStop_ || FocusOnClick()) states.Include(AccState::Focusable);
  if (Focused()) states.Include(AccState::Focused);
  return states;
}

std::vector<TAccessible*> TWinControl::AccChildren() const {
  std::vector<TAccessible*> children;
  for (int i = 0; i < ControlCount(); ++i) {
    if (Controls(i)->Visible()) children.push_back(Controls(i));
  }
  return children;
}

std::vector<AccRelation> TWinControl::AccRelations() const {
  std::vector<TAccessible*> labels = LabelsOf(*this);
  if (labels.empty()) return {};
  return {{AccRelationKind::LabelledBy, labels}};
}

bool TWinControl::AccGrabFocus() {
  if (!CanFocus()) return false;
  SetFocus();
  return true;
}

}  // namespace ui
