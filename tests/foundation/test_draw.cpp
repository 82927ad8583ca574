// Frames, marks and outlines drawn on a bitmap, probed at the pixels their rules name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/orv_core.h"
#include "support/pixels.h"
#include "vcl/graphics.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

constexpr TColor kPaper = clBlue;    // what the bitmap shows before drawing
constexpr TColor kFill = clYellow;   // the caller's brush
constexpr TColor kPen = clGreen;     // the caller's pen
// The five frame colours, each told apart from the others.
constexpr TColor kLightest = clWhite, kLight = clSilver, kShadow = clGray, kDkShadow = clBlack,
                 kBorder = clRed;

class Paper : public ::testing::Test {
 protected:
  void SetUp() override {
    Bmp.SetSize(40, 30);
    C = Bmp.Canvas();
    C->Brush()->SetColor(kPaper);
    C->FillRect(TRect(0, 0, 40, 30));
    C->Brush()->SetColor(kFill);
    C->Pen()->SetColor(kPen);
  }
  TBitmap Bmp;
  TCanvas* C = nullptr;
};

struct FrameCase {
  TFrameStyle Style;
  // Outer ring: top-left corner, top-right corner, bottom-left corner, bottom-right corner.
  TColor OuterTL, OuterTR, OuterBL, OuterBR;
  // Inner ring corners, or the brush where the style has one ring only.
  TColor InnerTL, InnerTR, InnerBL, InnerBR;
};

}  // namespace

// The box is (5, 4)..(20, 15) inclusive; the corner pixels show which colour owns each part of a
// ring, and the pixels just outside show that nothing leaks.
TEST_F(Paper, DrawFrameColoursEachRingByStyleAtItsCorners) {
  const FrameCase cases[] = {
      {frmNone, kPen, kPen, kPen, kPen, kFill, kFill, kFill, kFill},
      {frmSingle, kBorder, kBorder, kBorder, kBorder, kFill, kFill, kFill, kFill},
      {frmSunken, kShadow, kLightest, kLightest, kLightest, kFill, kFill, kFill, kFill},
      {frmRaised, kLightest, kShadow, kShadow, kShadow, kFill, kFill, kFill, kFill},
      {frmRidge, kLight, kDkShadow, kDkShadow, kDkShadow, kShadow, kLightest, kLightest, kLightest},
      {frmGroove, kShadow, kLightest, kLightest, kLightest, kLightest, kShadow, kShadow, kShadow},
  };
  for (const FrameCase& fc : cases) {
    SCOPED_TRACE("style " + std::to_string(fc.Style));
    SetUp();
    DrawFrame(C, fc.Style, 5, 4, 20, 15, kLightest, kLight, kShadow, kDkShadow, kBorder);
    EXPECT_TRUE(PixelIs(C, 5, 4, fc.OuterTL));
    EXPECT_TRUE(PixelIs(C, 19, 4, fc.OuterTL));  // the top row up to the right end
    EXPECT_TRUE(PixelIs(C, 5, 14, fc.OuterTL));  // the left column down to the bottom end
    EXPECT_TRUE(PixelIs(C, 20, 4, fc.OuterTR));
    EXPECT_TRUE(PixelIs(C, 5, 15, fc.OuterBL));
    EXPECT_TRUE(PixelIs(C, 20, 15, fc.OuterBR));
    EXPECT_TRUE(PixelIs(C, 6, 5, fc.InnerTL));
    EXPECT_TRUE(PixelIs(C, 19, 5, fc.InnerTR));
    EXPECT_TRUE(PixelIs(C, 6, 14, fc.InnerBL));
    EXPECT_TRUE(PixelIs(C, 19, 14, fc.InnerBR));
    EXPECT_TRUE(PixelIs(C, 12, 10, kFill));
    for (auto [x, y] : {std::pair{4, 4}, {21, 4}, {5, 3}, {5, 16}, {20, 16}, {21, 15}})
      EXPECT_TRUE(PixelIs(C, x, y, kPaper)) << x << "," << y;
  }
}

TEST_F(Paper, DrawFrameKeepsPenAndBrushAndIgnoresAnInvertedBox) {
  C->Pen()->SetWidth(3);
  C->MoveTo(1, 2);
  DrawFrame(C, frmRidge, 5, 4, 20, 15, kLightest, kLight, kShadow, kDkShadow, kBorder);
  EXPECT_EQ(C->Pen()->Color(), kPen);
  EXPECT_EQ(C->Pen()->Width(), 3);
  EXPECT_EQ(C->Brush()->Color(), kFill);
  EXPECT_EQ(C->PenPos().X, 1);
  EXPECT_EQ(C->PenPos().Y, 2);
  // A wide caller's pen does not widen the frame lines: the inner ring is the style's own.
  EXPECT_TRUE(PixelIs(C, 7, 7, kFill));

  SetUp();
  DrawFrame(C, frmSunken, 20, 4, 5, 15, kLightest, kLight, kShadow, kDkShadow, kBorder);
  DrawFrame(C, frmSunken, 5, 15, 20, 4, kLightest, kLight, kShadow, kDkShadow, kBorder);
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 30; ++y) ASSERT_TRUE(PixelIs(C, x, y, kPaper));
}

