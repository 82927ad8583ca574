// The report list view's painting, probed at the pixels its rules name: shading, the password mask,
// truncation, check boxes and radio buttons, disabled and selected states, the raised frame of
// fixed cells, the headers with the sort arrow, the empty-table message and the inter-row line.
#include <cmath>
#include <vector>

#include "test_replist.h"

namespace {

using namespace vcl;
using namespace orv;
using rltest::AnyPixel;
using rltest::ShowsText;
using testsupport::PixelIs;

class PaintTest : public rltest::ViewTest {
 protected:
  // A pixel inside the data cell at grid (ACol, ARow), away from its text.
  TPoint Quiet(int ACol, int ARow) {
    const TRect r = PaintedCell(ACol, ARow);
    // Three pixels in from the bottom-right corner lies inside the cell but clear of left-aligned
    // text, so this pixel shows only the brush.
    return TPoint{r.Right - 3, r.Bottom - 3};
  }
  TRect TextRectOf(const TRect& Cell, int Shift = 0) {
    // Margins of the painted text area: 4 pixels from the left plus Shift (16 in a check column,
    // past the mark), 2 from the top and 6 from the right; OnDrawCellReceivesTheTextRectangle
    // compares the handler's rectangle with this.
    return TRect(Cell.Left + 4 + Shift, Cell.Top + 2, Cell.Right - 6, Cell.Bottom);
  }
};

// Pattern n shades runs of n data rows, then leaves the next n plain, starting shaded at row 1;
// pattern 0 shades nothing. Each row is probed at the quiet pixel of grid column 2.
TEST_F(PaintTest, RowsAreShadedInBlocksStartingWithTheFirst) {
  View->SetNrOfRows(6);
  View->SetBounds(0, 0, 400, 200);
  struct Case {
    int pattern;
    std::vector<bool> shaded;  // data rows 1..6
  };
  for (const Case& k : {Case{1, {true, false, true, false, true, false}},
                        Case{2, {true, true, false, false, true, true}},
                        Case{3, {true, true, true, false, false, false}},
                        Case{0, {false, false, false, false, false, false}}}) {
    View->SetRowColPattern(k.pattern);
    for (int r = 1; r <= 6; ++r) {
      const TPoint p = Quiet(2, r);
      EXPECT_TRUE(PixelIs(C(), p.X, p.Y, k.shaded[r - 1] ? View->ColorBkgdShaded() : View->ColorBkgdNormal()))
          << "pattern " << k.pattern << " row " << r;
    }
  }
}

TEST_F(PaintTest, APasswordColumnShowsSixAsterisksWhateverItHolds) {
  View->SetElem(2, 1, "my secret");
  View->SetColumnIsPwd(2, true);
  // Row 2 shows the same mask although it holds nothing, so the mask does not depend on content.
  for (int r = 1; r <= 2; ++r) {  // row 2 is empty
    EXPECT_EQ(View->DataCellLook(1, r).Text, "******");
    const TRect cell = PaintedCell(1, r);
    const TRect text = TextRectOf(cell);
    // Row 1 is expected shaded and row 2 plain.
    EXPECT_TRUE(ShowsText(C(), text, text.Left, text.Top - 1, "******", View->Font(), {}, View->ColorText(),
                          r == 1 ? View->ColorBkgdShaded() : View->ColorBkgdNormal()))
        << r;
  }
  // In a check column the first asterisk stands for a checked mark.
  View->SetColumnCheckMode(2, cmBox);
  // SetElem and the column setters count columns from 1 and grid calls count from 0, so grid
  // column 1 is data column 2. In this check column, empty row 2 shows its first asterisk as a
  // tick: (6, 8) is one of the tick points probed in CheckBoxesAndRadioButtonsShowTheirMarks.
  const TRect cell = PaintedCell(1, 2);
  EXPECT_TRUE(PixelIs(C(), cell.Left + 6, cell.Top + 8, View->ColorText()));
}

TEST_F(PaintTest, LongTextIsCutWithDotsOnTheSideOfItsAlignment) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz";
  View->SetElem(1, 1, text);
  View->SetElem(2, 1, text);
  View->SetColumnAlignment(2, taRightJustify);
  View->SetElem(3, 1, "short");

