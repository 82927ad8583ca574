// The table editor's model: value texts, cell texts, the mapping of grid cells to table cells,
// precisions, names and attributes, size changes with their events, suppression and form files.
#include <cmath>
#include <limits>

#include "test_ntabed.h"
#include "vcl/streaming.h"

namespace {

using namespace vcl;
using namespace orv;
using nttest::EditorTest;
using nttest::TEventLog;

// Each case is value, precision, width and expected text. Fixed notation holds while the number
// fits (99999.999 at 3 places, 999999999 at 0). Otherwise it falls back to one-decimal scientific
// with a leading blank: 0.0001 at 3, 0.5 at 0, 1e9 at 0, and 42 at precisions -1 and 9. At 10 the
// mantissa carries three decimals. Width pads on the left: -2.5 at width 6 becomes "  -2.5". A
// negative zero loses its sign.
TEST(NTabEdValueTextTest, FollowsPrecisionWidthAndBounds) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int p, w;
    const char* text;
  };
  // Magnitudes whose exponent needs three digits, including 9.96e99 once rounded, give nine
  // asterisks. Infinities and NaN give "####".
  for (const Case& k : {
           Case{123.456, 3, 1, "123.456"},
           Case{0, 3, 1, "0.000"},
           Case{-0.0, 2, 1, "0.00"},
           Case{0.0001, 3, 1, " 1.0E-04"},
           Case{0.001, 3, 1, "0.001"},
           Case{123456.7, 3, 1, " 1.2E+05"},
           Case{99999.999, 3, 1, "99999.999"},
           Case{9999999.9, 1, 1, "9999999.9"},
           Case{10000000, 1, 1, " 1.0E+07"},
           Case{-2.5, 1, 6, "  -2.5"},
           Case{0, 0, 1, "0"},
           Case{0.5, 0, 1, " 5.0E-01"},
           Case{999999999, 0, 1, "999999999"},
           Case{1e9, 0, 1, " 1.0E+09"},
           Case{0.99999999, 8, 1, "0.99999999"},
           Case{1.5, 8, 1, " 1.5E+00"},
           Case{42, -1, 1, " 4.2E+01"},
           Case{42, 9, 1, " 4.2E+01"},
           Case{-42, 10, 4, "-4.200E+01"},
           Case{1e150, 3, 1, "*********"},
           Case{-1e-150, -1, 1, "*********"},
           Case{9.96e99, -1, 1, "*********"},  // rounds up to a three-digit exponent
           Case{inf, 3, 1, "####"},
           Case{-inf, -1, 1, "####"},
           Case{std::nan(""), 3, 1, "####"},
       })
    EXPECT_EQ(NTabEdValueText(k.x, k.p, k.w), k.text) << k.x << " p " << k.p << " w " << k.w;
}

// The value 5 is shown at the default three places.
TEST_F(EditorTest, CellTextsFollowStatesAndScaleTypes) {
  Ed->SetElem(1, 1, 5);
  struct Case {
    uint8_t state;
    const char* text;
  };
  // The empty bit wins over not-a-number, and the marks leave the text as it is.
  for (const Case& k : {Case{0, "5.000"}, Case{dtsNotANumber, "-nan-"}, Case{dtsEmpty, ""},
                        Case{dtsNotANumber | dtsEmpty, ""}, Case{dtsMarkA | dtsMarkB, "5.000"}}) {
    Ed->SetCellState(1, 1, k.state);
    EXPECT_EQ(Ed->CellText(1, 1), k.text) << int(k.state);
  }
  // The state is cleared first so the nominal and binary cases below show values, not state texts.
  Ed->SetCellState(1, 1, 0);
  Ed->Data->SetMScaleType(2, mstNominal);
  Ed->Data->SetNominalID(2, 1, "red");
  Ed->Data->SetMScaleType(3, mstBinary);
  struct Nominal {
    int col;
    double x;
    const char* text;
  };
  // A nominal value with a name shows the name; any other is rounded for its "nominal:" text,
  // halves to the even neighbour (0.5 gives 0, 1.5 gives 2). 1e300 is held at the int maximum.
  for (const Nominal& k : {Nominal{2, 1, "red"}, Nominal{2, 0.5, "nominal:0"}, Nominal{2, 1.5, "nominal:2"},
                           Nominal{2, 0, "nominal:0"}, Nominal{2, 151, "nominal:151"}, Nominal{2, 3, "nominal:3"},
                           Nominal{3, 1, "binary:1"}, Nominal{2, 1e300, "nominal:2147483647"}}) {
    Ed->SetElem(k.col, 1, k.x);
    EXPECT_EQ(Ed->CellText(k.col, 1), k.text) << k.col << " " << k.x;
  }
}

