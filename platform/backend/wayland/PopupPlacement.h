#pragma once
// Where a popup goes on Wayland, where no client knows screen coordinates: the place the
// program asks for, in its own screen coordinates, becomes a positioner relative to the
// parent surface, and what the compositor reports back becomes a place the program believes
// in again. Pure arithmetic, so that it is tested without a compositor.

#include "core/Types.h"

namespace ui::wl {

// What an xdg_positioner is given, in the parent's surface units. The popup's top-left
// corner goes at the anchor rectangle's top-left corner plus offset; the compositor may slide
// it where the screen edge would cut it, as the program itself keeps a popup on the screen.
struct Positioner {
  TRect anchor;  // a single unit inside the parent's window geometry
  TPoint offset;
  TSize size;  // at least one unit each way
};

// parent and popup are content rectangles in device pixels in the program's screen
// coordinates; scale is device pixels per surface unit.
Positioner PlacePopup(const TRect& parent, const TRect& popup, int scale);

// The popup's content rectangle in the program's screen coordinates (device pixels), from the
// place the compositor gave it (surface units, relative to the parent's window geometry).
TRect PlacedPopup(const TRect& parent, const TRect& placed, int scale);

}  // namespace ui::wl
