// The rasterizer: lines, curves, polygons and flood fills turned into runs of pixels by GDI's rules,
// then painted through the blit routines.
//
// Sections: spans and painting (raster_spans.cpp); lines and pens (raster_lines.cpp); shapes by rows:
// ellipses, arcs, pies, chords, rounded rectangles, styled outlines (raster_ellipse.cpp); polygons
// (raster_polygon.cpp); flood fill (raster_flood.cpp).
//
// Everything here works in surface coordinates with pixel centres on integers, as GDI's. A primitive
// first collects its pixels as a set of spans cut to the clip rectangle, so that a primitive touches
// each pixel exactly once per paint (an XOR drawn twice restores the picture), whatever its segments
// overlap, and the cost follows the clipped area, not the figure's size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vcl/detail/surface.h"
#include "vcl/types.h"

namespace vcl::detail {

// ---------------------------------------------------------------------------------------------
// Spans and painting

// Pixels [X0, X1) of row Y.
struct Span {
  int Y = 0;
  int X0 = 0;
  int X1 = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// A set of pixels kept as spans, cut to a clip rectangle as they are added. Normalize sorts the
// spans by row and column and merges those that overlap or touch, so each pixel appears once.
class SpanSet {
 public:
  explicit SpanSet(const TRect& clip = TRect()) : FClip(clip) {}

  const TRect& Clip() const { return FClip; }
  // Adds [x0, x1) of row y; coordinates may lie anywhere in the 64-bit range.
  void Add(int64_t y, int64_t x0, int64_t x1) {
    if (y < FClip.Top || y >= FClip.Bottom) return;
    if (x0 < FClip.Left) x0 = FClip.Left;
    if (x1 > FClip.Right) x1 = FClip.Right;
    if (x0 >= x1) return;
    FSpans.push_back({static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1)});
    FNormal = false;
    // Many overlapping strokes (a wide polyline) would pile up spans; merge them now and then.
    if (FSpans.size() >= FCompactAt) {
      Normalize();
      FCompactAt = std::max<size_t>(2 * FSpans.size(), kCompactMin);
    }
  }
  void Clear() { FSpans.clear(); FNormal = true; }
  void Normalize();
  // Removes other's pixels; both sets are normalized first.
  void Subtract(SpanSet& other);
  bool Empty() const { return FSpans.empty(); }
  bool Contains(int x, int y);
  int64_t PixelCount();
  const std::vector<Span>& Spans() { Normalize(); return FSpans; }

 private:
  static constexpr size_t kCompactMin = size_t(1) << 16;
  TRect FClip;
  std::vector<Span> FSpans;
  bool FNormal = true;
  size_t FCompactAt = kCompactMin;
};

// How spans are painted: a colour (0x00RRGGBB) mixed by a binary raster operation, optionally as an
// 8x8 hatch whose lines are the colour and whose background is BkRgb when OpaqueBk is set and
// untouched otherwise. The hatch pattern is anchored at (OrgX, OrgY) in surface coordinates.
struct FillStyle {
  uint32_t Rgb = 0;
  int Rop2 = 13;
  int Hatch = -1;  // HS_HORIZONTAL ... HS_DIAGCROSS, or -1 for a solid colour
  bool OpaqueBk = false;
  uint32_t BkRgb = 0xFFFFFF;
  int OrgX = 0;
  int OrgY = 0;
};

// Whether pattern pixel (px, py), both 0..7, belongs to the lines of hatch: horizontal lines on
// pattern row 7, vertical ones on column 7, forward diagonals (\) where px == py, backward ones (/)
// where px + py == 7; the crosses combine them.
bool HatchBit(int hatch, int px, int py);

// Paints the spans (normalized first) onto s; the set's clip must lie within s.
void PaintSpans(const Surface& s, SpanSet& spans, const FillStyle& style);

// ---------------------------------------------------------------------------------------------
// Lines and pens

// A dash pattern of a styled cosmetic pen: alternating on and off runs, starting with on, in pixels.
struct DashPattern {
  int Runs[6] = {};
  int Count = 0;
  int Period = 0;
  bool On(int64_t position) const;
};
// The pattern of a PS_* style, or null for a style that draws every pixel.
const DashPattern* DashFor(int penStyle);

// Adds the cosmetic line from (x0, y0) to (x1, y1) under the diamond rule: one pixel per column for
// an x-major line (|dx| >= |dy|), one per row otherwise, the minor coordinate rounded to nearest with
// exact halves going to the larger coordinate (the pixel whose diamond has the passing vertex on its
// top or left corner); the start pixel is drawn, the end pixel never. With a dash pattern, the k-th
// pixel from the start is on or off at position phase + k, and off pixels go to gap (when given).
// Returns the number of pixels of the whole line (before clipping), for the caller's dash phase.
int64_t CosmeticLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, SpanSet& on, SpanSet* gap,
                     const DashPattern* dash, int64_t phase);

