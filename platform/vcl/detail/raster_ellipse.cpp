// Shapes by rows: ellipses, rounded rectangles, sectors and half-planes, their combinations,
// boundaries, and the tracing that lays dash patterns along curved outlines.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "vcl/detail/raster.h"

namespace vcl::detail {

namespace {

using i128 = __int128;

// Runs reaching "everywhere" stop here; far beyond any surface, far inside the 64-bit range.
constexpr int64_t kFar = int64_t(1) << 40;
constexpr int64_t kCoordLimit = int64_t(1) << 28;

int64_t FloorDivS(i128 n, i128 d) {
  if (d < 0) n = -n, d = -d;
  i128 q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return static_cast<int64_t>(std::clamp<i128>(q, -kFar, kFar));
}
int64_t CeilDivS(i128 n, i128 d) {
  if (d < 0) n = -n, d = -d;
  i128 q = n / d;
  if ((n % d != 0) && (n > 0)) ++q;
  return static_cast<int64_t>(std::clamp<i128>(q, -kFar, kFar));
}

uint64_t ISqrt(uint64_t v) {
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(v)));
  while (r > 0 && r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

Box ClampBox(Box b) {
  b.L = std::clamp(b.L, -kCoordLimit, kCoordLimit);
  b.R = std::clamp(b.R, -kCoordLimit, kCoordLimit);
  b.T = std::clamp(b.T, -kCoordLimit, kCoordLimit);
  b.B = std::clamp(b.B, -kCoordLimit, kCoordLimit);
  return b;
}

// The integers x satisfying k - 2 c x (op) 0, as a half-open run.
enum class Rel { LessEq, GreaterEq, Less, Greater };
void SolveLinear(i128 k, i128 c, Rel rel, int64_t& lo, int64_t& hi) {
  lo = -kFar;
  hi = kFar;
  const i128 d = 2 * c;
  if (d == 0) {
    bool ok = rel == Rel::LessEq ? k <= 0 : rel == Rel::GreaterEq ? k >= 0 : rel == Rel::Less ? k < 0 : k > 0;
    if (!ok) lo = hi = 0;
    return;
  }
  // k - d x <= 0  <=>  d x >= k.
  const bool up = (rel == Rel::LessEq || rel == Rel::Less) == (d > 0);  // solution is x >= bound
  const bool strict = rel == Rel::Less || rel == Rel::Greater;
  if (up) {
    lo = strict ? FloorDivS(k, d) + 1 : CeilDivS(k, d);
  } else {
    hi = (strict ? CeilDivS(k, d) - 1 : FloorDivS(k, d)) + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Runs

void RowRuns::Append(int64_t a, int64_t b) {
  if (a >= b) return;
  if (N > 0 && a <= B[N - 1]) {
    B[N - 1] = std::max(B[N - 1], b);
    return;
  }
  if (N == kMax) {
    B[N - 1] = std::max(B[N - 1], b);  // cannot happen for the shapes used; keep the cover
    return;
  }
  A[N] = a;
  B[N] = b;
  ++N;
}

bool RowRuns::Contains(int64_t x) const {
  for (int i = 0; i < N; ++i)
    if (x >= A[i] && x < B[i]) return true;
  return false;
}

RowRuns IntersectRuns(const RowRuns& a, const RowRuns& b) {
  RowRuns r;
  int i = 0, j = 0;
  while (i < a.N && j < b.N) {
    int64_t lo = std::max(a.A[i], b.A[j]), hi = std::min(a.B[i], b.B[j]);
    if (lo < hi) r.Append(lo, hi);
    if (a.B[i] < b.B[j]) ++i; else ++j;
  }
  return r;
}

RowRuns UniteRuns(const RowRuns& a, const RowRuns& b) {
  RowRuns r;
  int i = 0, j = 0;
  while (i < a.N || j < b.N) {
    if (j >= b.N || (i < a.N && a.A[i] <= b.A[j])) {
      r.Append(a.A[i], a.B[i]);
      ++i;
    } else {
      r.Append(b.A[j], b.B[j]);
      ++j;
    }
  }
  return r;
}

RowRuns SubtractRuns(const RowRuns& a, const RowRuns& b) {
  RowRuns r;
  int j = 0;
  for (int i = 0; i < a.N; ++i) {
    int64_t x = a.A[i];
    while (j < b.N && b.B[j] <= x) ++j;
    int k = j;
    while (k < b.N && b.A[k] < a.B[i]) {
      if (b.A[k] > x) r.Append(x, b.A[k]);
      x = std::max(x, b.B[k]);
      ++k;
    }
    if (x < a.B[i]) r.Append(x, a.B[i]);
  }
  return r;
}

RowRuns ShrinkRuns(const RowRuns& a) {
  RowRuns r;
  for (int i = 0; i < a.N; ++i) r.Append(a.A[i] + 1, a.B[i] - 1);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Ellipses and rounded rectangles

EllipseShape::EllipseShape(Box box) : FBox(ClampBox(box)) {
  if (FBox.Empty()) {
    Top = Bottom = 0;
    return;
  }
  Top = FBox.T;
  Bottom = FBox.B;
  i128 a = FBox.R - FBox.L, b = FBox.B - FBox.T;
  FA2 = a * a;
  FB2 = b * b;
}

// In doubled coordinates with the origin at the box's centre, pixel (x, y) is at u = 2x + 1 - (L + R),
// v = 2y + 1 - (T + B), and the ellipse has semi-axes W and H: the pixel is inside when
// u^2 H^2 + v^2 W^2 <= W^2 H^2.
RowRuns EllipseShape::Row(int64_t y) const {
  RowRuns r;
  if (y < Top || y >= Bottom) return r;
  const int64_t w = FBox.R - FBox.L;
  const i128 v = i128(2) * y + 1 - (FBox.T + FBox.B);
  const i128 q = FA2 * (FB2 - v * v);
  int64_t u = static_cast<int64_t>(ISqrt(static_cast<uint64_t>(q / FB2)));
  // u must have the parity of w + 1 (odd for an even width).
  if (((u ^ (w + 1)) & 1) != 0) --u;
  const int64_t minU = (w & 1) ? 0 : 1;
  if (u < minU) u = minU;
  // The middle row (two for an even height) spans the whole box, so that flat ellipses still reach
  // their box's sides.
  if (v >= -1 && v <= 1) u = w - 1;
  const int64_t s = FBox.L + FBox.R - 1;
  r.Append((s - u) / 2, (s + u) / 2 + 1);
  return r;
}

RoundRectShape::RoundRectShape(Box box, int64_t cw, int64_t ch)
    : FBox(ClampBox(box)),
      FCw(std::clamp<int64_t>(cw, 0, std::max<int64_t>(0, FBox.R - FBox.L))),
      FCh(std::clamp<int64_t>(ch, 0, std::max<int64_t>(0, FBox.B - FBox.T))),
      FTop(Box{FBox.L, FBox.T, FBox.L + FCw, FBox.T + FCh}),
      FBottom(Box{FBox.L, FBox.B - FCh, FBox.L + FCw, FBox.B}) {
  if (FBox.Empty()) {
    Top = Bottom = 0;
    return;
  }
  Top = FBox.T;
  Bottom = FBox.B;
}

RowRuns RoundRectShape::Row(int64_t y) const {
  RowRuns r;
  if (y < Top || y >= Bottom) return r;
  int64_t a = FBox.L;
  if (FCw > 0 && FCh > 0) {
    const int64_t half = FCh / 2;
    const EllipseShape* corner = y < FBox.T + half ? &FTop : y >= FBox.B - half ? &FBottom : nullptr;
    if (corner) {
      RowRuns c = corner->Row(y);
      if (c.N > 0) a = c.A[0];
    }
  }
  r.Append(a, FBox.R - (a - FBox.L));
  return r;
}

// ---------------------------------------------------------------------------------------------
// Sectors and half-planes

SectorShape::SectorShape(int64_t cx2, int64_t cy2, int64_t d1x, int64_t d1y, int64_t d2x, int64_t d2y)
    : FCx2(cx2), FCy2(cy2), FD1x(d1x), FD1y(d1y), FD2x(d2x), FD2y(d2y) {
  Top = -kFar;
  Bottom = kFar;
  if (FD1x == 0 && FD1y == 0) FD1x = 1;
  if (FD2x == 0 && FD2y == 0) FD2x = 1;
  // cross < 0: d2 lies counterclockwise (on screen) of d1 within half a turn.
  const i128 cross = i128(FD1x) * FD2y - i128(FD1y) * FD2x;
  const i128 dot = i128(FD1x) * FD2x + i128(FD1y) * FD2y;
  FFull = cross == 0 && dot > 0;
  FWide = cross >= 0;
}

// cross(a, w) with w = (2x - cx2, 2y - cy2) is K - 2 a.y x, K = a.x (2y - cy2) + a.y cx2.
RowRuns SectorShape::Row(int64_t y) const {
  RowRuns r;
  if (FFull) {
    r.Append(-kFar, kFar);
    return r;
  }
  const i128 wy = i128(2) * y - FCy2;
  const i128 k1 = i128(FD1x) * wy + i128(FD1y) * FCx2;
  const i128 k2 = i128(FD2x) * wy + i128(FD2y) * FCx2;
  int64_t lo1, hi1, lo2, hi2;
  if (!FWide) {
    // cross(d1, w) <= 0 and cross(w, d2) <= 0, i.e. cross(d2, w) >= 0.
    SolveLinear(k1, FD1y, Rel::LessEq, lo1, hi1);
    SolveLinear(k2, FD2y, Rel::GreaterEq, lo2, hi2);
    r.Append(std::max(lo1, lo2), std::min(hi1, hi2));
    return r;
  }
  // Everything but the open wedge from d2 to d1: cross(d2, w) < 0 and cross(w, d1) < 0.
  SolveLinear(k2, FD2y, Rel::Less, lo2, hi2);
  SolveLinear(k1, FD1y, Rel::Greater, lo1, hi1);
  const int64_t lo = std::max(lo1, lo2), hi = std::min(hi1, hi2);
  if (lo >= hi) {
    r.Append(-kFar, kFar);
  } else {
    r.Append(-kFar, lo);
    r.Append(hi, kFar);
  }
  return r;
}

bool SectorShape::Contains(int64_t x, int64_t y) const { return Row(y).Contains(x); }

HalfPlaneShape::HalfPlaneShape(double ax, double ay, double bx, double by)
    : FAx(ax), FAy(ay), FBx(bx), FBy(by) {
  Top = -kFar;
  Bottom = kFar;
}

// cross(u, p - a) <= 0 with u = b - a: u.x (y - ay) - u.y (x - ax) <= 0.
RowRuns HalfPlaneShape::Row(int64_t y) const {
  RowRuns r;
  const double ux = FBx - FAx, uy = FBy - FAy;
  const double k = ux * (double(y) - FAy) + uy * FAx;
  if (uy > 0) {
    double b = std::ceil(k / uy);
    r.Append(static_cast<int64_t>(std::clamp<double>(b, -kFar, kFar)), kFar);
  } else if (uy < 0) {
    double b = std::floor(k / uy);
    r.Append(-kFar, static_cast<int64_t>(std::clamp<double>(b, -kFar, kFar)) + 1);
  } else if (k <= 0) {
    r.Append(-kFar, kFar);
  }
  return r;
}

AndShape::AndShape(const RowShape& a, const RowShape& b) : FA(a), FB(b) {
  Top = std::max(a.Top, b.Top);
  Bottom = std::min(a.Bottom, b.Bottom);
}

// ---------------------------------------------------------------------------------------------
// Regions and boundaries

void AddRegion(const RowShape& shape, SpanSet& out) {
  const int64_t y0 = std::max<int64_t>(shape.Top, out.Clip().Top);
  const int64_t y1 = std::min<int64_t>(shape.Bottom, out.Clip().Bottom);
  for (int64_t y = y0; y < y1; ++y) {
    RowRuns r = shape.Row(y);
    for (int i = 0; i < r.N; ++i) out.Add(y, r.A[i], r.B[i]);
  }
}

namespace {

// Calls f(y, boundary runs, interior runs) for every row of the shape within [y0, y1).
template <class F>
void ForBoundaryRows(const RowShape& shape, int64_t y0, int64_t y1, F&& f) {
  y0 = std::max(y0, shape.Top);
  y1 = std::min(y1, shape.Bottom);
  if (y0 >= y1) return;
  RowRuns up = shape.Row(y0 - 1), cur = shape.Row(y0);
  for (int64_t y = y0; y < y1; ++y) {
    RowRuns down = shape.Row(y + 1);
    RowRuns inner = IntersectRuns(ShrinkRuns(cur), IntersectRuns(up, down));
    f(y, SubtractRuns(cur, inner), inner);
    up = cur;
    cur = down;
  }
}

}  // namespace

void AddBoundary(const RowShape& shape, SpanSet& boundary, SpanSet* interior) {
  ForBoundaryRows(shape, boundary.Clip().Top, boundary.Clip().Bottom,
                  [&](int64_t y, const RowRuns& edge, const RowRuns& inner) {
                    for (int i = 0; i < edge.N; ++i) boundary.Add(y, edge.A[i], edge.B[i]);
                    if (interior)
                      for (int i = 0; i < inner.N; ++i) interior->Add(y, inner.A[i], inner.B[i]);
                  });
}

void AddBoundaryWithin(const RowShape& shape, const RowShape& filter, SpanSet& out) {
  ForBoundaryRows(shape, out.Clip().Top, out.Clip().Bottom, [&](int64_t y, const RowRuns& edge, const RowRuns&) {
    RowRuns r = IntersectRuns(edge, filter.Row(y));
    for (int i = 0; i < r.N; ++i) out.Add(y, r.A[i], r.B[i]);
  });
}

// ---------------------------------------------------------------------------------------------
// Styled outlines

namespace {

constexpr int64_t kTraceBudget = int64_t(1) << 20;
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};  // E, NE, N, NW, W, SW, S, SE: counterclockwise
constexpr int kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

int DirOf(int64_t dx, int64_t dy) {
  for (int i = 0; i < 8; ++i)
    if (kDx[i] == dx && kDy[i] == dy) return i;
  return 0;
}

// Membership with a few rows cached: tracing walks between neighbouring rows.
class RowCache {
 public:
  explicit RowCache(const RowShape& s) : FShape(s) {}
  bool In(int64_t x, int64_t y) {
    Slot& slot = FSlots[static_cast<uint64_t>(y) & 7];
    if (!slot.Valid || slot.Y != y) {
      slot.Runs = FShape.Row(y);
      slot.Y = y;
      slot.Valid = true;
    }
    return slot.Runs.Contains(x);
  }

 private:
  struct Slot {
    bool Valid = false;
    int64_t Y = 0;
    RowRuns Runs;
  };
  const RowShape& FShape;
  Slot FSlots[8];
};

constexpr double kTwoPi = 2 * std::numbers::pi;

double ScreenAngle(double x, double y) { return std::atan2(-y, x); }

}  // namespace

bool AddStyledBoundary(const RowShape& shape, const RowShape& curve, int64_t cx2, int64_t cy2, int64_t dx,
                       int64_t dy, const DashPattern& dash, const RowShape* filter, SpanSet& on,
                       SpanSet* gap) {
  if (shape.Bottom <= shape.Top) return true;
  if (curve.Bottom - curve.Top > kTraceBudget) return false;
  if (dx == 0 && dy == 0) dx = 1;

  // The start: the pixel of the curve's boundary, inside the shape, at the smallest counterclockwise
  // angle from the ray (the farther one on a tie).
  const double ray = ScreenAngle(double(dx), double(dy));
  int64_t sx = 0, sy = 0;
  bool found = false;
  double best = 0, bestDist = 0;
  int64_t visited = 0;
  bool overBudget = false;
  RowCache inShape(shape);
  ForBoundaryRows(curve, curve.Top, curve.Bottom, [&](int64_t y, const RowRuns& edge, const RowRuns&) {
    for (int i = 0; i < edge.N && !overBudget; ++i) {
      if (edge.B[i] - edge.A[i] > kTraceBudget || (visited += edge.B[i] - edge.A[i]) > kTraceBudget) {
        overBudget = true;
        return;
      }
      for (int64_t x = edge.A[i]; x < edge.B[i]; ++x) {
        if (!inShape.In(x, y)) continue;
        const double wx = double(2 * x - cx2), wy = double(2 * y - cy2);
        double off = ScreenAngle(wx, wy) - ray;
        while (off < 0) off += kTwoPi;
        while (off >= kTwoPi) off -= kTwoPi;
        if (off > kTwoPi - 1e-12) off = 0;
        const double dist = wx * wx + wy * wy;
        if (!found || off < best - 1e-12 || (off <= best + 1e-12 && dist > bestDist)) {
          found = true;
          best = off;
          bestDist = dist;
          sx = x;
          sy = y;
        }
      }
    }
  });
  if (overBudget) return false;
  if (!found) return true;

  // Moore tracing with the inside on the left: from the backtrack (an outside neighbour) turn
  // counterclockwise to the first inside neighbour; the last outside one becomes the next backtrack.
  int back = -1;
  {
    const int prefer = DirOf(dx > 0 ? 1 : dx < 0 ? -1 : 0, dy > 0 ? 1 : dy < 0 ? -1 : 0);
    for (int i = 0; i < 8 && back < 0; ++i) {
      int d = (prefer + i) % 8;
      if (!inShape.In(sx + kDx[d], sy + kDy[d])) back = d;
    }
  }
  std::vector<std::pair<int64_t, int64_t>> trace;
  trace.push_back({sx, sy});
  if (back >= 0) {
    int64_t px = sx, py = sy;
    int64_t firstX = 0, firstY = 0;
    bool haveFirst = false;
    for (int64_t steps = 0;; ++steps) {
      if (steps > 4 * kTraceBudget) return false;
      int next = -1, prev = back;
      for (int i = 1; i < 8; ++i) {
        int d = (back + i) % 8;
        if (inShape.In(px + kDx[d], py + kDy[d])) {
          next = d;
          break;
        }
        prev = d;
      }
      if (next < 0) break;  // a single pixel
      const int64_t nx = px + kDx[next], ny = py + kDy[next];
      if (px == sx && py == sy && haveFirst && nx == firstX && ny == firstY) break;
      if (!haveFirst) {
        haveFirst = true;
        firstX = nx;
        firstY = ny;
      }
      const int64_t bx = px + kDx[prev], by = py + kDy[prev];
      back = DirOf(bx - nx, by - ny);
      px = nx;
      py = ny;
      if (!(px == sx && py == sy)) trace.push_back({px, py});
    }
  }

  // A pixel met twice keeps its first position.
  struct Hit {
    int64_t Y, X, K;
  };
  std::vector<Hit> hits;
  const TRect& clip = on.Clip();
  for (size_t k = 0; k < trace.size(); ++k) {
    const auto [x, y] = trace[k];
    if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) continue;
    hits.push_back({y, x, int64_t(k)});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X != b.X ? a.X < b.X : a.K < b.K;
  });
  for (size_t i = 0; i < hits.size(); ++i) {
    const Hit& h = hits[i];
    if (i > 0 && hits[i - 1].Y == h.Y && hits[i - 1].X == h.X) continue;
    if (filter && !filter->Row(h.Y).Contains(h.X)) continue;
    SpanSet* target = dash.On(h.K) ? &on : gap;
    if (target) target->Add(h.Y, h.X, h.X + 1);
  }
  return true;
}

}  // namespace vcl::detail
