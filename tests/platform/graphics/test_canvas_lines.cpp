// Lines and pens: the diamond rule with its tie-breaks, end points, dash patterns and their phase,
// wide pens, and lines reaching far outside the bitmap.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>

#include "canvas_probe.h"

using namespace vcl;
using probe::Board;
using probe::Pixels;
using probe::PixelSet;

namespace {

struct LineCase {
  const char* Name;
  TPoint From, To;
  PixelSet Lit;
};

TEST(CanvasLines, LineToFollowsTheDiamondRule) {
  const LineCase cases[] = {
      {"rightward", {1, 2}, {5, 2}, Pixels({{1, 2}, {2, 2}, {3, 2}, {4, 2}})},
      {"leftward", {5, 2}, {1, 2}, Pixels({{5, 2}, {4, 2}, {3, 2}, {2, 2}})},
      {"downward", {2, 1}, {2, 4}, Pixels({{2, 1}, {2, 2}, {2, 3}})},
      {"upward", {2, 4}, {2, 1}, Pixels({{2, 4}, {2, 3}, {2, 2}})},
      {"diagonal", {0, 0}, {3, 3}, Pixels({{0, 0}, {1, 1}, {2, 2}})},
      {"antidiagonal", {3, 0}, {0, 3}, Pixels({{3, 0}, {2, 1}, {1, 2}})},
      {"x-major rounding", {0, 0}, {5, 2}, Pixels({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}})},
      // Exact halves: x-major lines take the lower pixel, y-major lines the right one, whichever
      // way the line runs.
      {"x-major halves", {0, 0}, {4, 2}, Pixels({{0, 0}, {1, 1}, {2, 1}, {3, 2}})},
      {"x-major halves reversed", {4, 2}, {0, 0}, Pixels({{4, 2}, {3, 2}, {2, 1}, {1, 1}})},
      {"x-major halves rising", {0, 2}, {4, 0}, Pixels({{0, 2}, {1, 2}, {2, 1}, {3, 1}})},
      {"y-major halves", {0, 0}, {1, 2}, Pixels({{0, 0}, {1, 1}})},
      {"y-major halves reversed", {1, 2}, {0, 0}, Pixels({{1, 2}, {1, 1}})},
      {"y-major halves leftward", {2, 0}, {0, 4}, Pixels({{2, 0}, {2, 1}, {1, 2}, {1, 3}})},
      {"zero length", {3, 3}, {3, 3}, PixelSet()},
  };
  for (const LineCase& c : cases) {
    Board b(8, 8);
    b.C()->MoveTo(c.From.X, c.From.Y);
    b.C()->LineTo(c.To.X, c.To.Y);
    EXPECT_EQ(b.Painted(), c.Lit) << c.Name << b.Art();
    EXPECT_EQ(b.C()->PenPos(), c.To) << c.Name;
  }
}

// The diamond rule stated geometrically: pixel P is lit when the segment meets P's diamond
// |x - px| + |y - py| < 1/2 or its top or left corner, and does not end inside it. Doubled
// coordinates keep everything in integers.
bool Touches(TPoint a, TPoint b, int px, int py) {
  const int64_t ax = 2 * (a.X - px), ay = 2 * (a.Y - py), dx = 2 * (b.X - a.X), dy = 2 * (b.Y - a.Y);
  if (dx == 0 && dy == 0) return false;
  // Points a + t d, t in [0, 1], with each of s1 X + s2 Y < 1: bounds on t as fractions n / d.
  int64_t loN = 0, loD = 1, hiN = 1, hiD = 1;
  bool loOpen = false, hiOpen = false, empty = false;
  for (int s1 : {1, -1})
    for (int s2 : {1, -1}) {
      const int64_t c0 = s1 * ax + s2 * ay, c1 = s1 * dx + s2 * dy;  // c0 + c1 t < 1
      if (c1 == 0) {
        if (c0 >= 1) empty = true;
        continue;
      }
      int64_t n = 1 - c0, d = c1;
      if (d < 0) n = -n, d = -d;
      if (c1 > 0) {  // t < n / d
        if (n * hiD < hiN * d || (n * hiD == hiN * d)) hiN = n, hiD = d, hiOpen = true;
      } else {  // t > n / d
        if (n * loD > loN * d || (n * loD == loN * d)) loN = n, loD = d, loOpen = true;
      }
    }
  const int64_t cmp = loN * hiD - hiN * loD;
  const bool interior = !empty && (cmp < 0 || (cmp == 0 && !loOpen && !hiOpen));
  auto onSegment = [&](int64_t qx, int64_t qy) {  // doubled, relative to the pixel
    const int64_t rx = qx - ax, ry = qy - ay;
    if (rx * dy - ry * dx != 0) return false;
    const int64_t dot = rx * dx + ry * dy;
    return dot >= 0 && dot <= dx * dx + dy * dy;
  };
  return interior || onSegment(0, -1) || onSegment(-1, 0);
}

