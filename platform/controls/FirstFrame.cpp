/*
 * Paints a form's colour only where its controls lie and records the rest of the clip as
 * unpainted, so that sending and repainting can be cut to what the bitmap really holds.
 */
#include "controls/FirstFrame.h"

namespace ui {

void TFirstFrame::PaintUnderControls(TCanvas& canvas, TColor colour,
                                     const std::vector<TRect>& places, TPoint offset) {
  const TRect clip = canvas.ClipRect();
  canvas.Brush.Color = colour;
  canvas.Brush.Style = bsSolid;
  std::vector<TRect> covered;
  for (const TRect& place : places) {
    const TRect under = place.Intersect(clip);
    canvas.FillRect(under);
    // Filling uses client coordinates, the record surface ones: with offset (4, 24) a place at
    // (10, 10) is kept as (14, 34).
    covered.push_back(under.Offset(offset.X, offset.Y));
  }
  unpainted_.AddOutside(clip.Offset(offset.X, offset.Y), covered);
}

std::vector<TRect> TFirstFrame::Sendable(const std::vector<TRect>& areas) const {
  return unpainted_.PaintedOf(areas);
}

std::vector<TRect> TFirstFrame::ToPaintWhenLost(const TRect& area,
                                                bool showsBackgroundOnly) const {
  if (showsBackgroundOnly) return {};
  return unpainted_.Inside(area);
}

}  // namespace ui
