#pragma once
// A small set of rectangles that need work (painting, sending to the screen). Rectangles that
// lie close together merge into their union, so that a set stays a handful of rectangles; two
// changes at opposite corners of a window stay two small rectangles instead of one union that
// covers everything between them.

#include <cstddef>
#include <vector>

#include "core/Types.h"

namespace ui {

class TRectSet {
 public:
  // More rectangles than this and the two whose union wastes least are merged.
  static constexpr std::size_t kMaxRects = 8;

  // Adds rect (empty rectangles are ignored).
  void Add(const TRect& rect);
  void Add(const TRectSet& other);
  void Clear() { rects_.clear(); }
  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<TRect>& Rects() const { return rects_; }
  // The smallest rectangle around all of them.
  TRect Bounds() const;
  // Whether point lies in one of the rectangles.
  bool Contains(TPoint point) const;
  // Whether rect shares area with one of the rectangles.
  bool Overlaps(const TRect& rect) const;
  // Every rectangle cut to clip; those left empty go.
  void Intersect(const TRect& clip);

 private:
  void MergeCheapestPair();

  std::vector<TRect> rects_;
};

}  // namespace ui
