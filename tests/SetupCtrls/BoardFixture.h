#pragma once
// A form with a main menu and a board photograph of one colour to put rings on.

#include <memory>

#include "SetupCtrls/BoardHighlight.h"
#include "SetupCtrls/BoardImage.h"
#include "SetupCtrlsTest.h"
#include "controls/Menus.h"

inline std::unique_ptr<ui::TBitmap> SolidBitmap(int width, int height, uint32_t bbggrr) {
  auto bitmap = std::make_unique<ui::TBitmap>();
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, bbggrr);
  }
  return bitmap;
}

class BoardTest : public SetupCtrlsTest {
 protected:
  // photograph is the colour of the whole board photograph ($00BBGGRR).
  void SetUpBoard(uint32_t photograph) {
    SetupCtrlsTest::SetUp();
    form_->SetClientSize(800, 600);
    menu_ = new ui::TMainMenu(form_);
    menu_->SetName("MainMenu1");
    for (const char* caption : {"&File", "&Help"}) {
      auto* item = new ui::TMenuItem(form_);
      item->SetCaption(caption);
      menu_->Items()->Add(item);
    }
    form_->SetMenu(menu_);
    image_ = new TBoardImage(form_);
    image_->SetName("BoardImage1");
    image_->SetParent(form_);
    image_->SetAutoSize(false);
    image_->SetStretch(true);
    image_->SetBounds(100, 80, 400, 300);
    image_->Picture()->SetGraphic(SolidBitmap(400, 300, photograph).get());
    image_->SetMenu(menu_);
  }

  TBoardHighlight* Ring(const char* title, ui::TRect bounds,
                        THighlightType type = htSettings) {
    auto* ring = new TBoardHighlight(form_);
    ring->SetParent(image_);
    ring->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    ring->SetTitle(title);
    ring->SetHighlightType(type);
    return ring;
  }

  ui::TMainMenu* menu_ = nullptr;
  TBoardImage* image_ = nullptr;
};