  TCanvas* c = C();
  c->Font()->Assign(View->Font());
  // Room for the text is the column width less 9 pixels of margin.
  const int avail = View->ColWidths(1) - 9;
  const int w = c->TextWidth(text.substr(1));
  // If the text fitted, no cut would happen and the expectations below would test nothing.
  ASSERT_LT(avail, w);
  // Letters kept: 26 scaled by avail over the width of the last 25 letters, minus 4, then rounded.
  // For example, avail 100 and w 200 give u = 9, so the left cut is abcdefghi... and the right cut
  // is a...rstuvwxyz.
  const int u = static_cast<int>(std::nearbyint(26.0 * avail / w - 4));

  const std::string left = View->DataCellLook(0, 1).Text;
  EXPECT_EQ(left, text.substr(0, u) + "...");
  const std::string right = View->DataCellLook(1, 1).Text;
  // A right-aligned cut keeps the first letter, then the dots, then the last u letters.
  EXPECT_EQ(right, "a..." + text.substr(26 - u));
  // Text that fits is left whole.
  EXPECT_EQ(View->DataCellLook(2, 1).Text, "short");

  View->Repaint();
  const TRect leftText = TextRectOf(PaintedCell(0, 1));
  EXPECT_TRUE(ShowsText(C(), leftText, leftText.Left, leftText.Top - 1, left, View->Font(), {}, View->ColorText(),
                        View->ColorBkgdShaded()));
  const TRect rightText = TextRectOf(PaintedCell(1, 1));
  // Repaint draws on this same canvas, so the view's font is set again before measuring.
  c->Font()->Assign(View->Font());
  const int width = c->TextWidth(right);
  // Right-aligned text ends at the right edge of the text rectangle.
  EXPECT_TRUE(ShowsText(C(), rightText, rightText.Right - width, rightText.Top - 1, right, View->Font(), {},
                        View->ColorText(), View->ColorBkgdShaded()));
}

TEST_F(PaintTest, CheckBoxesAndRadioButtonsShowTheirMarks) {
  View->SetColumnCheckMode(1, cmBox);
  View->SetColumnCheckMode(2, cmRadio);
  View->SetRowColPattern(0);
  View->SetElem(1, 1, "yes");
  View->SetElem(1, 2, "no");
  View->SetElemChecked(1, 1, true);
  View->SetElem(2, 1, "on");
  View->SetElem(2, 2, "off");
  View->SetElemChecked(2, 1, true);
  const TColor ink = View->ColorText(), bk = View->ColorBkgdNormal();

  const TRect box1 = PaintedCell(0, 1), box2 = PaintedCell(0, 2);
  for (const TRect& b : {box1, box2}) {
    // The box frame spans offsets 4 to 14 in shadow colour, and offset 15 is already background,
    // so the box is 11 pixels across.
    EXPECT_TRUE(PixelIs(C(), b.Left + 4, b.Top + 4, clBtnShadow));
    EXPECT_TRUE(PixelIs(C(), b.Left + 14, b.Top + 14, clBtnShadow));
    EXPECT_TRUE(PixelIs(C(), b.Left + 15, b.Top + 15, bk));
  }
  // These are points on the tick of the checked box in row 1.
  for (const TPoint p : {TPoint{6, 8}, TPoint{8, 10}, TPoint{12, 6}, TPoint{8, 12}, TPoint{12, 8}})
    EXPECT_TRUE(PixelIs(C(), box1.Left + p.X, box1.Top + p.Y, ink)) << p.X << "," << p.Y;
  EXPECT_TRUE(PixelIs(C(), box2.Left + 8, box2.Top + 10, bk));  // unchecked
  // The label starts 16 pixels further right, past the box.
  const TRect yes = TextRectOf(box1, 16);
  EXPECT_TRUE(ShowsText(C(), yes, yes.Left, yes.Top - 1, "yes", View->Font(), {}, ink, bk));

  const TRect radio1 = PaintedCell(1, 1), radio2 = PaintedCell(1, 2);
  for (const TRect& b : {radio1, radio2}) {
    // The circle's outline shows shadow at its top and left.
    EXPECT_TRUE(PixelIs(C(), b.Left + 9, b.Top + 4, clBtnShadow));
    EXPECT_TRUE(PixelIs(C(), b.Left + 4, b.Top + 9, clBtnShadow));
    EXPECT_TRUE(PixelIs(C(), b.Left + 4, b.Top + 4, bk));  // a circle leaves its corners
  }
  // These are points on the dot of the checked radio; (11, 7) lies just outside the dot and stays
  // background.
  for (const TPoint p : {TPoint{8, 7}, TPoint{7, 8}, TPoint{11, 10}, TPoint{10, 11}, TPoint{9, 9}})
    EXPECT_TRUE(PixelIs(C(), radio1.Left + p.X, radio1.Top + p.Y, ink)) << p.X << "," << p.Y;
  EXPECT_TRUE(PixelIs(C(), radio1.Left + 11, radio1.Top + 7, bk));
  EXPECT_TRUE(PixelIs(C(), radio2.Left + 9, radio2.Top + 9, bk));

  // Read-only marks: no frame, the mark stays.
  View->SetCheckMarksReadOnly(true);
  // Read-only removes the frame at (4, 4) but keeps the tick's ink.
  EXPECT_TRUE(PixelIs(C(), box1.Left + 4, box1.Top + 4, bk));
  EXPECT_TRUE(PixelIs(C(), box1.Left + 6, box1.Top + 8, ink));
}

