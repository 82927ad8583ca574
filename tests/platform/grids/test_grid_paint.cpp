// Painting: which cells DrawCell sees with which states, and the pixels the default drawing, the
// grid lines, the unused area and the scroll bars leave at named points.
#include <set>
#include <tuple>

#include "grid_test.h"

namespace {

using namespace vcl;
using gridtest::GridTest;
using gridtest::PixelIs;

TEST_F(GridTest, DrawCellSeesExactlyTheVisibleCellsInOrderWithTheirStates) {
  // 200 x 100 with both bars leaves 183 x 83: columns 0, 1 and part of 2; rows 0, TopRow, TopRow+1
  // and part of TopRow+2.
  Grid->SetBounds(0, 0, 200, 100);
  Grid->SetColCount(10);
  Grid->SetRowCount(100);
  Grid->SetTopRow(50);
  Grid->SetFocus();
  Grid->SetSelection(TGridRect(1, 50, 2, 51));
  Grid->Repaint();

  std::vector<std::pair<int, int>> order;
  for (const auto& c : Grid->Calls) order.emplace_back(c.Col, c.Row);
  const std::vector<std::pair<int, int>> expected{{0, 0},  {1, 0},  {2, 0},  {0, 50}, {1, 50}, {2, 50},
                                                  {0, 51}, {1, 51}, {2, 51}, {0, 52}, {1, 52}, {2, 52}};
  EXPECT_EQ(order, expected);

  auto stateOf = [&](int col, int row) {
    for (const auto& c : Grid->Calls)
      if (c.Col == col && c.Row == row) return c.State;
    return TGridDrawState();
  };
  EXPECT_EQ(stateOf(0, 0), TGridDrawState{gdFixed});
  EXPECT_EQ(stateOf(2, 0), TGridDrawState{gdFixed});
  EXPECT_EQ(stateOf(0, 51), TGridDrawState{gdFixed});
  EXPECT_EQ(stateOf(1, 50), (TGridDrawState{gdSelected, gdFocused}));
  EXPECT_EQ(stateOf(2, 51), TGridDrawState{gdSelected});
  EXPECT_EQ(stateOf(1, 52), TGridDrawState());
  for (const auto& c : Grid->Calls) {
    if (c.Col == 2 && c.Row == 52) {
      EXPECT_EQ(c.Rect, TRect(130, 75, 194, 99));  // whole, though cut
    }
  }

  Grid->SetOptions(Grid->Options() + TGridOptions{goRowSelect});
  Grid->SetRow(51);
  Grid->Repaint();
  EXPECT_EQ(stateOf(2, 51), (TGridDrawState{gdSelected, gdRowSelected}));
  EXPECT_EQ(stateOf(2, 50), TGridDrawState());
}

TEST_F(GridTest, PaintingAMillionRowsVisitsOnlyWhatShows) {
  Grid->SetBounds(0, 0, 400, 300);
  Grid->SetRowCount(1000000);
  Grid->SetTopRow(654321);
  Grid->Repaint();
  // 5 columns x (fixed row + 11 visible rows + 1 partial) at most.
  EXPECT_LE(Grid->Calls.size(), 5u * 13u);
  for (const auto& c : Grid->Calls) EXPECT_TRUE(c.Row == 0 || (c.Row >= 654321 && c.Row <= 654333)) << c.Row;
}

class GridPixels : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetBounds(0, 0, 400, 300);  // 5 x 5 cells ending at 325 x 125
    Grid->SetColor(clYellow);         // tells the unused area apart from a cell
    Grid->SetFocus();
    Flush();
  }
  TCanvas* C() { return Form->Canvas(); }
};

TEST_F(GridPixels, GridLinesByArea) {
  struct Probe {
    int x, y;
    TColor color;
  } probes[] = {
      {64, 10, clBlack},    // vertical line in the fixed row
      {129, 10, clBlack},   // between scrollable columns, still in the fixed row
      {64, 40, clBlack},    // after the fixed column, below the fixed row
      {129, 40, clSilver},  // between scrollable cells
      {10, 24, clBlack},    // under the fixed row
      {10, 49, clBlack},    // a row's line inside the fixed column
      {100, 49, clSilver},  // between scrollable rows
      {324, 124, clSilver}, // the last lines' crossing
  };
  for (const auto& p : probes) EXPECT_TRUE(PixelIs(C(), p.x, p.y, p.color));

  // An option off leaves the line's space in the background of its cells.
  Grid->SetOptions(TGridOptions{goHorzLine, goFixedHorzLine});
  Grid->Repaint();
  EXPECT_TRUE(PixelIs(C(), 64, 10, clBtnFace));
  EXPECT_TRUE(PixelIs(C(), 129, 40, clYellow));
  EXPECT_TRUE(PixelIs(C(), 100, 49, clSilver));
}

