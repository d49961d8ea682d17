#pragma once
// The container of one configuration group of a board page: the controls that set one function
// of the board and the lines that explain it. A highlight ring's popup takes the panel in when
// it is first built; the panel carries what that popup needs (description lines, memo height,
// final anchors, activation events). With RadioEnabled set, the two-pin jumpers placed directly
// in it act as a radio group.

#include <functional>

#include "controls/Panel.h"
#include "core/Strings.h"

class TTwoJumper;

// Sender is the two-pin jumper that was clicked, not the panel.
using TRadioPanelChangeEvent = std::function<void(ui::TObject* Sender)>;

class TRadioPanel : public ui::TCustomPanel {
  UI_CLASS(TRadioPanel, ui::TCustomPanel)
 public:
  explicit TRadioPanel(ui::TComponent* owner);

  bool RadioEnabled() const { return radioEnabled_; }
  void SetRadioEnabled(bool value) { radioEnabled_ = value; }
  ui::TStrings* Lines() { return &lines_; }
  // Copies the lines; the caller keeps its list.
  void SetLines(const ui::TStrings& value) { lines_.Assign(value); }
  int MemoHeight() const { return memoHeight_; }
  void SetMemoHeight(int value) { memoHeight_ = value; }
  ui::TAnchors FinalAnchors() const { return finalAnchors_; }
  void SetFinalAnchors(ui::TAnchors value);
  // Set by the popup that takes the panel in; the panel stays there for good.
  bool Hosted() const { return hosted_; }
  void SetHosted(bool value) { hosted_ = value; }

  // The radio rule, run by a two-pin jumper of this panel after it toggled itself: the clicked
  // jumper ends closed and every other two-pin jumper open.
  void JumperClicked(TTwoJumper* jumper);

  TRadioPanelChangeEvent OnRadioChange;
  ui::TNotifyEvent OnActivate;
  ui::TNotifyEvent OnDeactivate;

 private:
  bool radioEnabled_ = false;
  ui::TStrings lines_;
  int memoHeight_ = 58;
  ui::TAnchors finalAnchors_{ui::akLeft, ui::akTop};
  bool hosted_ = false;
};

// control as a radio panel when its class is exactly TRadioPanel, else nullptr: a class derived
// from it does not count.
TRadioPanel* ExactRadioPanel(ui::TControl* control);