TEST_F(PaintTest, AnEmptyCheckCellShowsNoBoxWhenEmptyBoxesAreOff) {
  View->SetColumnCheckMode(3, cmBox);
  View->SetRowColPattern(0);
  View->SetElem(3, 1, "x");
  View->SetElemChecked(3, 2, false);  // only the check character
  // An unchecked element stores one space, so row 2 holds only the check character while row 3
  // holds nothing.
  ASSERT_EQ(View->FRLData->Strings->GetString(3, 2), " ");
  // With empty boxes shown, all three rows draw a frame.
  for (int r = 1; r <= 3; ++r) EXPECT_TRUE(PixelIs(C(), PaintedCell(2, r).Left + 4, PaintedCell(2, r).Top + 4, clBtnShadow)) << r;
  View->SetShowEmptyCheckBoxes(false);
  // With empty boxes off, the frame stays only where the cell has text.
  EXPECT_TRUE(PixelIs(C(), PaintedCell(2, 1).Left + 4, PaintedCell(2, 1).Top + 4, clBtnShadow));
  for (int r = 2; r <= 3; ++r) {
    const TRect cell = PaintedCell(2, r);
    EXPECT_TRUE(PixelIs(C(), cell.Left + 4, cell.Top + 4, View->ColorBkgdNormal())) << r;
    // No shadow pixel may appear anywhere in the cell, leaving out its last column and row.
    EXPECT_FALSE(AnyPixel(C(), TRect(cell.Left, cell.Top, cell.Right - 1, cell.Bottom - 1), clBtnShadow)) << r;
  }
}

TEST_F(PaintTest, ADisabledViewDrawsAllTextInactiveWithoutSelectionOrHighlight) {
  View->SetElem(1, 1, "Text");
  View->SetElem(1, 2, "More");
  View->FRLData->Strings->SetRowAttrib(1, 128);  // selected
  View->SetHighLightRow(2);
  View->SetColumnCheckMode(2, cmBox);
  View->SetElemChecked(2, 1, true);
  View->SetEnabled(false);
  // Disabling overrides both the selection of row 1 and the highlight of row 2: the font becomes
  // the inactive caption colour, and the brush falls back to the row's shading.
  View->Repaint();
  for (int r = 1; r <= 2; ++r) {
    const auto look = View->DataCellLook(0, r);
    EXPECT_EQ(look.FontColor, clInactiveCaption);
    EXPECT_EQ(look.BrushColor, r == 1 ? View->ColorBkgdShaded() : View->ColorBkgdNormal());
    const TRect text = TextRectOf(PaintedCell(0, r));
    EXPECT_TRUE(AnyPixel(C(), text, clInactiveCaption)) << r;
    EXPECT_FALSE(AnyPixel(C(), text, View->ColorText())) << r;
  }
  const TRect box = PaintedCell(1, 1);
  // The frame and the tick of the check box take the inactive colour as well.
  EXPECT_TRUE(PixelIs(C(), box.Left + 4, box.Top + 4, clInactiveCaption));
  EXPECT_TRUE(PixelIs(C(), box.Left + 6, box.Top + 8, clInactiveCaption));
}

