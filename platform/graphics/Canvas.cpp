#include "graphics/Canvas.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "graphics/Graphic.h"
#include "graphics/TextEngine.h"

namespace ui {

namespace {

__extension__ using Wide = __int128;  // exact products of large shapes' squared sizes

constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;
constexpr int kDotOn = 3;
constexpr int kDotPeriod = 6;

// Whether step number step of a line or outline shows in the pen's pattern.
bool PenShows(TPenStyle style, int step) {
  switch (style) {
    case psDash: return step % kDashPeriod < kDashOn;
    case psDot: return step % kDotPeriod < kDotOn;
    case psClear: return false;
    case psSolid: break;
  }
  return true;
}

TRect Normalised(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Pixel centres inside the ellipse inscribed in box, computed exactly in integers.
bool InEllipse(const TRect& box, int x, int y) {
  if (!box.Contains({x, y})) return false;
  const Wide w = box.Width();
  const Wide h = box.Height();
  const Wide dx = Wide{2} * x + 1 - box.Left - box.Right;
  const Wide dy = Wide{2} * y + 1 - box.Top - box.Bottom;
  return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

// The box with its corners cut by quarters of a cornerWidth x cornerHeight ellipse.
bool InRoundRect(const TRect& box, int cornerWidth, int cornerHeight, int x, int y) {
  if (!box.Contains({x, y})) return false;
  const bool left = 2 * x + 1 < 2 * box.Left + cornerWidth;
  const bool right = 2 * x + 1 > 2 * box.Right - cornerWidth;
  const bool top = 2 * y + 1 < 2 * box.Top + cornerHeight;
  const bool bottom = 2 * y + 1 > 2 * box.Bottom - cornerHeight;
  if (!(left || right) || !(top || bottom)) return true;
  const int cornerX = left ? box.Left : box.Right - cornerWidth;
  const int cornerY = top ? box.Top : box.Bottom - cornerHeight;
  return InEllipse(Bounds(cornerX, cornerY, cornerWidth, cornerHeight), x, y);
}

// The perimeter pixels of box in drawing order: clockwise from the top-left corner.
std::vector<TPoint> Perimeter(const TRect& box) {
  std::vector<TPoint> points;
  const int right = box.Right - 1;
  const int bottom = box.Bottom - 1;
  for (int x = box.Left; x <= right; ++x) points.push_back({x, box.Top});
  for (int y = box.Top + 1; y <= bottom; ++y) points.push_back({right, y});
  if (bottom > box.Top) {
    for (int x = right - 1; x >= box.Left; --x) points.push_back({x, bottom});
  }
  if (right > box.Left) {
    for (int y = bottom - 1; y > box.Top; --y) points.push_back({box.Left, y});
  }
  return points;
}

int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// The first pixel whose centre lies right of where edge a-b crosses the centre line of row y.
int FirstPixelRightOfCrossing(TPoint a, TPoint b, int y) {
  int64_t num = (2 * int64_t{y} + 1 - 2 * int64_t{a.Y}) * (b.X - a.X);
  int64_t den = 2 * int64_t{b.Y - a.Y};
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // crossing = a.X + num / den; the pixel is ceil(crossing - 1/2).
  return static_cast<int>(CeilDiv(2 * (a.X * den + num) - den, 2 * den));
}

// Runs [first, last) of row y inside the polygon by the even-odd rule, tested at pixel centres.
std::vector<std::pair<int, int>> EvenOddRuns(const std::vector<TPoint>& points, int y) {
  std::vector<int> crossings;
  for (size_t i = 0; i < points.size(); ++i) {
    const TPoint a = points[i];
    const TPoint b = points[(i + 1) % points.size()];
    // Vertices lie on whole rows and centres on half rows, so no crossing is counted twice.
    if ((a.Y <= y && b.Y > y) || (b.Y <= y && a.Y > y)) {
      crossings.push_back(FirstPixelRightOfCrossing(a, b, y));
    }
  }
  std::sort(crossings.begin(), crossings.end());
  std::vector<std::pair<int, int>> runs;
  for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
    runs.emplace_back(crossings[i], crossings[i + 1]);
  }
  return runs;
}

// For target offsets first..last-1 into a span of targetSize, the source position under each
// offset's centre when sourceSize pixels from sourceStart are spread over the span; -1 where
// that position lies outside 0..limit-1.
std::vector<int> NearestSamples(int first, int last, int targetSize, int sourceStart,
                                int sourceSize, int limit) {
  std::vector<int> samples;
  samples.reserve(static_cast<size_t>(last - first));
  for (int offset = first; offset < last; ++offset) {
    const int64_t s =
        sourceStart + (2 * int64_t{offset} + 1) * sourceSize / (2 * int64_t{targetSize});
    samples.push_back(s >= 0 && s < limit ? static_cast<int>(s) : -1);
  }
  return samples;
}

// Copies the blue, green and red bytes of count pixels; the fourth byte of each target pixel
// stays as it was.
void CopyColours(uint8_t* to, const uint8_t* from, size_t count) {
  constexpr uint32_t kColourBytes =
      std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
  for (size_t i = 0; i < count; ++i) {
    uint32_t colour = 0;
    uint32_t kept = 0;
    std::memcpy(&colour, from + 4 * i, 4);
    std::memcpy(&kept, to + 4 * i, 4);
    kept = (kept & ~kColourBytes) | (colour & kColourBytes);
    std::memcpy(to + 4 * i, &kept, 4);
  }
}

// Where a target pixel's centre falls between two source pixels: weight (0..256) of the second.
struct LinearSample {
  int first = 0;
  int second = 0;
  uint32_t weight = 0;
};

// For target offsets first..last-1 into a span of targetSize, the pair of source pixels around
// each offset's centre when sourceSize pixels from sourceStart are spread over the span; at the
// edges both are the edge pixel.
std::vector<LinearSample> LinearSamples(int first, int last, int targetSize, int sourceStart,
                                        int sourceSize) {
  std::vector<LinearSample> samples;
  samples.reserve(static_cast<size_t>(last - first));
  for (int offset = first; offset < last; ++offset) {
    // The centre in source pixels, times 256 * 2 * targetSize, less half a source pixel.
    const int64_t scaled =
        (2 * int64_t{offset} + 1) * sourceSize * 256 - int64_t{targetSize} * 256;
    const int64_t position = std::max<int64_t>(0, scaled / (2 * int64_t{targetSize}));
    const int whole = static_cast<int>(position >> 8);
    LinearSample sample;
    sample.first = sourceStart + std::min(whole, sourceSize - 1);
    sample.second = sourceStart + std::min(whole + 1, sourceSize - 1);
    sample.weight = static_cast<uint32_t>(position & 255);
    samples.push_back(sample);
  }
  return samples;
}

}  // namespace

TCanvas::TCanvas(TBitmap& target)
    : target_(&target),
      clip_(Rect(0, 0, target.DrawnSize().cx, target.DrawnSize().cy)) {}

TCanvas::TCanvas(TBitmap& target, TPoint origin, TRect clip)
    : target_(&target), origin_(origin), clip_(clip) {}

void TCanvas::SetClipRect(const TRect& clip) { clip_ = clip; }

TRect TCanvas::ToDevice(const TRect& r) const {
  const int n = Scale();
  return {(r.Left + origin_.X) * n, (r.Top + origin_.Y) * n, (r.Right + origin_.X) * n,
          (r.Bottom + origin_.Y) * n};
}

TPoint TCanvas::ToDevice(TPoint p) const {
  const int n = Scale();
  return {(p.X + origin_.X) * n, (p.Y + origin_.Y) * n};
}

TRect TCanvas::VisibleDevice() const {
  return ToDevice(clip_).Intersect(Rect(0, 0, target_->Width(), target_->Height()));
}

uint8_t* TCanvas::TargetPixel(int x, int y) {
  return target_->ScanLine(y) + static_cast<size_t>(x) * 4;
}

void TCanvas::Plot(int x, int y, uint32_t bbggrr) {
  if (clip_.Contains({x, y})) FillDevice(ToDevice(Bounds(x, y, 1, 1)), bbggrr);
}

void TCanvas::BlendDevice(int x, int y, uint32_t bbggrr, uint8_t alpha) {
  uint8_t* p = TargetPixel(x, y);
  auto mix = [alpha](uint8_t under, uint8_t over) {
    return static_cast<uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
  };
  p[0] = mix(p[0], GetBValue(bbggrr));
  p[1] = mix(p[1], GetGValue(bbggrr));
  p[2] = mix(p[2], GetRValue(bbggrr));
}

void TCanvas::FillBox(const TRect& r, uint32_t bbggrr) { FillDevice(ToDevice(r), bbggrr); }

void TCanvas::FillDevice(const TRect& r, uint32_t bbggrr) {
  const TRect area = r.Intersect(VisibleDevice());
  if (area.IsEmpty()) return;
  const uint8_t pixel[4] = {GetBValue(bbggrr), GetGValue(bbggrr), GetRValue(bbggrr), 0};
  const size_t rowBytes = static_cast<size_t>(area.Width()) * 4;
  // One row pixel by pixel, the others copied from it.
  uint8_t* first = TargetPixel(area.Left, area.Top);
  for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(first + i, pixel, 4);
  for (int y = area.Top + 1; y < area.Bottom; ++y) {
    std::memcpy(TargetPixel(area.Left, y), first, rowBytes);
  }
}

// A pixel of the shape is outline when the pixel one logical pixel away in one of the four
// directions is not in the shape, so the outline always lies inside the box and is as wide as
// a logical pixel. Curved outlines have no natural start for a dash pattern; they are drawn
// solid whatever the pen (dashes only ever outline rectangles at design time).
template <class Inside>
void TCanvas::FillShape(const TRect& box, Inside inside) {
  const bool outlined = Pen.Style != psClear;
  const bool filled = Brush.Style != bsClear;
  const uint8_t pen[3] = {GetBValue(ColorToRGB(Pen.Color)), GetGValue(ColorToRGB(Pen.Color)),
                          GetRValue(ColorToRGB(Pen.Color))};
  const uint8_t brush[3] = {GetBValue(ColorToRGB(Brush.Color)),
                            GetGValue(ColorToRGB(Brush.Color)),
                            GetRValue(ColorToRGB(Brush.Color))};
  const int n = Scale();
  const TRect device = ToDevice(box);
  const TRect area = device.Intersect(VisibleDevice());
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (!inside(device, x, y)) continue;
      const bool edge = outlined && !(inside(device, x - n, y) && inside(device, x + n, y) &&
                                      inside(device, x, y - n) && inside(device, x, y + n));
      if (edge || filled) std::memcpy(TargetPixel(x, y), edge ? pen : brush, 3);
    }
  }
}

