// Filled shapes: rectangles, ellipses, pies, chords, arcs, rounded rectangles and polygons, with
// their pens (null, wide, inside-frame, styled), mix modes and hatched brushes.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "canvas_probe.h"

using namespace vcl;
using probe::Block;
using probe::Board;
using probe::Minus;
using probe::PixelSet;

namespace {

// A black 1-pixel pen and a red brush.
void RedFill(Board& b) { b.C()->Brush()->SetColor(clRed); }

PixelSet operator+(PixelSet a, const PixelSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

PixelSet Frame(int l, int t, int r, int b) { return Minus(Block(l, t, r, b), Block(l + 1, t + 1, r - 1, b - 1)); }

TEST(CanvasShapes, RectangleOutlinesItsEdgesAndFillsTheInside) {
  struct Case {
    const char* Name;
    TRect Box;
    TPenStyle Pen;
    PixelSet Outline, Fill;
  };
  const Case cases[] = {
      {"plain", TRect(2, 2, 6, 5), psSolid, Frame(2, 2, 6, 5), Block(3, 3, 5, 4)},
      {"inverted corners", TRect(6, 5, 2, 2), psSolid, Frame(2, 2, 6, 5), Block(3, 3, 5, 4)},
      {"null pen loses right column and bottom row", TRect(2, 2, 6, 5), psClear, PixelSet(), Block(2, 2, 5, 4)},
      {"one pixel wide", TRect(3, 1, 4, 6), psSolid, Block(3, 1, 4, 6), PixelSet()},
      {"zero width", TRect(3, 1, 3, 6), psSolid, PixelSet(), PixelSet()},
      {"zero height", TRect(1, 4, 7, 4), psSolid, PixelSet(), PixelSet()},
  };
  for (const Case& c : cases) {
    Board b(9, 8);
    RedFill(b);
    b.C()->Pen()->SetStyle(c.Pen);
    b.C()->Rectangle(c.Box);
    EXPECT_EQ(b.OfColor(clBlack), c.Outline) << c.Name << b.Art();
    EXPECT_EQ(b.OfColor(clRed), c.Fill) << c.Name << b.Art();
  }
}

TEST(CanvasShapes, WidePenRectanglesGrowOutwardUnlessInsideFrame) {
  Board wide(20, 20), inside(20, 20);
  for (Board* b : {&wide, &inside}) {
    RedFill(*b);
    b->C()->Pen()->SetWidth(3);
  }
  inside.C()->Pen()->SetStyle(psInsideFrame);
  wide.C()->Rectangle(5, 5, 15, 12);
  inside.C()->Rectangle(5, 5, 15, 12);
  // Width 3 centred on columns 5 and 14: columns 4..6 and 13..15; square corners at this width.
  EXPECT_EQ(wide.OfColor(clBlack), Frame(4, 4, 16, 13) + Frame(5, 5, 15, 12) + Frame(6, 6, 14, 11)) << wide.Art();
  EXPECT_EQ(wide.OfColor(clRed), Block(7, 7, 13, 10));
  // Inside frame: the whole stroke stays within the box.
  EXPECT_EQ(inside.Painted(), Block(5, 5, 15, 12)) << inside.Art();
  EXPECT_EQ(inside.OfColor(clRed), Block(8, 8, 12, 9));
}

TEST(CanvasShapes, EllipseLightsThePixelCentresInsideItsBox) {
  // The rows of Ellipse(0, 0, 10, 10), which reaches all four sides of its box.
  Board b(12, 12);
  RedFill(b);
  b.C()->Ellipse(0, 0, 10, 10);
  const int first[10] = {3, 1, 1, 0, 0, 0, 0, 1, 1, 3};
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = y < 10 && x >= first[y] && x <= 9 - first[y];
      EXPECT_EQ(b.At(x, y) != clWhite, inside) << "(" << x << "," << y << ")" << b.Art();
    }
  EXPECT_EQ(b.At(0, 4), clBlack);  // outline
  EXPECT_EQ(b.At(2, 1), clBlack);  // the 8-connected step of the outline
  EXPECT_EQ(b.At(2, 2), clRed);    // inside
}

TEST(CanvasShapes, EllipsesAreSymmetricClosedAndStayInTheirBox) {
  for (int w = 1; w <= 17; w += 2)
    for (int h : {1, 2, 3, 6, 9, 14, 21}) {
      for (int wide : {0, 1}) {
        const int W = w + wide;
        Board b(30, 30);
        RedFill(b);
        b.C()->Ellipse(3, 4, 3 + W, 4 + h);
        const PixelSet lit = b.Painted();
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (auto [x, y] : lit) {
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
          // Mirror images about the box's centre are lit in the same colour.
          EXPECT_EQ(b.At(3 + 3 + W - 1 - x, y), b.At(x, y)) << W << "x" << h << b.Art();
          EXPECT_EQ(b.At(x, 4 + 4 + h - 1 - y), b.At(x, y)) << W << "x" << h << b.Art();
          // The fill never touches the outside: the outline is closed.
          if (b.At(x, y) == clRed) {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
              EXPECT_NE(b.At(x + dx, y + dy), clWhite) << W << "x" << h << b.Art();
          }
        }
        EXPECT_EQ(minX, 3) << W << "x" << h;
        EXPECT_EQ(maxX, 3 + W - 1) << W << "x" << h;
        EXPECT_EQ(minY, 4) << W << "x" << h;
        EXPECT_EQ(maxY, 4 + h - 1) << W << "x" << h;
      }
    }
}

TEST(CanvasShapes, PieAndChordFromRightToLeftCoverTheUpperHalf) {
  const int W = 40, cx = 20, cy = 18, S = 12;
  Board ellipse(W, 36), pie(W, 36), chord(W, 36);
  for (Board* b : {&ellipse, &pie, &chord}) RedFill(*b);
  ellipse.C()->Ellipse(cx - S, cy - S, cx + S, cy + S);
  pie.C()->Pie(cx - S, cy - S, cx + S, cy + S, W, cy, 0, cy);
  chord.C()->Chord(cx - S, cy - S, cx + S, cy + S, W, cy, 0, cy);
  // Rays from the box's centre (cx, cy): the figure keeps the ellipse's pixels of rows up to cy,
  // and its straight edge lies on row cy.
  PixelSet upper;
  for (auto p : ellipse.Painted())
    if (p.second <= cy) upper.insert(p);
  EXPECT_EQ(pie.Painted(), upper) << pie.Art();
  EXPECT_EQ(chord.Painted(), upper) << chord.Art();
  for (int x = cx - S; x < cx + S; ++x) EXPECT_EQ(pie.At(x, cy), clBlack) << x;
  EXPECT_EQ(pie.At(cx, cy - 5), clRed);
  // The other way round: the lower half, from row cy down.
  Board lower(W, 36);
  RedFill(lower);
  lower.C()->Pie(cx - S, cy - S, cx + S, cy + S, 0, cy, W, cy);
  for (auto [x, y] : lower.Painted()) EXPECT_GE(y, cy);
  EXPECT_EQ(lower.At(cx, cy + S - 1), clBlack);
}

TEST(CanvasShapes, ArcsRunCounterclockwiseFromTheStartRay) {
  Board whole(30, 30), quarter(30, 30), rest(30, 30);
  whole.C()->Ellipse(2, 2, 26, 26);
  whole.C()->Brush()->SetColor(clWhite);
  const PixelSet outline = whole.OfColor(clBlack);
  quarter.C()->Arc(2, 2, 26, 26, 30, 14, 14, 0);  // from 3 o'clock up to 12 o'clock
  rest.C()->Arc(2, 2, 26, 26, 14, 0, 30, 14);     // from 12 o'clock round to 3 o'clock
  const PixelSet q = quarter.Painted(), r = rest.Painted();
  EXPECT_FALSE(q.empty());
  for (auto [x, y] : q) {
    EXPECT_GE(x, 14) << quarter.Art();
    EXPECT_LE(y, 14) << quarter.Art();
    EXPECT_TRUE(outline.count({x, y}));
  }
  EXPECT_TRUE(q.count({25, 13}));  // the right end, above the centre row
  EXPECT_TRUE(q.count({14, 2}));   // the top
  EXPECT_TRUE(r.count({2, 14}));
  // The two arcs together make the whole outline.
  EXPECT_EQ(q + r, outline);

  Board full(30, 30);
  full.C()->Arc(2, 2, 26, 26, 30, 20, 30, 20);  // equal rays: the whole ellipse
  EXPECT_EQ(full.Painted(), outline);
}

TEST(CanvasShapes, RoundRectCutsItsCornersWithAnEllipse) {
  Board b(24, 18), square(24, 18), round(24, 18), ellipse(24, 18);
  for (Board* x : {&b, &square, &round, &ellipse}) RedFill(*x);
  b.C()->RoundRect(2, 2, 20, 14, 8, 6);
  EXPECT_EQ(b.At(2, 2), clWhite) << b.Art();  // the corner is cut
  EXPECT_EQ(b.At(2, 7), clBlack);             // the straight side
  EXPECT_EQ(b.At(10, 2), clBlack);
  EXPECT_EQ(b.At(10, 8), clRed);
  EXPECT_EQ(b.At(20, 8), clWhite);
  // No corner is a rectangle; corners as large as the box make an ellipse.
  square.C()->RoundRect(2, 2, 20, 14, 0, 0);
  ellipse.C()->Ellipse(2, 2, 20, 14);
  round.C()->RoundRect(2, 2, 20, 14, 100, 100);
  Board rect(24, 18);
  RedFill(rect);
  rect.C()->Rectangle(2, 2, 20, 14);
  EXPECT_EQ(square.Snapshot(), rect.Snapshot());
  EXPECT_EQ(round.Snapshot(), ellipse.Snapshot());
}

TEST(CanvasShapes, PolygonFillsAlternatelyUnlessWinding) {
  const std::vector<TPoint> star{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  Board alternate(22, 22), winding(22, 22);
  for (Board* b : {&alternate, &winding}) RedFill(*b);
  SetPolyFillMode(winding.C()->Handle(), WINDING);
  alternate.C()->Polygon(star);
  winding.C()->Polygon(star);
  EXPECT_EQ(alternate.At(10, 10), clWhite) << alternate.Art();  // the centre pentagon
  EXPECT_EQ(alternate.At(10, 4), clRed);                         // a point
  EXPECT_EQ(winding.At(10, 10), clRed) << winding.Art();
  EXPECT_EQ(alternate.At(10, 0), clBlack);  // vertices lie on the outline
}

TEST(CanvasShapes, PolygonsSharingAnEdgeShareNoPixel) {
  // With a null pen the fill owns left and top edges only: two squares side by side and one below
  // cover their union exactly once (XOR with white turns each covered pixel black).
  Board b(16, 16);
  b.C()->Pen()->SetStyle(psClear);
  b.C()->Pen()->SetMode(pmXor);
  b.C()->Polygon({{2, 2}, {7, 2}, {7, 6}, {2, 6}});
  b.C()->Polygon({{7, 2}, {12, 2}, {12, 6}, {7, 6}});
  b.C()->Polygon({{2, 6}, {12, 6}, {12, 9}, {2, 9}});
  EXPECT_EQ(b.OfColor(clBlack), Block(2, 2, 12, 9)) << b.Art();
  EXPECT_EQ(b.Painted(), Block(2, 2, 12, 9));
}

// Alternate filling stated per pixel: a pixel centre is inside when an odd number of edges cross
// its row at or left of it (an edge holding its top end, not its bottom one).
PixelSet ReferencePolygon(const std::vector<TPoint>& pts, int w, int h) {
  PixelSet s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int crossings = 0;
      for (size_t i = 0; i < pts.size(); ++i) {
        TPoint a = pts[i], b = pts[(i + 1) % pts.size()];
        if (a.Y == b.Y) continue;
        if (a.Y > b.Y) std::swap(a, b);
        if (y < a.Y || y >= b.Y) continue;
        // crossing <= x  <=>  a.X + (y - a.Y)(b.X - a.X) / (b.Y - a.Y) <= x
        if (int64_t(a.X) * (b.Y - a.Y) + int64_t(y - a.Y) * (b.X - a.X) <= int64_t(x) * (b.Y - a.Y)) ++crossings;
      }
      if (crossings % 2) s.insert({x, y});
    }
  return s;
}

TEST(CanvasShapes, RandomPolygonsMatchThePerPixelRule) {
  const unsigned seed = 77031;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coord(-4, 35), count(3, 9);
  for (int i = 0; i < 200; ++i) {
    std::vector<TPoint> pts(size_t(count(rng)));
    for (TPoint& p : pts) p = TPoint(coord(rng), coord(rng));
    Board b(32, 32);
    b.C()->Pen()->SetStyle(psClear);
    b.C()->Brush()->SetColor(clBlack);
    b.C()->Polygon(pts);
    ASSERT_EQ(b.Painted(), ReferencePolygon(pts, 32, 32)) << "seed " << seed << " polygon " << i << b.Art();
  }
}

// Every outline primitive, each drawn once.
struct Figure {
  const char* Name;
  std::function<void(TCanvas*)> Draw;
};

std::vector<Figure> Figures() {
  return {
      {"LineTo", [](TCanvas* c) { c->MoveTo(1, 1); c->LineTo(25, 17); }},
      {"Polyline crossing", [](TCanvas* c) { c->Polyline({{1, 1}, {25, 20}, {25, 2}, {1, 20}, {1, 2}}); }},
      {"Polygon star", [](TCanvas* c) { c->Polygon({{13, 1}, {20, 22}, {1, 8}, {25, 8}, {5, 22}}); }},
      {"Rectangle", [](TCanvas* c) { c->Rectangle(2, 3, 24, 20); }},
      {"Ellipse", [](TCanvas* c) { c->Ellipse(2, 3, 24, 20); }},
      {"RoundRect", [](TCanvas* c) { c->RoundRect(2, 3, 24, 20, 9, 7); }},
      {"Arc", [](TCanvas* c) { c->Arc(2, 3, 24, 20, 26, 3, 0, 18); }},
      {"Pie", [](TCanvas* c) { c->Pie(2, 3, 24, 20, 26, 3, 0, 18); }},
      {"Pie wide angle", [](TCanvas* c) { c->Pie(2, 3, 24, 20, 0, 18, 26, 3); }},
      {"Chord", [](TCanvas* c) { c->Chord(2, 3, 24, 20, 26, 3, 0, 18); }},
  };
}

struct PenSetup {
  const char* Name;
  int Width;
  TPenStyle Style;
};
constexpr PenSetup kPens[] = {{"thin", 1, psSolid}, {"wide", 4, psSolid}, {"inside frame", 5, psInsideFrame},
                              {"dotted", 1, psDot}, {"dash-dot", 1, psDashDot}};

TEST(CanvasShapes, XorTwiceRestoresEveryFigure) {
  for (const Figure& f : Figures())
    for (const PenSetup& pen : kPens) {
      Board b(28, 26);
      // A background of varied colours.
      for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 28; ++x) b.C()->SetPixels(x, y, RGB(uint8_t(x * 9), uint8_t(y * 9), uint8_t(x * y)));
      const auto before = b.Snapshot();
      b.C()->Pen()->SetMode(pmXor);
      b.C()->Pen()->SetColor(RGB(0x5A, 0xC3, 0x3C));
      b.C()->Pen()->SetWidth(pen.Width);
      b.C()->Pen()->SetStyle(pen.Style);
      b.C()->Brush()->SetColor(RGB(0x21, 0x84, 0xE7));
      f.Draw(b.C());
      EXPECT_NE(b.Snapshot(), before) << f.Name << " " << pen.Name;
      f.Draw(b.C());
      EXPECT_EQ(b.Snapshot(), before) << f.Name << " " << pen.Name;
    }
}

