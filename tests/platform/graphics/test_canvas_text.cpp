// Text on the canvas: opaque and clear cells, the pen position, clipping to rectangles, measuring,
// DrawText's layout, rotated and antialiased text, and fonts made from LOGFONT.
#include <gtest/gtest.h>

#include "canvas_probe.h"
#include "vcl/detail/raster_device.h"

using namespace vcl;
using probe::Block;
using probe::Board;
using probe::Minus;
using probe::PixelSet;

namespace {

// Returns the smallest half-open rectangle holding every pixel of the set: Right and Bottom lie
// one past the largest x and y, so {(3,4),(5,4)} gives (3,4,6,5). An empty set leaves (INT_MAX,
// INT_MAX, INT_MIN, INT_MIN), which matches no real rectangle.
TRect Bounds(const PixelSet& s) {
  TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (auto [x, y] : s) {
    r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
    r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
  }
  return r;
}

TEST(CanvasText, MeasuresWithTheFontCell) {
  Board b(10, 10);
  TCanvas* c = b.C();
  EXPECT_EQ(c->TextHeight(""), 13);  // Tahoma 8 pt at 96 dpi: ascent 10 + descent 3
  EXPECT_EQ(c->TextHeight("Tg"), c->TextHeight("x"));
  EXPECT_EQ(c->TextWidth(""), 0);
  // A string's width is the sum of its characters' widths, so no adjustment is made between pairs
  // of letters.
  EXPECT_EQ(c->TextWidth("ab"), c->TextWidth("a") + c->TextWidth("b"));
  EXPECT_EQ(c->TextExtent("Hello"), TSize(c->TextWidth("Hello"), 13));
  c->Font()->SetSize(16);
  EXPECT_GT(c->TextHeight("x"), 20);
  c->Font()->SetOrientation(900);  // rotation does not change the extent
  // The expected value comes from a fresh, unrotated board at the same size, so the rotated font
  // must report the horizontal width.
  EXPECT_EQ(c->TextExtent("Hello").cx, [] {
    Board o(1, 1);
    o.C()->Font()->SetSize(16);
    return o.C()->TextWidth("Hello");
  }());
}

TEST(CanvasText, TextOutFillsItsCellUnlessTheBrushIsClear) {
  Board opaque(60, 20), clear(60, 20);
  opaque.C()->Brush()->SetColor(clRed);
  clear.C()->Brush()->SetStyle(bsClear);
  for (Board* b : {&opaque, &clear}) b->C()->TextOut(5, 3, "Hello");
  const int w = opaque.C()->TextWidth("Hello");
  // The cell is one font height tall, 13 pixels, so its bottom is 3 + 13 = 16; its width is the
  // measured text width.
  const TRect cell(5, 3, 5 + w, 16);
  // The cell is red where no glyph is; nothing outside the cell changes.
  EXPECT_EQ(Bounds(opaque.Painted()), cell);
  // Each cell pixel is either red background or black glyph, so the two counts add up to w * 13
  // and no third colour appears.
  EXPECT_EQ(opaque.OfColor(clRed).size() + opaque.OfColor(clBlack).size(), size_t(w) * 13u);
  EXPECT_TRUE(clear.OfColor(clRed).empty());
  EXPECT_EQ(clear.OfColor(clBlack), opaque.OfColor(clBlack));
  EXPECT_FALSE(clear.OfColor(clBlack).empty());
  // The pen moves to the top-right corner of the text.
  EXPECT_EQ(opaque.C()->PenPos(), TPoint(5 + w, 3));
}

TEST(CanvasText, TextRectClipsToItsRectangleAndFillsIt) {
  Board solid(60, 20), clear(60, 20), whole(60, 20);
  solid.C()->Brush()->SetColor(clRed);
  clear.C()->Brush()->SetStyle(bsClear);
  whole.C()->Brush()->SetStyle(bsClear);
  const TRect r(10, 2, 22, 12);
  // The text starts at (4,0), left of and above r, so its glyphs are cut on those sides while the
  // red brush still fills all of r.
  solid.C()->TextRect(r, 4, 0, "WWWWWW");
  clear.C()->TextRect(r, 4, 0, "WWWWWW");
  whole.C()->TextOut(4, 0, "WWWWWW");
  EXPECT_EQ(Bounds(solid.Painted()), r);
  EXPECT_EQ(solid.OfColor(clRed).size() + solid.OfColor(clBlack).size(), size_t(r.Width() * r.Height()));
  PixelSet inside;
  // The reference is the unclipped text kept to r; the clear TextRect must draw exactly those
  // pixels.
  for (auto p : whole.Painted())
    if (r.Contains({p.first, p.second})) inside.insert(p);
  EXPECT_EQ(clear.Painted(), inside);
  EXPECT_FALSE(inside.empty());
}

TEST(CanvasText, FontColourAndStyleReachTheGlyphs) {
  Board plain(60, 20), bold(60, 20), coloured(60, 20), underlined(60, 20);
  bold.C()->Font()->SetStyle({fsBold});
  coloured.C()->Font()->SetColor(clBlue);
  underlined.C()->Font()->SetStyle({fsUnderline});
  for (Board* b : {&plain, &bold, &coloured, &underlined}) b->C()->TextOut(2, 2, "Illi");
  // Bold and underline each add black pixels to the same string.
  EXPECT_GT(bold.OfColor(clBlack).size(), plain.OfColor(clBlack).size());
  // A font colour changes only the colour: the blue pixels sit exactly where the plain text's
  // black ones do.
  EXPECT_EQ(coloured.OfColor(clBlue), plain.OfColor(clBlack));
  EXPECT_GT(underlined.OfColor(clBlack).size(), plain.OfColor(clBlack).size());
}

TEST(CanvasText, OrientationRotatesAboutTheReferencePoint) {
  Board b(40, 80);
  b.C()->Brush()->SetStyle(bsClear);
  b.C()->Font()->SetOrientation(900);
  // Both measures are taken before drawing. At 900 the text runs upward, so it fits in a column h
  // wide right of x = 10 and w tall above y = 70.
  const int w = b.C()->TextWidth("Hello"), h = b.C()->TextHeight("Hello");
  b.C()->TextOut(10, 70, "Hello");
  // Reading bottom to top: the text lies above the point and its cell right of it.
  const TRect r = Bounds(b.Painted());
  EXPECT_GE(r.Left, 10);
  EXPECT_LE(r.Right, 10 + h);
  EXPECT_GE(r.Top, 70 - w);
  // Bottom is exclusive, so 71 still allows row 70.
  EXPECT_LE(r.Bottom, 71);
  EXPECT_GT(r.Height(), r.Width());
}

TEST(CanvasText, AntialiasedQualityDrawsGreyLevels) {
  auto greys = [](TFontQuality q) {
    Board b(60, 20);
    b.C()->Font()->SetQuality(q);
    b.C()->Font()->SetSize(12);
    b.C()->TextOut(2, 1, "Sowas");
    // Painted pixels that are not pure black are grey levels; only the smoothed qualities should
    // produce them.
    return b.Painted().size() - b.OfColor(clBlack).size();
  };
  EXPECT_GT(greys(fqAntialiased), 10u);
  EXPECT_GT(greys(fqClearType), 10u);
  EXPECT_EQ(greys(fqDefault), 0u);
  EXPECT_EQ(greys(fqNonAntialiased), 0u);
}

TEST(CanvasText, FontHandleRoundTripsThroughLogfont) {
  // Comparing the live object count before and after the block shows that nothing created inside
  // it is left alive.
  const int before = detail::LiveObjectCount();
  {
    Board b(80, 80);
    TFont* f = b.C()->Font();
    f->SetName("Arial");
    f->SetSize(10);
    LOGFONT lf;
    ASSERT_EQ(GetObject(f->Handle(), sizeof(lf), &lf), int(sizeof(LOGFONT)));
    // Size 10 at 96 dpi is MulDiv(10, 96, 72) = 13.33, rounded to 13 and negated.
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // The font adopts the new handle and reads its orientation, quality and size back from it.
    f->SetHandle(CreateFontIndirect(lf));
    EXPECT_EQ(f->Orientation(), 900);
    EXPECT_EQ(f->Quality(), fqAntialiased);
    EXPECT_EQ(f->Size(), 10);
    LOGFONT back;
    GetObject(f->Handle(), sizeof(back), &back);
    EXPECT_EQ(back, lf);
    b.C()->Brush()->SetStyle(bsClear);
    b.C()->TextOut(10, 70, "Rotated");
    const TRect r = Bounds(b.Painted());
    EXPECT_GT(r.Height(), r.Width());
    // Changing a property replaces the adopted handle by the font's own.
    f->SetSize(12);
    EXPECT_EQ(f->Orientation(), 900);
    // A new size replaces the adopted handle but keeps its orientation: 12 * 96 / 72 = 16, so the
    // height is -16.
    EXPECT_EQ(f->Height(), -16);
  }
  EXPECT_EQ(detail::LiveObjectCount(), before);
}

// DrawText through the canvas's handle.
struct Drawn {
  // Each instance draws once on its own 80x60 board with a clear brush, so only glyph pixels
  // change, and it keeps the value DrawText returns.
  Board B{80, 60};
  int Height = 0;
  Drawn(const char* text, TRect r, UINT flags) {
    B.C()->Brush()->SetStyle(bsClear);
    Height = DrawText(B.C()->Handle(), text, r, flags);
  }
  TRect Box() { return Bounds(B.Painted()); }
};

TEST(CanvasText, DrawTextAlignsSingleLines) {
  Board ref(80, 60);
  const int w = ref.C()->TextWidth("Mid");
  Drawn left("Mid", TRect(10, 10, 70, 50), DT_SINGLELINE);
  Drawn centre("Mid", TRect(10, 10, 70, 50), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  Drawn right("Mid", TRect(10, 10, 70, 50), DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  const TRect l = left.Box(), c = centre.Box(), r = right.Box();
  // Centring in the 60 by 40 rectangle shifts the text by half the free space, rounded down: (60 -
  // w) / 2 across and (40 - 13) / 2 = 13 down.
  EXPECT_EQ(c.Left - l.Left, (60 - w) / 2);
  EXPECT_EQ(c.Top - l.Top, (40 - 13) / 2);
  EXPECT_EQ(r.Left - l.Left, 60 - w);
  EXPECT_EQ(r.Top - l.Top, 40 - 13);
  EXPECT_EQ(left.Height, 13);
  EXPECT_EQ(centre.Height, (40 - 13) / 2 + 13);  // the offset to the text's bottom
}

TEST(CanvasText, DrawTextBreaksLinesAndMeasures) {
  Board b(80, 60);
  const int lh = 13;
  // A zero-height rectangle is grown by DT_CALCRECT; the width of 1000 leaves room for any line.
  TRect r(0, 0, 1000, 0);
  EXPECT_EQ(DrawText(b.C()->Handle(), "one line", r, DT_CALCRECT | DT_SINGLELINE), lh);
  EXPECT_EQ(r, TRect(0, 0, b.C()->TextWidth("one line"), lh));
  r = TRect(0, 0, 1000, 0);
  // Both \r\n and a lone \n end a line: three lines give 39 pixels, and Right becomes the width of
  // the widest line.
  EXPECT_EQ(DrawText(b.C()->Handle(), "a\r\nbb\nccc", r, DT_CALCRECT), 3 * lh);
  EXPECT_EQ(r.Right, b.C()->TextWidth("ccc"));
  // Words that do not fit go to the next line; a word wider than the line stands alone.
  const int wordW = b.C()->TextWidth("word");
  // A line as wide as "word word" holds two words, so the third wraps: 2 * 13.
  r = TRect(0, 0, b.C()->TextWidth("word word"), 0);
  EXPECT_EQ(DrawText(b.C()->Handle(), "word word word", r, DT_CALCRECT | DT_WORDBREAK), 2 * lh);
  r = TRect(0, 0, 5, 0);
  EXPECT_EQ(DrawText(b.C()->Handle(), "word word", r, DT_CALCRECT | DT_WORDBREAK), 2 * lh);
  EXPECT_EQ(r.Right, wordW);  // widened to the widest word
  // TextRect with tfCalcRect must compute the same rectangle as DrawText with DT_CALCRECT.
  TRect t(0, 0, 5, 0);
  b.C()->TextRect(t, "word word", TTextFormat{tfCalcRect, tfWordBreak});
  EXPECT_EQ(t, r);
}

TEST(CanvasText, DrawTextExpandsTabsAndStacksLines) {
  Board ref(80, 60);
  TEXTMETRIC tm;
  GetTextMetrics(ref.C()->Handle(), &tm);
  Drawn tabbed("i\tW", TRect(0, 0, 80, 20), DT_SINGLELINE | DT_EXPANDTABS);
  // A tab stops at eight average character widths, so the W after it must match a W drawn from
  // that column.
  Drawn placed("W", TRect(8 * tm.tmAveCharWidth, 0, 80, 20), DT_SINGLELINE);
  PixelSet w;
  for (auto p : tabbed.B.Painted())
    if (p.first >= 8 * tm.tmAveCharWidth) w.insert(p);
  EXPECT_EQ(w, placed.B.Painted());

  Drawn two("W\nW", TRect(0, 0, 80, 60), 0);
  Drawn one("W", TRect(0, 13, 80, 60), 0);
  PixelSet second;
  for (auto p : two.B.Painted())
    if (p.second >= 13) second.insert(p);
  EXPECT_EQ(second, one.B.Painted());
  EXPECT_EQ(two.Height, 26);
}

TEST(CanvasText, DrawTextUnderlinesPrefixesAndClips) {
  Drawn prefixed("&File", TRect(5, 5, 75, 30), DT_SINGLELINE);
  Drawn plain("File", TRect(5, 5, 75, 30), DT_SINGLELINE);
  Drawn noPrefix("&File", TRect(5, 5, 75, 30), DT_SINGLELINE | DT_NOPREFIX);
  Drawn doubled("&&", TRect(5, 5, 75, 30), DT_SINGLELINE);
  Drawn amp("&", TRect(5, 5, 75, 30), DT_SINGLELINE | DT_NOPREFIX);
  // The prefix underline is whatever "&File" paints beyond "File".
  const PixelSet extra = Minus(prefixed.B.Painted(), plain.B.Painted());
  ASSERT_FALSE(extra.empty());
  const TRect underline = Bounds(extra);
  EXPECT_EQ(underline.Height(), 1);
  EXPECT_EQ(underline.Top, 5 + 10 + 1);  // below the baseline
  EXPECT_EQ(underline.Left, 5);
  // The underline spans exactly the F, from its left edge to its advance width.
  EXPECT_EQ(underline.Right, 5 + plain.B.C()->TextWidth("F"));
  // With DT_NOPREFIX the ampersand is drawn as a character, so the image differs from "File".
  EXPECT_NE(noPrefix.B.Snapshot(), plain.B.Snapshot());
  // A doubled ampersand prints a single one, just like a lone & with prefixes off.
  EXPECT_EQ(doubled.B.Snapshot(), amp.B.Snapshot());

  Drawn clipped("WWWWWWWWWWWW", TRect(5, 5, 30, 30), DT_SINGLELINE);
  Drawn unclipped("WWWWWWWWWWWW", TRect(5, 5, 30, 30), DT_SINGLELINE | DT_NOCLIP);
  EXPECT_LE(clipped.Box().Right, 30);
  EXPECT_GT(unclipped.Box().Right, 30);
}

TEST(CanvasText, DrawTextEndsLongLinesWithAnEllipsis) {
  Board ref(80, 60);
  // Two spare pixels fit "Long..." but not the full text, so the cut line must look exactly like
  // "Long..." drawn plainly.
  const int width = ref.C()->TextWidth("Long...") + 2;
  Drawn cut("Long text here", TRect(0, 0, width, 20), DT_SINGLELINE | DT_END_ELLIPSIS);
  Drawn expected("Long...", TRect(0, 0, width, 20), DT_SINGLELINE);
  EXPECT_EQ(cut.B.Snapshot(), expected.B.Snapshot());
}

}  // namespace
