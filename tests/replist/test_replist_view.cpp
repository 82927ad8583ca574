// The report list view's state: a new view, the grid layout with head rows and column order, the
// write behaviour of its properties, the data interface, the row operations, Assign and the change
// relay.
#include <functional>
#include <vector>

#include "test_replist.h"
#include "vcl/streaming.h"

namespace {

using namespace vcl;
using namespace orv;
using rltest::TTestView;
using rltest::ViewTest;

TEST_F(ViewTest, ANewViewHasFiveNamedColumnsFourRowsAndOneHeadRow) {
  // A view with no owner and no window starts with painting suppressed.
  TReportListView fresh(nullptr);
  EXPECT_TRUE(fresh.SuppressPaint());  // no window yet
  EXPECT_EQ(fresh.NrOfColumns(), 5);
  EXPECT_EQ(fresh.NrOfRows(), 4);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(fresh.Header(c), "C-" + std::to_string(c));
  EXPECT_EQ(fresh.CountHeadRows(), 1);
  // Five grid columns for five data columns, and five grid rows for one head row plus four data
  // rows.
  EXPECT_EQ(fresh.ColCount(), 5);
  EXPECT_EQ(fresh.RowCount(), 5);
  EXPECT_EQ(fresh.FixedRows(), 1);
  EXPECT_EQ(fresh.FixedCols(), 0);
  EXPECT_FALSE(fresh.DefaultDrawing());
  // Default drawing is off, and the grid selects whole rows and lets columns be sized.
  EXPECT_EQ(fresh.Options(),
            (TGridOptions{goFixedVertLine, goFixedHorzLine, goColSizing, goRowSelect, goThumbTracking}));
  // The column header row is as high as ColumnHeadersHeight says from the start.
  EXPECT_EQ(fresh.RowHeights(0), 20);
  // Data rows keep the grid's default height.
  EXPECT_EQ(fresh.RowHeights(1), fresh.DefaultRowHeight());
  EXPECT_EQ(fresh.TopRow(), 1);
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(fresh.ColumnOrder(c), c);
    EXPECT_EQ(fresh.ColumnAlignment(c), taLeftJustify);
    EXPECT_FALSE(fresh.ColumnIsPwd(c));
    EXPECT_FALSE(fresh.ColumnEditable(c));
  }
  EXPECT_EQ(fresh.Elem(1, 1), "");
  EXPECT_EQ(fresh.CommonHeader(), "ORV Report Listview");

  EXPECT_FALSE(View->SuppressPaint());  // CreateWnd switched painting on
}

// Pins every property default, so a changed default shows up here; FixedColor starts equal to
// ColorColumnHd.
TEST_F(ViewTest, InitialValuesOfTheProperties) {
  EXPECT_FALSE(View->AutoAdvance());
  EXPECT_EQ(View->ColorHigh(), 0xCC9966u);
  EXPECT_EQ(View->ColorHighText(), clWhite);
  EXPECT_EQ(View->ColorText(), 0x002000u);
  EXPECT_EQ(View->ColorBkgdNormal(), clWhite);
  EXPECT_EQ(View->ColorBkgdShaded(), 0xF0EFE8u);
  EXPECT_EQ(View->ColorColumnHd(), clBtnFace);
  EXPECT_EQ(View->FixedColor(), clBtnFace);
  EXPECT_EQ(View->ColorColumnHdText(), clBlack);
  EXPECT_EQ(View->ColorCommonHd(), clBtnFace);
  EXPECT_EQ(View->ColorCommonHdText(), clBlack);
  EXPECT_EQ(View->ColorDisabledBkgd(), 0xF0F0F0u);
  EXPECT_EQ(View->ColorDisabledText(), clSilver);
  EXPECT_EQ(View->ColorSelectedRow(), 0x94BAEDu);
  EXPECT_EQ(View->ColorSelectedRowText(), clNavy);
  EXPECT_EQ(View->ColorSelectedCol(), clBlack);
  EXPECT_EQ(View->ColorSelectedBoth(), clBlack);
  EXPECT_EQ(View->ColorEmptyMsg(), clBlack);
  EXPECT_EQ(View->CommonHeaderAlignment(), taCenter);
  EXPECT_FALSE(View->CommonHeaderVisible());
  EXPECT_TRUE(View->ColumnHeadersVisible());
  EXPECT_EQ(View->CommonHeaderHeight(), 20);
  EXPECT_EQ(View->ColumnHeadersHeight(), 20);
  EXPECT_EQ(View->EmptyMessage(), "");
  EXPECT_FALSE(View->FixedFirstColumn());
  EXPECT_EQ(View->HighLightRow(), 0);
  EXPECT_EQ(View->HighLightColumn(), 0);
  EXPECT_FALSE(View->HighLightBold());
  EXPECT_EQ(View->InterRowIndicatorColor(), clRed);
  EXPECT_EQ(View->InterRowIndicatorWidth(), 3);
  EXPECT_EQ(View->InterRowIndicatorPos(), 0);
  EXPECT_EQ(View->RowColPattern(), 1);
  EXPECT_EQ(View->RowSelectMode(), 1);
  EXPECT_TRUE(View->ShowEmptyCheckBoxes());
  EXPECT_TRUE(View->SortEnabled());
  EXPECT_TRUE(View->UseCtrlForMultiSel());
  EXPECT_FALSE(View->CheckMarksReadOnly());
  EXPECT_EQ(View->LastSortColumn(), -1);
}

