#pragma once
// A form on the headless window system for the board-setup controls, with real pointer clicks
// and a control's pixels as letters, so that drawings compare and print readably.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "../controls/AppFixture.h"
#include "SetupCtrls/SetupCtrls.h"
#include "controls/Form.h"
#include "streaming/Reader.h"

// One string a pixel row.
using Picture = std::vector<std::string>;

class SetupCtrlsTest : public ui::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterSetupControls();
    form_ = app_->CreateForm<ui::TForm>();
    form_->SetColor(ui::clWhite);
    form_->SetClientSize(320, 240);
  }

  template <class T>
  T* Place(ui::TWinControl* parent, int left, int top) {
    auto* control = new T(form_);
    control->SetParent(parent);
    control->SetLeft(left);
    control->SetTop(top);
    return control;
  }

  void ShowForm() {
    form_->Show();
    Idle();
  }

  void Load(std::string_view description) { ui::ReadComponent(*form_, description, "test"); }

  // Presses far apart in time, so that each is a click of its own and not the second half of
  // a double click.
  void Click(const ui::TControl& control) {
    backend_->AdvanceClock(1000);
    ClickAt(control, Middle(control));
  }
  void DoubleClick(const ui::TControl& control) {
    backend_->AdvanceClock(1000);
    ClickAt(control, Middle(control));
    ClickAt(control, Middle(control));
  }

  // What control shows on the form: '.' button face, 'k' black, 'g' grey, 'm' maroon,
  // 'y' yellow, '?' anything else.
  static Picture Snapshot(ui::TGraphicControl& control) {
    Picture picture(static_cast<size_t>(control.Height()), std::string());
    for (int y = 0; y < control.Height(); ++y) {
      for (int x = 0; x < control.Width(); ++x) {
        picture[static_cast<size_t>(y)] += Letter(control.Canvas().Pixel(x, y));
      }
    }
    return picture;
  }

  static char Letter(uint32_t rgb) {
    if (rgb == ui::ColorToRGB(ui::clBtnFace)) return '.';
    if (rgb == ui::ColorToRGB(ui::clBlack)) return 'k';
    if (rgb == ui::ColorToRGB(ui::clGray)) return 'g';
    if (rgb == ui::ColorToRGB(ui::clMaroon)) return 'm';
    if (rgb == ui::ColorToRGB(ui::clYellow)) return 'y';
    return '?';
  }

  static bool HasLetter(const Picture& picture, char letter) {
    return std::any_of(picture.begin(), picture.end(), [letter](const std::string& row) {
      return row.find(letter) != std::string::npos;
    });
  }

  ui::TForm* form_ = nullptr;

  static ui::TPoint Middle(const ui::TControl& control) {
    return {control.Width() / 2, control.Height() / 2};
  }
};

// A pixel of a drawing and the letter it must show.
struct Probe {
  int x;
  int y;
  char letter;
};

inline void ExpectProbes(const Picture& picture, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    EXPECT_EQ(picture.at(static_cast<size_t>(p.y)).at(static_cast<size_t>(p.x)), p.letter)
        << "at (" << p.x << ", " << p.y << ")";
  }
}
