// Geometry value types shared by every unit: points, sizes and rectangles with GDI semantics.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vcl {

// Coordinates come from files and users as well as from code, so geometry arithmetic saturates at
// the ends of int instead of wrapping: a control at Left = 2147483000 with a width of 2000 ends at
// 2147483647, and a width taken across the whole range is 2147483647.
constexpr int SatInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
constexpr int SatAdd(int a, int b) { return SatInt(int64_t{a} + b); }
constexpr int SatSub(int a, int b) { return SatInt(int64_t{a} - b); }

struct TPoint {
  int X = 0;
  int Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int x, int y) : X(x), Y(y) {}
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  constexpr TSize() = default;
  constexpr TSize(int w, int h) : cx(w), cy(h) {}
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle whose right and bottom edges lie outside it, as in every GDI fill: TRect(2, 2, 6, 5)
// covers columns 2..5 and rows 2..4. It is empty when Right <= Left or Bottom <= Top.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr TRect(TPoint topLeft, TPoint bottomRight)
      : Left(topLeft.X), Top(topLeft.Y), Right(bottomRight.X), Bottom(bottomRight.Y) {}

  constexpr int Width() const { return SatSub(Right, Left); }
  constexpr int Height() const { return SatSub(Bottom, Top); }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // A point on the left or top edge is inside; on the right or bottom edge it is outside.
  constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  constexpr void Offset(int dx, int dy) {
    Left = SatAdd(Left, dx);
    Right = SatAdd(Right, dx);
    Top = SatAdd(Top, dy);
    Bottom = SatAdd(Bottom, dy);
  }
  constexpr void Inflate(int dx, int dy) {
    Left = SatSub(Left, dx);
    Right = SatAdd(Right, dx);
    Top = SatSub(Top, dy);
    Bottom = SatAdd(Bottom, dy);
  }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int x, int y) { return {x, y}; }
constexpr TRect Rect(int l, int t, int r, int b) { return {l, t, r, b}; }
constexpr TRect Bounds(int l, int t, int w, int h) { return {l, t, SatAdd(l, w), SatAdd(t, h)}; }
constexpr bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }

// The common part of two rectangles; an empty result is normalised to all zeros, as GDI does.
constexpr TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom));
  return r.IsEmpty() ? TRect() : r;
}

// The smallest rectangle holding both; an empty operand does not count.
constexpr TRect UnionRect(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? TRect() : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

}  // namespace vcl