TEST_F(ViewTest, HeaderHeightsAreClampedAndApplied) {
  struct Case {
    int given, stored;
  };
  // Heights are clamped to 8 to 127: 200 is stored as 127 and 3 as 8, while the bounds and 33
  // stay. With the common header hidden, grid row 0 takes the column header height, and the common
  // header height is clamped the same way.
  for (const Case& k : {Case{200, 127}, Case{3, 8}, Case{127, 127}, Case{8, 8}, Case{33, 33}}) {
    View->SetColumnHeadersHeight(k.given);
    EXPECT_EQ(View->ColumnHeadersHeight(), k.stored) << k.given;
    EXPECT_EQ(View->RowHeights(0), k.stored) << k.given;
    View->SetCommonHeaderHeight(k.given);
    EXPECT_EQ(View->CommonHeaderHeight(), k.stored) << k.given;
  }
}

TEST_F(ViewTest, HeadRowsFollowTheHeaderVisibility) {
  View->SetCommonHeaderHeight(30);
  View->SetColumnHeadersHeight(15);
  struct Case {
    bool common, columns;
    int head, row0, row1;
  };
  const int def = View->DefaultRowHeight();
  // Each visible header adds one fixed head row. With both shown, row 0 gets the common header's
  // 30 and row 1 the column headers' 15; with one header, row 0 takes it and row 1 is a data row
  // of default height; with none, every row has the default height.
  for (const Case& k : {Case{true, true, 2, 30, 15}, Case{true, false, 1, 30, def}, Case{false, true, 1, 15, def},
                        Case{false, false, 0, def, def}}) {
    View->SetCommonHeaderVisible(k.common);
    View->SetColumnHeadersVisible(k.columns);
    EXPECT_EQ(View->CountHeadRows(), k.head);
    EXPECT_EQ(View->FixedRows(), k.head);
    EXPECT_EQ(View->RowCount(), k.head + 4);
    EXPECT_EQ(View->RowHeights(0), k.row0);
    EXPECT_EQ(View->RowHeights(1), k.row1);
  }
}

TEST_F(ViewTest, CommonHeaderWithNoRowsGivesThreeGridRows) {
  // Without data rows the grid still keeps one row below the two fixed head rows, so RowCount is 3
  // for no row and for one row; seven rows give 2 + 7 = 9.
  View->SetNrOfRows(0);
  View->SetCommonHeaderVisible(true);
  EXPECT_EQ(View->RowCount(), 3);
  EXPECT_EQ(View->FixedRows(), 2);
  // The column header row keeps its own height also without rows.
  EXPECT_EQ(View->RowHeights(0), 20);
  // Grid row 1 is the column header row under the common header, at its height of 20.
  EXPECT_EQ(View->RowHeights(1), 20);
  View->SetNrOfRows(1);
  EXPECT_EQ(View->RowCount(), 3);
  View->SetNrOfRows(7);
  EXPECT_EQ(View->RowCount(), 9);
}

TEST_F(ViewTest, SetNrOfRowsResizesClearsTheSelectionAndRaisesOnChangeSetup) {
  int setups = 0;
  View->SetOnChangeSetup([&](TObject* Sender) {
    EXPECT_EQ(Sender, View);
    ++setups;
  });
  View->SetSelection(TGridRect(1, 2, 3, 3));
  // A negative count is taken as zero; the grid keeps one empty row under the head row, so
  // RowCount is 2, and the selection is reset to (0, 0, 0, 0).
  View->SetNrOfRows(-3);
  EXPECT_EQ(View->NrOfRows(), 0);
  EXPECT_EQ(View->RowCount(), 2);
  EXPECT_EQ(View->Selection(), TGridRect(0, 0, 0, 0));
  // The whole resize raises one OnChangeSetup.
  EXPECT_EQ(setups, 1);
  // AddRow returns the new row number and uses the row the grid already kept, so RowCount stays 2.
  EXPECT_EQ(View->AddRow(), 1);
  EXPECT_EQ(View->RowCount(), 2);
}

