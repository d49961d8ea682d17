#pragma once
// Areas of a form's bitmap left unpainted because the window shows them in the form's colour
// anyway. A window the window system has just filled with its background needs painting and
// sending only where something lies on that colour: the megabytes of a large window's plain
// background are neither written nor read before it appears, nor ever unless the window loses
// them. Nothing of them may be sent before they are painted.

#include <vector>

#include "core/Types.h"

namespace ui {

class TUnpaintedAreas {
 public:
  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<TRect>& Rects() const { return rects_; }
  // Adds what of area lies outside every one of kept.
  void AddOutside(const TRect& area, const std::vector<TRect>& kept);
  // The unpainted parts of area.
  std::vector<TRect> Inside(const TRect& area) const;
  // area holds painted pixels now.
  void Remove(const TRect& area);
  void Clear() { rects_.clear(); }
  // What of areas is painted.
  std::vector<TRect> PaintedOf(const std::vector<TRect>& areas) const;

 private:
  std::vector<TRect> rects_;  // exact and apart: never grown to a union
};

}  // namespace ui
