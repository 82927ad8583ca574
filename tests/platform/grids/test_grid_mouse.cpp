// Mouse interaction step by step: selection by click, drag and Shift, sizing on the fixed lines,
// the scroll bars on the virtual clock, the wheel, fixed-cell clicks and moving columns.
#include "grid_test.h"

namespace {

using namespace vcl;
using gridtest::GridTest;
namespace A = Automation;

// The middle of a cell of the default 64 x 24 layout without scrolling.
TPoint Mid(int col, int row) { return {col * 65 + 32, row * 25 + 12}; }

class GridMouse : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetBounds(0, 0, 400, 300);  // 5 x 5 cells, no scroll bar
  }
};

TEST_F(GridMouse, ClickMovesTheCurrentCellBeforeOnMouseDown) {
  int rowSeenByHandler = -1;
  Grid->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { rowSeenByHandler = Grid->Row(); });
  A::Click(Grid, Mid(2, 3).X, Mid(2, 3).Y);
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Grid->Row(), 3);
  EXPECT_EQ(Grid->Selection(), TGridRect(2, 3, 2, 3));
  EXPECT_EQ(rowSeenByHandler, 3);
  EXPECT_TRUE(Grid->Focused());

  // Fixed cells, the area past the cells and the right button leave the current cell alone.
  for (TPoint p : {Mid(0, 2), Mid(3, 0), TPoint{350, 200}}) A::Click(Grid, p.X, p.Y);
  A::Click(Grid, Mid(1, 1).X, Mid(1, 1).Y, {}, mbRight);
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Grid->Row(), 3);
}

TEST_F(GridMouse, DragAndShiftClickSelectARange) {
  A::Drag(Grid, Mid(1, 1), Mid(3, 4));
  EXPECT_EQ(Grid->Selection(), TGridRect(1, 1, 3, 4));
  EXPECT_EQ(Grid->Col(), 3);
  EXPECT_EQ(Grid->Row(), 4);

  A::Click(Grid, Mid(3, 3).X, Mid(3, 3).Y);
  A::Click(Grid, Mid(1, 2).X, Mid(1, 2).Y, {ssShift});
  EXPECT_EQ(Grid->Selection(), TGridRect(1, 2, 3, 3));

  // Without goRangeSelect a drag carries the current cell along and Shift does not extend.
  Grid->SetOptions(Grid->Options() - TGridOptions{goRangeSelect});
  A::Drag(Grid, Mid(1, 1), Mid(3, 4));
  EXPECT_EQ(Grid->Selection(), TGridRect(3, 4, 3, 4));
  A::Click(Grid, Mid(1, 1).X, Mid(1, 1).Y, {ssShift});
  EXPECT_EQ(Grid->Selection(), TGridRect(1, 1, 1, 1));
}

TEST_F(GridMouse, DraggingPastTheBottomScrollsOneRowPerMove) {
  Grid->SetBounds(0, 0, 400, 120);  // rows 1..3 fully visible, TopRow at most 17
  Grid->SetRowCount(20);
  A::Drag(Grid, Mid(1, 1), TPoint{Mid(1, 1).X, 150}, 4);  // moves at y 65, 93, 121, 150
  EXPECT_EQ(Grid->Row(), 5);
  EXPECT_EQ(Grid->TopRow(), 3);
  EXPECT_EQ(Grid->Selection(), TGridRect(1, 1, 1, 5));
}

TEST_F(GridMouse, AReleaseThatSkipsTheGridEndsTheDrag) {
  // A descendant whose MouseUp does nothing at all, not even the inherited handling.
  struct NoUp : gridtest::TTestGrid {
    using TTestGrid::TTestGrid;
    void MouseUp(TMouseButton, TShiftState, int, int) override {}
  };
  auto* g = new NoUp(Form.get());
  g->SetParent(Form.get());
  g->SetBounds(0, 0, 400, 300);
  Grid->Hide();
  A::Click(g, Mid(1, 1).X, Mid(1, 1).Y);
  A::MouseMove(g, Mid(3, 3).X, Mid(3, 3).Y);
  EXPECT_EQ(g->Selection(), TGridRect(1, 1, 1, 1));
}