TEST(CanvasShapes, EachFigureTouchesEachPixelOnce) {
  // pmNot inverts every pixel a figure touches; a pixel touched twice would come back white. So
  // what pmNot changes must be exactly what a black pen and brush paint.
  for (const Figure& f : Figures())
    for (const PenSetup& pen : kPens) {
      Board inverted(28, 26), painted(28, 26);
      for (Board* b : {&inverted, &painted}) {
        b->C()->Pen()->SetWidth(pen.Width);
        b->C()->Pen()->SetStyle(pen.Style);
        b->C()->Brush()->SetColor(clBlack);
      }
      inverted.C()->Pen()->SetMode(pmNot);
      f.Draw(inverted.C());
      f.Draw(painted.C());
      EXPECT_EQ(inverted.Painted(), painted.Painted()) << f.Name << " " << pen.Name << inverted.Art() << painted.Art();
    }
}

TEST(CanvasShapes, PenModeNotInvertsOutlineAndInterior) {
  Board b(12, 12);
  b.C()->Brush()->SetColor(clRed);
  b.C()->FillRect(TRect(0, 0, 12, 6));  // red above, white below
  b.C()->Pen()->SetMode(pmNot);
  b.C()->Rectangle(2, 2, 10, 10);
  EXPECT_EQ(b.At(2, 2), clAqua);   // outline over red
  EXPECT_EQ(b.At(5, 4), clAqua);   // interior over red
  EXPECT_EQ(b.At(2, 9), clBlack);  // outline over white
  EXPECT_EQ(b.At(5, 8), clBlack);  // interior over white
  EXPECT_EQ(b.At(10, 8), clWhite);
  EXPECT_EQ(b.At(1, 4), clRed);
}