// Each probe maps a grid cell to its kind and table cell. The table has 3 columns and 4 rows;
// cells past them report ckOutside with (0, 0).
TEST_F(EditorTest, GridCellsMapToTableCellsWithAndWithoutAttributeLines) {
  struct Probe {
    int gc, gr;
    TNTabEdCellKind kind;
    int c, r;
  };
  struct Case {
    bool rowAttr, colAttr;
    std::vector<Probe> probes;
  };
  // The row-attribute flag adds a grid column after the name column, and the column-attribute flag
  // adds a grid row after the header. With both on, grid (1, 1) is blank.
  const std::vector<Case> cases = {
      {true, false, {{0, 0, ckCorner, 0, 0}, {1, 0, ckAttribWord, 0, 0}, {2, 0, ckColName, 1, 0},
                     {0, 1, ckRowName, 0, 1}, {1, 1, ckRowAttrib, 0, 1}, {2, 1, ckData, 1, 1},
                     {4, 4, ckData, 3, 4}, {5, 1, ckOutside, 0, 0}, {2, 5, ckOutside, 0, 0}}},
      {false, false, {{1, 0, ckColName, 1, 0}, {0, 4, ckRowName, 0, 4}, {1, 1, ckData, 1, 1},
                      {3, 4, ckData, 3, 4}, {4, 1, ckOutside, 0, 0}}},
      {true, true, {{0, 1, ckAttributeWord, 0, 0}, {1, 1, ckBlank, 0, 0}, {2, 1, ckColAttrib, 1, 0},
                    {1, 2, ckRowAttrib, 0, 1}, {2, 2, ckData, 1, 1}, {4, 5, ckData, 3, 4}}},
      {false, true, {{0, 1, ckAttributeWord, 0, 0}, {1, 1, ckColAttrib, 1, 0}, {0, 2, ckRowName, 0, 1},
                     {1, 2, ckData, 1, 1}, {3, 5, ckData, 3, 4}}},
  };
  for (const Case& k : cases) {
    Ed->SetAttribRowVisible(k.rowAttr);
    Ed->SetAttribColVisible(k.colAttr);
    // One column for the names plus one offset column while row attributes show; rows work the
    // same way.
    EXPECT_EQ(Ed->ColCount(), 3 + Ed->ColOffset() + 1);
    EXPECT_EQ(Ed->RowCount(), 4 + Ed->RowOffset() + 1);
    EXPECT_EQ(Ed->FixedCols(), 1 + Ed->ColOffset());
    EXPECT_EQ(Ed->FixedRows(), 1 + Ed->RowOffset());
    for (const Probe& p : k.probes) {
      int c = -1, r = -1;
      EXPECT_EQ(Ed->CellAt(p.gc, p.gr, c, r), p.kind) << k.rowAttr << k.colAttr << " grid " << p.gc << "," << p.gr;
      EXPECT_EQ(c, p.c) << p.gc << "," << p.gr;
      EXPECT_EQ(r, p.r) << p.gc << "," << p.gr;
    }
  }
}

