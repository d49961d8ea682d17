#pragma once
// The classic desktop look shared by the standard controls: two-pixel raised and sunken edges,
// flat frames, dotted focus rectangles and the small arrows of scroll bars and drop-down
// buttons. Every function that draws an edge shrinks the rectangle past it.

#include "core/Types.h"
#include "graphics/Canvas.h"
#include "graphics/Color.h"

namespace ui {

void FillSolid(TCanvas& canvas, const TRect& rect, TColor color);
// One ring of pixels: top and left in topLeft, bottom and right (with both far corners) in
// bottomRight.
void DrawRing(TCanvas& canvas, TRect& rect, TColor topLeft, TColor bottomRight);
// A push button or scroll bar thumb standing out of the face.
void DrawRaisedEdge(TCanvas& canvas, TRect& rect);
// An edit field or check box sunk into the face.
void DrawSunkenEdge(TCanvas& canvas, TRect& rect);
// A one-pixel frame of one colour.
void DrawFlatFrame(TCanvas& canvas, TRect& rect, TColor color);
// A button that is held down: a flat shadow frame instead of the raised edge.
void DrawButtonFrame(TCanvas& canvas, TRect& rect, bool pushed);
// Every other pixel of the rectangle's outline, as the keyboard focus is shown.
void DrawFocusRect(TCanvas& canvas, const TRect& rect);

enum class ArrowDirection { Up, Down };
// A small solid triangle centred in area.
void DrawArrow(TCanvas& canvas, const TRect& area, ArrowDirection direction, TColor color);
// An arrow as a disabled control shows it: grey, with a light shadow.
void DrawDisabledArrow(TCanvas& canvas, const TRect& area, ArrowDirection direction);

// The colour a control that takes its parent's colour paints its background with.
class TControl;
TColor BackgroundColor(const TControl& control);

}  // namespace ui
