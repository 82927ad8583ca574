// Keyboard navigation: keys with their modifiers move the current cell, the selection and the
// scroll position as the table in the unit header says.
#include "grid_test.h"

namespace {

using namespace vcl;
using gridtest::GridTest;

// 10 columns x 30 rows in 400 x 200 with both bars: 4 columns and 6 rows fully visible, LeftCol at
// most 6, TopRow at most 24.
class GridKeys : public GridTest {
 protected:
  // The counts are set before the bounds, so both scroll bars are already needed when the control
  // takes its final 400 x 200 size.
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetColCount(10);
    Grid->SetRowCount(30);
    Grid->SetBounds(0, 0, 400, 200);
  }
  // Sets the scroll position first and then a one-cell selection, which also makes that cell
  // current without calling OnSelectCell, so each case starts from a known state whatever the case
  // before it left behind.
  void Start(int col, int row, int top, int left = 1) {
    Grid->SetTopRow(top);
    Grid->SetLeftCol(left);
    Grid->SetSelection(TGridRect(col, row, col, row));
  }
};

// The bars leave 383 x 183 pixels. After the fixed row's 25, the remaining 158 hold six 25-pixel
// rows. After the fixed column's 65, the remaining 318 hold four 65-pixel columns but not five. So
// TopRow can reach 30 - 6 = 24 and LeftCol can reach 10 - 4 = 6.
TEST_F(GridKeys, LayoutOfTheFixture) {
  EXPECT_EQ(Grid->VisibleRowCount(), 6);
  EXPECT_EQ(Grid->VisibleColCount(), 4);
  EXPECT_EQ(Grid->MaxTopRow(), 24);
  EXPECT_EQ(Grid->MaxLeftCol(), 6);
}

// A page is the six fully visible rows. Page Down from row 1 with TopRow 1 moves both to 7. Page
// Up from row 10 with TopRow 8 gives row 4 and TopRow 2. At top 1 rows 1..6 show in full, so Down
// from row 6 brings TopRow to 2.
TEST_F(GridKeys, KeysMoveTheCurrentCellAndScroll) {
  const TShiftState none, ctrl{ssCtrl};
  struct Case {
    const char* name;
    int col, row, top, left;  // start
    WORD key;
    TShiftState shift;
    int expCol, expRow, expTop, expLeft;
  } cases[] = {
      {"down", 1, 1, 1, 1, VK_DOWN, none, 1, 2, 1, 1},
      {"up at the top stays", 1, 1, 1, 1, VK_UP, none, 1, 1, 1, 1},
      {"down past the last full row scrolls one", 1, 6, 1, 1, VK_DOWN, none, 1, 7, 2, 1},
      {"up above TopRow scrolls one", 3, 8, 8, 1, VK_UP, none, 3, 7, 7, 1},
      {"down at the last row stays", 1, 29, 24, 1, VK_DOWN, none, 1, 29, 24, 1},
      {"left at the first column stays", 1, 3, 1, 1, VK_LEFT, none, 1, 3, 1, 1},
      {"right past the last full column scrolls", 4, 1, 1, 1, VK_RIGHT, none, 5, 1, 1, 2},
      {"home", 5, 3, 1, 2, VK_HOME, none, 1, 3, 1, 1},
      {"end", 1, 3, 1, 1, VK_END, none, 9, 3, 1, 6},
      {"ctrl+home", 5, 10, 5, 2, VK_HOME, ctrl, 1, 1, 1, 1},
      {"ctrl+end", 1, 1, 1, 1, VK_END, ctrl, 9, 29, 24, 6},
      {"page down moves TopRow and the row by a page", 1, 1, 1, 1, VK_NEXT, none, 1, 7, 7, 1},
      {"page up", 1, 10, 8, 1, VK_PRIOR, none, 1, 4, 2, 1},
      {"page down near the end clamps both", 1, 27, 24, 1, VK_NEXT, none, 1, 29, 24, 1},
      {"page up near the top clamps both", 2, 3, 1, 1, VK_PRIOR, none, 2, 1, 1, 1},
      {"ctrl+down is down", 1, 1, 1, 1, VK_DOWN, ctrl, 1, 2, 1, 1},
      {"tab without goTabs does nothing", 2, 2, 1, 1, VK_TAB, none, 2, 2, 1, 1},
      {"an unrelated key does nothing", 2, 2, 1, 1, 'A', none, 2, 2, 1, 1},
  };
  // Every case expects the selection to collapse to the new current cell, including the cases
  // where nothing moves.
  for (const auto& c : cases) {
    Start(c.col, c.row, c.top, c.left);
    Automation::Key(Grid, c.key, c.shift);
    EXPECT_EQ(Grid->Col(), c.expCol) << c.name;
    EXPECT_EQ(Grid->Row(), c.expRow) << c.name;
    EXPECT_EQ(Grid->TopRow(), c.expTop) << c.name;
    EXPECT_EQ(Grid->LeftCol(), c.expLeft) << c.name;
    EXPECT_EQ(Grid->Selection(), TGridRect(c.expCol, c.expRow, c.expCol, c.expRow)) << c.name;
  }
}

