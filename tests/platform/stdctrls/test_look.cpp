// The look's plain scroll bar: which part a point hits and which position that asks for, at both
// orientations, and the thumb's drag mapping; the frames' pixels.
#include <gtest/gtest.h>

#include "support/platform_test.h"
#include "vcl/look.h"

using namespace vcl;

namespace {

// A bar 100 pixels long and 17 thick at (10, 20): arrows 17 long, the track [17, 83) along it.
// Positions 0..80 with a page of 20 make the thumb 66 * 20 / 100 = 13 pixels; position 40 puts it
// at 53 * 40 / 80 = 26 into the track, [43, 56) along the bar.
TPlainScrollBar Bar(TScrollBarKind Kind) {
  TPlainScrollBar b;
  b.Kind = Kind;
  b.Bounds = Kind == sbVertical ? TRect(10, 20, 27, 120) : TRect(10, 20, 110, 37);
  b.Max = 100;
  b.Page = 20;
  b.Position = 40;
  return b;
}

// The point Along pixels along the bar and Across pixels across it.
TPoint At(const TPlainScrollBar& B, int Along, int Across = 8) {
  return B.Vertical() ? TPoint{B.Bounds.Left + Across, B.Bounds.Top + Along}
                      : TPoint{B.Bounds.Left + Along, B.Bounds.Top + Across};
}

using P = TScrollBarPart;

TEST(PlainScrollBar, HitTestNamesEveryPartAndItsPositionAtBothOrientations) {
  struct Case {
    int Along, Across;
    TScrollBarPart Part;
    int Position;  // what a press there asks for (line 1)
  };
  const Case cases[] = {
      {-1, 8, P::None, 40},         {0, 8, P::LineBack, 39},     {16, 8, P::LineBack, 39},
      {17, 8, P::PageBack, 20},     {42, 8, P::PageBack, 20},    {43, 8, P::Thumb, 40},
      {55, 8, P::Thumb, 40},        {56, 8, P::PageForward, 60}, {82, 8, P::PageForward, 60},
      {83, 8, P::LineForward, 41},  {99, 8, P::LineForward, 41}, {100, 8, P::None, 40},
      {50, -1, P::None, 40},        {50, 0, P::Thumb, 40},       {50, 16, P::Thumb, 40},
      {50, 17, P::None, 40},
  };
  for (TScrollBarKind kind : {sbVertical, sbHorizontal}) {
    const TPlainScrollBar bar = Bar(kind);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (kind == sbVertical ? "vertical" : "horizontal") << " along " << c.Along
                                      << " across " << c.Across);
      const TScrollBarPart part = bar.HitTest(At(bar, c.Along, c.Across));
      EXPECT_EQ(part, c.Part);
      EXPECT_EQ(bar.PositionFor(part), c.Position);
    }
    EXPECT_EQ(bar.PositionFor(P::LineForward, 8), 48) << "a line of 8 (the memo's horizontal step)";
  }
}

