#include "core/RectSet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ui {

namespace {
int64_t Area(const TRect& r) {
  return r.IsEmpty() ? 0 : static_cast<int64_t>(r.Width()) * r.Height();
}

bool Covers(const TRect& outer, const TRect& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

// Pixels the union of a and b covers that neither of them does (counting their overlap once).
int64_t Waste(const TRect& a, const TRect& b) {
  return Area(a.Union(b)) - Area(a) - Area(b) + Area(a.Intersect(b));
}

// Rectangles that touch or overlap merge for free or nearly: painting a strip twice costs more
// than the few pixels a union adds. Small enough that rings a window apart stay apart.
constexpr int64_t kFreeWaste = 64 * 64;
}  // namespace

void TRectSet::Add(const TRect& rect) {
  if (rect.IsEmpty()) return;
  TRect grown = rect;
  // Merging may make a rectangle that now lies close to another; go on until nothing merges.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it) {
      if (Covers(*it, grown)) return;
      if (Covers(grown, *it) || Waste(*it, grown) <= kFreeWaste) {
        grown = grown.Union(*it);
        rects_.erase(it);
        merged = true;
        break;
      }
    }
  }
  rects_.push_back(grown);
  if (rects_.size() > kMaxRects) MergeCheapestPair();
}

void TRectSet::Add(const TRectSet& other) {
  for (const TRect& r : other.rects_) Add(r);
}

void TRectSet::MergeCheapestPair() {
  size_t bestA = 0, bestB = 1;
  int64_t best = std::numeric_limits<int64_t>::max();
  for (size_t a = 0; a < rects_.size(); ++a) {
    for (size_t b = a + 1; b < rects_.size(); ++b) {
      int64_t waste = Waste(rects_[a], rects_[b]);
      if (waste < best) {
        best = waste;
        bestA = a;
        bestB = b;
      }
    }
  }
  TRect merged = rects_[bestA].Union(rects_[bestB]);
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
  Add(merged);
}

TRect TRectSet::Bounds() const {
  TRect all;
  for (const TRect& r : rects_) all = all.Union(r);
  return all;
}

bool TRectSet::Contains(TPoint point) const {
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const TRect& r) { return r.Contains(point); });
}

bool TRectSet::Overlaps(const TRect& rect) const {
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const TRect& r) { return !r.Intersect(rect).IsEmpty(); });
}

void TRectSet::Intersect(const TRect& clip) {
  std::vector<TRect> kept;
  for (const TRect& r : rects_) {
    TRect cut = r.Intersect(clip);
    if (!cut.IsEmpty()) kept.push_back(cut);
  }
  rects_ = std::move(kept);
}

}  // namespace ui
