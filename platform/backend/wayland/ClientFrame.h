#pragma once
// Our own window frame, where the compositor draws none: around a ring's popup always (a popup
// never gets one), and around top-levels where the compositor offers no server-side
// decorations. In the class library's look: a raised border, the caption in the active
// caption colour with the title in bold, and a close box. Sizes are in logical pixels.

#include <string>

#include "backend/Backend.h"

namespace ui {
class TCanvas;
}

namespace ui::wl {

enum class FramePart {
  Inside, Caption, CloseBox, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight
};

// The frame our surfaces of this kind get; none for drop-downs.
FrameExtents ClientFrameFor(SurfaceKind kind);

// Which part of a framed surface of outer size holds p (both relative to its top-left).
FramePart HitFrame(const FrameExtents& frame, TSize outer, TPoint p);

// Draws the frame into canvas, whose (0, 0) is the surface's top-left; leaves the inside.
void DrawClientFrame(TCanvas& canvas, const FrameExtents& frame, TSize outer,
                     const std::string& title);

}  // namespace ui::wl
