#pragma once
// The first frame. The window system fills a window it puts on the screen with the form's
// colour (SurfaceHints::background) until the form's pixels come. While the window shows only
// that, the form paints its colour just under its controls and leaves the rest to the window
// system: the megabytes of a large window's plain background are neither written nor read
// before it appears, nor sent then or ever unless the window loses them.
//
// A form draws nothing on itself but its colour; what it shows besides lies in controls. A
// form that paints all of its area itself (a drop-down, a menu) leaves nothing to the window
// system and is sent whole.

#include <vector>

#include "controls/UnpaintedAreas.h"
#include "core/Types.h"
#include "graphics/Canvas.h"

namespace ui {

class TFirstFrame {
 public:
  // A paint of the form begins: whether its window shows nothing but the form's colour now.
  void BeginPaint(bool showsBackgroundOnly) { leaving_ = showsBackgroundOnly; }
  void EndPaint() { leaving_ = false; }
  // Whether the form's background may be left to the window system in this paint.
  bool LeavesBackground() const { return leaving_; }

  // Paints colour in the canvas's clip under the controls at places (client coordinates) and
  // keeps the rest as left to the window system; offset is the client area's place in the
  // surface.
  void PaintUnderControls(TCanvas& canvas, TColor colour, const std::vector<TRect>& places,
                          TPoint offset);
  // area (surface coordinates) holds painted pixels now.
  void Painted(const TRect& area) { unpainted_.Remove(area); }
  // What of areas may be sent: never pixels that were left unpainted.
  std::vector<TRect> Sendable(const std::vector<TRect>& areas) const;
  // The window lost area: what of it was left unpainted has to be painted now, unless the
  // window shows its colour there again by itself.
  std::vector<TRect> ToPaintWhenLost(const TRect& area, bool showsBackgroundOnly) const;
  // The bitmap was made anew and is painted whole.
  void Forget() { unpainted_.Clear(); }

 private:
  TUnpaintedAreas unpainted_;
  bool leaving_ = false;
};

}  // namespace ui