// Index -1 addresses the attribute column.
TEST_F(EditorTest, AttributeColumnMovesWidthsAndFiresOncePerChange) {
  TEventLog log;
  log.Attach(Ed);
  Ed->SetColWidths(1, 50);
  Ed->SetColWidths(3, 70);
  Ed->SetColWidths(-1, 40);
  // The log is cleared so that only the hide's events are counted.
  log.Names.clear();
  // The second identical call must not fire again.
  Ed->SetAttribRowVisible(false);
  Ed->SetAttribRowVisible(false);
  EXPECT_EQ(log.Names, std::vector<std::string>{"LayoutChanged"});
  EXPECT_EQ(Ed->GetColWidths(-1), 0);
  EXPECT_EQ(Ed->GetColWidths(1), 50);
  EXPECT_EQ(Ed->GetColWidths(3), 70);
  // Table column 1 keeps 50 even though its grid column moved from 2 to 1.
  EXPECT_EQ(Ed->TCustomGrid::ColWidths(1), 50);
  // While hidden, the attribute column's width reads 0 and writes are dropped; the 40 stored
  // before hiding comes back on show.
  Ed->SetColWidths(-1, 99);  // ignored while hidden
  Ed->SetAttribRowVisible(true);
  EXPECT_EQ(Ed->GetColWidths(-1), 40);
  EXPECT_EQ(Ed->GetColWidths(1), 50);
  EXPECT_EQ(Ed->GetColWidths(3), 70);
  EXPECT_EQ(Ed->GetColWidths(0), TNTabEd::RowNameColWidth);

  // The header row is set to 30, apart from the default of 20, so the check below can tell which
  // height the new attribute row took.
  Ed->SetDefaultRowHeight(20);
  Ed->TCustomGrid::SetRowHeights(0, 30);
  Ed->SetAttribColVisible(true);
  EXPECT_EQ(Ed->GetRowHeights(1), 30);  // the attribute row takes the header's height
  EXPECT_EQ(Ed->GetRowHeights(2), 20);
}

// Precisions are held to -1..10: 12 reads 10 and -5 reads -1. Columns outside 1..3 are ignored and
// read 0.
TEST_F(EditorTest, PrecisionsClampAndIgnoreColumnsOutside) {
  struct Case {
    int col, write, read;
  };
  for (const Case& k : {Case{1, 12, 10}, Case{1, -5, -1}, Case{2, 0, 0}, Case{3, 7, 7}, Case{0, 5, 0},
                        Case{4, 5, 0}})
  {
    Ed->SetPrecision(k.col, k.write);
    EXPECT_EQ(Ed->Precision(k.col), k.read) << k.col << " := " << k.write;
  }
  // The ignored writes to columns 0 and 4 left the stored columns untouched.
  EXPECT_EQ(Ed->Precision(2), 0);
  EXPECT_EQ(Ed->Precision(3), 7);
}

// Names are cut to 50 characters. The editor takes and returns UTF-8, while the table stores the
// single byte 0xDF for the sharp s. Out-of-range names and the row attribute at index 0 are
// dropped without events. So only two HeadingChanged and one AttributeChanged fire.
TEST_F(EditorTest, NamesAndAttributesStoreInsideTheTableAndNotify) {
  TEventLog log;
  log.Attach(Ed);
  Ed->SetColName(1, std::string(60, 'x'));
  Ed->SetRowName(2, "Stra\xC3\x9F" "e");  // UTF-8 in, ANSI in the table
  Ed->SetColName(0, "ignored");
  Ed->SetRowName(5, "ignored");
  Ed->SetColAttrib(3, 200);
  Ed->SetRowAttrib(0, 9);
  EXPECT_EQ(Ed->GetColName(1), std::string(50, 'x'));
  EXPECT_EQ(Ed->GetRowName(2), "Stra\xC3\x9F" "e");
  EXPECT_EQ(Ed->Data->GetRowName(2), "Stra\xDF" "e");
  EXPECT_EQ(Ed->GetColName(0), "");
  EXPECT_EQ(Ed->GetColAttrib(3), 200);
  EXPECT_EQ(Ed->GetRowAttrib(0), 0);
  EXPECT_EQ(log.Names, (std::vector<std::string>{"HeadingChanged", "HeadingChanged", "AttributeChanged"}));

  log.Names.clear();
  // CR, LF and tab are stripped from the comment.
  Ed->SetComment("line\r\none\t!");
  EXPECT_EQ(Ed->Comment(), "lineone!");
  Ed->SetIsEmpty(2, 2, true);
  EXPECT_TRUE(Ed->GetIsEmpty(2, 2));
  EXPECT_FALSE(Ed->GetIsNumber(2, 2));
  // Both writes fire Change and then CellStateChanged.
  Ed->SetElemMarkedB(2, 2, true);
  EXPECT_EQ(Ed->GetCellState(2, 2), dtsEmpty | dtsMarkB);
  EXPECT_EQ(log.Names, (std::vector<std::string>{"Change", "CellStateChanged", "Change", "CellStateChanged"}));
}