TEST_F(ViewTest, SetNrOfColumnsWidensNewColumnsResetsTheOrderAndScrollsToTheTop) {
  View->SetNrOfRows(50);
  View->SetNrOfColumns(3);
  // TCustomGrid:: calls address grid columns; the view's own ColWidths takes data columns, which
  // differ once the column order changes.
  View->TCustomGrid::SetColWidths(2, 90);
  View->SetColumnAlignment(2, taRightJustify);
  View->SetColumnIsPwd(3, true);
  View->SetColumnEditable(1, true);
  View->SetHeader(2, "Keep");
  ASSERT_TRUE(View->SetColumnOrder({3, 1, 2}));
  // Scrolled down so the resize below must bring TopRow back to 1.
  View->SetTopRow(20);
  ASSERT_EQ(View->TopRow(), 20);
  int setups = 0;
  View->SetOnChangeSetup([&](TObject*) { ++setups; });

  // Grid columns 3 to 5 are new and get 90 like grid column 2, the old last column, while grid
  // column 1 keeps the default width. Existing columns keep their settings, new ones get defaults,
  // the order goes back to 1 to 6, and one OnChangeSetup is raised.
  View->SetNrOfColumns(6);
  EXPECT_EQ(View->ColCount(), 6);
  for (int c = 2; c < 6; ++c) EXPECT_EQ(View->TCustomGrid::ColWidths(c), 90) << c;
  EXPECT_EQ(View->TCustomGrid::ColWidths(1), View->DefaultColWidth());
  EXPECT_EQ(View->ColumnAlignment(2), taRightJustify);
  EXPECT_TRUE(View->ColumnIsPwd(3));
  EXPECT_TRUE(View->ColumnEditable(1));
  EXPECT_EQ(View->ColumnAlignment(5), taLeftJustify);
  EXPECT_FALSE(View->ColumnIsPwd(6));
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(View->ColumnOrder(c), c);
  EXPECT_EQ(View->Header(2), "Keep");
  EXPECT_EQ(View->Header(6), "C-6");
  EXPECT_EQ(View->TopRow(), 1);
  EXPECT_EQ(setups, 1);

  // Zero columns is raised to one.
  View->SetNrOfColumns(0);
  EXPECT_EQ(View->NrOfColumns(), 1);
  EXPECT_EQ(View->ColCount(), 1);
  EXPECT_EQ(View->ColumnAlignment(2), taLeftJustify);  // outside the range now
}

TEST_F(ViewTest, SetColumnOrderNeedsOneEntryPerColumnAndSkipsInvalidEntries) {
  // A list whose length differs from NrOfColumns is refused and the order stays unchanged.
  EXPECT_FALSE(View->SetColumnOrder({2, 1, 3, 4}));  // one too few
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(View->ColumnOrder(c), c);

  // Entries outside 1 to 5 make the call return false, but the valid entries are still written and
  // each invalid position keeps its previous value, so 2 and 4 each appear twice.
  EXPECT_FALSE(View->SetColumnOrder({2, 0, 1, 6, 4}));  // 0 and 6 are invalid
  const std::vector<int> expected{2, 2, 1, 4, 4};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(View->ColumnOrder(c), expected[c - 1]) << c;
  // Column numbers outside the table read as 0.
  EXPECT_EQ(View->ColumnOrder(0), 0);
  EXPECT_EQ(View->ColumnOrder(6), 0);

  // With the order reversed grid column 0 shows data column 5, so ColWidths of data column 5 reads
  // grid column 0 and setting data column 1 writes grid column 4.
  EXPECT_TRUE(View->SetColumnOrder({5, 4, 3, 2, 1}));
  View->TCustomGrid::SetColWidths(0, 33);
  EXPECT_EQ(View->ColWidths(5), 33);  // data column 5 shows in grid column 0
  View->SetColWidths(1, 44);
  EXPECT_EQ(View->TCustomGrid::ColWidths(4), 44);
}

TEST_F(ViewTest, FixedFirstColumnNeedsASecondColumn) {
  View->SetFixedFirstColumn(true);
  EXPECT_EQ(View->FixedCols(), 1);
  View->SetNrOfColumns(1);  // a grid cannot fix its only column
  EXPECT_EQ(View->FixedCols(), 0);
  // The property keeps its value and is applied again once a second column exists.
  EXPECT_TRUE(View->FixedFirstColumn());
  View->SetNrOfColumns(3);
  EXPECT_EQ(View->FixedCols(), 1);
  View->SetFixedFirstColumn(false);
  EXPECT_EQ(View->FixedCols(), 0);
}

