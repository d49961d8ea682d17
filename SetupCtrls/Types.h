#pragma once
// Enumerations shared by the board-setup controls. Form descriptions name their values
// (htSettings, otRight, jsLeft), so each has its names registered with the class information.

#include "core/ClassInfo.h"

// What a highlight ring on the board photograph leads to; it decides the ring's colour.
enum THighlightType { htOptions, htSettings, htCalibration };

// The direction a jumper drawing faces. otUp is the drawing as made, pins in a horizontal row;
// otLeft is a quarter turn counter-clockwise, otRight a quarter turn clockwise.
enum TOrientationType { otUp, otDown, otLeft, otRight };

// Where the cap of a three-pin jumper sits, as seen in the upright drawing.
enum TJumperState { jsOpen, jsLeft, jsRight };

namespace ui {
template <> struct EnumTraits<THighlightType> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TOrientationType> { static const EnumInfo& Info(); };
template <> struct EnumTraits<TJumperState> { static const EnumInfo& Info(); };
}  // namespace ui