TEST_F(GridPixels, FixedCellsGetARaisedFrameAndCellsTheirBackgrounds) {
  // Fixed cell (1, 0) covers 65..128 x 0..23.
  EXPECT_TRUE(PixelIs(C(), 65, 0, clBtnHighlight));
  EXPECT_TRUE(PixelIs(C(), 65, 23, clBtnHighlight));
  EXPECT_TRUE(PixelIs(C(), 128, 0, clBtnHighlight));
  EXPECT_TRUE(PixelIs(C(), 66, 23, clBtnShadow));
  EXPECT_TRUE(PixelIs(C(), 128, 23, clBtnShadow));
  EXPECT_TRUE(PixelIs(C(), 128, 1, clBtnShadow));
  EXPECT_TRUE(PixelIs(C(), 90, 12, clBtnFace));
  // The focused current cell (1, 1) keeps the window colour inside a dotted focus rectangle.
  EXPECT_TRUE(PixelIs(C(), 95, 37, clYellow));
  int dark = 0;
  for (int x = 65; x < 129; ++x) dark += C()->Pixels(x, 25) == 0x000000 ? 1 : 0;  // inverted yellow is blue
  for (int x = 65; x < 129; ++x) dark += C()->Pixels(x, 25) == 0xFF0000 ? 1 : 0;
  EXPECT_GT(dark, 20);
  EXPECT_LT(dark, 64);
  // Another selected cell is highlighted; the unused area right of and below the cells is Color.
  Grid->SetSelection(TGridRect(1, 1, 2, 2));
  Flush();
  EXPECT_TRUE(PixelIs(C(), 160, 60, clHighlight));
  EXPECT_TRUE(PixelIs(C(), 95, 37, clYellow));
  EXPECT_TRUE(PixelIs(C(), 330, 10, clYellow));
  EXPECT_TRUE(PixelIs(C(), 10, 200, clYellow));
  EXPECT_TRUE(PixelIs(C(), 399, 299, clYellow));
  // goDrawFocusSelected highlights the focused cell too.
  Grid->SetOptions(Grid->Options() + TGridOptions{goDrawFocusSelected});
  Flush();
  EXPECT_TRUE(PixelIs(C(), 95, 37, clHighlight));
}

TEST_F(GridPixels, WithoutDefaultDrawingOnlyDrawCellAndTheLinesPaint) {
  Grid->SetDefaultDrawing(false);
  Grid->SetOnDrawCell([&](TObject*, int, int, TRect Rect, TGridDrawState) {
    Grid->Canvas()->Brush()->SetColor(clLime);
    Grid->Canvas()->FillRect(Rect);
  });
  Grid->Repaint();
  EXPECT_TRUE(PixelIs(C(), 65, 0, clLime));    // no raised frame
  EXPECT_TRUE(PixelIs(C(), 128, 23, clLime));
  EXPECT_TRUE(PixelIs(C(), 65, 25, clLime));   // no focus rectangle
  EXPECT_TRUE(PixelIs(C(), 129, 40, clSilver));
  EXPECT_TRUE(PixelIs(C(), 330, 10, clYellow));
}

TEST_F(GridPixels, DrawingBeyondACellIsNotUndoneByLaterLines) {
  // A cell that paints over the line to its right and below (as a descendant does with lines off)
  // keeps those pixels, since lines are drawn before the cells.
  Grid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine});
  Grid->SetOnDrawCell([&](TObject*, int c, int r, TRect Rect, TGridDrawState) {
    if (c < 1 || r < 1) return;
    Grid->Canvas()->Brush()->SetColor(clAqua);
    Grid->Canvas()->FillRect(TRect(Rect.Left, Rect.Top, Rect.Right + 1, Rect.Bottom + 1));
  });
  Grid->Repaint();
  EXPECT_TRUE(PixelIs(C(), 129, 40, clAqua));
  EXPECT_TRUE(PixelIs(C(), 100, 49, clAqua));
}

class GridBarPixels : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetBounds(0, 0, 400, 120);  // the vertical bar at x 383..399: arrows 0..16 and 103..119
    Grid->SetRowCount(20);
    Flush();
  }
  TCanvas* C() { return Form->Canvas(); }
};

TEST_F(GridBarPixels, ArrowsThumbAndTrack) {
  EXPECT_TRUE(PixelIs(C(), 391, 7, clBtnText));      // the up arrow's glyph
  EXPECT_TRUE(PixelIs(C(), 386, 8, clBtnFace));      // beside it
  EXPECT_TRUE(PixelIs(C(), 383, 0, cl3DLight));      // the raised button's outer light edge
  EXPECT_TRUE(PixelIs(C(), 399, 16, cl3DDkShadow));  // and its dark corner
  EXPECT_TRUE(PixelIs(C(), 391, 111, clBtnText));    // the down arrow's glyph
  EXPECT_TRUE(PixelIs(C(), 391, 23, clBtnFace));     // the thumb at 17..29
  EXPECT_TRUE(PixelIs(C(), 391, 60, clScrollBar));   // the track

  Grid->SetTopRow(17);
  Flush();
  EXPECT_TRUE(PixelIs(C(), 391, 23, clScrollBar));
  EXPECT_TRUE(PixelIs(C(), 391, 96, clBtnFace));  // the thumb at 90..102

  // A held page area darkens between thumb and arrow.
  Grid->SetTopRow(1);
  Automation::MouseDown(Grid, mbLeft, 390, 100);
  Flush();
  EXPECT_TRUE(PixelIs(C(), 391, 100, cl3DDkShadow));
  Automation::MouseUp(Grid, mbLeft, 390, 100);
  Flush();
  EXPECT_TRUE(PixelIs(C(), 391, 100, clScrollBar));
}

TEST_F(GridBarPixels, CornerBoxAndDrawingAfterPaintStayOffTheBars) {
  struct Overdraw : gridtest::TTestGrid {
    using TTestGrid::TTestGrid;
    void Paint() override {
      TTestGrid::Paint();
      Canvas()->Brush()->SetColor(clRed);
      Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    }
  };
  Grid->Hide();
  auto* g = new Overdraw(Form.get());
  g->SetParent(Form.get());
  g->SetBorderStyle(bsNone);
  g->SetBounds(0, 0, 400, 120);
  g->SetRowCount(20);
  g->SetColCount(10);
  Flush();
  EXPECT_TRUE(PixelIs(C(), 10, 10, clRed));
  EXPECT_TRUE(PixelIs(C(), 391, 60, clScrollBar));
  EXPECT_TRUE(PixelIs(C(), 395, 115, clBtnFace));  // the box where the bars meet
  EXPECT_TRUE(PixelIs(C(), 200, 111, clScrollBar));
}

}  // namespace