void TCanvas::DashedOutline(const TRect& box) {
  const uint32_t pen = ColorToRGB(Pen.Color);
  const std::vector<TPoint> points = Perimeter(box);
  for (size_t i = 0; i < points.size(); ++i) {
    if (PenShows(Pen.Style, static_cast<int>(i))) Plot(points[i].X, points[i].Y, pen);
  }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const TRect box = Normalised(x1, y1, x2, y2);
  if (Pen.Style == psDash || Pen.Style == psDot) {
    if (Brush.Style != bsClear) {
      FillBox(Rect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1),
              ColorToRGB(Brush.Color));
    }
    DashedOutline(box);
    return;
  }
  FillShape(box, [](const TRect& device, int x, int y) { return device.Contains({x, y}); });
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
  const TRect box = Normalised(x1, y1, x2, y2);
  // Corners larger than the box are cut to it, as the window system does.
  const int w = std::clamp(cornerWidth, 0, box.Width());
  const int h = std::clamp(cornerHeight, 0, box.Height());
  const int n = Scale();
  FillShape(box, [w, h, n](const TRect& device, int x, int y) {
    return InRoundRect(device, w * n, h * n, x, y);
  });
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const TRect box = Normalised(x1, y1, x2, y2);
  FillShape(box, [](const TRect& device, int x, int y) { return InEllipse(device, x, y); });
}

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style == bsClear) return;
  FillBox(r, ColorToRGB(Brush.Color));
}