PixelSet ReferenceLine(TPoint a, TPoint b, const TRect& clip) {
  PixelSet s;
  for (int y = std::min(a.Y, b.Y) - 1; y <= std::max(a.Y, b.Y) + 1; ++y)
    for (int x = std::min(a.X, b.X) - 1; x <= std::max(a.X, b.X) + 1; ++x)
      if (!(x == b.X && y == b.Y) && Touches(a, b, x, y) && clip.Contains({x, y})) s.insert({x, y});
  return s;
}

TEST(CanvasLines, RandomLinesMatchTheGeometricRule) {
  const unsigned seed = 20240611;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coord(-6, 37);
  for (int i = 0; i < 400; ++i) {
    const TPoint a(coord(rng), coord(rng)), b(coord(rng), coord(rng));
    // Every fourth line is drawn under a clip that cuts it.
    const TRect clip = i % 4 == 0 ? TRect(3, 5, 25, 20) : TRect(0, 0, 32, 32);
    Board board(32, 32);
    board.C()->SetClipRect(clip);
    board.C()->MoveTo(a.X, a.Y);
    board.C()->LineTo(b.X, b.Y);
    ASSERT_EQ(board.Painted(), ReferenceLine(a, b, clip))
        << "seed " << seed << " line " << i << " from (" << a.X << "," << a.Y << ") to (" << b.X << "," << b.Y << ")"
        << board.Art();
  }
}

TEST(CanvasLines, PolylineLeavesItsLastPointAndDrawsSharedPixelsOnce) {
  Board b(10, 10);
  b.C()->Pen()->SetMode(pmXor);
  b.C()->Pen()->SetColor(clWhite);  // XOR with white inverts: black where drawn an odd number of times
  // A bow tie whose segments cross at (4, 4) and share their vertices.
  b.C()->Polyline({{0, 0}, {8, 8}, {8, 0}, {0, 8}});
  const PixelSet lit = b.Painted();
  EXPECT_TRUE(lit.count({4, 4})) << b.Art();
  EXPECT_TRUE(lit.count({8, 8}));  // an inner vertex, drawn once
  EXPECT_TRUE(lit.count({8, 0}));
  EXPECT_FALSE(lit.count({0, 8}));  // the last point
  EXPECT_EQ(lit.size(), 8u + 8u + 8u - 1u);  // three 8-pixel segments sharing the crossing
}

TEST(CanvasLines, FarEndpointsAreClippedExactly) {
  Board b(20, 20);
  b.C()->MoveTo(INT_MIN, INT_MIN);
  b.C()->LineTo(INT_MAX, INT_MAX);
  PixelSet diagonal;
  for (int i = 0; i < 20; ++i) diagonal.insert({i, i});
  EXPECT_EQ(b.Painted(), diagonal);

  Board h(20, 20);
  h.C()->MoveTo(-1000000000, 7);
  h.C()->LineTo(1000000000, 7);
  EXPECT_EQ(h.Painted(), probe::Block(0, 7, 20, 8));

  // A shallow line from far away: the column crossing x = 0 lands where the exact slope says.
  Board s(20, 20);
  s.C()->MoveTo(-2000000000, 0);
  s.C()->LineTo(2000000000, 20);  // y = 10 + x / 200000000
  EXPECT_EQ(s.Painted(), probe::Block(0, 10, 20, 11));
}

// The on/off pattern of the first n pixels of a horizontal line.
std::string PatternOf(TPenStyle style, int n) {
  Board b(n + 2, 3);
  b.C()->Brush()->SetStyle(bsClear);
  b.C()->Pen()->SetStyle(style);
  b.C()->MoveTo(0, 1);
  b.C()->LineTo(n, 1);
  std::string s;
  for (int x = 0; x < n; ++x) s += b.At(x, 1) == clBlack ? '#' : '.';
  return s;
}

std::string Repeat(const std::string& unit, int n) {
  std::string s;
  while (int(s.size()) < n) s += unit;
  return s.substr(0, size_t(n));
}

TEST(CanvasLines, StyledPensRepeatTheirPatterns) {
  const std::string dash = std::string(18, '#') + std::string(6, '.');
  const std::string dashDot = std::string(9, '#') + "......###......";
  const std::string dashDotDot = std::string(9, '#') + "...###...###...";
  EXPECT_EQ(PatternOf(psDash, 50), Repeat(dash, 50));
  EXPECT_EQ(PatternOf(psDot, 50), Repeat("###...", 50));
  EXPECT_EQ(PatternOf(psDashDot, 50), Repeat(dashDot, 50));
  EXPECT_EQ(PatternOf(psDashDotDot, 50), Repeat(dashDotDot, 50));
  EXPECT_EQ(PatternOf(psAlternate, 10), "#.#.#.#.#.");
  EXPECT_EQ(PatternOf(psSolid, 10), "##########");
  EXPECT_EQ(PatternOf(psClear, 10), "..........");
  EXPECT_EQ(PatternOf(psInsideFrame, 10), "##########");
}

