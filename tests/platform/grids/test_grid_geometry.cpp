// Grid geometry: defaults, cell rectangles, hit testing on borders and outside, visible counts and
// scroll limits, scroll-bar visibility, and the errors of bad counts and indexes.
#include <string>

#include "grid_test.h"

namespace {

using namespace vcl;
using gridtest::GridTest;

TEST_F(GridTest, DefaultsAreTheDocumentedOnes) {
  auto* g = new TDrawGrid(Form.get());
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(g->RowCount(), 5);
  EXPECT_EQ(g->FixedCols(), 1);
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(g->DefaultColWidth(), 64);
  EXPECT_EQ(g->DefaultRowHeight(), 24);
  EXPECT_EQ(g->GridLineWidth(), 1);
  EXPECT_EQ(g->Options(), (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect}));
  EXPECT_EQ(g->Options().Bits(), 31u);
  EXPECT_EQ(g->FixedColor(), clBtnFace);
  EXPECT_EQ(g->Color(), clWindow);
  EXPECT_TRUE(g->DefaultDrawing());
  EXPECT_EQ(g->ScrollBars(), ssBoth);
  EXPECT_EQ(g->TopRow(), 1);
  EXPECT_EQ(g->LeftCol(), 1);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->Selection(), TGridRect(1, 1, 1, 1));
  EXPECT_FALSE(g->EditorMode());
  EXPECT_EQ(g->InplaceEditor(), nullptr);
  EXPECT_TRUE(g->TabStop());
  EXPECT_EQ(g->BorderStyle(), bsSingle);
  EXPECT_EQ(g->Width(), 320);
  EXPECT_EQ(g->Height(), 120);
}

TEST_F(GridTest, CellRectFollowsWidthsHeightsAndLines) {
  Grid->SetBounds(0, 0, 400, 300);
  Grid->SetColWidths(2, 10);
  Grid->SetRowHeights(3, 40);
  struct Case {
    int col, row;
    TRect expected;
  } cases[] = {
      {0, 0, TRect(0, 0, 64, 24)},       // fixed corner
      {1, 0, TRect(65, 0, 129, 24)},     // fixed row
      {1, 1, TRect(65, 25, 129, 49)},    // first scrollable cell after one line
      {2, 2, TRect(130, 50, 140, 74)},   // narrow column
      {3, 3, TRect(141, 75, 205, 115)},  // after the narrow column, tall row
      {4, 4, TRect(206, 116, 270, 140)},
  };
  for (const auto& c : cases) EXPECT_EQ(Grid->CellRect(c.col, c.row), c.expected) << c.col << "," << c.row;
  EXPECT_EQ(Grid->GridWidth(), 271);
  EXPECT_EQ(Grid->GridHeight(), 141);

  // A wider line moves every cell after it; with every line option off the lines take no room.
  Grid->SetGridLineWidth(3);
  EXPECT_EQ(Grid->CellRect(1, 1), TRect(67, 27, 131, 51));
  Grid->SetOptions(TGridOptions{goRangeSelect});
  EXPECT_EQ(Grid->EffectiveLineWidth(), 0);
  EXPECT_EQ(Grid->CellRect(1, 1), TRect(64, 24, 128, 48));
}

TEST_F(GridTest, CellRectOfCellsThatDoNotShowIsEmpty) {
  Grid->SetBounds(0, 0, 400, 120);  // rows 1..3 fully visible, row 4 in part
  Grid->SetRowCount(20);
  EXPECT_EQ(Grid->CellRect(1, 4), TRect(65, 100, 129, 124));  // partly visible: whole rectangle
  EXPECT_EQ(Grid->CellRect(1, 5), TRect());
  Grid->SetTopRow(10);
  EXPECT_EQ(Grid->CellRect(1, 9), TRect());  // scrolled away above
  EXPECT_EQ(Grid->CellRect(1, 10), TRect(65, 25, 129, 49));
  EXPECT_EQ(Grid->CellRect(0, 10), TRect(0, 25, 64, 49));  // fixed column beside it
  EXPECT_EQ(Grid->CellRect(1, 0), TRect(65, 0, 129, 24));  // fixed row stays
  EXPECT_EQ(Grid->CellRect(7, 1), TRect());                // no such column
  EXPECT_EQ(Grid->CellRect(-1, 1), TRect());
}

