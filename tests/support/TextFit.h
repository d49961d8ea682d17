#pragma once
// Text that does not fit where a form puts it: every label, button, check box, radio button
// and memo of a window, measured with the fonts the controls draw with, against the
// room the control leaves for its text. Each finding names the control and the text.

#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/Label.h"
#include "controls/Memo.h"
#include "controls/RadioButton.h"
#include "controls/TextDraw.h"
#include "controls/WinControl.h"

namespace ui::test {

class TextFit {
 public:
  // Looks at root's visible controls, and theirs, at any depth.
  static std::vector<std::string> Overflows(const TWinControl& root) {
    TextFit fit;
    fit.Walk(root);
    return fit.found_;
  }

 private:
  // What the controls draw around a caption: a button's frame, the indicator of a check box
  // (13 pixels) or radio button (12) and the gap after it.
  static constexpr int kButtonFrame = 2;
  static constexpr int kIndicatorGap = 4;

  void Walk(const TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      const TControl& control = *parent.Controls(i);
      if (!control.Visible()) continue;
      Check(parent, control);
      if (const auto* container = dynamic_cast<const TWinControl*>(&control)) Walk(*container);
    }
  }

  void Check(const TWinControl& parent, const TControl& control) {
    const std::string cls(control.ClassName());
    const bool showsText = cls == "TLabel" || cls == "TButton" || cls == "TCheckBox" ||
                           cls == "TRadioButton" || cls == "TMemo";
    if (!showsText) return;
    const TRect room = parent.ClientRect();
    const TRect bounds = control.BoundsRect();
    if (bounds.Left < room.Left || bounds.Top < room.Top || bounds.Right > room.Right ||
        bounds.Bottom > room.Bottom) {
      Report(control, control.Name(), "lies partly outside " + parent.Name());
    }
    if (cls == "TLabel") CheckLabel(static_cast<const TLabel&>(control));
    if (cls == "TButton") CheckCaption(control, 2 * kButtonFrame, 2 * kButtonFrame);
    if (cls == "TCheckBox") CheckCaption(control, 13 + kIndicatorGap, 0);
    if (cls == "TRadioButton") CheckCaption(control, 12 + kIndicatorGap, 0);
    if (cls == "TMemo") CheckMemo(static_cast<const TMemo&>(control));
  }

  void CheckLabel(const TLabel& label) {
    const std::vector<ShownText> lines = label.ShownLines();
    const int lineHeight = LineHeight(label.GetFont());
    for (const ShownText& line : lines) {
      const int width = TextWidth(label.GetFont(), line.text);
      if (width > label.ClientWidth()) {
        Report(label, line.text, Needs(width, label.ClientWidth(), "wide"));
      }
    }
    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (height > label.ClientHeight()) {
      Report(label, label.Caption(), Needs(height, label.ClientHeight(), "high"));
    }
  }

  // A one-line caption beside something that takes `beside` pixels of the width, within
  // `frame` pixels of the height.
  void CheckCaption(const TControl& control, int beside, int frame) {
    const TFont& font = control.GetFont();
    const std::string text = ResolveAccelerator(control.Caption(), true).text;
    const int width = beside + TextWidth(font, text);
    if (width > control.ClientWidth()) {
      Report(control, text, Needs(width, control.ClientWidth(), "wide"));
    }
    const int height = frame + LineHeight(font);
    if (height > control.ClientHeight()) {
      Report(control, text, Needs(height, control.ClientHeight(), "high"));
    }
  }

  void CheckMemo(const TMemo& memo) {
    if (memo.RowCount() <= memo.VisibleRows() || memo.ScrollBars() == ssVertical ||
        memo.ScrollBars() == ssBoth) {
      return;
    }
    Report(memo, memo.Name(),
           std::to_string(memo.RowCount()) + " rows, " + std::to_string(memo.VisibleRows()) +
               " on show and no scroll bar");
  }

  static std::string Needs(int need, int has, const char* dimension) {
    return "needs " + std::to_string(need) + " pixels " + dimension + ", has " +
           std::to_string(has);
  }
  void Report(const TControl& control, const std::string& text, const std::string& problem) {
    const TControl* form = &control;
    while (form->Parent() != nullptr) form = form->Parent();
    const std::string window = form->Name().empty() ? "(" + form->Caption() + ")" : form->Name();
    found_.push_back(window + "." + control.Name() + " \"" + text + "\": " + problem);
  }

  std::vector<std::string> found_;
};

}  // namespace ui::test