TEST(CanvasShapes, PenModesFollowTheirRop2Codes) {
  const std::pair<TPenMode, int> table[] = {
      {pmBlack, R2_BLACK},         {pmWhite, R2_WHITE},           {pmNop, R2_NOP},
      {pmNot, R2_NOT},             {pmCopy, R2_COPYPEN},          {pmNotCopy, R2_NOTCOPYPEN},
      {pmMergePenNot, R2_MERGEPENNOT}, {pmMaskPenNot, R2_MASKPENNOT}, {pmMergeNotPen, R2_MERGENOTPEN},
      {pmMaskNotPen, R2_MASKNOTPEN},   {pmMerge, R2_MERGEPEN},     {pmNotMerge, R2_NOTMERGEPEN},
      {pmMask, R2_MASKPEN},       {pmNotMask, R2_NOTMASKPEN},    {pmXor, R2_XORPEN},
      {pmNotXor, R2_NOTXORPEN}};
  const TColor pen = 0x00C35A, dest = 0x5AA50F;
  for (auto [mode, rop2] : table) {
    EXPECT_EQ(PenModeToRop2(mode), rop2);
    Board b(6, 3);
    b.C()->Brush()->SetColor(dest);
    b.C()->FillRect(TRect(0, 0, 6, 3));
    b.C()->Pen()->SetColor(pen);
    b.C()->Pen()->SetMode(mode);
    b.C()->MoveTo(0, 1);
    b.C()->LineTo(6, 1);
    // The rule as GDI's table states it: bit (pen << 1 | dest) of rop2 - 1, per colour bit.
    TColor expected = 0;
    for (int bit = 0; bit < 24; ++bit) {
      const int p = (pen >> bit) & 1, d = (dest >> bit) & 1;
      if (((rop2 - 1) >> (p << 1 | d)) & 1) expected |= 1u << bit;
    }
    EXPECT_EQ(b.At(3, 1), expected) << "mode " << mode;
  }
}

TEST(CanvasShapes, HatchedBrushesDrawEightByEightPatterns) {
  struct Case {
    TBrushStyle Style;
    std::function<bool(int, int)> Line;  // pattern coordinates 0..7
  };
  const Case cases[] = {
      {bsHorizontal, [](int, int y) { return y == 7; }},
      {bsVertical, [](int x, int) { return x == 7; }},
      {bsFDiagonal, [](int x, int y) { return x == y; }},
      {bsBDiagonal, [](int x, int y) { return x + y == 7; }},
      {bsCross, [](int x, int y) { return x == 7 || y == 7; }},
      {bsDiagCross, [](int x, int y) { return x == y || x + y == 7; }},
  };
  for (const Case& c : cases) {
    Board b(20, 20);
    b.C()->Brush()->SetColor(clBlue);
    b.C()->Brush()->SetStyle(c.Style);
    b.C()->FillRect(TRect(2, 3, 18, 19));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool in = x >= 2 && x < 18 && y >= 3 && y < 19;
        EXPECT_EQ(b.At(x, y), in && c.Line(x % 8, y % 8) ? clBlue : clWhite)
            << "style " << c.Style << " (" << x << "," << y << ")";
      }
  }
}

}  // namespace
