#include "controls/UnpaintedAreas.h"

namespace ui {

namespace {
// from without cut, as up to four rectangles: the bands above and below cut, and the parts
// left and right of it between them.
void AddDifference(const TRect& from, const TRect& cut, std::vector<TRect>& out) {
  const TRect both = from.Intersect(cut);
  if (both.IsEmpty()) {
    if (!from.IsEmpty()) out.push_back(from);
    return;
  }
  const TRect pieces[] = {{from.Left, from.Top, from.Right, both.Top},
                          {from.Left, both.Bottom, from.Right, from.Bottom},
                          {from.Left, both.Top, both.Left, both.Bottom},
                          {both.Right, both.Top, from.Right, both.Bottom}};
  for (const TRect& piece : pieces) {
    if (!piece.IsEmpty()) out.push_back(piece);
  }
}

std::vector<TRect> Without(std::vector<TRect> rects, const TRect& cut) {
  std::vector<TRect> left;
  for (const TRect& r : rects) AddDifference(r, cut, left);
  return left;
}
}  // namespace

void TUnpaintedAreas::AddOutside(const TRect& area, const std::vector<TRect>& kept) {
  std::vector<TRect> outside{area};
  for (const TRect& k : kept) outside = Without(std::move(outside), k);
  for (const TRect& r : rects_) outside = Without(std::move(outside), r);
  rects_.insert(rects_.end(), outside.begin(), outside.end());
}

std::vector<TRect> TUnpaintedAreas::Inside(const TRect& area) const {
  std::vector<TRect> inside;
  for (const TRect& r : rects_) {
    const TRect both = r.Intersect(area);
    if (!both.IsEmpty()) inside.push_back(both);
  }
  return inside;
}

void TUnpaintedAreas::Remove(const TRect& area) { rects_ = Without(std::move(rects_), area); }

std::vector<TRect> TUnpaintedAreas::PaintedOf(const std::vector<TRect>& areas) const {
  std::vector<TRect> painted = areas;
  for (const TRect& r : rects_) painted = Without(std::move(painted), r);
  return painted;
}

}  // namespace ui