TEST_F(GridMouse, SizingCursorShowsOnlyInTheZoneAroundAScrollableColumnsLineInTheFixedRow) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goColSizing, goRowSizing});
  // Column 1 ends at 129 (its line); the zone reaches 4 pixels to each side.
  struct Case {
    int x, y;
    TCursor cursor;
  } cases[] = {
      {124, 10, crDefault}, {125, 10, crHSplit}, {129, 10, crHSplit}, {133, 10, crHSplit}, {134, 10, crDefault},
      {129, 40, crDefault},  // not in the fixed row
      {64, 10, crDefault},   // the fixed column's line
      {10, 49, crVSplit},    // row 1's line in the fixed column
      {10, 24, crDefault},   // the fixed row's line
  };
  for (const auto& c : cases) {
    A::MouseMove(Grid, c.x, c.y);
    EXPECT_EQ(Grid->Cursor(), c.cursor) << c.x << "," << c.y;
  }
}

TEST_F(GridMouse, DraggingALineSizesTheColumnOrRow) {
  struct Counted : gridtest::TTestGrid {
    using TTestGrid::TTestGrid;
    int Cols = 0, Rows = 0;
    void ColWidthsChanged() override {
      ++Cols;
      TTestGrid::ColWidthsChanged();
    }
    void RowHeightsChanged() override {
      ++Rows;
      TTestGrid::RowHeightsChanged();
    }
  };
  auto* g = new Counted(Form.get());
  g->SetParent(Form.get());
  g->SetBounds(0, 0, 400, 300);
  Grid->Hide();
  g->SetOptions(g->Options() + TGridOptions{goColSizing, goRowSizing});

  A::Drag(g, {129, 10}, {150, 10});
  EXPECT_EQ(g->ColWidths(1), 85);  // the pointer minus the column's start at 65
  EXPECT_EQ(g->CellRect(2, 1).Left, 151);
  EXPECT_GE(g->Cols, 1);
  EXPECT_EQ(g->Col(), 1);  // sizing does not select
  EXPECT_EQ(g->Cursor(), crHSplit);  // released on the new line
  A::MouseMove(g, 300, 200);
  EXPECT_EQ(g->Cursor(), crDefault);

  A::Drag(g, {150, 10}, {20, 10});
  EXPECT_EQ(g->ColWidths(1), 0);  // never below zero

  A::Drag(g, {10, 49}, {10, 70});
  EXPECT_EQ(g->RowHeights(1), 45);
  EXPECT_GE(g->Rows, 1);

  // Without the option the same press is a plain fixed-row click.
  g->SetOptions(g->Options() - TGridOptions{goRowSizing});
  A::Drag(g, {10, 70}, {10, 90});
  EXPECT_EQ(g->RowHeights(1), 45);
}

TEST_F(GridMouse, ColumnSizingNeedsAFixedRow) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goColSizing});
  Grid->SetFixedRows(0);
  A::Drag(Grid, {129, 10}, {150, 10});
  EXPECT_EQ(Grid->ColWidths(1), 64);
}

// 20 rows in 400 x 120: only the vertical bar, at x 383..399. Arrows 17 pixels, the track 17..102,
// TopRow 1..17, a page of 3 rows, a 13-pixel thumb.
class GridScrollBar : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetBounds(0, 0, 400, 120);
    Grid->SetRowCount(20);
  }
};