void TCanvas::FrameRect(const TRect& r) {
  if (Brush.Style == bsClear || r.IsEmpty()) return;
  const uint32_t color = ColorToRGB(Brush.Color);
  FillBox(Rect(r.Left, r.Top, r.Right, r.Top + 1), color);
  FillBox(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), color);
  FillBox(Rect(r.Left, r.Top, r.Left + 1, r.Bottom), color);
  FillBox(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), color);
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  if (Brush.Style != bsClear) {
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](TPoint a, TPoint b) { return a.Y < b.Y; });
    const uint32_t brush = ColorToRGB(Brush.Color);
    for (int y = low->Y; y < high->Y; ++y) {
      for (const auto& [first, last] : EvenOddRuns(points, y)) {
        FillBox(Rect(first, y, last, y + 1), brush);
      }
    }
  }
  for (size_t i = 0; i < points.size(); ++i) Line(points[i], points[(i + 1) % points.size()]);
}

namespace {
// Bresenham's walk from one point up to, but not including, the other: visit(point, step).
template <typename Visit>
void WalkLine(TPoint from, TPoint to, Visit visit) {
  const int dx = std::abs(to.X - from.X);
  const int dy = -std::abs(to.Y - from.Y);
  const int stepX = from.X < to.X ? 1 : -1;
  const int stepY = from.Y < to.Y ? 1 : -1;
  int error = dx + dy;
  TPoint p = from;
  for (int step = 0; p.X != to.X || p.Y != to.Y; ++step) {
    visit(p, step);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      p.X += stepX;
    }
    if (twice <= dx) {
      error += dx;
      p.Y += stepY;
    }
  }
}
}  // namespace

