#pragma once
// A shown, active form to put standard controls on, and pixel tests for what they draw.

#include <algorithm>

#include "AppFixture.h"
#include "controls/Form.h"
#include "graphics/Color.h"

namespace ui::test {

class FormTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form_ = app_->CreateForm<TForm>();
    form_->SetBounds(100, 100, 420, 320);
    form_->Show();
    form_->SetFocus();
    Idle();
  }

  // A control of class T owned by the form, placed on parent.
  template <class T>
  T* Add(TWinControl* parent, TRect bounds) {
    auto* control = new T(form_);
    control->SetParent(parent);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    Idle();
    return control;
  }
  template <class T>
  T* Add(TRect bounds) {
    return Add<T>(form_, bounds);
  }

  // Presses and holds the left button at a client point of control.
  void HoldAt(const TControl& control, TPoint client) {
    PointAt(control, client);
    backend_->Press();
    Idle();
  }
  void ReleaseAt(const TControl& control, TPoint client) {
    PointAt(control, client);
    backend_->Release();
    Idle();
  }

  // Dark enough to be text, a check mark or a shadow edge rather than a face or a field.
  static bool IsDark(uint32_t bbggrr) {
    return GetRValue(bbggrr) < 0x90 && GetGValue(bbggrr) < 0x90 && GetBValue(bbggrr) < 0x90;
  }
  // How many pixels of rect (client coordinates of control) are dark.
  int DarkPixels(const TControl& control, TRect rect) const {
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
      for (int x = rect.Left; x < rect.Right; ++x) count += IsDark(PixelAt(control, {x, y}));
    }
    return count;
  }

  TForm* form_ = nullptr;
};

}  // namespace ui::test
