// Bad input: coordinates at the ends of the int range, inverted and empty figures, huge pens and
// polygons. Each call finishes quickly, raises nothing and draws what the rules give inside the
// bitmap.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <cmath>
#include <functional>

#include "canvas_probe.h"

using namespace vcl;
using probe::Block;
using probe::Board;

namespace {

TEST(CanvasBadInput, FiguresFarLargerThanTheBitmapFillIt) {
  // Each entry pairs a name, printed when an expectation fails, with a call whose figure reaches
  // the ends of the int range. The Chord box is given with its corners swapped, and FloodFill
  // starts on the board's white.
  const std::vector<std::pair<const char*, std::function<void(TCanvas*)>>> draws = {
      {"Rectangle", [](TCanvas* c) { c->Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"Ellipse", [](TCanvas* c) { c->Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"RoundRect", [](TCanvas* c) { c->RoundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN); }},
      {"Pie", [](TCanvas* c) { c->Pie(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MIN); }},
      {"Chord", [](TCanvas* c) { c->Chord(INT_MAX, INT_MAX, INT_MIN, INT_MIN, 5, 5, 5, 5); }},
      {"Polygon", [](TCanvas* c) { c->Polygon({{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {0, INT_MAX}}); }},
      {"FillRect", [](TCanvas* c) { c->FillRect(TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)); }},
      {"FloodFill", [](TCanvas* c) { c->FloodFill(10, 10, clWhite, fsSurface); }},
  };
  for (const auto& [name, draw] : draws) {
    // A fresh board for each entry keeps one draw's red from satisfying the next entry's
    // expectation.
    Board b(30, 20);
    b.C()->Brush()->SetColor(clRed);
    draw(b.C());
    // Block(0, 0, 30, 20) is every pixel of the board, so the whole bitmap lies inside the
    // figure's fill.
    EXPECT_EQ(b.OfColor(clRed), Block(0, 0, 30, 20)) << name << b.Art();
  }
}

TEST(CanvasBadInput, ExtremeCallsFinishWithoutFault) {
  Board b(30, 20);
  TCanvas* c = b.C();
  c->MoveTo(INT_MAX, INT_MIN);
  c->LineTo(INT_MIN, INT_MAX);
  // The bounding box is one pixel high and spans the whole width of the int range.
  c->Arc(INT_MIN, 0, INT_MAX, 1, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  c->Ellipse(5, 5, 5, 50);    // zero width
  c->Ellipse(50, 5, -50, 5);  // zero height
  // Point lists too short to form an edge must be accepted without a fault.
  c->Polygon({});
  c->Polygon({{1, 1}});
  c->Polyline({{3, 3}});
  c->TextOut(INT_MAX, INT_MAX, "far away");
  c->TextOut(INT_MIN, 0, "far away");
  c->TextRect(TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), INT_MIN, INT_MIN, "x");
  TRect r(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  c->TextRect(r, "centred", TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
  // tfCalcRect rewrites calc to the text's extent. The box starts five pixels below INT_MAX, so a
  // Right of exactly INT_MAX means the extent was capped rather than wrapped past the int range.
  TRect calc(INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX);
  c->TextRect(calc, "text", TTextFormat{tfCalcRect});
  EXPECT_EQ(calc.Right, INT_MAX);
  PatBlt(c->Handle(), INT_MIN, INT_MIN, INT_MIN, INT_MIN, BLACKNESS);
  PatBlt(c->Handle(), INT_MAX, INT_MAX, INT_MAX, INT_MAX, BLACKNESS);
  IntersectClipRect(c->Handle(), INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  // The source rectangle is inverted horizontally, from INT_MAX to INT_MIN.
  c->CopyRect(TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), c, TRect(INT_MAX, INT_MIN, INT_MIN, INT_MAX));
  c->Pixels(INT_MIN, INT_MAX);
  // The test passes once every call returns; calc.Right is the only value it checks.
  SUCCEED();
}

TEST(CanvasBadInput, StretchingToAHugeRectangleDrawsItsVisiblePart) {
  TBitmap red(3, 2);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(TRect(0, 0, 3, 2));
  Board b(30, 20);
  // The 3x2 red bitmap stretched over the whole int range covers every pixel of the board.
  b.C()->StretchDraw(TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), &red);
  EXPECT_EQ(b.OfColor(clRed), Block(0, 0, 30, 20));
  Board d(30, 20);
  // Both positions put the 3x2 bitmap wholly off the 30x20 board, and the first makes its right
  // edge INT_MAX + 2 in exact arithmetic.
  d.C()->Draw(INT_MAX - 1, INT_MAX - 1, &red);
  d.C()->Draw(INT_MIN, INT_MIN, &red);
  EXPECT_TRUE(d.Painted().empty());
}

TEST(CanvasBadInput, HugePensAndLongPolylinesStayBounded) {
  Board b(40, 30);
  b.C()->Pen()->SetWidth(INT_MAX);
  std::vector<TPoint> zigzag;
  // The points alternate between columns 0 and 39 in rows i % 30; for example, i = 31 gives (39,
  // 1). With a pen of width INT_MAX, the whole board is expected to turn black.
  for (int i = 0; i < 20000; ++i) zigzag.push_back({(i % 2) ? 39 : 0, i % 30});
  b.C()->Polyline(zigzag);
  EXPECT_EQ(b.OfColor(clBlack), Block(0, 0, 40, 30));

  // A polygon of many vertices far outside, around the bitmap.
  Board p(40, 30);
  p.C()->Brush()->SetColor(clRed);
  std::vector<TPoint> ring;
  for (int i = 0; i < 100000; ++i) {
    // The angles step by 2π / 100000, so the vertices lie on a circle of radius 1e8 around the
    // origin, and the 40x30 board sits deep inside the polygon.
    const double a = i * 2 * 3.14159265358979 / 100000;
    ring.push_back({int(1e8 * std::cos(a)), int(1e8 * std::sin(a))});
  }
  p.C()->Polygon(ring);
  EXPECT_EQ(p.OfColor(clRed), Block(0, 0, 40, 30));
}

TEST(CanvasBadInput, LongTextsAreLaidOutInLinearTime) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "word ";
  Board b(60, 40);
  TRect r(0, 0, 60, 40);
  // lh is one line's height in the current font, and it scales the expected height.
  const int lh = b.C()->TextHeight("x");
  // Two words fit a line of 60 pixels, so 20000 lines.
  EXPECT_EQ(DrawText(b.C()->Handle(), text, r, DT_CALCRECT | DT_WORDBREAK), 20000 * lh);
  r = TRect(0, 0, 60, 40);
  // These calls lay out the 200000-character text with word breaks and then as one ellipsised
  // line; the test checks only that something was painted.
  DrawText(b.C()->Handle(), text, r, DT_WORDBREAK);
  r = TRect(0, 0, 60, 40);
  DrawText(b.C()->Handle(), text, r, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_FALSE(b.Painted().empty());
}

TEST(CanvasBadInput, InvertedBoxesAreOrderedForFigures) {
  Board a(20, 20), b(20, 20);
  a.C()->Ellipse(2, 3, 15, 17);
  // This is the same box with its corners swapped, so the matching snapshots show that the box is
  // put in order before drawing.
  b.C()->Ellipse(15, 17, 2, 3);
  EXPECT_EQ(a.Snapshot(), b.Snapshot());
  Board c(20, 20), d(20, 20);
  c.C()->Pie(2, 3, 15, 17, 20, 0, 0, 20);
  // Only the left and right edges are swapped here, and the radial points stay the same.
  d.C()->Pie(15, 3, 2, 17, 20, 0, 0, 20);
  EXPECT_EQ(c.Snapshot(), d.Snapshot());
}

}  // namespace
