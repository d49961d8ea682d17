#include "controls/ComboBox.h"

#include <algorithm>

#include "backend/Backend.h"
#include "controls/ComboAccess.h"
#include "controls/ComboDropDown.h"
#include "controls/Frames.h"
#include "controls/TextDraw.h"

namespace ui {

namespace {
constexpr int kButtonWidth = 16;
constexpr int kTextMargin = 2;
}  // namespace

const EnumInfo& EnumTraits<TComboBoxStyle>::Info() {
  static const EnumInfo info = MakeEnumInfo(
      "TComboBoxStyle",
      {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
  return info;
}

UI_DEFINE_CLASS(TComboBox, TWinControl) {
  c.Creatable();
  c.Property("Style", &TComboBox::Style, &TComboBox::SetStyle, csDropDown);
  c.Property("Color", &TControl::Color, &TControl::SetColor, clWindow);
  c.Property("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8);
  c.Property("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight, 13);
  c.Property("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1);
  c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
  c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  c.Property("Text", &TComboBox::Text, &TComboBox::SetText);
  c.Field("OnChange", &TComboBox::OnChange);
  c.Field("OnDropDown", &TComboBox::OnDropDown);
  c.Field("OnCloseUp", &TComboBox::OnCloseUp);
  c.Object<TStrings>("Items", &TComboBox::Items);
  c.Publish({"Anchors", "Constraints", "Enabled", "Font", "Hint", "ParentFont", "ParentShowHint",
             "ShowHint", "TabOrder", "Visible", "OnClick", "OnEnter", "OnExit"});
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  // OnClick means a choice here, not a press of the mouse button.
  SetControlStyle(ControlStyle().Exclude(csClickEvents).Exclude(csAcceptsControls));
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetTabStop(true);
  items_.OnChange = [this](TObject*) { ItemsChanged(); };
  accessList_ = std::make_unique<TComboAccessList>(*this);
}

TComboBox::~TComboBox() {
  // The list goes without a word to the handlers: the combo box is going.
  if (list_) list_->Close();
}

// Values from code.

void TComboBox::SetItemIndex(int value) {
  // A description names the item before it lists the items; Loaded applies it.
  if (InState(csLoading)) {
    itemIndex_ = value;
    return;
  }
  if (value < -1 || value >= items_.Count()) value = -1;
  itemIndex_ = value;
  buffer_.SetText(value >= 0 ? items_[value] : std::string());
  scrollX_ = 0;
  Invalidate();
}

void TComboBox::SetText(const std::string& value) {
  buffer_.SetText(value);
  buffer_.MoveCaret(buffer_.End(), false);
  if (!InState(csLoading)) itemIndex_ = items_.IndexOf(Text());
  ShowCaret();
  Invalidate();
}

void TComboBox::SetStyle(TComboBoxStyle value) {
  if (style_ == value) return;
  style_ = value;
  Invalidate();
}

void TComboBox::SelectAll() {
  buffer_.SelectAll();
  Invalidate();
}

void TComboBox::Loaded() {
  TWinControl::Loaded();
  if (itemIndex_ >= 0) SetItemIndex(itemIndex_);
}

void TComboBox::ItemsChanged() {
  if (InState(csLoading)) return;
  if (items_.Count() == 0) {
    // Emptying the list empties the field, as the native control does.
    itemIndex_ = -1;
    buffer_.SetText("");
  } else if (itemIndex_ >= items_.Count()) {
    itemIndex_ = -1;
  }
  Invalidate();
}

// The user's choices.

void TComboBox::Choose(int index, bool always) {
  if (index < 0 || index >= items_.Count()) return;
  if (!always && index == itemIndex_ && Text() == items_[index]) return;
  itemIndex_ = index;
  buffer_.SetText(items_[index]);
  buffer_.SelectAll();
  scrollX_ = 0;
  Invalidate();
  // Every handler may free the combo box.
  TLifeGuard life(*this);
  Click();
  if (life.Alive() && OnChange) OnChange(this);
}

void TComboBox::Pick(int index) {
  TLifeGuard life(*this);
  CloseList();
  if (life.Alive()) Choose(index, true);
}

void TComboBox::Edited(EditOutcome outcome) {
  if (outcome == EditOutcome::Unused) return;
  ShowCaret();
  Invalidate();
  if (outcome != EditOutcome::Changed) return;
  itemIndex_ = items_.IndexOf(Text());
  if (OnChange) OnChange(this);
}

// The list.

TComboDropDown* TComboBox::DropDownList() const {
  return list_ != nullptr && list_->Visible() ? list_.get() : nullptr;
}

bool TComboBox::DroppedDown() const { return DropDownList() != nullptr; }

void TComboBox::SetDroppedDown(bool value) {
  if (value) {
    OpenList();
  } else {
    CloseList();
  }
}

void TComboBox::OpenList() {
  if (DroppedDown() || !Showing()) return;
  TLifeGuard life(*this);
  if (OnDropDown) OnDropDown(this);
  if (!life.Alive()) return;
  if (!list_) {
    list_ = std::make_unique<TComboDropDown>([this](int index) { Pick(index); },
                                             [this] { CloseList(); });
  }
  TComboDropDown::Contents contents{items_.Items(), itemHeight_, dropDownCount_, itemIndex_};
  TPoint topLeft = ClientToScreen({0, 0});
  list_->Open(contents, GetFont(), Bounds(topLeft.X, topLeft.Y, Width(), Height()));
  Invalidate();
}

void TComboBox::CloseList() {
  if (!DroppedDown()) return;
  list_->Close();
  buttonHeld_ = false;
  Invalidate();
  if (OnCloseUp) OnCloseUp(this);
}

// Keyboard.

bool TComboBox::ListKey(Key key, InputState state) {
  switch (key) {
    case Key::Up:
    case Key::Down:
      if (state.alt) {
        Pick(list_->Hot());
      } else {
        list_->MoveHot(key == Key::Down ? 1 : -1);
      }
      return true;
    case Key::Enter:
    case Key::F4:
      Pick(list_->Hot());
      return true;
    case Key::Escape:
      CloseList();
      return true;
    default:
      return false;
  }
}

// Up and Down choose the item before or after; a list-only combo box also takes Home and End.
bool TComboBox::ChoiceKey(Key key) {
  int last = items_.Count() - 1;
  switch (key) {
    case Key::Up:
      Choose(std::max(itemIndex_ - 1, 0));
      return true;
    case Key::Down:
      Choose(std::min(itemIndex_ + 1, last));
      return true;
    case Key::Home:
      if (Editable()) return false;
      Choose(0);
      return true;
    case Key::End:
      if (Editable()) return false;
      Choose(last);
      return true;
    default:
      return false;
  }
}

bool TComboBox::KeyDown(Key key, InputState state) {
  ctrlHeld_ = state.ctrl;
  if (DroppedDown() && ListKey(key, state)) return true;
  if (key == Key::F4 || (state.alt && (key == Key::Down || key == Key::Up))) {
    OpenList();
    return true;
  }
  if (ChoiceKey(key)) return true;
  if (!Editable()) return false;
  EditOutcome outcome = EditKey(buffer_, key, state, false);
  Edited(outcome);
  return outcome != EditOutcome::Unused;
}

bool TComboBox::KeyPress(const std::string& character) {
  bool ctrl = ctrlHeld_;
  ctrlHeld_ = false;
  if (Editable()) {
    EditOutcome outcome = EditCharacter(buffer_, character, ctrl, false);
    Edited(outcome);
    return outcome != EditOutcome::Unused;
  }
  // A list-only combo box chooses the next item that starts with the typed letter.
  for (int step = 1; step <= items_.Count(); ++step) {
    int index = (std::max(itemIndex_, -1) + step) % items_.Count();
    if (SameText(items_[index].substr(0, character.size()), character)) {
      Choose(index);
      return true;
    }
  }
  return false;
}

// Mouse.

TRect TComboBox::FieldRect() const {
  TRect r = ClientRect();
  return {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
}

TRect TComboBox::ButtonRect() const {
  TRect field = FieldRect();
  return {std::max(field.Left, field.Right - kButtonWidth), field.Top, field.Right, field.Bottom};
}

int TComboBox::TextLeft() const { return FieldRect().Left + kTextMargin; }

int TComboBox::TextX(int column) const {
  std::string_view text = buffer_.Lines()[0];
  return TextLeft() - scrollX_ + TextWidth(GetFont(), text.substr(0, static_cast<size_t>(column)));
}

void TComboBox::ShowCaret() {
  int right = ButtonRect().Left - 1;
  int x = TextX(buffer_.Caret().column);
  if (x >= right) scrollX_ += x - right + 1;
  if (x < TextLeft()) scrollX_ = std::max(0, scrollX_ - (TextLeft() - x));
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TLifeGuard life(*this);
  if (button == mbLeft) {
    if (DroppedDown()) {
      CloseList();
    } else if (!Editable() || ButtonRect().Contains({x, y})) {
      buttonHeld_ = true;
      OpenList();
    } else {
      size_t column = OffsetAtX(GetFont(), buffer_.Lines()[0], x - TextLeft() + scrollX_);
      buffer_.MoveCaret({0, static_cast<int>(column)}, shift.Has(ssShift));
      selecting_ = true;
      Invalidate();
    }
  }
  if (life.Alive()) TWinControl::MouseDown(button, shift, x, y);
}

void TComboBox::MouseMove(TShiftState shift, int x, int y) {
  if (selecting_) {
    size_t column = OffsetAtX(GetFont(), buffer_.Lines()[0], x - TextLeft() + scrollX_);
    buffer_.MoveCaret({0, static_cast<int>(column)}, true);
    ShowCaret();
    Invalidate();
  } else if (buttonHeld_ && DroppedDown()) {
    list_->TrackScreen(ClientToScreen({x, y}));
  }
  TWinControl::MouseMove(shift, x, y);
}

void TComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // A press on the button dragged into the list and let go there chooses that item.
    int index = buttonHeld_ && DroppedDown() ? list_->ItemAtScreen(ClientToScreen({x, y})) : -1;
    buttonHeld_ = false;
    selecting_ = false;
    Invalidate();
    TLifeGuard life(*this);
    if (index >= 0) Pick(index);
    if (!life.Alive()) return;
  }
  TWinControl::MouseUp(button, shift, x, y);
}

void TComboBox::DoEnter() {
  buffer_.SelectAll();
  Invalidate();
  TWinControl::DoEnter();
}

void TComboBox::DoExit() {
  TLifeGuard life(*this);
  CloseList();
  if (!life.Alive()) return;
  selecting_ = false;
  Invalidate();
  TWinControl::DoExit();
}

// Painting.

void TComboBox::PaintWindow(TCanvas& canvas) {
  TRect rect = ClientRect();
  DrawSunkenEdge(canvas, rect);
  TRect button = ButtonRect();
  TRect field{rect.Left, rect.Top, button.Left, rect.Bottom};
  FillSolid(canvas, field, Enabled() ? Color() : clBtnFace);
  DrawButtonFrame(canvas, button, buttonHeld_ && DroppedDown());
  FillSolid(canvas, button, clBtnFace);
  if (Enabled()) {
    DrawArrow(canvas, button, ArrowDirection::Down, clBtnText);
  } else {
    DrawDisabledArrow(canvas, button, ArrowDirection::Down);
  }
  PaintText(canvas, field);
}

void TComboBox::PaintText(TCanvas& canvas, const TRect& field) {
  const int lineHeight = LineHeight(canvas.Font);
  const int y = field.Top + (field.Height() - lineHeight) / 2;
  const std::string_view text = buffer_.Lines()[0];
  if (!Enabled()) canvas.Font.SetColor(clGrayText);
  if (!Editable()) {
    // The chosen item shows highlighted while the combo box has the focus.
    bool highlight = Focused() && !DroppedDown();
    TRect box{field.Left + 1, field.Top + 1, field.Right - 1, field.Bottom - 1};
    if (highlight) {
      FillSolid(canvas, box, clHighlight);
      canvas.Font.SetColor(clHighlightText);
    }
    canvas.Brush.Style = bsClear;
    canvas.TextRect(box, TextLeft(), y, text);
    if (highlight) DrawFocusRect(canvas, box);
    return;
  }
  bool focused = Focused();
  size_t from = focused ? static_cast<size_t>(buffer_.SelectionStart().column) : 0;
  size_t to = focused ? static_cast<size_t>(buffer_.SelectionEnd().column) : 0;
  TRect clip{field.Left + 1, field.Top, field.Right - 1, field.Bottom};
  DrawEditRow(canvas, clip, TextLeft() - scrollX_, y, text, from, to);
  if (focused && !buffer_.HasSelection()) {
    int x = TextX(buffer_.Caret().column);
    FillSolid(canvas, TRect{x, y, x + 1, y + lineHeight}.Intersect(clip), clWindowText);
  }
}

// What assistive technology is told.

AccStates TComboBox::AccStatesOf() const {
  AccStates states = TWinControl::AccStatesOf().Include(AccState::Expandable);
  states.Include(DroppedDown() ? AccState::Expanded : AccState::Collapsed);
  states.Include(Editable() ? AccState::Editable : AccState::ReadOnly);
  return states;
}

std::vector<TAccessible*> TComboBox::AccChildren() const { return {accessList_.get()}; }

std::vector<AccAction> TComboBox::AccActions() const {
  return {{"press", "Drops the list down or closes it", "<Alt>Down"}};
}

bool TComboBox::AccDoAction(int index) {
  if (index != 0 || !AccStatesOf().Has(AccState::Enabled)) return false;
  SetDroppedDown(!DroppedDown());
  return true;
}

std::optional<std::vector<int>> TComboBox::AccSelectedChildren() const {
  return accessList_->AccSelectedChildren();
}

bool TComboBox::AccSelectChild(int index) {
  if (index < 0 || index >= items_.Count() || !AccStatesOf().Has(AccState::Enabled)) return false;
  if (DroppedDown()) CloseList();
  Choose(index);
  return true;
}

}  // namespace ui