// Which notifications a setter raises, whether it compares with the old value and whether it
// repaints.
TEST_F(ViewTest, PropertyWritesRaiseTheirNotifications) {
  int changes = 0, setups = 0;
  View->SetOnChange([&](TObject*) { ++changes; });
  View->SetOnChangeSetup([&](TObject*) { ++setups; });
  struct Case {
    const char* name;
    std::function<void()> write;  // writes the current value again
    // compares means the setter skips a write of the current value; change and setup say whether a
    // write raises OnChange or OnChangeSetup.
    bool compares, change, setup;
  };
  // Each entry writes the current value again, so a comparing setter raises nothing; ColWidths is
  // given column 99 and still raises OnChangeSetup, though without a repaint.
  const std::vector<Case> cases{
      {"ColorHigh", [&] { View->SetColorHigh(View->ColorHigh()); }, false, false, true},
      {"ColorSelectedBothText", [&] { View->SetColorSelectedBothText(0); }, false, false, true},
      {"FixedColor", [&] { View->SetFixedColor(View->FixedColor()); }, false, false, true},
      {"ColorEmptyMsg", [&] { View->SetColorEmptyMsg(View->ColorEmptyMsg()); }, true, false, true},
      {"EmptyMessage", [&] { View->SetEmptyMessage(View->EmptyMessage()); }, true, false, true},
      {"CommonHeader", [&] { View->SetCommonHeader(View->CommonHeader()); }, true, true, false},
      {"CommonHeaderAlignment", [&] { View->SetCommonHeaderAlignment(View->CommonHeaderAlignment()); }, true,
       true, false},
      {"CommonHeaderVisible", [&] { View->SetCommonHeaderVisible(View->CommonHeaderVisible()); }, true, true,
       false},
      {"ColumnHeadersHeight", [&] { View->SetColumnHeadersHeight(View->ColumnHeadersHeight()); }, false, true,
       false},
      {"DefaultColWidth", [&] { View->SetDefaultColWidth(View->DefaultColWidth()); }, false, false, true},
      {"DefaultRowHeight", [&] { View->SetDefaultRowHeight(View->DefaultRowHeight()); }, false, false, true},
      {"FixedFirstColumn", [&] { View->SetFixedFirstColumn(false); }, false, true, false},
      {"HighLightRow", [&] { View->SetHighLightRow(0); }, false, false, true},
      {"HighLightBold", [&] { View->SetHighLightBold(false); }, false, false, true},
      {"InterRowIndicatorWidth", [&] { View->SetInterRowIndicatorWidth(3); }, false, false, true},
      {"RowColPattern", [&] { View->SetRowColPattern(1); }, false, false, true},
      {"ShowEmptyCheckBoxes", [&] { View->SetShowEmptyCheckBoxes(true); }, true, false, false},
      {"CheckMarksReadOnly", [&] { View->SetCheckMarksReadOnly(false); }, true, false, false},
      {"InterRowIndicatorPos", [&] { View->SetInterRowIndicatorPos(0); }, true, false, false},
      {"ColumnAlignment", [&] { View->SetColumnAlignment(1, taLeftJustify); }, true, true, false},
      {"ColumnIsPwd", [&] { View->SetColumnIsPwd(1, false); }, true, true, false},
      {"Header", [&] { View->SetHeader(1, "C-1"); }, false, true, false},
      {"ColumnFormat", [&] { View->SetColumnFormat(1, ""); }, false, true, false},
      {"ColumnCheckMode", [&] { View->SetColumnCheckMode(1, cmNone); }, false, true, false},
      {"ColumnEditable", [&] { View->SetColumnEditable(1, true); }, false, false, false},
      {"ColWidths", [&] { View->SetColWidths(99, 10); }, false, false, true},
  };
  for (const Case& k : cases) {
    changes = setups = 0;
    View->Paints = 0;
    k.write();
    // A setter that does not compare acts on every write, even of an unchanged value.
    const bool acts = !k.compares;
    EXPECT_EQ(changes, acts && k.change ? 1 : 0) << k.name;
    EXPECT_EQ(setups, acts && k.setup ? 1 : 0) << k.name;
    // Every acting write that raises a notification repaints once, except ColWidths.
    const bool repaints = acts && (k.change || k.setup) && std::string(k.name) != "ColWidths";
    EXPECT_EQ(View->Paints, repaints ? 1 : 0) << k.name;
  }
}

TEST_F(ViewTest, ChangedValuesRepaintOnce) {
  // The comparing setters each repaint once when the value really changes: four writes, four
  // repaints.
  View->Paints = 0;
  View->SetShowEmptyCheckBoxes(false);
  View->SetCheckMarksReadOnly(true);
  View->SetInterRowIndicatorPos(2);
  View->SetColorEmptyMsg(clRed);
  EXPECT_EQ(View->Paints, 4);
}

TEST_F(ViewTest, ColumnSettersIgnoreColumnsOutsideTheTable) {
  int changes = 0;
  View->SetOnChange([&](TObject*) { ++changes; });
  // 0, 6 and -1 lie outside the five columns: writes are ignored, reads give the defaults and
  // ColWidths gives 0, and no OnChange is raised.
  for (int c : {0, 6, -1}) {
    View->SetColumnAlignment(c, taCenter);
    View->SetColumnIsPwd(c, true);
    View->SetColumnEditable(c, true);
    View->SetHeader(c, "x");
    View->SetColumnFormat(c, "[i]");
    EXPECT_EQ(View->ColumnAlignment(c), taLeftJustify);
    EXPECT_FALSE(View->ColumnIsPwd(c));
    EXPECT_FALSE(View->ColumnEditable(c));
    EXPECT_EQ(View->ColWidths(c), 0);
  }
  EXPECT_EQ(changes, 0);
}

