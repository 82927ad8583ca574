// The string grid: its sparse cells, their drawing and editing hooks, and how they follow moved
// and removed columns and rows.
#include "grid_test.h"

namespace {

using namespace vcl;
using gridtest::GridTest;

class TOpenStringGrid : public TStringGrid {
 public:
  using TStringGrid::TStringGrid;
  using TStringGrid::GetEditText;
  using TStringGrid::SetEditText;
};

class StringGrid : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Grid->Hide();
    S = new TOpenStringGrid(Form.get());
    S->SetParent(Form.get());
    S->SetBorderStyle(bsNone);
    S->SetBounds(0, 0, 400, 300);
  }
  TOpenStringGrid* S = nullptr;
};

TEST_F(StringGrid, CellsAndObjectsAreKeptPerCellAndCheckedAgainstTheGrid) {
  TObject tag;
  S->SetCells(2, 3, "abc");
  S->SetObjects(2, 3, &tag);
  S->SetCells(0, 0, "corner");
  EXPECT_EQ(S->Cells(2, 3), "abc");
  EXPECT_EQ(S->Objects(2, 3), &tag);
  EXPECT_EQ(S->Cells(3, 2), "");
  EXPECT_EQ(S->Objects(3, 2), nullptr);
  EXPECT_EQ(S->Cells(0, 0), "corner");
  S->SetCells(2, 3, "");
  EXPECT_EQ(S->Objects(2, 3), &tag);  // emptying the text keeps the object
  EXPECT_THROW(S->Cells(5, 0), EInvalidGridOperation);
  EXPECT_THROW(S->SetCells(0, -1, "x"), EInvalidGridOperation);
}

TEST_F(StringGrid, CellsFollowMovesAndVanishWithRemovedColumnsAndRows) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) S->SetCells(c, r, std::to_string(c) + std::to_string(r));
  S->MoveColumn(1, 3);
  EXPECT_EQ(S->Cells(3, 2), "12");
  EXPECT_EQ(S->Cells(1, 2), "22");
  EXPECT_EQ(S->Cells(2, 2), "32");
  S->MoveRow(4, 0);
  EXPECT_EQ(S->Cells(0, 0), "04");
  EXPECT_EQ(S->Cells(0, 1), "00");
  S->SetRowCount(2);
  S->SetColCount(2);
  S->SetRowCount(5);
  S->SetColCount(5);
  EXPECT_EQ(S->Cells(0, 1), "00");
  EXPECT_EQ(S->Cells(4, 4), "");
  EXPECT_EQ(S->Cells(0, 3), "");
}

TEST_F(StringGrid, EditHooksReadAndWriteCellsThroughTheEvents) {
  S->SetCells(1, 1, "old");
  S->SetOnGetEditText([](TObject*, int, int, std::string& Value) { Value += "!"; });
  std::string relayed;
  S->SetOnSetEditText([&](TObject*, int, int, const std::string& Value) { relayed = Value; });
  EXPECT_EQ(S->GetEditText(1, 1), "old!");
  S->SetEditText(1, 1, "new");
  EXPECT_EQ(S->Cells(1, 1), "new");
  EXPECT_EQ(relayed, "new");
}

TEST_F(StringGrid, DefaultDrawingDrawsTheTextInsideItsCellBeforeOnDrawCell) {
  // A descendant that paints each cell lime first, so only what the string grid adds shows dark.
  struct Lime : TStringGrid {
    using TStringGrid::TStringGrid;
    void DrawCell(int c, int r, const TRect& R, TGridDrawState s) override {
      Canvas()->Brush()->SetColor(clLime);
      Canvas()->FillRect(R);
      TStringGrid::DrawCell(c, r, R, s);
    }
  };
  S->Hide();
  auto* g = new Lime(Form.get());
  g->SetParent(Form.get());
  g->SetBorderStyle(bsNone);
  g->SetBounds(0, 0, 400, 300);
  g->SetCells(2, 2, "WWWW");
  auto darkIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Form->Canvas()->Pixels(x, y) == clBlack ? 1 : 0;
    return n;
  };
  // Cell (2, 2) covers 130..193 x 50..73; its text starts two pixels in.
  g->Repaint();
  EXPECT_GT(darkIn(132, 52, 193, 73), 10);
  EXPECT_EQ(darkIn(195, 50, 258, 73), 0);  // nothing spills into the next cell
  g->SetDefaultDrawing(false);
  g->Repaint();
  EXPECT_EQ(darkIn(130, 50, 194, 74), 0);
  g->SetDefaultDrawing(true);
  g->SetOnDrawCell([&](TObject*, int, int, TRect R, TGridDrawState) { g->Canvas()->FillRect(R); });
  g->Repaint();
  EXPECT_EQ(darkIn(130, 50, 194, 74), 0);  // the handler drew over the text
}

}  // namespace