TEST_F(GridTest, MouseToCellOnBordersLinesAndOutside) {
  Grid->SetBounds(0, 0, 400, 300);  // 5 x 5 cells end at 325 x 125, no scroll bar
  struct Case {
    int x, y, col, row;
  } cases[] = {
      {0, 0, 0, 0},       {63, 23, 0, 0},     {64, 24, 0, 0},  // a line belongs to the cell before it
      {65, 25, 1, 1},     {129, 49, 1, 1},    {130, 50, 2, 2},   {324, 124, 4, 4},  // last lines
      {325, 124, -1, 4},  {324, 125, 4, -1},  {399, 299, -1, -1},                    // past the cells
      {-1, 10, -1, 0},    {10, -1, 0, -1},    {400, 10, -1, 0},                      // outside the control
  };
  for (const auto& c : cases) {
    int col = 99, row = 99;
    Grid->MouseToCell(c.x, c.y, col, row);
    EXPECT_EQ(col, c.col) << "at " << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << "at " << c.x << "," << c.y;
    EXPECT_EQ(Grid->MouseCoord(c.x, c.y), (TGridCoord{c.col, c.row}));
  }
  // Scrolled: the first row after the fixed one is TopRow; the scroll bar is no cell.
  Grid->SetBounds(0, 0, 400, 120);
  Grid->SetRowCount(30);
  Grid->SetTopRow(12);
  EXPECT_EQ(Grid->MouseCoord(70, 30), (TGridCoord{1, 12}));
  EXPECT_EQ(Grid->MouseCoord(70, 10), (TGridCoord{1, 0}));
  ASSERT_TRUE(Grid->VertScrollBarVisible());
  EXPECT_EQ(Grid->MouseCoord(400 - 5, 30).X, -1);
}

TEST_F(GridTest, FullyVisibleMeansTheCellFitsNotItsLine) {
  Grid->SetRowCount(20);
  // Fixed row and line take 25 pixels; each row 24 plus its line.
  struct Case {
    int height, visible, maxTop;
  } cases[] = {{123, 3, 17}, {124, 4, 16}, {125, 4, 16}, {148, 4, 16}, {149, 5, 15}};
  for (const auto& c : cases) {
    Grid->SetBounds(0, 0, 400, c.height);
    EXPECT_EQ(Grid->VisibleRowCount(), c.visible) << "height " << c.height;
    EXPECT_EQ(Grid->MaxTopRow(), c.maxTop) << "height " << c.height;
  }
}

TEST_F(GridTest, TopRowAndLeftColAreClampedToWhatShowsTheLastCell) {
  Grid->SetBounds(0, 0, 400, 120);
  Grid->SetRowCount(50);
  Grid->SetColCount(30);
  Grid->SetTopRow(1000);
  EXPECT_EQ(Grid->TopRow(), Grid->MaxTopRow());
  EXPECT_EQ(Grid->CellRect(1, 49).Bottom, 25 + Grid->VisibleRowCount() * 25 - 1);
  Grid->SetTopRow(-3);
  EXPECT_EQ(Grid->TopRow(), 1);
  Grid->SetLeftCol(1000);
  EXPECT_EQ(Grid->LeftCol(), Grid->MaxLeftCol());
  EXPECT_FALSE(Grid->CellRect(29, 1).IsEmpty());
  EXPECT_TRUE(Grid->CellRect(Grid->MaxLeftCol() - 1, 1).IsEmpty());

  // Growing the control lowers the limit and pulls TopRow back.
  Grid->SetTopRow(1000);
  const int before = Grid->TopRow();
  Grid->SetBounds(0, 0, 400, 400);
  EXPECT_LT(Grid->TopRow(), before);
  EXPECT_EQ(Grid->TopRow(), Grid->MaxTopRow());
}

TEST_F(GridTest, TopRowCountsTallAndHiddenRowsExactly) {
  Grid->SetBounds(0, 0, 400, 200);
  Grid->SetRowCount(1000);
  Grid->SetRowHeights(500, 100);
  Grid->SetRowHeights(501, 0);
  Grid->SetTopRow(499);
  EXPECT_EQ(Grid->CellRect(1, 499), TRect(65, 25, 129, 49));
  EXPECT_EQ(Grid->CellRect(1, 500), TRect(65, 50, 129, 150));
  EXPECT_EQ(Grid->CellRect(1, 501), TRect(65, 151, 129, 151));
  EXPECT_EQ(Grid->CellRect(1, 502), TRect(65, 152, 129, 176));
  EXPECT_EQ(Grid->MouseCoord(70, 151).Y, 501);  // the zero-height row owns its line
  EXPECT_EQ(Grid->MouseCoord(70, 152).Y, 502);
  Grid->SetDefaultRowHeight(24);  // a default resets every row
  EXPECT_EQ(Grid->RowHeights(500), 24);
}

