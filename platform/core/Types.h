#pragma once
// Geometry and arithmetic helpers shared by every layer.

#include <cstdint>

namespace ui {

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle covers Left..Right-1 and Top..Bottom-1, as the window system does.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  TRect Intersect(const TRect& o) const;
  TRect Union(const TRect& o) const;
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// Point-in-rectangle test with the right and bottom edges excluded.
inline bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }

// Rounds to the nearest integer, halves to the even neighbour (Round(4.5) = 4, Round(5.5) = 6).
int Round(double value);

}  // namespace ui