TEST_F(PaintTest, SelectionDisabledRowsAndHighlightChooseTheColours) {
  TStringArray* s = View->FRLData->Strings;
  s->SetRowAttrib(1, 128);
  // Row 1 is selected, row 2 is selected with bit 64 added, and data column 3 (grid column 2) is
  // selected.
  s->SetRowAttrib(2, 64 | 128);
  s->SetColAttrib(3, 128);
  View->SetColorSelectedCol(clAqua);
  View->SetColorSelectedBoth(clLime);
  View->SetHighLightRow(4);
  View->SetHighLightBold(true);
  struct Case {
    int col, row;
    TColor brush, font;
    bool bold;
  };
  // A cell in both a selected row and a selected column takes the both colour. The extra bit on
  // row 2 makes the disabled colours win over selection. Highlighted row 4 wins over the column
  // selection and is the only bold case. Cell (1, 3) has no state and keeps the row's shading.
  for (const Case& k : {Case{0, 1, View->ColorSelectedRow(), View->ColorSelectedRowText(), false},
                        Case{2, 1, clLime, View->ColorSelectedBothText(), false},
                        Case{0, 2, View->ColorDisabledBkgd(), View->ColorDisabledText(), false},
                        Case{2, 2, View->ColorDisabledBkgd(), View->ColorDisabledText(), false},
                        Case{2, 3, clAqua, View->ColorSelectedColText(), false},
                        Case{2, 4, View->ColorHigh(), View->ColorHighText(), true},
                        Case{1, 3, View->ColorBkgdShaded(), View->ColorText(), false}}) {
    const auto look = View->DataCellLook(k.col, k.row);
    EXPECT_EQ(look.BrushColor, k.brush) << k.col << "," << k.row;
    EXPECT_EQ(look.FontColor, k.font) << k.col << "," << k.row;
    EXPECT_EQ(look.FontStyles.Contains(fsBold), k.bold) << k.col << "," << k.row;
    const TPoint p = Quiet(k.col, k.row);
    // The brush colour also fills the painted cell.
    EXPECT_TRUE(PixelIs(C(), p.X, p.Y, k.brush)) << k.col << "," << k.row;
  }
  // Bold stays with the highlighted cell.
  EXPECT_FALSE(View->DataCellLook(2, 3).FontStyles.Contains(fsBold));
  // Highlighting data column 1 colours grid column 0, even in row 3, which has no other state
  // there.
  View->SetHighLightRow(0);
  View->SetHighLightColumn(1);
  EXPECT_EQ(View->DataCellLook(0, 3).BrushColor, View->ColorHigh());
}

TEST_F(PaintTest, FixedColumnCellsGetTheHeaderColourAndARaisedFrame) {
  View->SetFixedFirstColumn(true);
  const TRect cell = View->CellRect(0, 2);  // fixed: not widened
  // Raised frame: white on the left and top edges, grey on the right and bottom, and the header
  // colour inside.
  EXPECT_TRUE(PixelIs(C(), cell.Left, cell.Top + 5, clWhite));
  EXPECT_TRUE(PixelIs(C(), cell.Left + 10, cell.Top, clWhite));
  EXPECT_TRUE(PixelIs(C(), cell.Right - 1, cell.Top + 5, clGray));
  EXPECT_TRUE(PixelIs(C(), cell.Left + 10, cell.Bottom - 1, clGray));
  EXPECT_TRUE(PixelIs(C(), cell.Left + 30, cell.Top + 10, View->ColorColumnHd()));
}