TEST(CanvasLines, DashPhaseContinuesAcrossLineToAndRestartsAtMoveTo) {
  Board one(40, 3), split(40, 3), restarted(40, 3);
  for (Board* b : {&one, &split, &restarted}) {
    b->C()->Brush()->SetStyle(bsClear);
    b->C()->Pen()->SetStyle(psDash);
    b->C()->MoveTo(0, 1);
  }
  one.C()->LineTo(36, 1);
  split.C()->LineTo(10, 1);
  split.C()->LineTo(36, 1);
  restarted.C()->LineTo(10, 1);
  restarted.C()->MoveTo(10, 1);
  restarted.C()->LineTo(36, 1);
  EXPECT_EQ(one.Painted(), split.Painted());
  EXPECT_TRUE(one.Painted().count({10, 1}));
  EXPECT_FALSE(one.Painted().count({20, 1}));  // 18..23 is a gap from the start
  EXPECT_TRUE(restarted.Painted().count({20, 1}));  // 10 pixels into a new pattern
}

TEST(CanvasLines, StyledGapsTakeASolidBrushColourAndStayUnderAClearOne) {
  Board solid(30, 3), clear(30, 3);
  solid.C()->Brush()->SetColor(clRed);
  clear.C()->Brush()->SetStyle(bsClear);
  for (Board* b : {&solid, &clear}) {
    b->C()->Pen()->SetStyle(psDot);
    b->C()->MoveTo(0, 1);
    b->C()->LineTo(12, 1);
  }
  EXPECT_EQ(solid.At(1, 1), clBlack);
  EXPECT_EQ(solid.At(4, 1), clRed);
  EXPECT_EQ(solid.At(12, 1), clWhite);  // the end pixel is no gap
  EXPECT_EQ(clear.At(4, 1), clWhite);
}

TEST(CanvasLines, WidePensAreCentredWithTheExtraPixelBelowAndRight) {
  struct Case {
    int Width;
    int Top, Bottom;  // rows of a horizontal stroke along y = 10
    int Left, Right;  // columns of a vertical stroke along x = 10
  };
  const Case cases[] = {{2, 10, 11, 10, 11}, {3, 9, 11, 9, 11}, {4, 9, 12, 9, 12}, {5, 8, 12, 8, 12}};
  for (const Case& c : cases) {
    Board h(30, 30), v(30, 30);
    h.C()->Pen()->SetWidth(c.Width);
    h.C()->MoveTo(5, 10);
    h.C()->LineTo(20, 10);
    v.C()->Pen()->SetWidth(c.Width);
    v.C()->MoveTo(10, 5);
    v.C()->LineTo(10, 20);
    for (int y = 0; y < 30; ++y) {
      EXPECT_EQ(h.At(12, y) == clBlack, y >= c.Top && y <= c.Bottom) << "width " << c.Width << " row " << y;
      EXPECT_EQ(v.At(y, 12) == clBlack, y >= c.Left && y <= c.Right) << "width " << c.Width << " column " << y;
    }
  }
  // Round caps reach past both ends; the end point itself is drawn.
  Board b(30, 30);
  b.C()->Pen()->SetWidth(5);
  b.C()->MoveTo(5, 10);
  b.C()->LineTo(20, 10);
  EXPECT_EQ(b.At(20, 10), clBlack);
  EXPECT_EQ(b.At(22, 10), clBlack);
  EXPECT_EQ(b.At(23, 10), clWhite);
  EXPECT_EQ(b.At(3, 10), clBlack);
  EXPECT_EQ(b.At(22, 12), clWhite);  // the cap is round, not square
}

TEST(CanvasLines, PenWidthZeroDrawsOnePixelAndHugeWidthsAreClamped) {
  Board zero(10, 10);
  zero.C()->Pen()->SetWidth(0);
  zero.C()->MoveTo(1, 5);
  zero.C()->LineTo(8, 5);
  EXPECT_EQ(zero.Painted(), probe::Block(1, 5, 8, 6));

  Board huge(10, 10);
  huge.C()->Pen()->SetWidth(1000000000);
  huge.C()->MoveTo(1, 5);
  huge.C()->LineTo(8, 5);
  EXPECT_EQ(huge.Painted(), probe::Block(0, 0, 10, 10));

  Board negative(10, 10);
  negative.C()->Pen()->SetWidth(-3);
  EXPECT_EQ(negative.C()->Pen()->Width(), 1);
}

}  // namespace