// Adds a round-capped stroke of the given width along the segment: the pixels whose centre lies
// closer than width / 2 to the segment. For an even width the segment is taken half a pixel down and
// right, so the odd extra pixel of a centred stroke lies below and right of the path.
void WideSegment(double x0, double y0, double x1, double y1, int width, SpanSet& out);

// ---------------------------------------------------------------------------------------------
// Shapes by rows

// Up to kMax disjoint half-open runs [A, B) of one row, sorted.
struct RowRuns {
  static constexpr int kMax = 8;
  int N = 0;
  int64_t A[kMax] = {};
  int64_t B[kMax] = {};
  // Appends a run right of the others (merging when it touches the last); empty runs are ignored.
  void Append(int64_t a, int64_t b);
  bool Contains(int64_t x) const;
};
RowRuns IntersectRuns(const RowRuns& a, const RowRuns& b);
RowRuns UniteRuns(const RowRuns& a, const RowRuns& b);
RowRuns SubtractRuns(const RowRuns& a, const RowRuns& b);
// Each run loses one pixel at both ends.
RowRuns ShrinkRuns(const RowRuns& a);

// A region described row by row. Rows outside [Top, Bottom) are empty.
class RowShape {
 public:
  virtual ~RowShape() = default;
  virtual RowRuns Row(int64_t y) const = 0;
  int64_t Top = 0;
  int64_t Bottom = 0;
};

// A box in 64-bit coordinates, right and bottom outside.
struct Box {
  int64_t L = 0, T = 0, R = 0, B = 0;
  bool Empty() const { return R <= L || B <= T; }
};

// The pixels whose centre lies inside the ellipse inscribed in the box's edges (the box taken as the
// continuous rectangle from L - 1/2 to R - 1/2). The figure is symmetric about the box's centre
// and stays inside the box. It reaches all four sides: the middle row (two for an even height)
// spans the whole width, and a row the ellipse would miss keeps its middle one or two pixels.
// Boxes are clamped to +-2^28.
class EllipseShape : public RowShape {
 public:
  explicit EllipseShape(Box box);
  RowRuns Row(int64_t y) const override;

 private:
  Box FBox;
  __int128 FA2 = 0, FB2 = 0;  // squared doubled semi-axes
};

// A rectangle whose corners are the quarters of an ellipse of cw x ch pixels (clamped to the box).
class RoundRectShape : public RowShape {
 public:
  RoundRectShape(Box box, int64_t cw, int64_t ch);
  RowRuns Row(int64_t y) const override;

 private:
  Box FBox;
  int64_t FCw, FCh;
  EllipseShape FTop, FBottom;  // the corner ellipses on the left; the right ones are offset copies
};