TEST_F(PaintTest, OnBeforeRenderCellChangesColoursAndText) {
  View->SetElem(1, 1, "plain");
  // The colour and text parameters are references, so assigning them changes what is painted; only
  // grid cell (0, 1) is edited.
  View->SetOnBeforeRenderCell([&](TObject* Sender, int ACol, int ARow, TColor&, TColor& Brush, TColor& Font,
                                  TFontStyles&, std::string& Text) {
    EXPECT_EQ(Sender, View);
    if (ACol == 1 && ARow == 1) {
      Brush = clYellow;
      Font = clRed;
      Text = "Ü!";
    }
  });
  View->Repaint();
  const auto look = View->DataCellLook(0, 1);
  EXPECT_EQ(look.Text, "\xDC!");  // ANSI inside
  const TRect text = TextRectOf(PaintedCell(0, 1));
  // The painted glyphs match the handler's text, red on yellow.
  EXPECT_TRUE(ShowsText(C(), text, text.Left, text.Top - 1, "Ü!", View->Font(), {}, clRed, clYellow));
  // The neighbouring cell (1, 1) is untouched and keeps the row's shading.
  const TPoint p = Quiet(1, 1);
  EXPECT_TRUE(PixelIs(C(), p.X, p.Y, View->ColorBkgdShaded()));
}

TEST_F(PaintTest, OnDrawCellReceivesTheTextRectangle) {
  View->SetColumnCheckMode(2, cmBox);
  std::vector<std::pair<TGridCoord, TRect>> seen;
  View->SetOnDrawCell([&](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    seen.push_back({TGridCoord{ACol, ARow}, Rect});
  });
  View->Repaint();
  auto rectOf = [&](int c, int r) {
    for (const auto& e : seen)
      if (e.first == TGridCoord{c, r}) return e.second;
    // A cell that was never drawn yields an empty rectangle, which fails the comparisons below.
    return TRect();
  };
  EXPECT_EQ(rectOf(0, 1), TextRectOf(PaintedCell(0, 1)));
  // The check column's rectangle starts 16 pixels further right.
  EXPECT_EQ(rectOf(1, 1), TextRectOf(PaintedCell(1, 1), 16));
  // The header cell's rectangle follows the same margins, taken from CellRect.
  EXPECT_EQ(rectOf(0, 0), TextRectOf(View->CellRect(0, 0)));
}

TEST_F(PaintTest, TheSortArrowPointsTheWayOfTheSort) {
  // Data column 2 holds 4, 3, 2, 1 from row 1 downward.
  for (int r = 1; r <= 4; ++r) View->SetElem(2, r, std::to_string(5 - r));
  TCanvas* c = C();
  auto arrowCentre = [&] {
    c->Font()->Assign(View->Font());
    const TRect cell = View->CellRect(1, 0);
    // The arrow's centre is 10 pixels past the header text C-2, which starts after the 4-pixel
    // margin. Vertically it sits half a text height below the 2-pixel top margin.
    const int x0 = cell.Left + 4 + c->TextWidth("C-2") + 10;
    const int y0 = cell.Top + 2 + c->TextHeight("C-2") / 2;
    return TPoint{x0, y0};
  };
  // Sorting with the third argument true is expected to draw the upward arrow.
  View->FRLData->Sort(2, -1, true);
  View->Repaint();
  TPoint p = arrowCentre();
  // Upward: apex at the top, white base at the bottom.
  EXPECT_TRUE(PixelIs(C(), p.X, p.Y - 3, clWhite));
  EXPECT_TRUE(PixelIs(C(), p.X - 4, p.Y + 3, clGray));
  EXPECT_TRUE(PixelIs(C(), p.X - 2, p.Y + 3, clWhite));
  EXPECT_TRUE(PixelIs(C(), p.X + 2, p.Y + 3, clWhite));
  // Beside the apex the header colour shows, so the top of the arrow is narrow.
  EXPECT_TRUE(PixelIs(C(), p.X - 3, p.Y - 3, View->ColorColumnHd()));

  View->FRLData->Sort(2, -1, false);
  View->Repaint();
  p = arrowCentre();
  // Downward: grey base at the top, apex at the bottom.
  EXPECT_TRUE(PixelIs(C(), p.X - 2, p.Y - 3, clGray));
  EXPECT_TRUE(PixelIs(C(), p.X + 2, p.Y - 3, clGray));
  EXPECT_TRUE(PixelIs(C(), p.X + 4, p.Y - 3, clWhite));
  EXPECT_TRUE(PixelIs(C(), p.X, p.Y + 3, clGray));
  // Beside the lower apex the header colour shows.
  EXPECT_TRUE(PixelIs(C(), p.X - 3, p.Y + 3, View->ColorColumnHd()));

  // No arrow on another column's header.
  const TRect other = View->CellRect(2, 0);
  // Starting 30 pixels in and stopping short of the edges keeps the header's own grey frame out of
  // the search.
  EXPECT_FALSE(AnyPixel(C(), TRect(other.Left + 30, other.Top + 1, other.Right - 2, other.Bottom - 2), clGray));
}

