#include "SetupCtrls/SpotNavigation.h"

#include <cstdint>
#include <cstdlib>
#include <tuple>

using namespace ui;

namespace {

// How far p lies along the arrow and across it, from the spot the arrow starts at.
struct Offset {
  int64_t along;
  int64_t across;
};

Offset OffsetOf(TPoint from, TPoint p, SpotDirection direction) {
  const int64_t dx = int64_t{p.X} - from.X;
  const int64_t dy = int64_t{p.Y} - from.Y;
  switch (direction) {
    case SpotDirection::Left: return {-dx, dy};
    case SpotDirection::Right: return {dx, dy};
    case SpotDirection::Up: return {-dy, dx};
    case SpotDirection::Down: return {dy, dx};
  }
  return {0, 0};
}

}  // namespace

int SpotInDirection(const std::vector<TPoint>& centres, int from, SpotDirection direction) {
  if (from < 0 || from >= static_cast<int>(centres.size())) return from;
  int best = from;
  std::tuple<int64_t, int64_t, int64_t> bestKey{};
  for (int i = 0; i < static_cast<int>(centres.size()); ++i) {
    if (i == from) continue;
    Offset o = OffsetOf(centres[static_cast<size_t>(from)], centres[static_cast<size_t>(i)],
                        direction);
    if (o.along <= 0) continue;
    const int64_t across = std::llabs(o.across);
    std::tuple<int64_t, int64_t, int64_t> key{o.along * o.along + across * across, o.along,
                                              across};
    if (best == from || key < bestKey) {
      best = i;
      bestKey = key;
    }
  }
  return best;
}