// Growing from 3 to 5 columns gives columns 4 and 5 the width and precision of the old last column
// 3.
TEST_F(EditorTest, GrowingColumnsCopiesTheLastWidthAndPrecisionAndFiresSetupOnce) {
  Ed->SetColWidths(3, 77);
  Ed->SetPrecision(3, 5);
  Ed->SetElem(2, 2, 8);
  TEventLog log;
  log.Attach(Ed);
  Ed->SetNrOfColumns(5);
  EXPECT_EQ(log.Names, std::vector<std::string>{"ChangeSetup"});
  // Five table columns plus the name and attribute columns.
  EXPECT_EQ(Ed->ColCount(), 5 + 2);
  for (int c : {3, 4, 5}) {
    EXPECT_EQ(Ed->GetColWidths(c), 77) << c;
    EXPECT_EQ(Ed->Precision(c), 5) << c;
  }
  EXPECT_EQ(Ed->GetElem(2, 2), 8);

  log.Names.clear();
  // One ChangeSetup per resize. The grid gains only the header row, because the attribute row is
  // hidden by default.
  Ed->Redimension(2, 1000);
  EXPECT_EQ(log.Names, std::vector<std::string>{"ChangeSetup"});
  EXPECT_EQ(Ed->RowCount(), 1001);
  EXPECT_EQ(Ed->Precision(3), 0);  // gone with its column
  Ed->SetNrOfRows(6);
  EXPECT_EQ(Ed->RowCount(), 7);

  // A table resized behind the editor's back: the grid follows, no event fires.
  log.Names.clear();
  // On a resize made on the table directly, new columns copy the last column's precision (column 2
  // here) and no editor event fires.
  Ed->Data->Resize(4, 3);
  EXPECT_EQ(Ed->ColCount(), 4 + 2);
  EXPECT_EQ(Ed->RowCount(), 4);
  EXPECT_EQ(Ed->Precision(4), Ed->Precision(2));
  EXPECT_TRUE(log.Names.empty());
}

// Each refused size must throw with a message that names the component, and must leave the table's
// sizes, the grid's counts and the precisions as they were.
TEST_F(EditorTest, ARefusedSizeRaisesAndChangesNothing) {
  Ed->SetName("Tab1");
  Ed->SetPrecision(2, 6);
  TEventLog log;
  log.Attach(Ed);
  const int paints = Ed->Paints;
  // The unary plus turns each captureless lambda into a plain function pointer, so the braced list
  // has a single element type.
  for (auto write : {+[](TNTabEd* e) { e->SetNrOfColumns(-1); }, +[](TNTabEd* e) { e->SetNrOfRows(-3); },
                     +[](TNTabEd* e) { e->Redimension(100000, 100000); }}) {
    try {
      write(Ed);
      ADD_FAILURE() << "no exception";
    } catch (const EORVNTabedError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Component \"Tab1\": the table cannot take", 0), 0u) << e.what();
    }
    EXPECT_EQ(Ed->NrOfColumns(), 3);
    EXPECT_EQ(Ed->NrOfRows(), 4);
    EXPECT_EQ(Ed->ColCount(), 5);
    EXPECT_EQ(Ed->RowCount(), 5);
    EXPECT_EQ(Ed->Precision(2), 6);
  }
  EXPECT_TRUE(log.Names.empty());
  // Painting still works after the failures.
  Ed->SetElem(1, 1, 1);
  Settle();
  EXPECT_GT(Ed->Paints, paints);
}