TEST_F(ViewTest, ElemPassesThroughOnReadCell) {
  View->SetElem(2, 3, "abc");
  EXPECT_EQ(View->Elem(2, 3), "abc");
  // The handler gets column, row and stored text and may replace the text; it runs even for cells
  // outside the table, where the stored text is empty.
  View->SetOnReadCell([&](TObject* Sender, int ACol, int ARow, std::string& Text) {
    EXPECT_EQ(Sender, View);
    Text = std::to_string(ACol) + ":" + std::to_string(ARow) + ":" + Text;
  });
  EXPECT_EQ(View->Elem(2, 3), "2:3:abc");
  EXPECT_EQ(View->Elem(9, 9), "9:9:");
  // The container's Elem bypasses the handler.
  EXPECT_EQ(View->FRLData->Elem(2, 3), "abc");
}

TEST_F(ViewTest, AsNumberReadsLikeTheContainerAndNamesTheViewInItsMessage) {
  View->SetNrOfRows(8);
  // Surrounding spaces are ignored and a comma is read as the decimal separator: 3,5 gives 3.5.
  View->SetElem(1, 1, " 3,5 ");
  // Exponent notation is read: -1.25e2 gives -125.
  View->SetElem(1, 2, "-1.25e2");
  View->SetColumnCheckMode(3, cmBox);
  View->SetElem(3, 1, "42");
  View->SetElemChecked(3, 1, true);
  View->SetElem(2, 7, "abc");
  View->SetElem(2, 6, "1 2");
  EXPECT_DOUBLE_EQ(View->AsNumber(1, 1), 3.5);
  EXPECT_DOUBLE_EQ(View->AsNumber(1, 2), -125);
  EXPECT_DOUBLE_EQ(View->AsNumber(3, 1), 42);  // without its check character
  EXPECT_DOUBLE_EQ(View->AsNumber(1, 3), 0);   // empty
  EXPECT_DOUBLE_EQ(View->AsNumber(1, 99), 0);  // outside
  // Text that is not a number throws EORVDStructError naming the class, the [column,row] and the
  // text; a space between digits also counts as invalid.
  try {
    View->AsNumber(2, 7);
    FAIL() << "no exception";
  } catch (const EORVDStructError& e) {
    EXPECT_EQ(e.Message(), "Class TReportListView: invalid numeric string: [2,7]: abc");
  }
  EXPECT_THROW(View->AsNumber(2, 6), EORVDStructError);
  EXPECT_EQ(View->Elem(2, 7), "abc");  // nothing changed
}

TEST_F(ViewTest, CountCheckedElemsInColSkipsDisabledRows) {
  View->SetColumnCheckMode(2, cmBox);
  for (int r = 1; r <= 4; ++r) View->SetElemChecked(2, r, true);
  // Attribute 64 marks row 3 disabled: the view counts only the three enabled checked rows, the
  // container all four.
  View->FRLData->Strings->SetRowAttrib(3, 64);
  EXPECT_EQ(View->CountCheckedElemsInCol(2), 3);
  EXPECT_EQ(View->FRLData->CountCheckedElemsInCol(2), 4);
  EXPECT_EQ(View->CountCheckedElemsInCol(1), 0);  // no check mode
  // Row 1 has one check column, and its cell is checked.
  EXPECT_EQ(View->CountCheckedElemsInRow(1), 1);
}

TEST_F(ViewTest, InsertRowPlacesAnEmptyRowAndForgetsTheSortColumns) {
  for (int r = 1; r <= 4; ++r) View->SetElem(1, r, std::to_string(r));
  // The container sorts 1 to 4 descending into 4, 3, 2, 1, which sets the view's LastSortColumn to
  // 1.
  View->FRLData->Sort(1, 2, false);
  ASSERT_EQ(View->LastSortColumn(), 1);
  int setups = 0;
  View->SetOnChangeSetup([&](TObject*) { ++setups; });
  View->Paints = 0;

  // InsertRow returns the inserted row; the new empty row 2 pushes the old row 2 down to row 3,
  // and both sort columns are reset to -1.
  EXPECT_EQ(View->InsertRow(2), 2);
  EXPECT_EQ(View->NrOfRows(), 5);
  EXPECT_EQ(View->RowCount(), 6);
  EXPECT_EQ(View->Elem(1, 1), "4");
  EXPECT_EQ(View->Elem(1, 2), "");
  EXPECT_EQ(View->Elem(1, 3), "3");
  EXPECT_EQ(View->LastSortColumn(), -1);
  EXPECT_EQ(View->SecondarySortColumn(), -1);
  EXPECT_EQ(View->Paints, 1);  // one repaint for the whole operation
  EXPECT_GE(setups, 1);

  // A row past the end is appended as row 6; 0 and negative rows insert nothing and are returned
  // as given.
  EXPECT_EQ(View->InsertRow(40), 6);  // beyond the end: appended
  EXPECT_EQ(View->NrOfRows(), 6);
  EXPECT_EQ(View->InsertRow(0), 0);
  EXPECT_EQ(View->InsertRow(-2), -2);
  EXPECT_EQ(View->NrOfRows(), 6);
  // Painting is on again after the inserts.
  EXPECT_FALSE(View->SuppressPaint());
}

