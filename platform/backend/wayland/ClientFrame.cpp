/*
 * Measures, hit-tests and paints a window frame, all from the same FrameExtents. ClientFrameFor
 * gives the extents for a kind of surface; HitFrame and DrawClientFrame take them with the outer
 * size and share CloseBoxOf, so the box that is drawn is the box that is hit. The caption is
 * counted in frame.top, so frame.left serves as the thickness of the border along the top as well.
 */
#include "backend/wayland/ClientFrame.h"

#include "graphics/Canvas.h"
#include "graphics/Color.h"

namespace ui::wl {

namespace {
constexpr int kBorder = 3;  // a tool window's; a normal one has one more
constexpr int kToolCaption = 16;
constexpr int kCaption = 19;
constexpr int kGrip = 12;  // how far along an edge a corner reaches, for resizing

// A square two pixels inside the border at the top and right. For a normal frame {4, 23, 4, 4} and
// an outer width of 200 its side is 23 - 4 - 4 = 15, giving {179, 6, 194, 21}.
TRect CloseBoxOf(const FrameExtents& frame, TSize outer) {
  const int size = frame.top - frame.left - 4;
  const int right = outer.cx - frame.right - 2;
  return {right - size, frame.left + 2, right, frame.left + 2 + size};
}

void Line(TCanvas& canvas, TColor color, TPoint from, TPoint to) {
  canvas.Pen.Color = color;
  canvas.MoveTo(from.X, from.Y);
  canvas.LineTo(to.X, to.Y);
}

// Light on the top and left, dark on the bottom and right, as a raised edge.
void RaisedEdge(TCanvas& canvas, TRect r) {
  Line(canvas, clBtnHighlight, {r.Left, r.Bottom - 1}, {r.Left, r.Top});
  Line(canvas, clBtnHighlight, {r.Left, r.Top}, {r.Right - 1, r.Top});
  Line(canvas, cl3DDkShadow, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1});
  Line(canvas, cl3DDkShadow, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1});
  Line(canvas, clBtnShadow, {r.Right - 2, r.Top + 1}, {r.Right - 2, r.Bottom - 2});
  Line(canvas, clBtnShadow, {r.Right - 2, r.Bottom - 2}, {r.Left, r.Bottom - 2});
}
}  // namespace

// Works out as {3, 19, 3, 3} for a tool window and {4, 23, 4, 4} for a normal one or a dialog.
FrameExtents ClientFrameFor(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Tool: return {kBorder, kBorder + kToolCaption, kBorder, kBorder};
    case SurfaceKind::Normal:
    case SurfaceKind::Dialog:
      return {kBorder + 1, kBorder + 1 + kCaption, kBorder + 1, kBorder + 1};
    case SurfaceKind::Popup: return {};
  }
  return {};
}

FramePart HitFrame(const FrameExtents& frame, TSize outer, TPoint p) {
  const bool left = p.X < frame.left, right = p.X >= outer.cx - frame.right;
  const bool top = p.Y < frame.left, bottom = p.Y >= outer.cy - frame.bottom;
  const bool nearLeft = p.X < kGrip, nearRight = p.X >= outer.cx - kGrip;
  const bool nearTop = p.Y < kGrip, nearBottom = p.Y >= outer.cy - kGrip;
  // Corners come before edges, or they could never be hit. A point must lie on the border itself:
  // with a normal frame, (10, 2) is TopLeft, but (10, 10) is Caption. In a surface so small that
  // corners overlap, the earlier test wins.
  if ((top && nearLeft) || (left && nearTop)) return FramePart::TopLeft;
  if ((top && nearRight) || (right && nearTop)) return FramePart::TopRight;
  if ((bottom && nearLeft) || (left && nearBottom)) return FramePart::BottomLeft;
  if ((bottom && nearRight) || (right && nearBottom)) return FramePart::BottomRight;
  if (left) return FramePart::Left;
  if (right) return FramePart::Right;
  if (top) return FramePart::Top;
  if (bottom) return FramePart::Bottom;
  if (p.Y < frame.top) {
    return CloseBoxOf(frame, outer).Contains(p) ? FramePart::CloseBox : FramePart::Caption;
  }
  return FramePart::Inside;
}

void DrawClientFrame(TCanvas& canvas, const FrameExtents& frame, TSize outer,
                     const std::string& title) {
  const TRect whole{0, 0, outer.cx, outer.cy};
  canvas.Brush.Style = bsSolid;
  canvas.Pen.Style = psSolid;
  canvas.Brush.Color = clBtnFace;
  // Four strips around the inside, which is never touched.
  canvas.FillRect({0, 0, outer.cx, frame.top});
  canvas.FillRect({0, frame.top, frame.left, outer.cy});
  canvas.FillRect({outer.cx - frame.right, frame.top, outer.cx, outer.cy});
  canvas.FillRect({frame.left, outer.cy - frame.bottom, outer.cx - frame.right, outer.cy});
  RaisedEdge(canvas, whole);
  // Ends one row above the inside, leaving a line of the face colour between them; in a normal
  // frame it runs from 4 to 22.
  const TRect caption{frame.left, frame.left, outer.cx - frame.right, frame.top - 1};
  canvas.Brush.Color = clActiveCaption;
  canvas.FillRect(caption);
  const TRect box = CloseBoxOf(frame, outer);
  canvas.Font.SetName("MS Sans Serif");
  // A negative height asks for the size of the characters without their internal leading: -13 in a
  // normal caption, -10 in a tool window's. It must be set before TextHeight measures the title
  // below.
  canvas.Font.SetHeight(-(caption.Height() - 5));
  canvas.Font.SetStyle({fsBold});
  canvas.Font.SetColor(clCaptionText);
  canvas.Brush.Style = bsClear;
  const int textTop = caption.Top + (caption.Height() - canvas.TextHeight(title)) / 2;
  // The clipping rectangle stops two pixels short of the close box, so a long title is cut off
  // there.
  canvas.TextRect({caption.Left + 2, caption.Top, box.Left - 2, caption.Bottom},
                  caption.Left + 3, textTop, title);
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(box);
  RaisedEdge(canvas, box);
  // The cross, two pixels thick.
  const int inset = box.Width() / 4;
  // The second pass repeats both strokes one pixel further right, which gives the thickness.
  for (int d = 0; d < 2; ++d) {
    Line(canvas, clBtnText, {box.Left + inset + d, box.Top + inset},
         {box.Right - inset + d - 1, box.Bottom - inset});
    Line(canvas, clBtnText, {box.Right - inset - 1 + d - 1, box.Top + inset},
         {box.Left + inset + d - 1, box.Bottom - inset});
  }
}

}  // namespace ui::wl