TEST_F(PaintTest, AHeaderRunningIntoTheArrowIsCut) {
  View->SetHeader(2, "A rather long heading");
  View->FRLData->Sort(2, -1, true);
  View->Repaint();
  TCanvas* c = C();
  c->Font()->Assign(View->Font());
  const std::string name = "A rather long heading";
  // Room for header text: the column width less 9 pixels of margin and a further 13 held beside
  // the arrow.
  const int avail = View->ColWidths(2) - 13 - 9;
  const int width = c->TextWidth(name);
  ASSERT_LT(avail, width);
  // The heading's 21 characters are scaled by avail over width, minus 3. For example, avail 60 and
  // width 120 give 7.5, which nearbyint rounds to even 8, showing "A rather...".
  const int k = static_cast<int>(std::nearbyint(21.0 * avail / width - 3));
  const std::string shown = name.substr(0, k) + "...";
  const TRect cell = View->CellRect(1, 0);
  // The text only; the frame and the arrow lie outside this band.
  const TRect band(cell.Left + 1, cell.Top + 1, cell.Left + 4 + c->TextWidth(shown), cell.Bottom - 1);
  EXPECT_TRUE(ShowsText(C(), band, cell.Left + 4, cell.Top + 2, shown, View->Font(), {}, View->ColorColumnHdText(),
                        View->ColorColumnHd()));
}

TEST_F(PaintTest, TheCommonHeaderSpansTheVisibleColumnsLineByLine) {
  View->SetCommonHeaderVisible(true);
  View->SetCommonHeaderHeight(60);
  View->SetCommonHeaderAlignment(taLeftJustify);
  View->SetCommonHeader("One\nTwo\nThree");
  View->Repaint();
  TCanvas* c = C();
  c->Font()->Assign(View->Font());
  // Each line sits one text height below the last, starting 2 pixels down.
  const int h = c->TextHeight("One");
  for (int i = 0; i < 3; ++i) {
    const TRect band(4, 2 + i * h, 60, 2 + i * h + h - 2);
    EXPECT_TRUE(AnyPixel(C(), band, clBlack)) << "line " << i + 1;
  }
  // r0 is the right edge of grid column 4, where the common header's frame ends.
  const int r0 = View->CellRect(4, 0).Right;
  EXPECT_TRUE(PixelIs(C(), 0, 30, clWhite));
  EXPECT_TRUE(PixelIs(C(), 200, 0, clWhite));
  // The frame is grey at r0 - 1 on the right and at y 59 along the bottom, the last row of the
  // 60-pixel header.
  EXPECT_TRUE(PixelIs(C(), r0 - 1, 30, clGray));
  EXPECT_TRUE(PixelIs(C(), 200, 59, clGray));
  // One pixel past the frame, black is expected.
  EXPECT_TRUE(PixelIs(C(), r0, 30, clBlack));
  EXPECT_TRUE(PixelIs(C(), 200, 40, View->ColorCommonHd()));  // between column borders too
}

TEST_F(PaintTest, AnEmptyTableShowsItsMessageCentredBelowTheHeadRows) {
  View->SetEmptyMessage("Nothing here|at all");
  View->SetColorEmptyMsg(clMaroon);
  View->SetNrOfRows(0);
  TCanvas* c = C();
  for (bool common : {false, true}) {
    View->SetCommonHeaderVisible(common);
    View->Repaint();
    // y is the bottom of the head rows: 20 with the column headers alone, 40 with the common
    // header added.
    const int y = common ? 40 : 20;
    c->Font()->Assign(View->Font());
    // Measured on the whole string, h serves as the height of one line.
    const int h = c->TextHeight("Nothing here|at all");
    const int top = y - 2 * h;
    const char* lines[] = {"Nothing here", "at all"};
    for (int i = 0; i < 2; ++i) {
      const int w = c->TextWidth(lines[i]);
      const int x = (400 - w) / 2;
      const int ly = top - 2 + (300 - top - h) / 2 + i * h;
      // Each line must start below the head rows.
      EXPECT_GE(ly, y);
      EXPECT_TRUE(ShowsText(C(), TRect(x, ly, x + w, ly + h), x, ly, lines[i], View->Font(), {}, clMaroon,
                            View->Color()))
          << lines[i] << (common ? " below two head rows" : "");
    }
    // The rest of the empty area is the view colour, while the head rows keep the header colour.
    EXPECT_TRUE(PixelIs(C(), 5, y, View->Color()));
    EXPECT_TRUE(PixelIs(C(), 390, 290, View->Color()));
    EXPECT_TRUE(PixelIs(C(), 30, y - 5, View->ColorColumnHd()));
  }
}

