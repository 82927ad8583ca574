// Device contexts: context state and every drawing call in logical coordinates, built on the
// rasterizer's spans and the blit routines. The handle table is in gdi_objects.cpp.
//
// Sections: contexts; pens, brushes and output; lines and polygons; rectangles; ellipses,
// arcs and rounded rectangles; fills, pixels and blits; text.
#include "vcl/detail/raster_device.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

#include "vcl/detail/blit.h"
#include "vcl/detail/fontengine.h"
#include "vcl/detail/raster.h"
#include "vcl/detail/raster_pool.h"

namespace vcl::detail {

// ---------------------------------------------------------------------------------------------
// Contexts

DeviceContext::DeviceContext(TCanvas* owner) : Owner(owner) { NoteContext(this, true); }

DeviceContext::~DeviceContext() { NoteContext(this, false); }

// Drawing calls test Bound() before touching pixels. A failed binding therefore leaves the context
// with no surface and an empty device clip, and nothing gets drawn through it.
void DeviceContext::Bind(const Surface& target, TPoint origin, const TRect& clip) {
  // Runs first so that each binding starts from default pen, brush, font, modes and an empty save
  // stack, whatever the previous binding left behind.
  ResetState();
  FTarget = target;
  FOrigin = origin;
  // Cutting the caller's clip to the surface bounds keeps every later clip, and every pixel
  // address checked against it, inside the surface.
  FDeviceClip = IntersectRect(clip, TRect(0, 0, target.Width, target.Height));
  FBound = target.Valid();
  if (!FBound) {
    FTarget = Surface();
    FDeviceClip = TRect();
  }
}

// The context ends up in the same state as a failed Bind. Bound() is false, so every Dc call
// returns early, and Clip() is empty.
void DeviceContext::Unbind() {
  ResetState();
  FTarget = Surface();
  FBound = false;
  FOrigin = TPoint();
  FDeviceClip = TRect();
}

TRect DeviceContext::Clip() const {
  // An unbound context exposes no drawable area, even if State still holds a user clip.
  if (!FBound) return TRect();
  // UserClip is already in surface coordinates, so it intersects the device clip directly with no
  // origin shift.
  return State.HasUserClip ? IntersectRect(FDeviceClip, State.UserClip) : FDeviceClip;
}

void DeviceContext::ResetState() {
  // Dropping Saved along with State means a later restore cannot bring back state from before the
  // reset.
  State = DcState();
  Saved.clear();
}

const Font& DeviceContext::CurrentFont() {
  // The resolved face is cached and compared against the LOGFONT it was built from. Selecting an
  // equal LOGFONT again reuses the cached face without another GetFont lookup.
  if (FFont == nullptr || !(FFontFor == State.Font)) {
    const LOGFONT& lf = State.Font;
    FontRequest rq;
    rq.Name = lf.lfFaceName;
    rq.Height = lf.lfHeight;
    rq.Width = lf.lfWidth;
    // A weight of 0 in the LOGFONT asks for the default, so it resolves as FW_NORMAL.
    rq.Weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    rq.Italic = lf.lfItalic != 0;
    rq.Underline = lf.lfUnderline != 0;
    rq.StrikeOut = lf.lfStrikeOut != 0;
    rq.Escapement = lf.lfEscapement;
    rq.Orientation = lf.lfOrientation;
    rq.Quality = lf.lfQuality;
    FFont = &GetFont(rq);
    FFontFor = lf;
  }
  return *FFont;
}

// ---------------------------------------------------------------------------------------------
// Pens, brushes and output

namespace {

// Wider pens would only cost time: a stroke this wide covers any surface.
constexpr int kMaxPenWidth = 1 << 15;

// Holds the few pen properties the drawing code branches on, derived once per call from the
// selected LOGPEN.
struct PenTraits {
  bool Null = false;
  int Width = 1;
  bool InsideFrame = false;
  const DashPattern* Dash = nullptr;
};

// Only the width's X component is used. A width of 0 or less draws as 1 pixel, and 100000 is
// capped at 32768. Dash is looked up only for 1-pixel pens, so wide styled pens stroke solid, and
// every caller treats a null Dash as solid. PS_INSIDEFRAME only has an effect on pens wider than
// 1.
PenTraits PenOf(const DcState& st) {
  PenTraits p;
  const int style = static_cast<int>(st.Pen.lopnStyle & PS_STYLE_MASK);
  p.Null = style == PS_NULL;
  p.Width = std::clamp(st.Pen.lopnWidth.X, 1, kMaxPenWidth);
  p.InsideFrame = style == PS_INSIDEFRAME && p.Width > 1;
  p.Dash = p.Width > 1 ? nullptr : DashFor(style);
  return p;
}

// Only the low 24 bits of the COLORREF take part; the top byte is masked off before conversion.
uint32_t Rgb(COLORREF c) { return RgbFromColor(c & 0xFFFFFF); }

bool BrushVisible(const LOGBRUSH& b) { return b.lbStyle != BS_NULL; }

// The brush origin is shifted by the context origin, so hatches line up with logical coordinates
// rather than surface coordinates. A hatch index above HS_DIAGCROSS leaves the style's default
// hatch, so the brush paints as solid colour.
FillStyle BrushStyle(const DeviceContext& dc, const LOGBRUSH& b, int rop2) {
  FillStyle f;
  f.Rgb = Rgb(b.lbColor);
  f.Rop2 = rop2;
  if (b.lbStyle == BS_HATCHED && b.lbHatch <= uintptr_t(HS_DIAGCROSS)) f.Hatch = static_cast<int>(b.lbHatch);
  f.OpaqueBk = dc.State.BkMode == OPAQUE;
  f.BkRgb = Rgb(dc.State.BkColor);
  f.OrgX = dc.Origin().X + dc.State.BrushOrg.X;
  f.OrgY = dc.Origin().Y + dc.State.BrushOrg.Y;
  return f;
}

// A plain colour with no hatch or background, used for pen pixels, pattern gaps and inversions.
FillStyle SolidStyle(uint32_t colorref, int rop2) {
  FillStyle f;
  f.Rgb = Rgb(colorref);
  f.Rop2 = rop2;
  return f;
}

// Surface coordinates handed to the blit and text routines stay inside the int range; whatever lies
// that far away draws nothing anyway.
int ClampCoord(int64_t v) {
  // The limit is 2^30, or 1073741824 either way.
  constexpr int64_t kLimit = int64_t(1) << 30;
  return static_cast<int>(std::clamp<int64_t>(v, -kLimit, kLimit));
}

// Logical coordinates plus the origin are added in 64 bits, so x near INT_MAX with a positive
// origin cannot overflow before clipping.
int64_t SX(const DeviceContext& dc, int x) { return int64_t(x) + dc.Origin().X; }
int64_t SY(const DeviceContext& dc, int y) { return int64_t(y) + dc.Origin().Y; }

// The pixels one primitive draws: its fill, its pen pixels and (for styled pens over an opaque
// background) the gaps of the pattern. Each pixel is painted once: the outline wins over the fill.
struct Output {
  // All three sets share the primitive's clip, so nothing outside it is ever collected.
  explicit Output(const TRect& clip) : Fill(clip), Pen(clip), Gap(clip) {}
  SpanSet Fill, Pen, Gap;
};

// Emit makes the three sets disjoint before painting: gaps lose the pen pixels, and the fill loses
// both. Because of that, a rop2 such as R2_NOT or R2_XORPEN applies exactly once per pixel. Gap
// pixels take the background colour.
void Emit(DeviceContext& dc, Output& out, bool fill) {
  const Surface& s = dc.Target();
  out.Gap.Subtract(out.Pen);
  // The fill is only painted for filling primitives with a visible brush; otherwise whatever was
  // collected in Fill is ignored.
  if (fill && BrushVisible(dc.State.Brush)) {
    out.Fill.Subtract(out.Pen);
    out.Fill.Subtract(out.Gap);
    PaintSpans(s, out.Fill, BrushStyle(dc, dc.State.Brush, dc.State.Rop2));
  }
  PaintSpans(s, out.Pen, SolidStyle(dc.State.Pen.lopnColor, dc.State.Rop2));
  PaintSpans(s, out.Gap, SolidStyle(dc.State.BkColor, dc.State.Rop2));
}

// Gaps are collected only for dashed pens over an opaque background. Otherwise the pattern's gaps
// stay untouched.
SpanSet* GapOf(const DeviceContext& dc, const PenTraits& pen, Output& out) {
  return pen.Dash && dc.State.BkMode == OPAQUE ? &out.Gap : nullptr;
}

// Covers the half-open box [l, r) x [t, b). Rows are cut to the set's clip first, so a huge box
// only loops over visible rows; the horizontal cut is left to Add.
void AddRect(SpanSet& set, int64_t l, int64_t t, int64_t r, int64_t b) {
  const int64_t y0 = std::max<int64_t>(t, set.Clip().Top), y1 = std::min<int64_t>(b, set.Clip().Bottom);
  for (int64_t y = y0; y < y1; ++y) set.Add(y, l, r);
}

// Fills a box of surface coordinates by rop2, cut to the clip.
void FillBox(const DeviceContext& dc, const Box& b, uint32_t rgb, int rop2) {
  const TRect clip = dc.Clip();
  const int64_t l = std::max<int64_t>(b.L, clip.Left), t = std::max<int64_t>(b.T, clip.Top);
  const int64_t r = std::min<int64_t>(b.R, clip.Right), bt = std::min<int64_t>(b.B, clip.Bottom);
  // A box entirely outside the clip returns here, so the int casts below only see values within
  // the clip.
  if (l >= r || t >= bt) return;
  FillRect(dc.Target(), clip, TRect(int(l), int(t), int(r), int(bt)), rgb, rop2);
}

// Strokes a path of surface points with the pen; returns the dash position after it.
int64_t StrokePath(const std::vector<Point64>& pts, bool closed, const PenTraits& pen, Output& out,
                   SpanSet* gap, int64_t phase) {
  const size_t n = pts.size();
  // A closed path adds the segment from the last point back to the first, through the modulo
  // below.
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Point64 a = pts[i], b = pts[(i + 1) % n];
    // Only cosmetic lines advance the dash phase, by the amount CosmeticLine returns. Wide
    // segments leave it unchanged, so callers that track StylePos add the length themselves.
    if (pen.Width == 1) {
      phase += CosmeticLine(a.X, a.Y, b.X, b.Y, out.Pen, gap, pen.Dash, phase);
    } else {
      WideSegment(double(a.X), double(a.Y), double(b.X), double(b.Y), pen.Width, out.Pen);
    }
  }
  return phase;
}

// Points are widened to 64 bits so that adding the origin cannot overflow.
std::vector<Point64> ToSurface(const DeviceContext& dc, const TPoint* points, int count) {
  std::vector<Point64> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) v[i] = {SX(dc, points[i].X), SY(dc, points[i].Y)};
  return v;
}

