#include "controls/VerticalScrollBar.h"

#include <algorithm>

#include "controls/Frames.h"

namespace ui {

namespace {
constexpr int kMinThumb = 8;
}  // namespace

void VerticalScrollBar::SetRange(int max, int page) {
  max_ = std::max(0, max);
  page_ = std::max(1, page);
  position_ = std::clamp(position_, 0, max_);
}

bool VerticalScrollBar::SetPosition(int position) {
  position = std::clamp(position, 0, max_);
  if (position == position_) return false;
  position_ = position;
  return true;
}

TRect VerticalScrollBar::Track(const TRect& bar) const {
  int arrow = std::min(kWidth, bar.Height() / 2);
  return {bar.Left, bar.Top + arrow, bar.Right, bar.Bottom - arrow};
}

TRect VerticalScrollBar::Thumb(const TRect& bar) const {
  TRect track = Track(bar);
  if (max_ <= 0 || track.Height() < kMinThumb) return {};
  int length = std::max(kMinThumb, track.Height() * page_ / (max_ + page_));
  int top = track.Top + (track.Height() - length) * position_ / max_;
  return {track.Left, top, track.Right, top + length};
}

void VerticalScrollBar::Paint(TCanvas& canvas, const TRect& bar) const {
  TRect track = Track(bar);
  // The track is a checker of face and highlight, as the classic desktop draws it.
  for (int y = track.Top; y < track.Bottom; ++y) {
    for (int x = track.Left; x < track.Right; ++x) {
      canvas.SetPixel(x, y, (x + y) % 2 == 0 ? clBtnHighlight : clBtnFace);
    }
  }
  const bool enabled = max_ > 0;
  auto arrowButton = [&](TRect r, ArrowDirection direction, Part part) {
    DrawButtonFrame(canvas, r, pressed_ == part);
    FillSolid(canvas, r, clBtnFace);
    if (enabled) {
      DrawArrow(canvas, r, direction, clBtnText);
    } else {
      DrawDisabledArrow(canvas, r, direction);
    }
  };
  arrowButton({bar.Left, bar.Top, bar.Right, track.Top}, ArrowDirection::Up, Part::UpArrow);
  arrowButton({bar.Left, track.Bottom, bar.Right, bar.Bottom}, ArrowDirection::Down,
              Part::DownArrow);
  TRect thumb = Thumb(bar);
  if (thumb.IsEmpty()) return;
  DrawRaisedEdge(canvas, thumb);
  FillSolid(canvas, thumb, clBtnFace);
}

VerticalScrollBar::Part VerticalScrollBar::PartAt(const TRect& bar, TPoint p) const {
  if (!bar.Contains(p)) return Part::None;
  TRect track = Track(bar);
  if (p.Y < track.Top) return Part::UpArrow;
  if (p.Y >= track.Bottom) return Part::DownArrow;
  TRect thumb = Thumb(bar);
  if (thumb.IsEmpty()) return Part::None;
  if (p.Y < thumb.Top) return Part::PageUp;
  if (p.Y >= thumb.Bottom) return Part::PageDown;
  return Part::Thumb;
}

bool VerticalScrollBar::MouseDown(const TRect& bar, TPoint p) {
  if (!bar.Contains(p)) return false;
  pressed_ = PartAt(bar, p);
  switch (pressed_) {
    case Part::UpArrow:
      SetPosition(position_ - 1);
      break;
    case Part::DownArrow:
      SetPosition(position_ + 1);
      break;
    case Part::PageUp:
      SetPosition(position_ - page_);
      break;
    case Part::PageDown:
      SetPosition(position_ + page_);
      break;
    case Part::Thumb:
      grabOffset_ = p.Y - Thumb(bar).Top;
      break;
    case Part::None:
      break;
  }
  return true;
}

void VerticalScrollBar::MouseMove(const TRect& bar, TPoint p) {
  if (pressed_ != Part::Thumb) return;
  TRect track = Track(bar);
  int travel = track.Height() - Thumb(bar).Height();
  if (travel <= 0) return;
  int top = p.Y - grabOffset_ - track.Top;
  SetPosition((top * max_ + travel / 2) / travel);
}

void VerticalScrollBar::MouseUp() { pressed_ = Part::None; }

}  // namespace ui
