#pragma once
// Combo boxes: a sunken edit field with a drop-down button; the button (or Alt+Down, or F4)
// drops down the list of Items. The user's choice from the list or with the arrow keys sets
// ItemIndex and Text and then fires OnClick and OnChange; a pick from the list does so even when
// the box shows that item already, so whoever follows the box hears of every pick. Typing in
// the field (csDropDown) changes Text, makes ItemIndex the matching item or -1 and fires
// OnChange. Setting ItemIndex or Text from code fires nothing.

#include <memory>

#include "controls/EditBuffer.h"
#include "controls/WinControl.h"

namespace ui {

class TComboAccessList;
class TComboDropDown;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
template <>
struct EnumTraits<TComboBoxStyle> {
  static const EnumInfo& Info();
};

class TComboBox : public TWinControl {
  UI_CLASS(TComboBox, TWinControl)
 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;

  TStrings* Items() { return &items_; }
  // -1 when no item is chosen. Setting it sets Text to the item (empty for -1).
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int value);
  std::string Text() const { return buffer_.Text(); }
  // Also makes ItemIndex the matching item, or -1.
  void SetText(const std::string& value);
  // csDropDown and csSimple edit their text; csDropDownList only chooses items.
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle value);
  // The height of a row of the drop-down list.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int value) { itemHeight_ = value; }
  // How many rows the list shows before it scrolls.
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int value) { dropDownCount_ = value; }
  bool DroppedDown() const;
  void SetDroppedDown(bool value);
  std::string SelText() const { return buffer_.SelectedText(); }
  void SelectAll();

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  bool KeyDown(Key key, InputState state) override;
  bool KeyPress(const std::string& character) override;
  bool FocusOnClick() const override { return true; }
  // The list while it is dropped down, else nullptr.
  TComboDropDown* DropDownList() const;

  // Named by its text; its child is the list of items (ComboAccess.h), which it selects in as
  // the user chooses. Its action drops the list down or closes it.
  AccRole AccRoleOf() const override { return AccRole::ComboBox; }
  std::string AccName() const override { return Text(); }
  AccStates AccStatesOf() const override;
  std::vector<TAccessible*> AccChildren() const override;
  std::vector<AccAction> AccActions() const override;
  bool AccDoAction(int index) override;
  std::optional<std::vector<int>> AccSelectedChildren() const override;
  bool AccSelectChild(int index) override;

 protected:
  void PaintWindow(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoEnter() override;
  void DoExit() override;
  void Loaded() override;

 private:
  bool Editable() const { return style_ != csDropDownList; }
  TRect FieldRect() const;
  TRect ButtonRect() const;
  int TextLeft() const;
  int TextX(int column) const;
  // The user chose an item: ItemIndex and Text follow, then OnClick and OnChange. A key that
  // lands on the item already shown changes nothing.
  void Choose(int index, bool always = false);
  void Pick(int index);
  void OpenList();
  void CloseList();
  bool ListKey(Key key, InputState state);
  bool ChoiceKey(Key key);
  void Edited(EditOutcome outcome);
  void ItemsChanged();
  void ShowCaret();
  void PaintText(TCanvas& canvas, const TRect& field);

  EditBuffer buffer_{false};
  TStrings items_;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
  int itemHeight_ = 13;
  int dropDownCount_ = 8;
  int scrollX_ = 0;
  bool ctrlHeld_ = false;
  bool selecting_ = false;
  bool buttonHeld_ = false;
  std::unique_ptr<TComboDropDown> list_;
  std::unique_ptr<TComboAccessList> accessList_;
};

}  // namespace ui
