#include "backend/wayland/PopupPlacement.h"

#include <algorithm>

namespace ui::wl {

namespace {
// Towards minus infinity: a popup a device pixel left of its parent is left of it in units too.
int FloorDiv(int value, int n) { return value >= 0 ? value / n : -((-value + n - 1) / n); }
int CeilDiv(int value, int n) { return -FloorDiv(-value, n); }
}  // namespace

Positioner PlacePopup(const TRect& parent, const TRect& popup, int scale) {
  const TPoint wanted{FloorDiv(popup.Left - parent.Left, scale),
                      FloorDiv(popup.Top - parent.Top, scale)};
  // The anchor must lie inside the parent: the nearest unit of it to the wanted corner.
  const int parentWidth = std::max(1, CeilDiv(parent.Width(), scale));
  const int parentHeight = std::max(1, CeilDiv(parent.Height(), scale));
  const TPoint anchor{std::clamp(wanted.X, 0, parentWidth - 1),
                      std::clamp(wanted.Y, 0, parentHeight - 1)};
  Positioner p;
  p.anchor = Bounds(anchor.X, anchor.Y, 1, 1);
  p.offset = {wanted.X - anchor.X, wanted.Y - anchor.Y};
  p.size = {std::max(1, CeilDiv(popup.Width(), scale)),
            std::max(1, CeilDiv(popup.Height(), scale))};
  return p;
}

TRect PlacedPopup(const TRect& parent, const TRect& placed, int scale) {
  return Bounds(parent.Left + placed.Left * scale, parent.Top + placed.Top * scale,
                placed.Width() * scale, placed.Height() * scale);
}

}  // namespace ui::wl
