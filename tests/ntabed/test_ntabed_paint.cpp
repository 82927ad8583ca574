// The table editor's display probed at named pixels: cell backgrounds and text colours by state,
// mark and selection, the render hook, the corner, cells that hold no finite value, and a table of
// a million rows painted through its visible window only.
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "test_ntabed.h"

namespace {

using namespace vcl;
using namespace orv;
using nttest::EditorTest;
using testsupport::PixelIs;

class PaintTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Cell (c, r) holds c * 10 + r, so (2, 2) holds 22, which the render hook sees as "22.000".
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 4; ++r) Ed->SetElem(c, r, c * 10 + r);
    Ed->SetSelection(TGridRect(4, 4, 4, 4));  // table cell (3, 4)
    Settle();
  }
  // The grid rectangle of table cell (c, r).
  TRect Cell(int c, int r) { return Ed->CellRect(c + Ed->ColOffset(), r + Ed->RowOffset()); }
  // A pixel of the cell away from its text.
  TPoint Quiet(int c, int r) {
    // Two pixels in from the bottom-right corner, where no text is drawn, so the pixel shows the
    // background.
    const TRect b = Cell(c, r);
    return TPoint{b.Right - 2, b.Bottom - 2};
  }
  // Counts pixels exactly equal to Color after ColorToRGB; tests only require more than five, so
  // the text's exact shape does not matter.
  int Count(const TRect& R, TColor Color) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) n += C()->Pixels(x, y) == ColorToRGB(Color);
    return n;
  }
};

TEST_F(PaintTest, StatesMarksAndSelectionDecideColours) {
  Ed->SetElemMarkedA(1, 1, true);
  Ed->SetElemMarkedB(1, 2, true);
  Ed->SetElemMarkedA(1, 3, true);
  Ed->SetElemMarkedB(1, 3, true);
  Ed->SetElemMarkedA(3, 4, true);  // also selected
  // Grid (3, 4)-(4, 4) selects table (2, 4) and (3, 4): the unmarked one gets both range-selection
  // colours, the one marked A keeps its mark colour for text on the selection background.
  Ed->SetSelection(TGridRect(3, 4, 4, 4));
  Settle();
  struct Case {
    int c, r;
    TColor text, back;
  };
  for (const Case& k : {Case{1, 1, Ed->ColorMarkedA(), Ed->ColorBackground()},
                        Case{1, 2, Ed->ColorMarkedB(), Ed->ColorBackground()},
                        Case{1, 3, Ed->ColorMarkedBoth(), Ed->ColorBackground()},
                        Case{2, 1, Ed->ColorNormal(), Ed->ColorBackground()},
                        Case{2, 4, Ed->ColorRangeSelFG(), Ed->ColorRangeSelBG()},
                        Case{3, 4, Ed->ColorMarkedA(), Ed->ColorRangeSelBG()}}) {
    const TPoint q = Quiet(k.c, k.r);
    EXPECT_TRUE(PixelIs(C(), q.X, q.Y, k.back)) << k.c << "," << k.r;
    EXPECT_GT(Count(Cell(k.c, k.r), k.text), 5) << k.c << "," << k.r;
  }
}

TEST_F(PaintTest, BoldMarksWidenTheMarkedText) {
  Ed->SetElemMarkedA(1, 1, true);
  Ed->SetBoldMarks(false);
  Settle();
  const int thin = Count(Cell(1, 1), Ed->ColorMarkedA());
  Ed->SetBoldMarks(true);
  Settle();
  EXPECT_GT(Count(Cell(1, 1), Ed->ColorMarkedA()), thin);
}

TEST_F(PaintTest, TheRenderHookChangesTextColoursAndStyleOfTableCellsOnly) {
  std::set<std::pair<int, int>> seen;
  Ed->SetOnBeforeRenderCell([&](TObject*, int c, int r, std::string& Text, TColor& Fg, TColor& Bg, TFontStyles&) {
    seen.insert({c, r});
    if (c == 2 && r == 2) {
      EXPECT_EQ(Text, "22.000");
      Text = "WWWW";
      Fg = 0x0000C0;
      Bg = 0x00C0C0;
    }
  });
  Ed->Invalidate();
  Settle();
  // The hook reaches each of the 12 table cells and never the corner (0, 0).
  EXPECT_EQ(seen.size(), 12u);
  EXPECT_EQ(seen.count({0, 0}), 0u);
  const TPoint q = Quiet(2, 2);
  EXPECT_TRUE(PixelIs(C(), q.X, q.Y, 0x00C0C0));
  EXPECT_GT(Count(Cell(2, 2), 0x0000C0), 5);
}

