#pragma once
// Drawing on a bitmap with the window system's shape rules: a shape given as (x1, y1, x2, y2)
// covers x1..x2-1 and y1..y2-1; a solid pen draws a one-pixel outline inside that box; a clear
// pen only fills. A canvas can be a view of part of a larger bitmap (a control's area of its
// form's surface): coordinates are relative to its origin and drawing is clipped.
// Coordinates, origin and clip are logical pixels. On a bitmap of scale N every logical pixel is
// an N x N block: lines and outlines come out N pixels wide, curves and text are rasterised at
// the bitmap's own resolution, and pictures are drawn at it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "graphics/Bitmap.h"
#include "graphics/Color.h"
#include "graphics/Font.h"

namespace ui {

class TGraphic;
struct TextLayout;

enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TCanvas {
 public:
  // A canvas over the whole of target.
  explicit TCanvas(TBitmap& target);
  // A view: (0, 0) of the canvas is origin in target; drawing stays inside clip (canvas
  // coordinates).
  TCanvas(TBitmap& target, TPoint origin, TRect clip);

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // Points the canvas at another bitmap or view, keeping pen, brush and font; a control's
  // canvas moves with the control and its form's surface.
  void Bind(TBitmap& target, TPoint origin, TRect clip) {
    target_ = &target;
    origin_ = origin;
    SetClipRect(clip);
  }

  TBitmap& Target() const { return *target_; }
  // Target pixels per logical pixel.
  int Scale() const { return target_->Scale(); }
  // The target's size in logical pixels.
  TSize TargetSize() const { return target_->DrawnSize(); }
  TPoint Origin() const { return origin_; }
  TRect ClipRect() const { return clip_; }
  void SetClipRect(const TRect& clip);

  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // Corners are quarter ellipses cornerWidth wide and cornerHeight high.
  void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
  void Ellipse(int x1, int y1, int x2, int y2);
  // Fills with the brush only (no outline, whatever the pen).
  void FillRect(const TRect& r);
  // A one-pixel frame in the brush colour.
  void FrameRect(const TRect& r);
  // A filled polygon: brush inside, pen outline along the edges.
  void Polygon(const std::vector<TPoint>& points);
  void MoveTo(int x, int y);
  // Draws from the pen position to (x, y), excluding the end point, and moves there.
  void LineTo(int x, int y);

  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  // Draws graphic at its own size with its top-left corner at (x, y).
  void Draw(int x, int y, const TGraphic& graphic);
  // Draws graphic scaled to fill rect.
  void StretchDraw(const TRect& rect, const TGraphic& graphic);
  // Block transfer: copies source's sourceRect into dest of this canvas, scaling if the sizes
  // differ.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
  // Copies sourceRect of bitmap (in the bitmap's own pixels) into dest, scaling by nearest
  // neighbour; pixels of transparentColor ($00BBGGRR) are left out. Graphics draw themselves
  // through this.
  void StretchBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& sourceRect,
                     std::optional<uint32_t> transparentColor = std::nullopt);
  // As StretchBitmap, interpolating between source pixels: for photographs enlarged to a
  // high-density target, which nearest neighbour would show as blocks.
  void SmoothStretchBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& sourceRect);

  // Text in Font, anti-aliased, with its top-left corner at (x, y); the brush fills the text's
  // cell first unless its style is clear.
  void TextOut(int x, int y, std::string_view text);
  // As TextOut, clipped to rect; the brush, unless clear, fills all of rect rather than only
  // the text's cell, so that what the rectangle showed before is gone.
  void TextRect(const TRect& rect, int x, int y, std::string_view text);
  TSize TextExtent(std::string_view text) const;
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

 private:
  // Below, "device" coordinates are the target's own pixels, from its top-left corner.
  TRect ToDevice(const TRect& r) const;
  TPoint ToDevice(TPoint p) const;
  // Writes the logical pixel (x, y), an N x N block, where it lies inside the clip.
  void Plot(int x, int y, uint32_t bbggrr);
  // Mixes bbggrr into the device pixel at (x, y), which the caller knows to be visible, by alpha
  // (0 keeps it, 255 replaces it).
  void BlendDevice(int x, int y, uint32_t bbggrr, uint8_t alpha);
  // The target's bytes for device pixel (x, y), which the caller knows to be visible.
  uint8_t* TargetPixel(int x, int y);
  // The device pixels that drawing can reach: the clip within the target.
  TRect VisibleDevice() const;
  void FillBox(const TRect& r, uint32_t bbggrr);
  void FillDevice(const TRect& area, uint32_t bbggrr);
  // Fills the device pixels of box for which inside(x, y) holds, with an outline of the pen
  // one logical pixel wide.
  template <class Inside>
  void FillShape(const TRect& box, Inside inside);
  void DashedOutline(const TRect& box);
  void Line(TPoint from, TPoint to);
  void FineLine(TPoint from, TPoint to);
  void PaintText(const TextLayout& cell, std::string_view text, int x, int y);
  void StretchDevice(const TRect& dest, const TBitmap& bitmap, const TRect& sourceRect,
                     std::optional<uint32_t> transparentColor);

  TBitmap* target_;
  TPoint origin_;
  TRect clip_;
  TPoint penPos_;
};

}  // namespace ui
