#pragma once
// The mark that shows which ring has the keyboard: a dark line hugging the ring's ellipse and a
// light line outside it. Black and white side by side stand out on any photograph and any
// glow; the mark lies only on pixels the ring leaves to the photograph.

#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "graphics/Canvas.h"

class TFocusMark {
 public:
  static constexpr uint32_t kDark = 0x000000;
  static constexpr uint32_t kLight = 0xFFFFFF;
  // How far the mark reaches past the ring's rectangle, in logical pixels.
  static constexpr int kReach = 3;

  // Shapes the mark for a ring of width x height device pixels, each line lineWidth device
  // pixels wide. Shaping again for the same sizes keeps what was worked out.
  void Shape(int width, int height, int lineWidth);
  // Paints the mark onto the canvas's bitmap, where the canvas may draw, around a ring whose
  // top-left device pixel is corner.
  void Paint(ui::TCanvas& canvas, ui::TPoint corner) const;

 private:
  struct Dot {
    int x, y;  // from the ring's top-left device pixel
    uint32_t colour;
  };
  std::vector<Dot> dots_;
  int width_ = 0;
  int height_ = 0;
  int lineWidth_ = 0;
};