// Column 0 is fixed, so a wrap lands on column 1 going forward. Going backward it lands on column
// 9, the last of ten columns.
TEST_F(GridKeys, TabWalksTheCellsRowByRowWithGoTabs) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goTabs});
  const TShiftState none, shift{ssShift};
  struct Case {
    int col, row;
    TShiftState s;
    int expCol, expRow;
  } cases[] = {
      {2, 3, none, 3, 3},  {9, 3, none, 1, 4},   // wraps to the next row
      {9, 29, none, 9, 29},                     // the last cell stays
      {3, 3, shift, 2, 3}, {1, 4, shift, 9, 3},  // back to the previous row
      {1, 1, shift, 1, 1},                      // the first cell stays
  };
  for (const auto& c : cases) {
    Start(c.col, c.row, 1);
    Automation::Key(Grid, VK_TAB, c.s);
    EXPECT_EQ(Grid->Col(), c.expCol) << c.col << "," << c.row;
    EXPECT_EQ(Grid->Row(), c.expRow) << c.col << "," << c.row;
    EXPECT_EQ(Grid->Selection(), TGridRect(c.expCol, c.expRow, c.expCol, c.expRow));  // Shift+Tab does not extend
  }
}

// The first cell of a Shift sequence is the anchor. The selection always spans from the anchor to
// the current cell, whichever side of the anchor that cell lies on.
TEST_F(GridKeys, ShiftExtendsTheSelectionOnlyWithRangeSelectAndWithoutEditing) {
  Start(2, 2, 1);
  Automation::Key(Grid, VK_DOWN, {ssShift});
  Automation::Key(Grid, VK_RIGHT, {ssShift});
  Automation::Key(Grid, VK_RIGHT, {ssShift});
  EXPECT_EQ(Grid->Selection(), TGridRect(2, 2, 4, 3));
  EXPECT_EQ(Grid->Col(), 4);
  EXPECT_EQ(Grid->Row(), 3);
  Automation::Key(Grid, VK_UP, {ssShift});
  Automation::Key(Grid, VK_UP, {ssShift});
  EXPECT_EQ(Grid->Selection(), TGridRect(2, 1, 4, 2));  // the anchor (2, 2) stays
  // After the two Up keys the current cell is (4, 1), so a plain Down goes to (4, 2).
  Automation::Key(Grid, VK_DOWN);
  EXPECT_EQ(Grid->Selection(), TGridRect(4, 2, 4, 2));  // a plain key collapses it

  // Both option sets must leave Shift+Down as a plain move: the first because it has goEditing,
  // the second because it lacks goRangeSelect.
  for (TGridOptions options : {TGridOptions{goEditing, goRangeSelect}, TGridOptions{goVertLine}}) {
    Grid->SetOptions(options);
    Start(2, 2, 1);
    Automation::Key(Grid, VK_DOWN, {ssShift});
    EXPECT_EQ(Grid->Selection(), TGridRect(2, 3, 2, 3));
  }
}

// With whole rows selected, the horizontal keys scroll LeftCol instead of moving Col. End
// therefore reaches MaxLeftCol 6, while Col stays 3 throughout.
TEST_F(GridKeys, RowSelectScrollsSidewaysAndSelectsWholeRows) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goRowSelect});
  Grid->SetCol(3);
  Grid->SetRow(2);
  EXPECT_EQ(Grid->Selection(), TGridRect(1, 2, 9, 2));
  Automation::Key(Grid, VK_RIGHT);
  EXPECT_EQ(Grid->LeftCol(), 2);
  EXPECT_EQ(Grid->Col(), 3);
  Automation::Key(Grid, VK_END);
  EXPECT_EQ(Grid->LeftCol(), 6);
  Automation::Key(Grid, VK_HOME);
  EXPECT_EQ(Grid->LeftCol(), 1);
  Automation::Key(Grid, VK_DOWN, {ssShift});
  EXPECT_EQ(Grid->Selection(), TGridRect(1, 2, 9, 3));
  Automation::Key(Grid, VK_END, {ssCtrl});
  EXPECT_EQ(Grid->Row(), 29);
  EXPECT_EQ(Grid->Col(), 3);
}

// The handler refuses only row 3. Down from row 2 is refused, but Page Down's target, row 2 + 6 =
// 8, is accepted.
TEST_F(GridKeys, SelectCellCanRefuseAMoveAndOnKeyDownCanSwallowTheKey) {
  Grid->SetOnSelectCell([](TObject*, int, int ARow, bool& CanSelect) { CanSelect = ARow != 3; });
  Start(1, 2, 1);
  Automation::Key(Grid, VK_DOWN);
  EXPECT_EQ(Grid->Row(), 2);
  Automation::Key(Grid, VK_NEXT);  // the page target is allowed, the scroll happened anyway
  EXPECT_EQ(Grid->Row(), 8);

  // Setting Key to 0 swallows the key before the grid handles it, so the next Down leaves row 8
  // alone.
  Grid->SetOnKeyDown([](TObject*, WORD& Key, TShiftState) {
    if (Key == VK_DOWN) Key = 0;
  });
  Automation::Key(Grid, VK_DOWN);
  EXPECT_EQ(Grid->Row(), 8);
}

// goTabs and goEditing are added together, so this test does not show which option adds which
// flag.
TEST_F(GridKeys, TheGridAsksForArrowsAlwaysAndForTabOnlyWithGoTabs) {
  EXPECT_EQ(Grid->Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
  Grid->SetOptions(Grid->Options() + TGridOptions{goTabs, goEditing});
  EXPECT_EQ(Grid->Perform(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS);
}

// Grid has no goTabs here, so Tab reaches the form and moves the focus to the second grid placed
// below it.
TEST_F(GridKeys, WithoutGoTabsTabMovesTheFocusOn) {
  auto* other = new TDrawGrid(Form.get());
  other->SetParent(Form.get());
  other->SetBounds(0, 250, 100, 100);
  Grid->SetFocus();
  Automation::Key(Grid, VK_TAB);
  EXPECT_TRUE(other->Focused());
}

}  // namespace