TEST_F(GridTest, ScrollBarsShowOnlyWhenAllowedAndNeeded) {
  struct Case {
    TScrollStyle bars;
    int width, height, cols, rows;
    bool horz, vert;
  } cases[] = {
      {ssBoth, 400, 300, 5, 5, false, false},
      {ssBoth, 400, 120, 5, 20, false, true},
      {ssBoth, 330, 120, 5, 20, true, true},  // the vertical bar leaves 313 < 325 pixels
      {ssBoth, 330, 300, 5, 5, false, false},
      {ssVertical, 200, 120, 20, 20, false, true},
      {TScrollStyle::ssHorizontal, 200, 120, 20, 20, true, false},
      {ssNone, 200, 120, 20, 20, false, false},
  };
  for (const auto& c : cases) {
    Grid->SetScrollBars(c.bars);
    Grid->SetColCount(c.cols);
    Grid->SetRowCount(c.rows);
    Grid->SetBounds(0, 0, c.width, c.height);
    EXPECT_EQ(Grid->HorzScrollBarVisible(), c.horz) << c.width << "x" << c.height;
    EXPECT_EQ(Grid->VertScrollBarVisible(), c.vert) << c.width << "x" << c.height;
  }
  // Without bars the cells may reach the control's edges; with one, the area shrinks by its width.
  Grid->SetScrollBars(ssBoth);
  Grid->SetColCount(5);
  Grid->SetBounds(0, 0, 330, 120);
  EXPECT_EQ(Grid->VisibleRowCount(), 3);  // 120 - 17 - 25 = 78 pixels for rows
  EXPECT_EQ(Grid->VisibleColCount(), 3);  // 330 - 17 - 65 = 248 pixels for columns
}

TEST_F(GridTest, BadCountsAndIndexesRaiseAndChangeNothing) {
  auto expectError = [&](auto action, const std::string& message) {
    try {
      action();
      ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const EInvalidGridOperation& e) {
      EXPECT_EQ(std::string(e.Message()), message);
    }
  };
  expectError([&] { Grid->SetFixedRows(5); }, "Fixed row count must be less than row count");
  expectError([&] { Grid->SetFixedCols(-1); }, "Fixed column count must be less than column count");
  expectError([&] { Grid->ColWidths(5); }, "Grid index out of range");
  expectError([&] { Grid->SetRowHeights(-1, 3); }, "Grid index out of range");
  expectError([&] { Grid->SetCol(0); }, "Grid index out of range");  // a fixed column
  expectError([&] { Grid->SetRow(5); }, "Grid index out of range");
  expectError([&] { Grid->MoveRow(0, 5); }, "Grid index out of range");
  EXPECT_EQ(Grid->FixedRows(), 1);
  EXPECT_EQ(Grid->FixedCols(), 1);
  EXPECT_EQ(Grid->Col(), 1);
  EXPECT_EQ(Grid->Row(), 1);

  // Counts clamp instead: at least one, and the fixed count follows a cut below it.
  Grid->SetRowCount(0);
  EXPECT_EQ(Grid->RowCount(), 1);
  EXPECT_EQ(Grid->FixedRows(), 0);
  EXPECT_EQ(Grid->Row(), 0);
  Grid->SetColWidths(2, -7);
  EXPECT_EQ(Grid->ColWidths(2), 0);
}

TEST_F(GridTest, SelectionSetFromOutsideIsKeptAsGiven) {
  int selectCalls = 0;
  Grid->SetOnSelectCell([&](TObject*, int, int, bool&) { ++selectCalls; });
  Grid->SetSelection(TGridRect(3, 4, 2, 2));
  EXPECT_EQ(Grid->Selection(), TGridRect(2, 2, 3, 4));  // normalised
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Grid->Row(), 2);
  // Outside the cells: kept, while the current cell stays inside.
  Grid->SetSelection(TGridRect(6, 9, 6, 9));
  EXPECT_EQ(Grid->Selection(), TGridRect(6, 9, 6, 9));
  EXPECT_EQ(Grid->Col(), 4);
  EXPECT_EQ(Grid->Row(), 4);
  EXPECT_EQ(selectCalls, 0);
  // The next move replaces it.
  Grid->SetRow(2);
  EXPECT_EQ(Grid->Selection(), TGridRect(4, 2, 4, 2));
  EXPECT_EQ(selectCalls, 1);
}

TEST_F(GridTest, ChangingCountsKeepsTheCurrentCellInsideAndReportsTheOldSize) {
  struct Sized : TDrawGrid {
    using TDrawGrid::TDrawGrid;
    std::vector<std::pair<int, int>> Old;
    void SizeChanged(int c, int r) override { Old.emplace_back(c, r); }
  };
  auto* g = new Sized(Form.get());
  g->SetParent(Form.get());
  g->SetRowCount(10);
  g->SetRow(9);
  g->SetRowCount(4);
  EXPECT_EQ(g->Row(), 3);
  g->SetColCount(8);
  ASSERT_EQ(g->Old.size(), 3u);
  EXPECT_EQ(g->Old[0], (std::pair<int, int>{5, 5}));
  EXPECT_EQ(g->Old[2], (std::pair<int, int>{5, 4}));
}

}  // namespace