// While painting is suppressed, changes to values, names, width and size fire no events and cause
// no paints. Clearing the flag gives exactly one paint, and the held events are not delivered
// later either.
TEST_F(EditorTest, SuppressPaintHoldsEventsAndRepaintsOnceWhenCleared) {
  TEventLog log;
  log.Attach(Ed);
  Settle();
  Ed->SetSuppressPaint(true);
  const int paints = Ed->Paints;
  Ed->SetElem(1, 1, 3);
  Ed->SetColName(1, "a");
  Ed->SetNumWidth(4);
  Ed->SetNrOfRows(8);
  Settle();
  EXPECT_TRUE(log.Names.empty());
  EXPECT_EQ(Ed->Paints, paints);
  Ed->SetSuppressPaint(false);
  Settle();
  EXPECT_EQ(Ed->Paints, paints + 1);
  EXPECT_TRUE(log.Names.empty());
}

TEST_F(EditorTest, PropertySettersFollowTheirRules) {
  TEventLog log;
  log.Attach(Ed);
  // The three width writes and the colour each fire LayoutChanged, four in all. Setting BoldMarks
  // to its current value fires nothing.
  Ed->SetNumWidth(0);
  Ed->SetNumWidth(21);
  EXPECT_EQ(Ed->NumWidth(), 1);
  Ed->SetNumWidth(20);
  EXPECT_EQ(Ed->NumWidth(), 20);
  Ed->SetBoldMarks(true);  // unchanged: no event
  Ed->SetColorMarkedA(0x123456);
  EXPECT_EQ(log.Names, std::vector<std::string>(4, "LayoutChanged"));
  Ed->SetColorBackground(0xEEEEEE);
  EXPECT_EQ(Ed->Color(), 0xEEEEEEu);
  Ed->SetColorFixed(0xDDDDDD);
  EXPECT_EQ(Ed->FixedColor(), 0xDDDDDDu);
  // The default width reaches only the data columns; the name column stays 80 and the attribute
  // column 32.
  Ed->SetDefaultColWidth(50);
  EXPECT_EQ(Ed->GetColWidths(0), 80);
  EXPECT_EQ(Ed->GetColWidths(-1), 32);
  EXPECT_EQ(Ed->GetColWidths(2), 50);
  Ed->SetNrOfRows(100);
  // TopRow is kept within the data rows 1..100, and below 1 it goes to 1.
  Ed->SetTopRow(1000);
  EXPECT_GE(Ed->TopRow(), 1);
  EXPECT_LE(Ed->TopRow(), 100);
  Ed->SetTopRow(-5);
  EXPECT_EQ(Ed->TopRow(), 1);
  EXPECT_EQ(Ed->TCustomGrid::TopRow(), 1);
}

TEST_F(EditorTest, TableNotificationsReachTheEditorsEvents) {
  TEventLog log;
  log.Attach(Ed);
  std::vector<int> percents;
  Ed->SetOnPercentDone([&](TObject* Sender, int p) {
    EXPECT_EQ(Sender, Ed);
    percents.push_back(p);
  });
  // Table changes arrive as editor events: an element change as Change, a column name as
  // ChangeSetup. Sorting reports its progress with the editor as sender.
  Ed->Data->SetElem(1, 1, 2);
  Ed->Data->SetColName(2, "x");
  Ed->Data->SetElem(1, 2, 1);
  Ed->Data->SortRows(1, true, 1, 1, 3, 4, false);
  EXPECT_EQ(log.Names[0], "Change");
  EXPECT_EQ(log.Names[1], "ChangeSetup");
  EXPECT_FALSE(percents.empty());
}