// Slanted lines on a scaled target are drawn at its resolution, so that they do not become
// stairs of blocks.
void TCanvas::Line(TPoint from, TPoint to) {
  if (Pen.Style == psClear) return;
  if (Scale() > 1 && from.X != to.X && from.Y != to.Y) {
    FineLine(from, to);
    return;
  }
  const uint32_t pen = ColorToRGB(Pen.Color);
  WalkLine(from, to, [&](TPoint p, int step) {
    if (PenShows(Pen.Style, step)) Plot(p.X, p.Y, pen);
  });
}

// A pen one logical pixel wide (a block of N x N device pixels) moved along the device line;
// the pattern keeps its logical length.
void TCanvas::FineLine(TPoint from, TPoint to) {
  const int n = Scale();
  const uint32_t pen = ColorToRGB(Pen.Color);
  WalkLine(ToDevice(from), ToDevice(to), [&](TPoint p, int step) {
    if (PenShows(Pen.Style, step / n)) FillDevice(Bounds(p.X, p.Y, n, n), pen);
  });
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  Line(penPos_, {x, y});
  penPos_ = {x, y};
}

uint32_t TCanvas::Pixel(int x, int y) const {
  const TPoint p = ToDevice(TPoint{x, y});
  return target_->Pixel(p.X, p.Y);
}

void TCanvas::SetPixel(int x, int y, TColor color) { Plot(x, y, ColorToRGB(color)); }

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  const TSize size = graphic.DrawnSize();
  graphic.Draw(*this, Bounds(x, y, size.cx, size.cy));
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) { graphic.Draw(*this, rect); }

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  StretchDevice(ToDevice(dest), source.Target(), source.ToDevice(sourceRect), std::nullopt);
}

void TCanvas::StretchBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& sourceRect,
                            std::optional<uint32_t> transparentColor) {
  StretchDevice(ToDevice(dest), bitmap, sourceRect, transparentColor);
}

void TCanvas::StretchDevice(const TRect& dest, const TBitmap& bitmap, const TRect& sourceRect,
                            std::optional<uint32_t> transparentColor) {
  if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
  const TRect area = dest.Intersect(VisibleDevice());
  if (area.IsEmpty()) return;
  const std::vector<int> columns =
      NearestSamples(area.Left - dest.Left, area.Right - dest.Left, dest.Width(),
                     sourceRect.Left, sourceRect.Width(), bitmap.Width());
  const std::vector<int> rows =
      NearestSamples(area.Top - dest.Top, area.Bottom - dest.Top, dest.Height(), sourceRect.Top,
                     sourceRect.Height(), bitmap.Height());
  // Source and target may be the same bitmap: then the source is read from a copy.
  TBitmap copy;
  const TBitmap* source = &bitmap;
  if (source == target_) {
    copy.Assign(bitmap);
    source = &copy;
  }
  // At one source pixel per target pixel across, as a photograph drawn at its own size is,
  // each row is one run that the compiler can copy many pixels at a time.
  const bool oneToOne =
      !transparentColor && !columns.empty() && columns.front() >= 0 &&
      std::adjacent_find(columns.begin(), columns.end(),
                         [](int left, int right) { return right != left + 1; }) == columns.end();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r] < 0) continue;
    const uint8_t* from = source->ScanLine(rows[r]);
    uint8_t* to = TargetPixel(area.Left, area.Top + static_cast<int>(r));
    if (oneToOne) {
      CopyColours(to, from + 4 * static_cast<size_t>(columns.front()), columns.size());
      continue;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      if (columns[c] < 0) continue;
      const uint8_t* pixel = from + 4 * static_cast<size_t>(columns[c]);
      if (transparentColor &&
          *transparentColor == (uint32_t{pixel[2]} | (uint32_t{pixel[1]} << 8) |
                                (uint32_t{pixel[0]} << 16))) {
        continue;
      }
      std::memcpy(to + 4 * c, pixel, 3);
    }
  }
}

