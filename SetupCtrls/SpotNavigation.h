#pragma once
// Which spot of the photograph an arrow key leads to: the nearest one whose centre lies that
// way. Spots are given by their centres, doubled so that halves stay whole.

#include <vector>

#include "core/Types.h"

enum class SpotDirection { Left, Right, Up, Down };

// The index of the spot that the arrow leads to from spot from, or from itself when none lies
// that way. Nearest counts first; of spots as near, the one less far along the arrow, then the
// one less far across it, then the one listed first.
int SpotInDirection(const std::vector<ui::TPoint>& centres, int from, SpotDirection direction);