TEST_F(ViewTest, RemoveRowShrinksTheTableOrEmptiesTheLastRow) {
  for (int r = 1; r <= 4; ++r) View->SetElem(1, r, std::to_string(r));
  // Removing row 2 moves row 3 up; rows 0 and 4, outside the three rows left, are ignored.
  View->RemoveRow(2);
  EXPECT_EQ(View->NrOfRows(), 3);
  EXPECT_EQ(View->RowCount(), 4);
  EXPECT_EQ(View->Elem(1, 2), "3");
  View->RemoveRow(0);
  View->RemoveRow(4);
  EXPECT_EQ(View->NrOfRows(), 3);

  // Two head rows and one data row: the row is emptied in place.
  View->SetCommonHeaderVisible(true);
  View->RemoveRow(3);
  View->RemoveRow(2);
  ASSERT_EQ(View->NrOfRows(), 1);
  // Column 0 is the store's hidden column; it is cleared with the row.
  View->FRLData->Strings->SetString(0, 1, "hidden");
  // Two fixed head rows need one row below them, so removing the last data row empties it:
  // NrOfRows drops to 0 while RowCount stays 3.
  View->RemoveRow(1);
  EXPECT_EQ(View->NrOfRows(), 0);
  EXPECT_EQ(View->RowCount(), 3);
  EXPECT_EQ(View->AddRow(), 1);
  EXPECT_EQ(View->Elem(0, 1), "");
  EXPECT_EQ(View->Elem(1, 1), "");
}

TEST_F(ViewTest, RemoveEmptyRowsLooksAtEveryColumnIncludingTheHiddenOne) {
  // Rows 1, 3 and 6 hold text in column 1, hidden column 0 and column 5; rows 2 and 5 are empty
  // and row 4 holds only a check character, so three rows remain, removed with one repaint.
  View->SetNrOfRows(6);
  View->SetColumnCheckMode(2, cmBox);
  View->SetElem(1, 1, "a");
  View->FRLData->Strings->SetString(0, 3, "hidden");
  View->SetElemChecked(2, 4, true);  // only the check character: empty
  View->SetElem(5, 6, "z");
  View->Paints = 0;
  View->RemoveEmptyRows();
  EXPECT_EQ(View->NrOfRows(), 3);
  EXPECT_EQ(View->Elem(1, 1), "a");
  EXPECT_EQ(View->Elem(0, 2), "hidden");
  EXPECT_EQ(View->Elem(5, 3), "z");
  EXPECT_EQ(View->Paints, 1);
}

TEST_F(ViewTest, FillKeepsCheckStatesAndRepaintsOnce) {
  View->SetColumnCheckMode(1, cmBox);
  View->SetElemChecked(1, 2, true);
  View->Paints = 0;
  // Fill writes x into every cell; a check column keeps its check character in front, so the
  // checked cell stores Xx and the unchecked one a space and x.
  View->Fill("x");
  EXPECT_EQ(View->Paints, 1);
  EXPECT_EQ(View->FRLData->Strings->GetString(1, 2), "Xx");
  EXPECT_EQ(View->FRLData->Strings->GetString(1, 1), " x");
  EXPECT_EQ(View->Elem(4, 4), "x");
}

TEST_F(ViewTest, ClearResetsTheColumnSettings) {
  View->SetElem(1, 1, "a");
  View->SetHeader(2, "Name");
  View->SetColumnAlignment(2, taCenter);
  View->SetColumnIsPwd(3, true);
  View->SetColumnEditable(4, true);
  View->SetColumnOrder({2, 1, 3, 4, 5});
  // Clear empties the cells and resets headers, column settings and order, but keeps the four
  // rows.
  View->Clear();
  EXPECT_EQ(View->Elem(1, 1), "");
  EXPECT_EQ(View->Header(2), "C-2");
  EXPECT_EQ(View->ColumnAlignment(2), taLeftJustify);
  EXPECT_FALSE(View->ColumnIsPwd(3));
  EXPECT_FALSE(View->ColumnEditable(4));
  EXPECT_EQ(View->ColumnOrder(1), 1);
  EXPECT_EQ(View->NrOfRows(), 4);
}