// A rectangle in surface coordinates cut to the clip (always within int range).
TRect SurfaceRect(const DeviceContext& dc, const TRect& r, const TRect& clip) {
  const int64_t l = std::max<int64_t>(SX(dc, r.Left), clip.Left), t = std::max<int64_t>(SY(dc, r.Top), clip.Top);
  const int64_t rr = std::min<int64_t>(SX(dc, r.Right), clip.Right), b = std::min<int64_t>(SY(dc, r.Bottom), clip.Bottom);
  // A rectangle that misses the clip comes back as TRect(), which callers test with IsEmpty.
  if (l >= rr || t >= b) return TRect();
  return TRect(int(l), int(t), int(rr), int(b));
}

// Reversed corners describe the same box. For example, left 10 and right 2 give L = 2 and R = 10
// after the origin is added.
Box NormalBox(const DeviceContext& dc, int left, int top, int right, int bottom) {
  Box b{SX(dc, left), SY(dc, top), SX(dc, right), SY(dc, bottom)};
  if (b.L > b.R) std::swap(b.L, b.R);
  if (b.T > b.B) std::swap(b.T, b.B);
  return b;
}

// The box a PS_INSIDEFRAME pen of width w strokes so that the stroke stays within b.
Box InsideFrame(Box b, int w) {
  // The stroke spreads (w-1)/2 pixels to one side of the path and w/2 to the other, so the box
  // shrinks by those amounts. For w = 4, the left edge moves in 1 pixel and the right edge moves
  // in 2.
  Box r{b.L + (w - 1) / 2, b.T + (w - 1) / 2, b.R - w / 2, b.B - w / 2};
  // When the pen is wider than the box, the box collapses to one pixel at its middle. For L = 0, R
  // = 3 and w = 5, the shrunk R of 1 is not past L of 2, so L becomes 1 and R becomes 2.
  if (r.R <= r.L) {
    r.L = (b.L + b.R - 1) / 2;
    r.R = r.L + 1;
  }
  if (r.B <= r.T) {
    r.T = (b.T + b.B - 1) / 2;
    r.B = r.T + 1;
  }
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lines and polygons

void DcMoveTo(DeviceContext& dc, int x, int y) {
  // Restarts the dash pattern, so a stroke begun after a move does not continue the previous
  // line's phase.
  dc.State.PenPos = {x, y};
  dc.State.StylePos = 0;
}

void DcLineTo(DeviceContext& dc, int x, int y) {
  // PenPos moves even when nothing is drawn, so the next LineTo always starts from here.
  const TPoint from = dc.State.PenPos;
  dc.State.PenPos = {x, y};
  const PenTraits pen = PenOf(dc.State);
  // The longer axis distance is the number of pixels a cosmetic line steps through, and it is what
  // the dash position advances by.
  const int64_t length = std::max(std::llabs(int64_t(x) - from.X), std::llabs(int64_t(y) - from.Y));
  if (!dc.Bound() || pen.Null) {
    // The dash position still advances while unbound or with a null pen, so the pattern stays in
    // step with later drawn lines.
    dc.State.StylePos += length;
    return;
  }
  // Solid horizontal and vertical lines, the grid's and the frame's, are one rectangle each.
  if (pen.Width == 1 && !pen.Dash && (from.X == x || from.Y == y)) {
    dc.State.StylePos += length;
    if (length == 0) return;
    int64_t l = SX(dc, from.X), t = SY(dc, from.Y), r = SX(dc, x), b = SY(dc, y);
    // Pulling the end one pixel back toward the start leaves the end point out. A line from (0,0)
    // to (5,0) covers x = 0 to 4, the box [0,5) x [0,1).
    if (l < r) --r; else if (l > r) ++r;  // the end point is left out
    if (t < b) --b; else if (t > b) ++b;
    FillBox(dc, Box{std::min(l, r), std::min(t, b), std::max(l, r) + 1, std::max(t, b) + 1},
            Rgb(dc.State.Pen.lopnColor), dc.State.Rop2);
    return;
  }
  Output out(dc.Clip());
  std::vector<Point64> pts{{SX(dc, from.X), SY(dc, from.Y)}, {SX(dc, x), SY(dc, y)}};
  dc.State.StylePos = StrokePath(pts, false, pen, out, GapOf(dc, pen, out), dc.State.StylePos);
  // Wide pens are never dashed, and StrokePath does not advance their phase, so the length is
  // added here to keep StylePos consistent.
  if (pen.Width > 1) dc.State.StylePos += length;
  Emit(dc, out, false);
}

// Dashes start at 0 for each polyline, and neither PenPos nor StylePos changes.
void DcPolyline(DeviceContext& dc, const TPoint* points, int count) {
  const PenTraits pen = PenOf(dc.State);
  if (!dc.Bound() || pen.Null || count < 2) return;
  Output out(dc.Clip());
  StrokePath(ToSurface(dc, points, count), false, pen, out, GapOf(dc, pen, out), 0);
  Emit(dc, out, false);
}

void DcPolygon(DeviceContext& dc, const TPoint* points, int count) {
  if (!dc.Bound() || count < 2) return;
  const PenTraits pen = PenOf(dc.State);
  Output out(dc.Clip());
  const std::vector<Point64> pts = ToSurface(dc, points, count);
  // WINDING fills every point with nonzero winding; otherwise even-odd (ALTERNATE) is used. Emit
  // later removes the outline pixels from this fill.
  if (BrushVisible(dc.State.Brush)) PolygonInterior(pts, dc.State.PolyFillMode == WINDING, out.Fill);
  if (!pen.Null) StrokePath(pts, true, pen, out, GapOf(dc, pen, out), 0);
  Emit(dc, out, true);
}

// ---------------------------------------------------------------------------------------------
// Rectangles

void DcRectangle(DeviceContext& dc, int left, int top, int right, int bottom) {
  if (!dc.Bound()) return;
  Box b = NormalBox(dc, left, top, right, bottom);
  // NormalBox has already sorted the corners, so only a zero-width or zero-height box stops here.
  if (b.Empty()) return;
  const PenTraits pen = PenOf(dc.State);
  const LOGBRUSH& brush = dc.State.Brush;
  // A solid 1-pixel (or no) pen and a solid (or no) brush: the frame's four sides and the inside are
  // disjoint rectangles.
  if (pen.Width == 1 && !pen.Dash && brush.lbStyle != BS_HATCHED) {
    const int rop2 = dc.State.Rop2;
    if (pen.Null) {
      // With a null pen the filled box loses its right column and bottom row. For (0,0,10,10), 9x9
      // pixels are filled.
      if (BrushVisible(brush)) FillBox(dc, Box{b.L, b.T, b.R - 1, b.B - 1}, Rgb(brush.lbColor), rop2);
      return;
    }
    const uint32_t ink = Rgb(dc.State.Pen.lopnColor);
    // The side columns skip the top and bottom rows, so every frame pixel is written once even
    // under XOR-like rop2 values. A box 1 pixel high draws only its top row.
    FillBox(dc, Box{b.L, b.T, b.R, b.T + 1}, ink, rop2);
    if (b.B - 1 > b.T) FillBox(dc, Box{b.L, b.B - 1, b.R, b.B}, ink, rop2);
    FillBox(dc, Box{b.L, b.T + 1, b.L + 1, b.B - 1}, ink, rop2);
    if (b.R - 1 > b.L) FillBox(dc, Box{b.R - 1, b.T + 1, b.R, b.B - 1}, ink, rop2);
    if (BrushVisible(brush)) FillBox(dc, Box{b.L + 1, b.T + 1, b.R - 1, b.B - 1}, Rgb(brush.lbColor), rop2);
    return;
  }
  Output out(dc.Clip());
  if (pen.Null) {
    // No outline: the fill loses the right column and the bottom row.
    AddRect(out.Fill, b.L, b.T, b.R - 1, b.B - 1);
  } else {
    if (pen.InsideFrame) b = InsideFrame(b, pen.Width);
    // The path runs through the outer pixel centres, so for a 1-pixel pen the frame covers columns
    // L to R-1 and rows T to B-1.
    std::vector<Point64> path{{b.L, b.T}, {b.R - 1, b.T}, {b.R - 1, b.B - 1}, {b.L, b.B - 1}};
    StrokePath(path, true, pen, out, GapOf(dc, pen, out), 0);
    // The interior starts one pixel inside the frame. Emit still subtracts any pen pixels that
    // wide strokes push inward.
    AddRect(out.Fill, b.L + 1, b.T + 1, b.R - 1, b.B - 1);
  }
  Emit(dc, out, true);
}

// ---------------------------------------------------------------------------------------------
// Ellipses, arcs and rounded rectangles

namespace {

enum class Fig { Ellipse, RoundRect, Arc, Pie, Chord };

struct FigureArgs {
  Fig Kind = Fig::Ellipse;
  Box B;
  // Corner sizes are kept as absolute values; DcRoundRect drops their signs.
  int64_t Cw = 0, Ch = 0;              // RoundRect corner size
  int64_t X3 = 0, Y3 = 0, X4 = 0, Y4 = 0;  // radial points, surface coordinates
};

// The ellipse (or rounded rectangle) of a box; corner sizes grow or shrink with the box.
std::unique_ptr<RowShape> BaseShape(const FigureArgs& a, const Box& b, int64_t cornerDelta) {
  // For wide pens the corners grow with the outer box and shrink with the inner one. A negative
  // result is clamped to 0, which gives square corners.
  if (a.Kind == Fig::RoundRect)
    return std::make_unique<RoundRectShape>(b, std::max<int64_t>(0, a.Cw + cornerDelta),
                                            std::max<int64_t>(0, a.Ch + cornerDelta));
  return std::make_unique<EllipseShape>(b);
}

// Where the ray from (cx, cy) along d leaves the ellipse through the box's outer pixel centres.
void RayPoint(const Box& b, double cx, double cy, double dx, double dy, double& ex, double& ey) {
  // ox and oy are the centre of the figure's outer pixel centres. A minimum radius of 0.5 keeps
  // the divisions finite for a box one pixel across.
  const double ox = (b.L + b.R - 1) / 2.0, oy = (b.T + b.B - 1) / 2.0;
  const double ra = std::max(0.5, (b.R - b.L - 1) / 2.0), rb = std::max(0.5, (b.B - b.T - 1) / 2.0);
  // A zero direction, such as a radial point at the centre, is replaced with +x so the quadratic
  // below has a nonzero leading term.
  if (dx == 0 && dy == 0) dx = 1;
  // ((cx + t dx - ox) / ra)^2 + ((cy + t dy - oy) / rb)^2 = 1, the larger root.
  const double px = (cx - ox) / ra, py = (cy - oy) / rb, qx = dx / ra, qy = dy / rb;
  const double qa = qx * qx + qy * qy, qb = 2 * (px * qx + py * qy), qc = px * px + py * py - 1;
  // The discriminant is clamped at zero so that rounding cannot make the square root fail.
  const double disc = std::max(0.0, qb * qb - 4 * qa * qc);
  const double t = (-qb + std::sqrt(disc)) / (2 * qa);
  ex = cx + t * dx;
  ey = cy + t * dy;
}

void DrawFigure(DeviceContext& dc, FigureArgs a) {
  if (!dc.Bound() || a.B.Empty()) return;
  const PenTraits pen = PenOf(dc.State);
  // Arc is the only kind that never fills.
  const bool fills = a.Kind != Fig::Arc;
  // With a null pen, a figure that cannot be filled has nothing to draw and returns before any
  // shape work.
  if (pen.Null && (!fills || !BrushVisible(dc.State.Brush))) return;
  Output out(dc.Clip());
  // As in DcRectangle, a null pen shrinks the filled area by the right column and bottom row.
  if (pen.Null) a.B = Box{a.B.L, a.B.T, a.B.R - 1, a.B.B - 1};
  if (pen.InsideFrame) a.B = InsideFrame(a.B, pen.Width);
  // Either shrink can empty the box, for example a box 1 pixel wide drawn with a null pen.
  if (a.B.Empty()) return;

  const Box& b = a.B;
  // Rays start at the box's centre in logical coordinates (pixel (x, y) is the point (x, y)), half a
  // pixel right of and below the centre of the figure's pixels.
  const int64_t cx2 = b.L + b.R, cy2 = b.T + b.B;
  const int64_t d1x = 2 * a.X3 - cx2, d1y = 2 * a.Y3 - cy2, d2x = 2 * a.X4 - cx2, d2y = 2 * a.Y4 - cy2;
  const bool radial = a.Kind == Fig::Arc || a.Kind == Fig::Pie || a.Kind == Fig::Chord;
  SectorShape sector(cx2, cy2, d1x, d1y, d2x, d2y);
  const bool whole = !radial || sector.Full();
  double e1x, e1y, e2x, e2y;
  RayPoint(b, cx2 / 2.0, cy2 / 2.0, double(d1x), double(d1y), e1x, e1y);
  RayPoint(b, cx2 / 2.0, cy2 / 2.0, double(d2x), double(d2y), e2x, e2y);
  HalfPlaneShape chordSide(e2x, e2y, e1x, e1y);
  // Pie and Arc are cut by the angular sector between the two radials, and Chord by the half-plane
  // through the two ray endpoints. A whole figure is not cut.
  const RowShape* cut = whole ? nullptr : a.Kind == Fig::Chord ? static_cast<const RowShape*>(&chordSide) : &sector;

  if (pen.Null || pen.Width == 1) {
    std::unique_ptr<RowShape> base = BaseShape(a, b, 0);
    std::optional<AndShape> part;
    // For Pie and Chord the filled and outlined region is the base shape intersected with the cut.
    // Arc keeps the whole base and limits only its stroke.
    if (cut && a.Kind != Fig::Arc) part.emplace(*base, *cut);
    const RowShape& region = part ? static_cast<const RowShape&>(*part) : *base;
    if (pen.Null) {
      AddRegion(region, out.Fill);
    } else {
      bool styled = false;
      if (pen.Dash) {
        // Dashes start at the first radial for arcs, pies and chords, and at the +x direction for
        // ellipses and rounded rectangles.
        const int64_t sdx = radial ? d1x : 1, sdy = radial ? d1y : 0;
        styled = AddStyledBoundary(region, *base, cx2, cy2, sdx, sdy, *pen.Dash,
                                   a.Kind == Fig::Arc && cut ? cut : nullptr, out.Pen, GapOf(dc, pen, out));
      }
      if (a.Kind == Fig::Arc) {
        // When AddStyledBoundary returns false, the arc falls back to a solid boundary.
        if (!styled) {
          if (cut) AddBoundaryWithin(*base, *cut, out.Pen);
          else AddBoundary(*base, out.Pen, nullptr);
        }
      } else if (styled) {
        // The dashed outline is already in out.Pen. This boundary goes into a scratch set that is
        // never painted, and the call is kept only for what it passes to out.Fill.
        SpanSet edge(out.Pen.Clip());
        AddBoundary(region, edge, &out.Fill);
      } else {
        AddBoundary(region, out.Pen, &out.Fill);
      }
    }
  } else {
    const int w = pen.Width;
    // The ring spans the pen width around the 1-pixel outline. For w = 3 and the box [0,20), the
    // outer box is [-1,21) and the inner box is [2,18).
    const Box outerBox{b.L - (w - 1) / 2, b.T - (w - 1) / 2, b.R + w / 2, b.B + w / 2};
    const Box innerBox{b.L + w / 2 + 1, b.T + w / 2 + 1, b.R - (w - 1) / 2 - 1, b.B - (w - 1) / 2 - 1};
    std::unique_ptr<RowShape> outer = BaseShape(a, outerBox, w - 1);
    std::unique_ptr<RowShape> inner = BaseShape(a, innerBox, -(w + 1));
    MinusShape ring(*outer, *inner);
    if (cut) {
      // Cut figures also need straight edges: two radii from the centre for Pie and the chord line
      // for Chord. Each is stroked at the pen's width.
      AddRegion(AndShape(ring, *cut), out.Pen);
      const double cx = cx2 / 2.0, cy = cy2 / 2.0;
      if (a.Kind == Fig::Pie) {
        WideSegment(cx, cy, e1x, e1y, w, out.Pen);
        WideSegment(cx, cy, e2x, e2y, w, out.Pen);
      } else if (a.Kind == Fig::Chord) {
        WideSegment(e1x, e1y, e2x, e2y, w, out.Pen);
      }
      // Filling stays inside the inner shape. When the pen is thicker than the figure, the inner
      // box is empty and there is no fill.
      if (fills && !innerBox.Empty()) AddRegion(AndShape(*inner, *cut), out.Fill);
    } else {
      AddRegion(ring, out.Pen);
      if (fills && !innerBox.Empty()) AddRegion(*inner, out.Fill);
    }
  }
  Emit(dc, out, fills);
}

}  // namespace

void DcEllipse(DeviceContext& dc, int left, int top, int right, int bottom) {
  FigureArgs a;
  a.Kind = Fig::Ellipse;
  a.B = NormalBox(dc, left, top, right, bottom);
  DrawFigure(dc, a);
}

void DcRoundRect(DeviceContext& dc, int left, int top, int right, int bottom, int width, int height) {
  FigureArgs a;
  a.Kind = Fig::RoundRect;
  a.B = NormalBox(dc, left, top, right, bottom);
  // Only the magnitude of the corner size matters; negative sizes draw like positive ones.
  a.Cw = std::abs(int64_t(width));
  a.Ch = std::abs(int64_t(height));
  DrawFigure(dc, a);
}

void DcArc(DeviceContext& dc, ArcKind kind, int left, int top, int right, int bottom, int x3, int y3, int x4,
           int y4) {
  FigureArgs a;
  a.Kind = kind == ArcKind::Arc ? Fig::Arc : kind == ArcKind::Pie ? Fig::Pie : Fig::Chord;
  a.B = NormalBox(dc, left, top, right, bottom);
  // The radial points get the same origin shift as the box, so the directions in DrawFigure are
  // computed in surface space.
  a.X3 = SX(dc, x3);
  a.Y3 = SY(dc, y3);
  a.X4 = SX(dc, x4);
  a.Y4 = SY(dc, y4);
  DrawFigure(dc, a);
}

// ---------------------------------------------------------------------------------------------
// Fills, pixels and blits

void DcFillRect(DeviceContext& dc, const TRect& rect, const LOGBRUSH& brush, int rop2) {
  // The emptiness test uses the logical rectangle before any origin shift.
  if (!dc.Bound() || rect.IsEmpty() || !BrushVisible(brush)) return;
  const TRect clip = dc.Clip();
  const TRect r = SurfaceRect(dc, rect, clip);
  if (r.IsEmpty()) return;
  FillStyle style = BrushStyle(dc, brush, rop2);
  // A solid brush becomes one FillRect. A hatched brush goes through spans so PaintSpans can lay
  // out the pattern.
  if (style.Hatch < 0) {
    FillRect(dc.Target(), clip, r, style.Rgb, rop2);
    return;
  }
  SpanSet spans(clip);
  AddRect(spans, r.Left, r.Top, r.Right, r.Bottom);
  PaintSpans(dc.Target(), spans, style);
}

// Draws a 1-pixel frame in the brush's style, always with R2_COPYPEN, whatever the context's rop2.
// In a rectangle 1 pixel high, the top and bottom rows are the same row.
void DcFrameRect(DeviceContext& dc, const TRect& rect, const LOGBRUSH& brush) {
  if (!dc.Bound() || rect.IsEmpty() || !BrushVisible(brush)) return;
  const TRect clip = dc.Clip();
  SpanSet spans(clip);
  const int64_t l = SX(dc, rect.Left), t = SY(dc, rect.Top), r = SX(dc, rect.Right), b = SY(dc, rect.Bottom);
  spans.Add(t, l, r);
  spans.Add(b - 1, l, r);
  AddRect(spans, l, t, l + 1, b);
  AddRect(spans, r - 1, t, r, b);
  PaintSpans(dc.Target(), spans, BrushStyle(dc, brush, R2_COPYPEN));
}

void DcDrawFocusRect(DeviceContext& dc, const TRect& rect) {
  if (!dc.Bound() || rect.IsEmpty()) return;
  const TRect clip = dc.Clip();
  SpanSet frame(clip), dots(clip);
  const int64_t l = SX(dc, rect.Left), t = SY(dc, rect.Top), r = SX(dc, rect.Right), b = SY(dc, rect.Bottom);
  frame.Add(t, l, r);
  frame.Add(b - 1, l, r);
  AddRect(frame, l, t, l + 1, b);
  AddRect(frame, r - 1, t, r, b);
  // Keeps only the frame pixels where x + y is even, a checkerboard fixed to surface coordinates.
  for (const Span& s : frame.Spans())
    for (int x = s.X0; x < s.X1; ++x)
      if (((x + s.Y) & 1) == 0) dots.Add(s.Y, x, x + 1);
  // R2_NOT ignores the colour and inverts each dot.
  PaintSpans(dc.Target(), dots, SolidStyle(0, R2_NOT));
}

void DcPatBlt(DeviceContext& dc, int x, int y, int width, int height, uint32_t rop) {
  // Raster operations that read a source are refused, because PatBlt has none.
  if (!dc.Bound() || Rop3UsesSource(rop)) return;
  int64_t l = SX(dc, x), t = SY(dc, y), r = l + width, b = t + height;
  // Negative extents flip the box, so (x, y) may be any corner.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const LOGBRUSH& brush = dc.State.Brush;
  if (Rop3UsesPattern(rop) && !BrushVisible(brush)) return;
  const TRect clip = dc.Clip();
  // The box is clamped into the clip before the int casts, so a box far off the surface cannot
  // overflow int.
  const TRect area = IntersectRect(clip, TRect(int(std::clamp<int64_t>(l, clip.Left, clip.Right)),
                                               int(std::clamp<int64_t>(t, clip.Top, clip.Bottom)),
                                               int(std::clamp<int64_t>(r, clip.Left, clip.Right)),
                                               int(std::clamp<int64_t>(b, clip.Top, clip.Bottom))));
  if (area.IsEmpty()) return;
  const FillStyle style = BrushStyle(dc, brush, R2_COPYPEN);
  // A solid brush, or a ROP that ignores the pattern, needs only one BitBlt with the brush colour.
  if (style.Hatch < 0 || !Rop3UsesPattern(rop)) {
    BitBlt(dc.Target(), clip, area.Left, area.Top, area.Width(), area.Height(), nullptr, 0, 0, style.Rgb, rop);
    return;
  }
  // A hatched pattern: the hatch lines take the brush colour, the rest the background colour
  // (or stay untouched over a transparent background).
  for (int py = area.Top; py < area.Bottom; ++py) {
    int px = area.Left;
    while (px < area.Right) {
      // Double modulo keeps the hatch index in the range 0 to 7 for pixels left of or above the
      // brush origin. With q - OrgX = -3, -3 % 8 is -3, and adding 8 gives 5.
      auto on = [&](int q) { return HatchBit(style.Hatch, ((q - style.OrgX) % 8 + 8) % 8, ((py - style.OrgY) % 8 + 8) % 8); };
      const bool lit = on(px);
      int end = px + 1;
      while (end < area.Right && on(end) == lit) ++end;
      if (lit || style.OpaqueBk)
        BitBlt(dc.Target(), clip, px, py, end - px, 1, nullptr, 0, 0, lit ? style.Rgb : style.BkRgb, rop);
      px = end;
    }
  }
}

COLORREF DcGetPixel(DeviceContext& dc, int x, int y) {
  const int64_t sx = SX(dc, x), sy = SY(dc, y);
  const TRect clip = dc.Clip();
  // Pixels outside the clip, including the user clip, read as CLR_INVALID.
  if (sx < clip.Left || sx >= clip.Right || sy < clip.Top || sy >= clip.Bottom) return CLR_INVALID;
  return ColorFromRgb(dc.Target().Row(int(sy))[sx] & 0xFFFFFF);
}

COLORREF DcSetPixel(DeviceContext& dc, int x, int y, COLORREF color) {
  const int64_t sx = SX(dc, x), sy = SY(dc, y);
  const TRect clip = dc.Clip();
  if (sx < clip.Left || sx >= clip.Right || sy < clip.Top || sy >= clip.Bottom) return CLR_INVALID;
  // The pixel is written directly, ignoring rop2. The value returned is the colour with its top
  // byte cleared.
  dc.Target().Row(int(sy))[sx] = Rgb(color);
  return color & 0xFFFFFF;
}

bool DcFloodFill(DeviceContext& dc, int x, int y, COLORREF color, bool surfaceMode) {
  // Fails without painting when unbound, when the brush is null, or when the start point lies
  // outside the clip.
  if (!dc.Bound() || !BrushVisible(dc.State.Brush)) return false;
  const int64_t sx = SX(dc, x), sy = SY(dc, y);
  const TRect clip = dc.Clip();
  if (sx < clip.Left || sx >= clip.Right || sy < clip.Top || sy >= clip.Bottom) return false;
  SpanSet area(clip);
  // FloodArea decides which pixels belong to the area, with surfaceMode and the colour passed
  // through. Only a successful search paints, using the brush and rop2.
  if (!FloodArea(dc.Target(), clip, int(sx), int(sy), Rgb(color), surfaceMode, area)) return false;
  PaintSpans(dc.Target(), area, BrushStyle(dc, dc.State.Brush, dc.State.Rop2));
  return true;
}

bool DcStretchBlt(DeviceContext& dest, int x, int y, int w, int h, DeviceContext* src, int sx, int sy, int sw,
                  int sh, uint32_t rop, int stretchMode) {
  if (!dest.Bound()) return false;
  // Sizes of INT_MIN have no magnitude in int.
  w = std::max(w, -INT_MAX), h = std::max(h, -INT_MAX), sw = std::max(sw, -INT_MAX), sh = std::max(sh, -INT_MAX);
  const bool usesSource = Rop3UsesSource(rop);
  if (usesSource && (src == nullptr || !src->Bound())) return false;
  const TRect clip = dest.Clip();
  if (clip.IsEmpty()) return true;
  // Only the brush colour serves as the pattern here; a hatch is not applied, and a null brush
  // gives 0.
  const uint32_t pattern = BrushVisible(dest.State.Brush) ? Rgb(dest.State.Brush.lbColor) : 0;
  auto lim = [](int64_t v) { return ClampCoord(v); };
  const int dx = lim(SX(dest, x)), dy = lim(SY(dest, y));
  if (!usesSource) {
    // Without a source, negative extents just flip the destination box.
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    BitBlt(dest.Target(), clip, lim(SX(dest, x)), lim(SY(dest, y)), w, h, nullptr, 0, 0, pattern, rop);
    return true;
  }
  // The source is what its binding shows.
  const TRect sclip = src->DeviceClip();
  Surface view = src->Target();
  // The view shares the source's pixels and stride but starts at its device clip. Source
  // coordinates are then taken relative to that corner.
  view.Pixels = view.Row(sclip.Top) + sclip.Left;
  view.Width = sclip.Width();
  view.Height = sclip.Height();
  const int vx = lim(SX(*src, sx) - sclip.Left), vy = lim(SY(*src, sy) - sclip.Top);
  // Equal, positive extents need no scaling and go through BitBlt. Equal negative extents, which
  // mirror the image, still take the stretch path.
  if (w == sw && h == sh && w > 0 && h > 0) {
    BitBlt(dest.Target(), clip, dx, dy, w, h, &view, vx, vy, pattern, rop);
    return true;
  }
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  const int mode = stretchMode ? stretchMode : dest.State.StretchMode;
  // Zero takes the context's mode. Values outside BLACKONWHITE to HALFTONE fall back to
  // smColorOnColor.
  const StretchMode sm = mode >= BLACKONWHITE && mode <= HALFTONE ? StretchMode(mode) : smColorOnColor;
  // Stretching within one surface reads a copy of the source block.
  if (view.Pixels && dest.Target().Pixels && src->Target().Pixels == dest.Target().Pixels) {
    // A negative source extent reads leftward or upward from the start point. With vx = 50 and sw
    // = -20, the block spans x = 30 to 50.
    const int64_t bx = sw < 0 ? int64_t(vx) + sw : vx, by = sh < 0 ? int64_t(vy) + sh : vy;
    const TRect block = IntersectRect(TRect(lim(bx), lim(by), lim(bx + std::abs(sw)), lim(by + std::abs(sh))),
                                      TRect(0, 0, view.Width, view.Height));
    if (block.IsEmpty()) return true;
    // The block is copied into a pooled buffer first, so rows the stretch writes cannot change
    // rows it still has to read. Source coordinates are then rebased to the copy's top-left.
    PixelBuffer copy = AcquirePixels(size_t(block.Width()) * block.Height());
    Surface tmp{copy.Data(), block.Width(), block.Height(), block.Width()};
    BitBlt(tmp, TRect(0, 0, tmp.Width, tmp.Height), 0, 0, tmp.Width, tmp.Height, &view, block.Left, block.Top, 0, SRCCOPY);
    StretchBlt(dest.Target(), clip, dx, dy, w, h, tmp, vx - block.Left, vy - block.Top, sw, sh, pattern, rop, sm);
    return true;
  }
  StretchBlt(dest.Target(), clip, dx, dy, w, h, view, vx, vy, sw, sh, pattern, rop, sm);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Text

int DcTextOut(DeviceContext& dc, int x, int y, UINT options, const TRect* rect, std::string_view text) {
  // The font is resolved before the bound check, so an unbound context still reports the advance
  // width.
  const Font& font = dc.CurrentFont();
  if (!dc.Bound()) return TextWidth(font, text);
  TRect clip = dc.Clip();
  // ETO_OPAQUE paints the rectangle with the background colour whatever BkMode is, and it runs
  // before ETO_CLIPPED narrows the clip.
  if (rect && (options & ETO_OPAQUE)) {
    const TRect r = SurfaceRect(dc, *rect, clip);
    if (!r.IsEmpty()) FillRect(dc.Target(), clip, r, Rgb(dc.State.BkColor), R2_COPYPEN);
  }
  if (rect && (options & ETO_CLIPPED)) clip = SurfaceRect(dc, *rect, clip);
  // An empty clip draws nothing but still returns the text width, like the unbound case.
  if (clip.IsEmpty()) return TextWidth(font, text);
  const uint32_t bk = Rgb(dc.State.BkColor);
  const int tx = ClampCoord(SX(dc, x)), ty = ClampCoord(SY(dc, y));
  // Glyph cells get the background colour only in OPAQUE mode; a null background leaves them
  // transparent.
  return DrawText(dc.Target(), clip, tx, ty, text, font, Rgb(dc.State.TextColor),
                  dc.State.BkMode == OPAQUE ? &bk : nullptr);
}

// This does not depend on binding, so widths can be measured on an unbound context.
int DcTextWidth(DeviceContext& dc, std::string_view text) { return TextWidth(dc.CurrentFont(), text); }

}  // namespace vcl::detail