TEST(PlainScrollBar, WithoutAThumbTheTrackHitsNothing) {
  struct Case {
    const char* Name;
    int Max, Length, Thickness;
    bool Thumb;
  };
  // Nothing to scroll; a track of 100 - 2 * 46 = 8 pixels, which holds the smallest thumb; one of
  // 40 - 2 * 17 = 6, which cannot.
  const Case cases[] = {{"fits", 20, 100, 17, false}, {"smallest track", 100, 100, 46, true},
                        {"short track", 100, 40, 17, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlainScrollBar bar = Bar(sbHorizontal);
    bar.Max = c.Max;
    bar.Bounds = TRect(10, 20, 10 + c.Length, 20 + c.Thickness);
    const TRect track = bar.Track();
    EXPECT_EQ(bar.ThumbRect().IsEmpty(), !c.Thumb);
    EXPECT_EQ(bar.HitTest({track.Left, track.Top + 2}), c.Thumb ? P::Thumb : P::None);
    EXPECT_EQ(bar.HitTest({bar.Bounds.Left, bar.Bounds.Top}), P::LineBack);
    EXPECT_EQ(bar.HitTest({bar.Bounds.Right - 1, bar.Bounds.Top}), P::LineForward);
  }
}

TEST(PlainScrollBar, DraggingTheThumbMapsPixelsToPositionsAndBack) {
  for (TScrollBarKind kind : {sbVertical, sbHorizontal}) {
    SCOPED_TRACE(kind == sbVertical ? "vertical" : "horizontal");
    TPlainScrollBar bar = Bar(kind);
    const TPoint grabbed = At(bar, 47);
    const int grab = bar.GrabAt(grabbed);
    EXPECT_EQ(grab, 4);
    EXPECT_EQ(bar.PositionAtPoint(At(bar, -50), grab), 0);
    EXPECT_EQ(bar.PositionAtPoint(At(bar, 500), grab), 80);
    // 53 pixels of travel for 80 positions: each pixel stands for the nearest position, in order,
    // from the first position to the last.
    int last = -1;
    for (int offset = 0; offset <= 53; ++offset) {
      const int pos = bar.PositionAtThumb(offset);
      EXPECT_EQ(pos, (offset * 80 + 26) / 53) << offset;
      EXPECT_GE(pos, last);
      last = pos;
    }
    EXPECT_EQ(last, 80);
    // A held thumb is drawn where the pointer holds it; a known last position bounds the range.
    bar.HeldThumb = 53;
    EXPECT_EQ(bar.ThumbRect(), bar.Vertical() ? TRect(10, 20 + 17 + 53, 27, 20 + 17 + 66) : TRect(10 + 17 + 53, 20, 10 + 17 + 66, 37));
    bar.HeldThumb.reset();
    bar.LastPosition = 50;
    EXPECT_EQ(bar.Limit(), 50);
    EXPECT_EQ(bar.PositionAtPoint(At(bar, 500), grab), 50);
  }
}

class LookPixels : public testsupport::PlatformTest {};

TEST_F(LookPixels, FramesPutTheirColoursOnTheRightLines) {
  TBitmap bmp(20, 20);
  TCanvas* c = bmp.Canvas();
  struct Case {
    TEdge Edge;
    TColor OuterTopLeft, OuterBottomRight, InnerTopLeft, InnerBottomRight;
  };
  const Case cases[] = {
      {TEdge::Raised, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow},
      {TEdge::Sunken, cl3DDkShadow, clBtnHighlight, clBtnShadow, cl3DLight},
      {TEdge::Box, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.Edge));
    FillSolid(c, TRect(0, 0, 20, 20), clRed);
    const TRect face = DrawButtonFrame(c, TRect(2, 3, 12, 13), k.Edge, clBtnFace);
    EXPECT_EQ(face, TRect(4, 5, 10, 11));
    auto px = [&](int x, int y) { return c->Pixels(x, y); };
    EXPECT_EQ(px(2, 3), ColorToRGB(k.OuterTopLeft));
    EXPECT_EQ(px(2, 11), ColorToRGB(k.OuterTopLeft));
    EXPECT_EQ(px(2, 12), ColorToRGB(k.OuterBottomRight)) << "the dark line owns the bottom-left corner";
    EXPECT_EQ(px(11, 3), ColorToRGB(k.OuterBottomRight)) << "and the top-right one";
    EXPECT_EQ(px(3, 4), ColorToRGB(k.InnerTopLeft));
    EXPECT_EQ(px(10, 11), ColorToRGB(k.InnerBottomRight));
    EXPECT_EQ(px(4, 5), ColorToRGB(clBtnFace));
    EXPECT_EQ(px(1, 3), ColorToRGB(clRed));
    EXPECT_EQ(px(12, 13), ColorToRGB(clRed));
  }
}

}  // namespace