TEST_F(ViewTest, SuppressPaintRepaintsWhenSwitchedOff) {
  View->Paints = 0;
  // While painting is suppressed, neither property writes nor cell writes repaint.
  View->SetSuppressPaint(true);
  View->SetColorHigh(clRed);
  View->SetElem(1, 1, "a");
  EXPECT_EQ(View->Paints, 0);
  View->SetSuppressPaint(true);
  EXPECT_EQ(View->Paints, 0);
  // Switching painting back on repaints once; writing the same value again does nothing.
  View->SetSuppressPaint(false);
  EXPECT_EQ(View->Paints, 1);
  View->SetSuppressPaint(false);
  EXPECT_EQ(View->Paints, 1);
}

TEST_F(ViewTest, TheContainerNotificationsReachTheViewsEvents) {
  int changes = 0;
  std::vector<int> percents;
  // Change, progress and sort-exchange notifications from the container all arrive with the view
  // as Sender.
  View->SetOnChange([&](TObject* Sender) {
    EXPECT_EQ(Sender, View);
    ++changes;
  });
  View->SetOnPercentDone([&](TObject* Sender, int Percent) {
    EXPECT_EQ(Sender, View);
    percents.push_back(Percent);
  });
  int exchanges = 0;
  // Both strings arrive equal; the handler may rewrite the second as the sort key.
  View->SetOnBeforeSortExchange([&](TObject* Sender, const std::string& s, std::string& s2) {
    EXPECT_EQ(Sender, View);
    EXPECT_EQ(s, s2);
    if (s == "\xc3\xa9") s2 = "0";  // UTF-8 in, and the key goes back to the store's code page
    ++exchanges;
  });
  View->Paints = 0;
  // Changing a cell raises one OnChange and one repaint.
  View->SetElem(1, 1, "b");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(View->Paints, 1);
  View->SetElem(1, 2, "a");
  View->SetElem(1, 3, "\xc3\xa9");
  // The four rows sort by the keys b, a, 0 and the empty fourth row, with one exchange call each,
  // and progress ends at 100 percent.
  View->FRLData->Sort(1, -1, true);
  EXPECT_EQ(exchanges, 4);
  EXPECT_EQ(View->Elem(1, 2), "\xc3\xa9");  // sorted by its key "0", after the empty row
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
}

TEST_F(ViewTest, AssignCopiesSettingsDataAndColumnLayout) {
  // The form owns and parents the source, placed below the fixture's view.
  TTestView* src = new TTestView(Form.get());
  src->SetParent(Form.get());
  src->SetBounds(0, 310, 300, 150);
  src->SetNrOfColumns(3);
  src->SetNrOfRows(7);
  src->SetElem(2, 5, "five");
  src->SetHeader(1, "First");
  src->SetColumnCheckMode(3, cmRadio);
  src->SetColumnAlignment(2, taRightJustify);
  src->SetColumnIsPwd(1, true);
  src->SetColumnEditable(3, true);
  src->SetColumnOrder({3, 2, 1});
  src->SetCommonHeaderVisible(true);
  src->SetColorHigh(clLime);
  src->SetHighLightRow(4);
  src->SetRowColPattern(3);
  src->SetFixedFirstColumn(true);
  src->SetInterRowIndicatorPos(2);
  src->SetEmptyMessage("not copied");
  int calls = 0;
  src->SetOnChange([&](TObject*) { ++calls; });

  // Assign copies sizes, data, headers, column settings and order, head rows, colours, highlight
  // and pattern settings, the fixed first column and the indicator position, but not EmptyMessage;
  // 7 rows and two head rows give RowCount 9, and grid row 1 is the column header row.
  View->Assign(src);
  EXPECT_EQ(View->NrOfColumns(), 3);
  EXPECT_EQ(View->NrOfRows(), 7);
  EXPECT_EQ(View->ColCount(), 3);
  EXPECT_EQ(View->RowCount(), 9);
  EXPECT_EQ(View->FixedRows(), 2);
  EXPECT_EQ(View->FixedCols(), 1);
  EXPECT_EQ(View->RowHeights(1), View->ColumnHeadersHeight());
  EXPECT_EQ(View->Elem(2, 5), "five");
  EXPECT_EQ(View->Header(1), "First");
  EXPECT_EQ(View->ColumnCheckMode(3), cmRadio);
  EXPECT_EQ(View->ColumnAlignment(2), taRightJustify);
  EXPECT_TRUE(View->ColumnIsPwd(1));
  EXPECT_TRUE(View->ColumnEditable(3));
  EXPECT_EQ(View->ColumnOrder(1), 3);
  EXPECT_EQ(View->ColorHigh(), clLime);
  EXPECT_EQ(View->HighLightRow(), 4);
  EXPECT_EQ(View->RowColPattern(), 3);
  EXPECT_EQ(View->InterRowIndicatorPos(), 2);
  EXPECT_EQ(View->EmptyMessage(), "");
  // The handlers come along, and the copy's own container notifies the copy.
  View->SetElem(1, 1, "x");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(src->Elem(1, 1), "");
  EXPECT_NE(View->FRLData->Strings, src->FRLData->Strings);

  // AssignTo: the persistent default asks the source, which assigns itself to the view.
  TReportListView other(nullptr);
  src->SetElem(1, 2, "via AssignTo");
  other.TPersistent::Assign(src);
  EXPECT_EQ(other.Elem(1, 2), "via AssignTo");

  // Anything else is refused by the inherited Assign.
  TStringList list;
  // The failed Assign leaves the view's three columns in place.
  EXPECT_THROW(View->Assign(&list), EConvertError);
  EXPECT_EQ(View->NrOfColumns(), 3);
}