// A one-pixel box still gets the bottom-right colour, and a two-pixel-high ridge shows both rings
// without writing outside.
TEST_F(Paper, DrawFrameOnTinyBoxesStaysInside) {
  DrawFrame(C, frmSunken, 3, 3, 3, 3, kLightest, kLight, kShadow, kDkShadow, kBorder);
  EXPECT_TRUE(PixelIs(C, 3, 3, kLightest));
  EXPECT_TRUE(PixelIs(C, 4, 3, kPaper));
  DrawFrame(C, frmRidge, 10, 10, 14, 11, kLightest, kLight, kShadow, kDkShadow, kBorder);
  EXPECT_TRUE(PixelIs(C, 10, 10, kLight));
  EXPECT_TRUE(PixelIs(C, 14, 11, kDkShadow));
  EXPECT_TRUE(PixelIs(C, 15, 11, kPaper));
  EXPECT_TRUE(PixelIs(C, 10, 12, kPaper));
}

namespace {

// The pixels a mark sets, as offsets from its point.
std::set<std::pair<int, int>> MarkPixels(int Mark) {
  TBitmap bmp;
  bmp.SetSize(21, 21);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, 21, 21));
  c->Pen()->SetColor(clRed);
  DrawMarkOnCanvas(c, Mark, 10, 10);
  std::set<std::pair<int, int>> px;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      TColor p = c->Pixels(x, y);
      if (p != clWhite) {
        EXPECT_EQ(p, clRed) << "mark " << Mark << " at " << x << "," << y;
        px.insert({x - 10, y - 10});
      }
    }
  return px;
}

}  // namespace

TEST(Marks, AllFiftyTwoAreDistinctCentredAndInThePenColour) {
  std::vector<std::set<std::pair<int, int>>> seen;
  for (int m = 0; m < NumMarks; ++m) {
    SCOPED_TRACE("mark " + std::to_string(m));
    auto px = MarkPixels(m);
    ASSERT_FALSE(px.empty());
    int minX = 99, maxX = -99, minY = 99, maxY = -99;
    for (auto [x, y] : px) {
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    EXPECT_EQ(minX, -maxX);
    EXPECT_EQ(minY, -maxY);
    EXPECT_LE(maxX, 4);
    EXPECT_LE(maxY, 4);
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NE(px, seen[k]) << "same as mark " << k;
    seen.push_back(px);
  }
  EXPECT_EQ(MarkPixels(0), (std::set<std::pair<int, int>>{{0, 0}}));
}

// Shapes that a reader recognises: hollow against filled, the way a triangle points.
TEST(Marks, ShapesHaveTheirNamedFeatures) {
  auto hollow = MarkPixels(1), filled = MarkPixels(2);
  EXPECT_TRUE(hollow.count({-3, -3}) && hollow.count({3, 3}));
  EXPECT_FALSE(hollow.count({0, 0}));
  EXPECT_EQ(filled.size(), 49u);
  auto up = MarkPixels(6), down = MarkPixels(8), left = MarkPixels(10), right = MarkPixels(12);
  EXPECT_TRUE(up.count({0, -3}) && !up.count({-3, -3}) && up.count({-3, 3}));
  EXPECT_TRUE(down.count({0, 3}) && !down.count({-3, 3}) && down.count({-3, -3}));
  EXPECT_TRUE(left.count({-3, 0}) && !left.count({-3, -3}) && left.count({3, -3}));
  EXPECT_TRUE(right.count({3, 0}) && !right.count({3, -3}) && right.count({-3, -3}));
  auto circle = MarkPixels(4);
  EXPECT_FALSE(circle.count({3, 3}));  // a circle has no corners
  EXPECT_TRUE(circle.count({3, 0}) && circle.count({0, -3}));
}

TEST_F(Paper, MarksKeepPenBrushAndPositionAndIgnoreUnknownNumbers) {
  C->MoveTo(7, 8);
  C->Pen()->SetMode(pmXor);
  for (int m : {-1, NumMarks, 1000}) DrawMarkOnCanvas(C, m, 20, 15);
  for (int x = 10; x < 30; ++x)
    for (int y = 5; y < 25; ++y) ASSERT_TRUE(PixelIs(C, x, y, kPaper));
  DrawMarkOnCanvas(C, 45, 20, 15);
  EXPECT_FALSE(PixelIs(C, 20, 15, kPaper));
  DrawMarkOnCanvas(C, 45, 20, 15);  // each pixel once: xor twice restores
  for (int x = 10; x < 30; ++x)
    for (int y = 5; y < 25; ++y) ASSERT_TRUE(PixelIs(C, x, y, kPaper));
  EXPECT_EQ(C->PenPos().X, 7);
  EXPECT_EQ(C->PenPos().Y, 8);
  EXPECT_EQ(C->Pen()->Mode(), pmXor);
  EXPECT_EQ(C->Brush()->Color(), kFill);
}

TEST_F(Paper, DrawRectangleOutlinesInclusiveCornersAndLeavesTheInside) {
  DrawRectangle(C, 20, 12, 5, 4);  // corners the wrong way round
  for (auto [x, y] : {std::pair{5, 4}, {20, 4}, {5, 12}, {20, 12}, {12, 4}, {5, 8}})
    EXPECT_TRUE(PixelIs(C, x, y, kPen)) << x << "," << y;
  for (auto [x, y] : {std::pair{6, 5}, {19, 11}, {21, 12}, {20, 13}})
    EXPECT_TRUE(PixelIs(C, x, y, kPaper)) << x << "," << y;
  SetUp();
  C->Pen()->SetMode(pmXor);
  DrawRectangle(C, 5, 4, 20, 12);
  EXPECT_FALSE(PixelIs(C, 5, 4, kPaper));
  DrawRectangle(C, 5, 4, 20, 12);  // each pixel once: xor twice restores the corners too
  for (auto [x, y] : {std::pair{5, 4}, {20, 4}, {5, 12}, {20, 12}})
    EXPECT_TRUE(PixelIs(C, x, y, kPaper)) << x << "," << y;
}