TEST_F(PaintTest, CellsWithoutAFiniteValueShowTheirMarkers) {
  std::map<std::pair<int, int>, std::string> texts;
  Ed->SetOnBeforeRenderCell([&](TObject*, int c, int r, std::string& Text, TColor&, TColor&, TFontStyles&) {
    texts[{c, r}] = Text;
  });
  Ed->SetElem(1, 1, std::numeric_limits<double>::quiet_NaN());
  Ed->SetElem(1, 2, std::numeric_limits<double>::infinity());
  // NaN and infinity show "####", 1e200 shows asterisks, dtsNotANumber shows "-nan-" whatever the
  // value, and precision 99 in column 2 gives exponent form without throwing.
  Ed->SetElem(1, 3, 1e200);
  Ed->SetCellState(1, 4, dtsNotANumber);
  Ed->SetPrecision(2, 99);
  EXPECT_NO_THROW(Settle());
  EXPECT_EQ(texts[std::make_pair(1, 1)], "####");
  EXPECT_EQ(texts[std::make_pair(1, 2)], "####");
  EXPECT_EQ(texts[std::make_pair(1, 3)], "*********");
  EXPECT_EQ(texts[std::make_pair(1, 4)], "-nan-");
  EXPECT_EQ(texts[std::make_pair(2, 1)], " 2.1E+01");
}

TEST_F(PaintTest, TheCornerShowsTheCurrentCellOnAWindowBrush) {
  const TRect corner = Ed->CellRect(0, 0);
  // Near the corner's bottom-left edge the brush is the window colour, with text in the normal
  // colour drawn on it.
  EXPECT_TRUE(PixelIs(C(), corner.Left + 1, corner.Bottom - 2, clWindow));
  EXPECT_GT(Count(corner, Ed->ColorNormal()), 5);
  // A fixed name cell keeps the fixed colour around its shrunk text area.
  Ed->SetColName(1, "WWWWWWWWWWWWWWWWWWWW");
  Settle();
  const TRect head = Ed->CellRect(2, 0);
  // Near the right edge and top of column 1's header the fixed colour stays, even with a name
  // wider than the cell.
  EXPECT_TRUE(PixelIs(C(), head.Right - 3, head.Top + 8, Ed->ColorFixed()));
}

TEST_F(PaintTest, TheSelectedHeadersAreDrawnInTheSelectedColour) {
  Ed->SetRowName(4, "WWW");
  Ed->SetRowName(1, "WWW");
  Settle();
  // SetUp's selection is on row 4, so only that header's text uses the selected colour.
  EXPECT_GT(Count(Ed->CellRect(0, 4), Ed->ColorSelected()), 5);
  EXPECT_EQ(Count(Ed->CellRect(0, 1), Ed->ColorSelected()), 0);
  EXPECT_GT(Count(Ed->CellRect(0, 1), Ed->ColorNormal()), 5);
}

TEST_F(PaintTest, AMillionRowsPaintThroughTheVisibleWindow) {
  Ed->Redimension(10, 1000000);
  Ed->SetElem(10, 1000000, 7);
  int rendered = 0;
  std::set<int> rows;
  Ed->SetOnBeforeRenderCell([&](TObject*, int, int r, std::string&, TColor&, TColor&, TFontStyles&) {
    ++rendered;
    rows.insert(r);
  });
  Ed->SetTopRow(1000000);
  Ed->SetLeftCol(10);
  Settle();
  EXPECT_GT(rendered, 0);
  // Fewer than 200 render calls for 10 million cells: only the visible window is drawn, and it
  // reaches the last row.
  EXPECT_LT(rendered, 200);
  EXPECT_EQ(*rows.rbegin(), 1000000);
  EXPECT_EQ(Ed->CellText(10, 1000000), "7.000");
}

}  // namespace