void TCanvas::SmoothStretchBitmap(const TRect& dest, const TBitmap& bitmap,
                                  const TRect& sourceRect) {
  const TRect device = ToDevice(dest);
  const TRect source = sourceRect.Intersect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
  if (device.IsEmpty() || source.IsEmpty() || &bitmap == target_) return;
  const TRect area = device.Intersect(VisibleDevice());
  if (area.IsEmpty()) return;
  const std::vector<LinearSample> columns =
      LinearSamples(area.Left - device.Left, area.Right - device.Left, device.Width(),
                    source.Left, source.Width());
  const std::vector<LinearSample> rows =
      LinearSamples(area.Top - device.Top, area.Bottom - device.Top, device.Height(),
                    source.Top, source.Height());
  for (size_t r = 0; r < rows.size(); ++r) {
    const uint8_t* upper = bitmap.ScanLine(rows[r].first);
    const uint8_t* lower = bitmap.ScanLine(rows[r].second);
    const uint32_t wy = rows[r].weight;
    uint8_t* to = TargetPixel(area.Left, area.Top + static_cast<int>(r));
    for (size_t c = 0; c < columns.size(); ++c) {
      const size_t left = 4 * static_cast<size_t>(columns[c].first);
      const size_t right = 4 * static_cast<size_t>(columns[c].second);
      const uint32_t wx = columns[c].weight;
      for (size_t ch = 0; ch < 3; ++ch) {
        const uint32_t top = upper[left + ch] * (256 - wx) + upper[right + ch] * wx;
        const uint32_t bottom = lower[left + ch] * (256 - wx) + lower[right + ch] * wx;
        to[4 * c + ch] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
      }
    }
  }
}

TSize TCanvas::TextExtent(std::string_view text) const {
  const TextLayout layout = LayOutText(Font, text);
  return {layout.width, layout.ascent + layout.descent};
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  const TextLayout layout = LayOutText(Font, text);
  if (Brush.Style != bsClear) {
    FillBox(Bounds(x, y, layout.width, layout.ascent + layout.descent), ColorToRGB(Brush.Color));
  }
  PaintText(layout, text, x, y);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  const TextLayout layout = LayOutText(Font, text);
  const TRect saved = clip_;
  clip_ = clip_.Intersect(rect);
  // The brush covers the whole rectangle, not only the text, so stale text never shows.
  if (Brush.Style != bsClear) FillBox(rect, ColorToRGB(Brush.Color));
  PaintText(layout, text, x, y);
  clip_ = saved;
}

// cell is the text laid out in logical pixels. On a scaled target the glyphs come from the font
// engine at N times the font's size, placed on the device pixels; underline and strike-out
// follow the logical cell, as wide as a logical pixel.
void TCanvas::PaintText(const TextLayout& cell, std::string_view text, int x, int y) {
  const int n = Scale();
  const TextLayout scaled = n == 1 ? TextLayout{} : LayOutText(Font, text, n);
  const TextLayout& layout = n == 1 ? cell : scaled;
  const uint32_t color = ColorToRGB(Font.Color());
  const TPoint at = ToDevice(TPoint{x, y});
  const TRect visible = VisibleDevice();
  for (const PlacedGlyph& glyph : layout.glyphs) {
    const GlyphImage& image = *glyph.image;
    for (int row = 0; row < image.rows; ++row) {
      for (int column = 0; column < image.width; ++column) {
        const uint8_t coverage = image.coverage[static_cast<size_t>(row * image.width + column)];
        const TPoint p{at.X + glyph.x + column, at.Y + glyph.y + row};
        if (coverage != 0 && visible.Contains(p)) BlendDevice(p.X, p.Y, color, coverage);
      }
    }
  }
  const int baseline = y + cell.ascent;
  if (Font.Style().Has(fsUnderline)) {
    const int row = baseline + std::clamp(cell.descent - 1, 0, 1);
    FillBox(Rect(x, row, x + cell.width, row + 1), color);
  }
  if (Font.Style().Has(fsStrikeOut)) {
    const int row = baseline - std::max(1, cell.ascent / 3);
    FillBox(Rect(x, row, x + cell.width, row + 1), color);
  }
}

}  // namespace ui