// The pixels whose centre lies in the angle swept counterclockwise on screen from the ray d1 to
// the ray d2, both rays and the centre included. Coordinates are doubled: the centre is (cx2 / 2,
// cy2 / 2), pixel (x, y) is (2x, 2y). Equal directions sweep the whole plane.
class SectorShape : public RowShape {
 public:
  SectorShape(int64_t cx2, int64_t cy2, int64_t d1x, int64_t d1y, int64_t d2x, int64_t d2y);
  RowRuns Row(int64_t y) const override;
  bool Full() const { return FFull; }
  bool Contains(int64_t x, int64_t y) const;

 private:
  int64_t FCx2, FCy2, FD1x, FD1y, FD2x, FD2y;
  bool FFull = false;
  bool FWide = false;  // sweep of 180 degrees or more
};

// The pixels on or left of the directed line from (ax, ay) to (bx, by) as seen on screen (the side a
// counterclockwise turn leads to).
class HalfPlaneShape : public RowShape {
 public:
  HalfPlaneShape(double ax, double ay, double bx, double by);
  RowRuns Row(int64_t y) const override;

 private:
  double FAx, FAy, FBx, FBy;
};

// Combinations; the parts must outlive the combination.
class AndShape : public RowShape {
 public:
  AndShape(const RowShape& a, const RowShape& b);
  RowRuns Row(int64_t y) const override { return IntersectRuns(FA.Row(y), FB.Row(y)); }

 private:
  const RowShape& FA;
  const RowShape& FB;
};
class MinusShape : public RowShape {
 public:
  MinusShape(const RowShape& a, const RowShape& b) : FA(a), FB(b) { Top = a.Top; Bottom = a.Bottom; }
  RowRuns Row(int64_t y) const override { return SubtractRuns(FA.Row(y), FB.Row(y)); }

 private:
  const RowShape& FA;
  const RowShape& FB;
};

// Adds every pixel of the shape within out's clip.
void AddRegion(const RowShape& shape, SpanSet& out);
// Adds the shape's boundary (its pixels with a 4-neighbour outside it) to boundary and the rest to
// interior (when given).
void AddBoundary(const RowShape& shape, SpanSet& boundary, SpanSet* interior);
// Adds the boundary pixels of shape that also lie in filter.
void AddBoundaryWithin(const RowShape& shape, const RowShape& filter, SpanSet& out);

// Traces the boundary of shape counterclockwise on screen and adds each boundary pixel to on or gap
// by the dash pattern at its position along the trace. The trace starts on the boundary of curve (the
// figure's ellipse) at the pixel inside shape nearest counterclockwise to the ray from the doubled
// centre (cx2, cy2) along (dx, dy). Only pixels inside filter (when given) are drawn; positions count
// from the start all the same. Returns false, adding nothing, when the outline is longer than the
// tracing budget (2^20 pixels): the caller then draws it solid.
bool AddStyledBoundary(const RowShape& shape, const RowShape& curve, int64_t cx2, int64_t cy2, int64_t dx,
                       int64_t dy, const DashPattern& dash, const RowShape* filter, SpanSet& on,
                       SpanSet* gap);

// ---------------------------------------------------------------------------------------------
// Polygons

struct Point64 {
  int64_t X = 0;
  int64_t Y = 0;
};

// Adds the interior of the closed polygon: on each row, the pixels whose centre lies between the
// 1st and 2nd edge crossing, the 3rd and 4th ... (alternate) or where the winding number is not 0
// (winding). A centre exactly on a left edge is inside, on a right edge outside; an edge holds its
// top end and not its bottom one, so polygons sharing an edge never share a pixel.
void PolygonInterior(const std::vector<Point64>& points, bool winding, SpanSet& out);

// ---------------------------------------------------------------------------------------------
// Flood fill

// Collects the 4-connected area around (x, y) within clip: pixels of colour rgb (surface mode) or
// pixels not of colour rgb (border mode). Colours compare on their low 24 bits. Returns false, adding
// nothing, when (x, y) lies outside clip or does not qualify.
bool FloodArea(const Surface& s, const TRect& clip, int x, int y, uint32_t rgb, bool surfaceMode,
               SpanSet& out);

}  // namespace vcl::detail
