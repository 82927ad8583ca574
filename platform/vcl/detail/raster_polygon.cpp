// Polygon interiors by scanlines, alternate or winding, with the top-left ownership rule.
#include <algorithm>
#include <vector>

#include "vcl/detail/raster.h"

namespace vcl::detail {

namespace {

using i128 = __int128;

int64_t FloorDiv(i128 n, i128 d) {
  i128 q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return static_cast<int64_t>(q);
}

struct Edge {
  int64_t YTop = 0, YBottom = 0;  // rows YTop <= y < YBottom cross it
  int64_t X0 = 0, Y0 = 0, Dx = 0, Dy = 0;  // from the upper end, Dy > 0
  int Dir = 0;  // +1 when drawn downward, -1 upward
  // The crossing X0 + (y - Y0) Dx / Dy of the current row as Q + R / Dy (0 <= R < Dy), and the
  // step from one row to the next as StepQ + StepR / Dy.
  int64_t Q = 0, R = 0, StepQ = 0, StepR = 0;
  int64_t Row = 0;

  void Start(int64_t y) {
    const i128 num = i128(X0) * Dy + i128(y - Y0) * Dx;
    Q = FloorDiv(num, Dy);
    R = static_cast<int64_t>(num - i128(Q) * Dy);
    StepQ = FloorDiv(Dx, Dy);
    StepR = Dx - StepQ * Dy;
    Row = y;
  }
  // The first pixel centre at or right of the crossing on row y (rows only move down).
  int64_t Crossing(int64_t y) {
    if (y != Row) {
      const int64_t n = y - Row;
      if (n == 1) {
        Q += StepQ;
        R += StepR;
        if (R >= Dy) R -= Dy, ++Q;
      } else {
        Start(y);
      }
      Row = y;
    }
    return Q + (R > 0 ? 1 : 0);
  }
};

}  // namespace

void PolygonInterior(const std::vector<Point64>& points, bool winding, SpanSet& out) {
  const size_t n = points.size();
  if (n < 3) return;
  std::vector<Edge> edges;
  edges.reserve(n);
  int64_t yMin = INT64_MAX, yMax = INT64_MIN;
  for (size_t i = 0; i < n; ++i) {
    Point64 a = points[i], b = points[(i + 1) % n];
    if (a.Y == b.Y) continue;
    Edge e;
    e.Dir = b.Y > a.Y ? 1 : -1;
    if (a.Y > b.Y) std::swap(a, b);
    e.YTop = a.Y;
    e.YBottom = b.Y;
    e.X0 = a.X;
    e.Y0 = a.Y;
    e.Dx = b.X - a.X;
    e.Dy = b.Y - a.Y;
    yMin = std::min(yMin, e.YTop);
    yMax = std::max(yMax, e.YBottom);
    edges.push_back(e);
  }
  if (edges.empty()) return;
  const int64_t y0 = std::max<int64_t>(yMin, out.Clip().Top);
  const int64_t y1 = std::min<int64_t>(yMax, out.Clip().Bottom);
  if (y0 >= y1) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.YTop < b.YTop; });

  std::vector<Edge*> active;
  std::vector<std::pair<int64_t, int>> crossings;
  size_t next = 0;
  for (int64_t y = y0; y < y1; ++y) {
    while (next < edges.size() && edges[next].YTop <= y) {
      if (edges[next].YBottom > y) {
        edges[next].Start(y);
        active.push_back(&edges[next]);
      }
      ++next;
    }
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->YBottom <= y; }),
                 active.end());
    crossings.clear();
    for (Edge* e : active) crossings.push_back({e->Crossing(y), e->Dir});
    std::sort(crossings.begin(), crossings.end());
    if (!winding) {
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) out.Add(y, crossings[i].first, crossings[i + 1].first);
    } else {
      int count = 0;
      int64_t start = 0;
      for (const auto& [x, dir] : crossings) {
        const int before = count;
        count += dir;
        if (before == 0 && count != 0) start = x;
        else if (before != 0 && count == 0) out.Add(y, start, x);
      }
    }
  }
}

}  // namespace vcl::detail