TEST_F(GridScrollBar, ArrowScrollsAndRepeatsOnTheClockWhileHeld) {
  bool mouseDown = false;
  Grid->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { mouseDown = true; });
  A::MouseDown(Grid, mbLeft, 390, 110);
  EXPECT_EQ(Grid->TopRow(), 2);
  Application->AdvanceTime(399);
  EXPECT_EQ(Grid->TopRow(), 2);
  Application->AdvanceTime(1);
  EXPECT_EQ(Grid->TopRow(), 3);
  Application->AdvanceTime(50);
  EXPECT_EQ(Grid->TopRow(), 4);
  Application->AdvanceTime(100);
  EXPECT_EQ(Grid->TopRow(), 6);
  A::MouseUp(Grid, mbLeft, 390, 110);
  Application->AdvanceTime(500);
  EXPECT_EQ(Grid->TopRow(), 6);
  EXPECT_FALSE(mouseDown);  // the bars stand for non-client ones
  EXPECT_EQ(Grid->Row(), 1);  // scrolling leaves the current cell

  A::Click(Grid, 390, 5);
  EXPECT_EQ(Grid->TopRow(), 5);
  Grid->SetTopRow(17);
  A::Click(Grid, 390, 110);  // at the end nothing moves
  EXPECT_EQ(Grid->TopRow(), 17);
}

TEST_F(GridScrollBar, PageAreaScrollsByAPageUntilTheThumbReachesThePointer) {
  A::Click(Grid, 390, 90);
  EXPECT_EQ(Grid->TopRow(), 4);
  A::MouseDown(Grid, mbLeft, 390, 100);
  Application->AdvanceTime(2000);
  A::MouseUp(Grid, mbLeft, 390, 100);
  EXPECT_EQ(Grid->TopRow(), 17);
  A::MouseDown(Grid, mbLeft, 390, 60);  // above the thumb now: pages up while it lies above
  Application->AdvanceTime(2000);
  A::MouseUp(Grid, mbLeft, 390, 60);
  EXPECT_GT(Grid->TopRow(), 1);
  EXPECT_LT(Grid->TopRow(), 17);
}

TEST_F(GridScrollBar, ThumbDragScrollsOnReleaseOrWhileDraggingWithThumbTracking) {
  int changes = 0;
  Grid->SetOnTopLeftChanged([&](TObject*) { ++changes; });
  A::MouseDown(Grid, mbLeft, 390, 20);  // on the thumb, 3 pixels into it
  A::MouseMove(Grid, 390, 60, {ssLeft});
  EXPECT_EQ(Grid->TopRow(), 1);
  A::MouseMove(Grid, 390, 119, {ssLeft});
  A::MouseUp(Grid, mbLeft, 390, 119);
  EXPECT_EQ(Grid->TopRow(), 17);
  EXPECT_EQ(changes, 1);

  Grid->SetOptions(Grid->Options() + TGridOptions{goThumbTracking});
  Grid->SetTopRow(1);
  changes = 0;
  A::MouseDown(Grid, mbLeft, 390, 20);
  A::MouseMove(Grid, 390, 60, {ssLeft});  // thumb start 57: 40 of 73 pixels, 16 positions
  EXPECT_EQ(Grid->TopRow(), 10);
  A::MouseMove(Grid, 390, 0, {ssLeft});
  EXPECT_EQ(Grid->TopRow(), 1);
  A::MouseUp(Grid, mbLeft, 390, 0);
  EXPECT_EQ(Grid->TopRow(), 1);
  EXPECT_EQ(changes, 2);
}

TEST_F(GridScrollBar, HorizontalBarScrollsColumns) {
  Grid->SetBounds(0, 0, 200, 300);
  Grid->SetColCount(10);
  Grid->SetRowCount(5);
  ASSERT_TRUE(Grid->HorzScrollBarVisible());
  ASSERT_FALSE(Grid->VertScrollBarVisible());
  A::Click(Grid, 190, 290);  // right arrow
  EXPECT_EQ(Grid->LeftCol(), 2);
  A::Click(Grid, 5, 290);  // left arrow
  EXPECT_EQ(Grid->LeftCol(), 1);
}

TEST_F(GridScrollBar, WheelScrollsThreeRowsUnlessTheHandlerTakesIt) {
  A::Wheel(Grid, -WHEEL_DELTA, 100, 50);
  EXPECT_EQ(Grid->TopRow(), 4);
  EXPECT_EQ(Grid->Row(), 1);
  A::Wheel(Grid, WHEEL_DELTA, 100, 50);
  EXPECT_EQ(Grid->TopRow(), 1);
  Grid->SetOnMouseWheelDown([](TObject*, TShiftState, TPoint, bool& Handled) { Handled = true; });
  A::Wheel(Grid, -WHEEL_DELTA, 100, 50);
  EXPECT_EQ(Grid->TopRow(), 1);
}