// A measured column width is the widest text, plus the extra, plus 8, and it is stored in the
// column. Passing true also counts the heading.
TEST_F(EditorTest, AutoSizesMeasureTheTexts) {
  Ed->SetElem(2, 1, -123456.0);
  Ed->SetPrecision(2, 2);
  Ed->SetColName(2, "x");
  TCanvas* c = C();
  c->Font()->Assign(Ed->Font());
  const int value = c->TextWidth("-123456.00");
  EXPECT_EQ(Ed->AutoColWidth(2, true, 3), value + 3 + 8);
  EXPECT_EQ(Ed->GetColWidths(2), value + 11);
  Ed->SetColName(2, std::string(30, 'W'));
  EXPECT_EQ(Ed->AutoColWidth(2, false, 0), value + 8);
  EXPECT_EQ(Ed->AutoColWidth(2, true, 0), c->TextWidth(std::string(30, 'W')) + 8);
  EXPECT_EQ(Ed->AutoColWidth(-1, true, 0), c->TextWidth("Attrib") + 8);
  // An out-of-range column with a large negative extra gives 4.
  EXPECT_EQ(Ed->AutoColWidth(9, true, -100), 4);
  // A measured row height is the text height of "9" plus 3, and it is stored in the row.
  const int h = Ed->AutoRowHeight(2, 1);
  EXPECT_EQ(h, c->TextHeight("9") + 3);
  EXPECT_EQ(Ed->GetRowHeights(2), h);

  // Optimizing needs the message loop to run, and it sets the default height to text height plus
  // 4.
  Ed->SetOptimizeRowHeight(true);
  Settle();
  EXPECT_EQ(Ed->DefaultRowHeight(), c->TextHeight("9") + 4);
}

// The written form text must hold each set property, must omit TabOrder, and must read back to
// identical text.
TEST_F(EditorTest, FormFileRoundTrip) {
  Ed->SetName("Tab1");
  Ed->SetNrOfColumns(6);
  Ed->SetNrOfRows(20);
  Ed->SetAttribColVisible(true);
  Ed->SetAttribRowVisible(false);
  Ed->SetNumWidth(5);
  Ed->SetColorMarkedB(0x00FF00);
  Ed->SetAutoAdvanceDir(oriHorizontal);
  Ed->SetComment("measured");
  Ed->SetDrawingStyle(gdsGradient);
  TEventHandlers handlers;
  int changes = 0;
  handlers.Add<TNotifyEvent>("Changed", [&](TObject*) { ++changes; });
  Ed->SetOnChange([&](TObject*) { ++changes; });
  const std::string written = WriteFormText(Form.get());
  for (const char* line : {"NrOfColumns = 6", "NrOfRows = 20", "AttribColVisible = True", "AttribRowVisible = False",
                           "NumWidth = 5", "AutoAdvanceDir = oriHorizontal", "Comment = 'measured'",
                           "DrawingStyle = gdsGradient"})
    EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
  EXPECT_EQ(written.find("TabOrder"), std::string::npos) << written;

  TForm again(nullptr);
  ReadFormText(&again, written, handlers);
  auto* e = dynamic_cast<TNTabEd*>(again.FindComponent("Tab1"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->NrOfColumns(), 6);
  EXPECT_EQ(e->NrOfRows(), 20);
  // Six columns plus the name column; the attribute column is hidden. Twenty rows plus the header
  // and the shown attribute row.
  EXPECT_EQ(e->ColCount(), 7);
  EXPECT_EQ(e->RowCount(), 22);
  EXPECT_EQ(e->ColorMarkedB(), 0x00FF00u);
  EXPECT_EQ(e->Comment(), "measured");
  EXPECT_EQ(WriteFormText(&again), written);

  TForm bound(nullptr);
  // OnChange is bound through the handler registered as "Changed", and it fires once per element
  // write.
  ReadFormText(&bound, "object F: TForm\n object T: TNTabEd\n  OnChange = Changed\n end\nend\n", handlers);
  auto* t = dynamic_cast<TNTabEd*>(bound.FindComponent("T"));
  ASSERT_NE(t, nullptr);
  changes = 0;
  t->SetElem(1, 1, 4);
  EXPECT_EQ(changes, 1);
  // An enumeration name outside the type makes reading fail.
  EXPECT_THROW(ReadFormText(&bound, "object F: TForm\n object T2: TNTabEd\n  AutoAdvanceDir = oriDiagonal\n end\nend\n"),
               EFormReadError);
}

}  // namespace
