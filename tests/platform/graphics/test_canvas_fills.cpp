// Fills: FillRect, FrameRect, InvertRect, PatBlt, the focus rectangle and flood fills.
#include <gtest/gtest.h>

#include "canvas_probe.h"

using namespace vcl;
using probe::Block;
using probe::Board;
using probe::Minus;
using probe::PixelSet;

namespace {

TEST(CanvasFills, FillAndFrameUseTheBrushAndHalfOpenRectangles) {
  struct Case {
    const char* Name;
    TRect Rect;
    PixelSet Fill, Frame;
  };
  const Case cases[] = {
      {"plain", TRect(2, 2, 6, 5), Block(2, 2, 6, 5), Minus(Block(2, 2, 6, 5), Block(3, 3, 5, 4))},
      {"one pixel", TRect(3, 3, 4, 4), Block(3, 3, 4, 4), Block(3, 3, 4, 4)},
      {"empty", TRect(3, 3, 3, 6), PixelSet(), PixelSet()},
      {"inverted", TRect(6, 5, 2, 2), PixelSet(), PixelSet()},
      {"beyond the bitmap", TRect(-5, 6, 50, 60), Block(0, 6, 10, 10), Block(0, 6, 10, 7)},
  };
  for (const Case& c : cases) {
    Board fill(10, 10), frame(10, 10);
    for (Board* b : {&fill, &frame}) {
      b->C()->Brush()->SetColor(clRed);
      b->C()->Pen()->SetMode(pmXor);  // FillRect and FrameRect ignore the pen entirely
    }
    fill.C()->FillRect(c.Rect);
    frame.C()->FrameRect(c.Rect);
    EXPECT_EQ(fill.OfColor(clRed), c.Fill) << c.Name;
    EXPECT_EQ(fill.Painted(), c.Fill) << c.Name;
    EXPECT_EQ(frame.OfColor(clRed), c.Frame) << c.Name << frame.Art();
    EXPECT_EQ(frame.Painted(), c.Frame) << c.Name;
  }
  Board clear(10, 10);
  clear.C()->Brush()->SetStyle(bsClear);
  clear.C()->FillRect(TRect(0, 0, 10, 10));
  EXPECT_TRUE(clear.Painted().empty());
}

TEST(CanvasFills, InvertRectAndFocusRectUndoThemselves) {
  Board b(12, 12);
  b.C()->Brush()->SetColor(clRed);
  b.C()->FillRect(TRect(0, 0, 12, 6));
  const auto before = b.Snapshot();
  InvertRect(b.C()->Handle(), TRect(2, 2, 8, 9));
  EXPECT_EQ(b.At(3, 3), clAqua);
  EXPECT_EQ(b.At(3, 7), clBlack);
  EXPECT_EQ(b.At(8, 3), clRed);
  InvertRect(b.C()->Handle(), TRect(2, 2, 8, 9));
  EXPECT_EQ(b.Snapshot(), before);

  // Every other pixel of the frame is inverted.
  b.C()->DrawFocusRect(TRect(1, 1, 11, 11));
  EXPECT_EQ(b.At(1, 1), clAqua);   // red inverted
  EXPECT_EQ(b.At(2, 1), clRed);
  EXPECT_EQ(b.At(1, 9), clBlack);  // white inverted
  EXPECT_EQ(b.At(1, 8), clWhite);
  EXPECT_EQ(b.At(10, 10), clBlack);
  EXPECT_EQ(b.At(5, 7), clWhite);  // the inside is untouched
  b.C()->DrawFocusRect(TRect(1, 1, 11, 11));
  EXPECT_EQ(b.Snapshot(), before);
}

TEST(CanvasFills, PatBltCombinesTheBrushByItsRasterOperation) {
  struct Case {
    DWORD Rop;
    TColor Expected;  // over a red pixel, with a blue brush
  };
  const Case cases[] = {{PATCOPY, clBlue},      {PATINVERT, clFuchsia}, {DSTINVERT, clAqua},
                        {BLACKNESS, clBlack},   {WHITENESS, clWhite},   {0x00A000C9, clBlack} /* P & D */};
  for (const Case& c : cases) {
    Board b(8, 8);
    b.C()->Brush()->SetColor(clRed);
    b.C()->FillRect(TRect(0, 0, 8, 8));
    b.C()->Brush()->SetColor(clBlue);
    EXPECT_TRUE(PatBlt(b.C()->Handle(), 2, 2, 3, 4, c.Rop));
    EXPECT_EQ(b.At(3, 3), c.Expected) << std::hex << c.Rop;
    EXPECT_EQ(b.At(5, 3), clRed);
    EXPECT_EQ(b.At(3, 6), clRed);
  }
  Board b(8, 8);
  EXPECT_FALSE(PatBlt(b.C()->Handle(), 0, 0, 4, 4, SRCCOPY));  // needs a source
  EXPECT_TRUE(PatBlt(b.C()->Handle(), 5, 5, -3, -3, BLACKNESS));  // negative sizes extend left and up
  EXPECT_EQ(b.Painted(), Block(2, 2, 5, 5));
}

TEST(CanvasFills, FloodFillSurfaceAndBorder) {
  // A red ring with a white inside on a white board, and a blue pixel inside the ring.
  auto setup = [](Board& b) {
    b.C()->Pen()->SetColor(clRed);
    b.C()->Brush()->SetStyle(bsClear);
    b.C()->Rectangle(2, 2, 10, 9);
    b.C()->SetPixels(5, 5, clBlue);
    b.C()->Brush()->SetColor(clLime);
  };
  Board surface(14, 12), border(14, 12), outside(14, 12), refused(14, 12), clipped(14, 12);
  for (Board* b : {&surface, &border, &outside, &refused, &clipped}) setup(*b);
  surface.C()->FloodFill(4, 4, clWhite, fsSurface);
  EXPECT_EQ(surface.OfColor(clLime), Minus(Block(3, 3, 9, 8), {{5, 5}}));
  border.C()->FloodFill(4, 4, clRed, fsBorder);  // everything not red, the blue pixel too
  EXPECT_EQ(border.OfColor(clLime), Block(3, 3, 9, 8));
  outside.C()->FloodFill(0, 0, clWhite, fsSurface);  // around the ring, 4-connected
  EXPECT_EQ(outside.OfColor(clLime), Minus(Block(0, 0, 14, 12), Block(2, 2, 10, 9)));
  // A start pixel that does not qualify, or lies outside the clip, fills nothing.
  const auto before = refused.Snapshot();
  refused.C()->FloodFill(4, 4, clRed, fsSurface);
  refused.C()->FloodFill(2, 2, clRed, fsBorder);
  refused.C()->FloodFill(-1, 4, clWhite, fsSurface);
  refused.C()->FloodFill(4, 4000, clWhite, fsSurface);
  EXPECT_EQ(refused.Snapshot(), before);
  clipped.C()->SetClipRect(TRect(0, 0, 7, 12));
  clipped.C()->FloodFill(4, 4, clWhite, fsSurface);
  EXPECT_EQ(clipped.OfColor(clLime), Minus(Block(3, 3, 7, 8), {{5, 5}}));
}

TEST(CanvasFills, FloodFillCopesWithLargeAreasAndTheBrushColourItFinds) {
  // A maze-like area far larger than any recursion would survive, filled with the colour it has.
  Board b(400, 300);
  b.C()->Pen()->SetColor(clBlack);
  for (int x = 4; x < 400; x += 4) {
    b.C()->MoveTo(x, x % 8 == 0 ? 0 : 299);
    b.C()->LineTo(x, x % 8 == 0 ? 298 : 1);
  }
  b.C()->Brush()->SetColor(clWhite);
  b.C()->FloodFill(1, 1, clWhite, fsSurface);
  EXPECT_EQ(b.OfColor(clBlack).size() + b.OfColor(clWhite).size(), 400u * 300u);
  b.C()->Brush()->SetColor(clRed);
  b.C()->FloodFill(1, 1, clWhite, fsSurface);
  EXPECT_EQ(b.At(399, 299), clRed);  // reached through every turn
  EXPECT_EQ(b.At(4, 100), clBlack);
}

}  // namespace