TEST_F(GridMouse, FixedCellsClickWhenTheirOptionAllowsAndShowPressedWhileHeld) {
  std::vector<TGridCoord> clicks;
  Grid->SetOnFixedCellClick([&](TObject*, int c, int r) { clicks.push_back({c, r}); });
  Grid->SetOptions(Grid->Options() + TGridOptions{goFixedColClick});
  A::Click(Grid, Mid(0, 2).X, Mid(0, 2).Y);
  A::Click(Grid, Mid(3, 0).X, Mid(3, 0).Y);  // a fixed row: not enabled
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], (TGridCoord{0, 2}));

  A::MouseDown(Grid, mbLeft, Mid(0, 3).X, Mid(0, 3).Y);
  Grid->Repaint();
  bool pressed = false;
  for (const auto& c : Grid->Calls)
    if (c.Col == 0 && c.Row == 3) pressed = c.State.Contains(gdPressed) && c.State.Contains(gdFixed);
  EXPECT_TRUE(pressed);
  A::MouseUp(Grid, mbLeft, Mid(0, 4).X, Mid(0, 4).Y);  // released on another cell: no click
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(GridMouse, HotTrackMarksTheFixedCellUnderThePointerUntilItLeaves) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goFixedHotTrack});
  auto hot = [&] {
    Grid->Repaint();
    std::vector<TGridCoord> cells;
    for (const auto& c : Grid->Calls)
      if (c.State.Contains(gdHotTrack)) cells.push_back({c.Col, c.Row});
    return cells;
  };
  A::MouseMove(Grid, Mid(2, 0).X, Mid(2, 0).Y);
  EXPECT_EQ(hot(), (std::vector<TGridCoord>{{2, 0}}));
  A::MouseMove(Grid, Mid(2, 2).X, Mid(2, 2).Y);  // a scrollable cell is never hot
  EXPECT_TRUE(hot().empty());
  A::MouseMove(Grid, Mid(0, 3).X, Mid(0, 3).Y);
  EXPECT_EQ(hot(), (std::vector<TGridCoord>{{0, 3}}));
  A::MouseLeave(Grid);
  EXPECT_TRUE(hot().empty());
}

TEST_F(GridMouse, DraggingAColumnHeaderMovesTheColumnWithItsWidth) {
  std::vector<std::pair<int, int>> moves;
  Grid->SetOnColumnMoved([&](TObject*, int f, int t) { moves.emplace_back(f, t); });
  Grid->SetOptions(Grid->Options() + TGridOptions{goColMoving});
  Grid->SetColWidths(1, 40);  // columns at 0, 65, 106, 171, 236
  A::Drag(Grid, {85, 10}, {200, 10});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], (std::pair<int, int>{1, 3}));
  EXPECT_EQ(Grid->ColWidths(3), 40);
  EXPECT_EQ(Grid->ColWidths(1), 64);
  A::Drag(Grid, {200, 10}, {205, 10});  // dropped on itself: nothing
  EXPECT_EQ(moves.size(), 1u);

  // Rows move the same way from the fixed column, their heights along.
  std::vector<std::pair<int, int>> rowMoves;
  Grid->SetOnRowMoved([&](TObject*, int f, int t) { rowMoves.emplace_back(f, t); });
  Grid->SetOptions(Grid->Options() + TGridOptions{goRowMoving});
  Grid->SetRowHeights(4, 30);  // rows at 0, 25, 50, 75, 100
  A::Drag(Grid, {10, 110}, {10, 30});
  ASSERT_EQ(rowMoves.size(), 1u);
  EXPECT_EQ(rowMoves[0], (std::pair<int, int>{4, 1}));
  EXPECT_EQ(Grid->RowHeights(1), 30);
  EXPECT_EQ(Grid->RowHeights(4), 24);
}

}  // namespace