TEST_F(ViewTest, RowSelectModeOtherThanTwoClearsTheSelectedRows) {
  // Every row gets attribute 128; row 2 also gets the disabled bit 64.
  for (int r = 1; r <= 4; ++r) View->FRLData->Strings->SetRowAttrib(r, 128 | (r == 2 ? 64 : 0));
  int selections = 0;
  View->SetOnSelectedChange([&](TObject*) { ++selections; });
  // Mode 2 keeps the marks and raises no OnSelectedChange.
  View->SetRowSelectMode(2);
  EXPECT_EQ(selections, 0);
  EXPECT_EQ(View->FRLData->Strings->GetRowAttrib(1), 128);
  // Any other mode clears 128 on every row but keeps 64, raises one OnSelectedChange and moves the
  // grid selection to column 6, row 5, outside the five by five grid.
  View->SetRowSelectMode(0);
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(View->FRLData->Strings->GetRowAttrib(1), 0);
  EXPECT_EQ(View->FRLData->Strings->GetRowAttrib(2), 64);  // the disabled bit stays
  EXPECT_EQ(View->Selection(), TGridRect(6, 5, 6, 5));
}

TEST_F(ViewTest, TopRowAndLeftColCountDataRowsAndColumns) {
  View->SetNrOfRows(100);
  View->SetCommonHeaderVisible(true);
  // With two head rows the view's TopRow counts data rows: data row 10 is grid row 11.
  View->SetTopRow(10);
  EXPECT_EQ(View->TopRow(), 10);
  EXPECT_EQ(View->TCustomGrid::TopRow(), 11);
  // Values below 1 become 1; values past the end go no further than the last data row.
  View->SetTopRow(-5);
  EXPECT_EQ(View->TopRow(), 1);
  View->SetTopRow(1000);
  EXPECT_LE(View->TopRow(), 100);
  View->SetNrOfColumns(20);
  // LeftCol likewise counts data columns and raises -1 to 1.
  View->SetLeftCol(4);
  EXPECT_EQ(View->LeftCol(), 4);
  View->SetLeftCol(-1);
  EXPECT_EQ(View->LeftCol(), 1);
}

TEST_F(ViewTest, PublishedPropertiesStreamThroughTheirSetters) {
  // The class is registered with its published properties and their initial values.
  const TClassInfo* info = FindClassInfo("TReportListView");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->FindProperty("NrOfColumns"), nullptr);
  EXPECT_EQ(info->FindProperty("CommonHeaderHeight")->Initial, TPropValue(int64_t{20}));

  // A new view writes none of its properties but the place it was given.
  TReportListView* fresh = new TReportListView(Form.get());
  fresh->SetName("Fresh");
  fresh->SetParent(Form.get());
  const std::string written = WriteFormText(fresh);
  EXPECT_EQ(written.find("NrOfColumns"), std::string::npos) << written;
  EXPECT_EQ(written.find("ColorHigh"), std::string::npos) << written;

  // FixedFirstColumn comes before NrOfColumns yet still fixes a column, 300 is clamped to 127, the
  // | in the string is kept, and zero rows under two head rows give RowCount 3.
  TComponent* loaded = CreateFromFormText(
      "object List: TReportListView\n"
      "  FixedFirstColumn = True\n"
      "  NrOfColumns = 3\n"
      "  NrOfRows = 0\n"
      "  CommonHeaderVisible = True\n"
      "  ColumnHeadersHeight = 300\n"
      "  EmptyMessage = 'No rows|yet'\n"
      "  ColorHigh = clLime\n"
      "end\n",
      Form.get());
  auto* view = dynamic_cast<TReportListView*>(loaded);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->NrOfColumns(), 3);
  EXPECT_EQ(view->FixedCols(), 1);
  EXPECT_EQ(view->RowCount(), 3);
  EXPECT_EQ(view->ColumnHeadersHeight(), 127);
  EXPECT_EQ(view->EmptyMessage(), "No rows|yet");
  EXPECT_EQ(view->ColorHigh(), clLime);
  // Written again, every loaded value that differs from its default appears, NrOfRows = 0
  // included.
  const std::string again = WriteFormText(view);
  for (const char* name : {"NrOfColumns = 3", "NrOfRows = 0", "ColumnHeadersHeight = 127", "ColorHigh = clLime"})
    EXPECT_NE(again.find(name), std::string::npos) << name << "\n" << again;
}

}  // namespace