TEST_F(PaintTest, TheInterRowLineLiesOnTheUpperEdgeOfItsRow) {
  View->SetNrOfRows(20);
  View->SetInterRowIndicatorPos(3);
  // y = head rows (20) + (3 - TopRow) x (row height + line) = 70; a 3-pixel pen covers 69..71.
  for (int y : {69, 70, 71}) EXPECT_TRUE(PixelIs(C(), 100, y, clRed)) << y;
  // Nothing red appears below the pen.
  EXPECT_FALSE(AnyPixel(C(), TRect(0, 73, 400, 300), clRed));
  View->SetTopRow(5);
  View->Repaint();
  // With row 5 on top, row 3 is scrolled out of view and no line is drawn.
  EXPECT_FALSE(AnyPixel(C(), TRect(0, 0, 400, 300), clRed));
  View->SetInterRowIndicatorPos(21);  // below the last row is allowed
  View->SetTopRow(15);
  View->Repaint();
  // Position 21 with row 15 on top draws the line below row 20.
  EXPECT_TRUE(AnyPixel(C(), TRect(0, 20, 400, 300), clRed));
}

TEST_F(PaintTest, ScrollingInvalidatesAndRaisesOnTopLeftChanged) {
  View->SetNrOfRows(100);
  int calls = 0;
  View->SetOnTopLeftChanged([&](TObject*) { ++calls; });
  // The counter is reset so that only paints caused by scrolling count.
  View->Paints = 0;
  View->SetTopRow(50);
  // The handler fires during SetTopRow itself, exactly once.
  EXPECT_EQ(calls, 1);
  // The repaint is queued, so messages must be processed before any paint is counted.
  Application->ProcessMessages();
  EXPECT_GE(View->Paints, 1);
}

TEST_F(PaintTest, NothingIsDrawnWhilePaintIsSuppressed) {
  View->SetSuppressPaint(true);
  // Changing a colour while painting is suppressed must leave the screen as it was.
  View->SetColorBkgdShaded(clYellow);
  const TPoint p = Quiet(0, 1);
  EXPECT_TRUE(PixelIs(C(), p.X, p.Y, 0xF0EFE8));  // the former shading
  View->SetSuppressPaint(false);
  // Lifting suppression repaints with the new shading.
  EXPECT_TRUE(PixelIs(C(), p.X, p.Y, clYellow));
}

TEST_F(PaintTest, ColumnsNarrowerThanTheirMarginsStillPaint) {
  // Empty and multi-line names, a sorted column of 3 pixels, a check column of none.
  View->FRLData->Sort(2, -1, true);  // on empty cells: the order stays
  View->SetHeader(2, "");
  View->SetHeader(3, "two\nlines");
  View->SetColumnCheckMode(4, cmBox);
  View->SetElem(2, 1, "text in a sliver");
  View->SetElem(4, 1, "boxed");
  View->SetElemChecked(4, 1, true);
  View->SetColWidths(2, 3);
  View->SetColWidths(3, 5);
  View->SetColWidths(4, 0);
  // Sorting on empty cells still records column 2 as the last sorted column.
  ASSERT_EQ(View->LastSortColumn(), 2);
  View->Repaint();
  // Even a 3-pixel column keeps one letter and the dots.
  EXPECT_EQ(View->DataCellLook(1, 1).Text, "t...");
  // In the zero-width check column, the checked cell still shows X before the dots.
  EXPECT_EQ(View->DataCellLook(3, 1).Text, "X...");
}

}  // namespace
