// TDataTable, TIntMatrix and the numeric routines of the numerics package.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/orv_numerics.h"

using namespace orv;

namespace {

// Logs every notification of a table as a line of text.
struct Recorder {
  // One line per notification, in firing order; Take hands the lines over and empties the log, so
  // each check sees only what its own step produced.
  std::vector<std::string> log;
  explicit Recorder(TDataTable& t) {
    // Every handler below first checks that the sender it is given is the table itself.
    auto self = [&t](vcl::TObject* s) { EXPECT_EQ(s, &t); };
    // The comma operator runs the sender check and then appends the line.
    t.SetOnDataChanged([this, self](vcl::TObject* s) { self(s), log.push_back("data"); });
    t.SetOnSetupChanged([this, self](vcl::TObject* s) { self(s), log.push_back("setup"); });
    // In the expected logs below, the first number is the column count before the change and the
    // other two are the new column and row counts: 3 x 4 resized to 5 x 2 logs "resized 3 5 2".
    t.SetOnResized([this, self](vcl::TObject* s, int k, int n, int m) {
      self(s);
      log.push_back("resized " + std::to_string(k) + " " + std::to_string(n) + " " +
                    std::to_string(m));
    });
    // The line holds the kind, the two swapped indexes and the span they were swapped over; the
    // sort tests read kind 1 as a column exchange and kind 2 as a row exchange.
    t.SetOnSortExchange([this, self](vcl::TObject* s, uint8_t kind, int a, int b, int lo, int hi) {
      self(s);
      log.push_back("exchange " + std::to_string(kind) + " " + std::to_string(a) + " " +
                    std::to_string(b) + " " + std::to_string(lo) + " " + std::to_string(hi));
    });
    t.SetOnPercentDone([this, self](vcl::TObject* s, int p) {
      self(s), log.push_back("percent " + std::to_string(p));
    });
  }
  // std::exchange returns the collected lines and leaves the log empty.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

// A 3 x 4 table whose cell (c, r) holds 10c + r, with names Cc / Rr and attributes c / r.
void Fill34(TDataTable& t) {
  // Rows and columns are numbered from 1, as every loop in these tests assumes.
  t.Resize(3, 4);
  for (int c = 1; c <= 3; ++c) {
    t.SetColName(c, "C" + std::to_string(c));
    t.SetColAttrib(c, static_cast<uint8_t>(c));
    for (int r = 1; r <= 4; ++r) t.SetElem(c, r, 10 * c + r);
  }
  for (int r = 1; r <= 4; ++r) {
    t.SetRowName(r, "R" + std::to_string(r));
    t.SetRowAttrib(r, static_cast<uint8_t>(r));
  }
}

// Reads column c top to bottom through GetElem, so cells outside the table would come back as
// zero.
std::vector<double> ColumnValues(const TDataTable& t, int c) {
  std::vector<double> v;
  for (int r = 1; r <= t.NrOfRows(); ++r) v.push_back(t.GetElem(c, r));
  return v;
}

std::vector<double> RowValues(const TDataTable& t, int r) {
  std::vector<double> v;
  for (int c = 1; c <= t.NrOfColumns(); ++c) v.push_back(t.GetElem(c, r));
  return v;
}

}  // namespace

TEST(DataTable, OutsideIndexesReadZeroAndChangeNothing) {
  TDataTable t;
  Fill34(t);
  t.SetNominalID(1, 1, "a");
  Recorder rec(t);
  // Each pair lies just outside the 3 x 4 table on one side or on both.
  for (auto [c, r] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 5}, {-3, -3}}) {
    SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
    EXPECT_EQ(t.GetElem(c, r), 0.0);
    EXPECT_EQ(t.GetCellState(c, r), 0);
    EXPECT_FALSE(t.GetIsNumber(c, r));
    EXPECT_EQ(t.Matrix().Elem(c, r), 0.0);
    // These writes must be ignored: the checks after the loops show that no value, state or
    // notification changed.
    t.SetElem(c, r, 99);
    t.SetCellState(c, r, dtsMarkA);
    t.Matrix().SetElem(c, r, 99);
  }
  // Column 4 is one past the last of the three columns.
  for (int i : {0, 4, -1, 1000}) {
    EXPECT_EQ(t.GetColName(i), "");
    EXPECT_EQ(t.GetColAttrib(i), 0);
    EXPECT_EQ(t.GetMScaleType(i), 0);
    EXPECT_EQ(t.GetNominalID(i, 1), "");
    EXPECT_EQ(t.OrdinalOfNominalID(i, "a", false), 0);
    t.SetColName(i, "x");
    t.SetColAttrib(i, 9);
    t.SetMScaleType(i, mstNominal);
    t.SetNominalID(i, 1, "x");
  }
  for (int i : {0, 5, -1}) {
    EXPECT_EQ(t.GetRowName(i), "");
    EXPECT_EQ(t.GetRowAttrib(i), 0);
    t.SetRowName(i, "x");
    t.SetRowAttrib(i, 9);
  }
  // Identifier ordinals run from 1 to 150, so 0 and 151 are both outside.
  for (int n : {0, 151}) {
    EXPECT_EQ(t.GetNominalID(1, n), "");
    t.SetNominalID(1, n, "x");
  }
  t.SetMScaleType(1, 4);  // no such scale type
  t.SetMScaleType(1, -1);
  // With 4 rows, position 5 appends, so 0 and 6 are the invalid insert positions; with 3 columns,
  // 4 appends, so 5 is invalid; row 5 and column 0 do not exist to remove.
  t.InsertRow(0);
  t.InsertRow(6);
  t.InsertColumn(5);
  t.RemoveRow(5);
  t.RemoveColumn(0);
  // Key column 4 and key row 0 do not exist, so neither sort runs.
  t.SortRows(4, true, 1, 1, 3, 4, true);
  t.SortCols(0, true, 1, 1, 3, 4, true);
  // None of the rejected calls may notify.
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_EQ(t.NrOfColumns(), 3);
  EXPECT_EQ(t.NrOfRows(), 4);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.GetElem(c, r), 10 * c + r);
  // The out-of-range scale types 4 and -1 left the default in place.
  EXPECT_EQ(t.GetMScaleType(1), mstMetric);
}

TEST(DataTable, ResizeKeepsWhatRemainsAndReportsTheChange) {
  TDataTable t;
  Fill34(t);
  t.SetCellState(2, 2, dtsMarkB);
  Recorder rec(t);
  // Grows the table to 5 columns and cuts it to 2 rows; cells inside both the old and the new
  // shape keep their value and state.
  t.Resize(5, 2);
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"resized 3 5 2"}));
  EXPECT_EQ(t.GetElem(3, 2), 32);
  EXPECT_EQ(t.GetCellState(2, 2), dtsMarkB);
  EXPECT_EQ(t.GetElem(4, 1), 0);
  EXPECT_EQ(t.GetColName(3), "C3");
  EXPECT_EQ(t.GetColName(5), "");
  // Rows 3 and 4 were dropped by the previous resize, so growing back gives zeros and empty names.
  t.Resize(5, 4);
  EXPECT_EQ(t.GetElem(1, 4), 0);  // the rows came back empty
  EXPECT_EQ(t.GetRowName(4), "");
  EXPECT_EQ(t.GetRowName(2), "R2");
  // Resizing to the current shape reports nothing; the log holds only the line from the first 5 x
  // 4 resize.
  t.Resize(5, 4);
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"resized 5 5 4"}));

  // Negative, overflowing and too-large shapes each throw EORVDStructError and leave the size, the
  // contents and the log untouched.
  for (auto [c, r] : {std::pair{-1, 2}, {2, -1}, {INT_MAX, 2}, {20000, 20000}}) {
    EXPECT_THROW(t.Resize(c, r), EORVDStructError) << c << " x " << r;
    EXPECT_EQ(t.NrOfColumns(), 5);
    EXPECT_EQ(t.NrOfRows(), 4);
    EXPECT_EQ(t.GetElem(3, 2), 32);
  }
  EXPECT_TRUE(rec.Take().empty());
  // An empty table is allowed, and reading any cell of it gives zero.
  t.Resize(0, 0);
  EXPECT_EQ(t.GetElem(1, 1), 0);
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"resized 5 0 0"}));
}

TEST(DataTable, InsertAndRemoveMoveCellsNamesAndAttributes) {
  TDataTable t;
  Fill34(t);
  t.SetMScaleType(3, mstNominal);
  t.SetNominalID(3, 2, "blue");
  Recorder rec(t);

  // A new empty column 2 pushes old columns 2 and 3 to the right, carrying their names, scale
  // types and identifiers, so row 1 reads 11, 0, 21, 31.
  t.InsertColumn(2);
  EXPECT_EQ(RowValues(t, 1), (std::vector<double>{11, 0, 21, 31}));
  EXPECT_EQ(t.GetColName(3), "C2");
  EXPECT_EQ(t.GetColName(2), "");
  EXPECT_EQ(t.GetNominalID(4, 2), "blue");
  EXPECT_EQ(t.GetMScaleType(4), mstNominal);
  t.InsertColumn(5);  // appends
  // An empty row goes on top and the old rows shift down with their attributes, so row 2 now holds
  // attribute 1.
  t.InsertRow(1);
  EXPECT_EQ(ColumnValues(t, 1), (std::vector<double>{0, 11, 12, 13, 14}));
  EXPECT_EQ(t.GetRowAttrib(2), 1);
  // Row 3 now holds the old row 2 (value 12, name "R2"); removing it lifts the old row 3 and its
  // name into place.
  t.RemoveRow(3);
  EXPECT_EQ(ColumnValues(t, 1), (std::vector<double>{0, 11, 13, 14}));
  EXPECT_EQ(t.GetRowName(3), "R3");
  // Removes the empty column inserted at 2, so the "blue" column moves back from 4 to 3.
  t.RemoveColumn(2);
  EXPECT_EQ(RowValues(t, 2), (std::vector<double>{11, 21, 31, 0}));
  EXPECT_EQ(t.GetNominalID(3, 2), "blue");
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"resized 3 4 4", "resized 4 5 4", "resized 5 5 5",
                                                  "resized 5 5 4", "resized 5 4 4"}));
  while (t.NrOfRows() > 0) t.RemoveRow(1);
  // Removing every row keeps the columns, and inserting at 1 into zero rows then works as an
  // append.
  EXPECT_EQ(t.NrOfColumns(), 4);
  t.InsertRow(1);
  EXPECT_EQ(t.GetElem(1, 1), 0);
}

TEST(DataTable, MirrorReversesRowsAndColumnsWithTheirHeaders) {
  TDataTable t;
  Fill34(t);
  t.SetCellState(1, 1, dtsEmpty);
  Recorder rec(t);
  // Mirroring moves names, attributes and cell states with their rows, yet the log shows only one
  // data notification for each mirror.
  t.MirrorRows();
  EXPECT_EQ(ColumnValues(t, 2), (std::vector<double>{24, 23, 22, 21}));
  EXPECT_EQ(t.GetRowName(1), "R4");
  EXPECT_EQ(t.GetRowAttrib(4), 1);
  EXPECT_EQ(t.GetCellState(1, 4), dtsEmpty);
  t.MirrorColumns();
  EXPECT_EQ(RowValues(t, 1), (std::vector<double>{34, 24, 14}));
  EXPECT_EQ(t.GetColName(1), "C3");
  EXPECT_EQ(t.GetCellState(3, 4), dtsEmpty);
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"data", "data"}));
}

TEST(DataTable, CellStatesAndMarkings) {
  TDataTable t;
  t.Resize(4, 1);
  // Column 1 has no flags, column 2 one mark plus empty, column 3 the other mark plus
  // not-a-number, and column 4 both marks.
  const uint8_t initial[] = {0, dtsMarkA | dtsEmpty, dtsMarkB | dtsNotANumber, dtsMarkA | dtsMarkB};
  auto reset = [&] {
    for (int c = 1; c <= 4; ++c) t.SetCellState(c, 1, initial[c - 1]);
  };
  auto states = [&] {
    std::vector<int> s;
    for (int c = 1; c <= 4; ++c) s.push_back(t.GetCellState(c, 1));
    return s;
  };
  reset();
  // Only the empty and not-a-number flags make a cell a non-number; marks alone do not.
  EXPECT_EQ((std::vector<bool>{t.GetIsNumber(1, 1), t.GetIsNumber(2, 1), t.GetIsNumber(3, 1),
                               t.GetIsNumber(4, 1)}),
            (std::vector<bool>{true, false, false, true}));
  t.ExchangeMarkings();
  EXPECT_EQ(states(), (std::vector<int>{0, 0x82, 0x41, 0xC0}));
  reset();
  t.UnmarkAllCells();
  EXPECT_EQ(states(), (std::vector<int>{0, 0x02, 0x01, 0}));
  reset();
  // Each cell has exactly the mask's bits flipped: cell 2 held exactly those two flags and ends at
  // 0, while cell 1 ends holding just the mask.
  t.InvertCellStates(dtsMarkA | dtsEmpty);
  EXPECT_EQ(states(), (std::vector<int>{0x42, 0x00, 0xC3, 0x82}));
  reset();
  for (int c = 1; c <= 4; ++c) t.SetElem(c, 1, 5);
  // Only cells carrying dtsMarkB get the value, and the number of such cells, here columns 3 and
  // 4, is returned.
  EXPECT_EQ(t.FillMarkedCells(7.5, dtsMarkB), 2);
  EXPECT_EQ(RowValues(t, 1), (std::vector<double>{5, 5, 7.5, 7.5}));
  // Filled cells are numbers; their marks stay.
  EXPECT_EQ(states(), (std::vector<int>{0, 0x42, 0x80, 0xC0}));
  // A zero mask selects no cell.
  EXPECT_EQ(t.FillMarkedCells(1, 0), 0);
}

TEST(DataTable, NotificationsFireOnceAndOnlyOnChange) {
  TDataTable t;
  Fill34(t);
  Recorder rec(t);
  // Each step runs on the state the earlier steps left, and its notifications must match the
  // expected lines exactly.
  struct Step {
    const char* what;
    std::function<void()> op;
    std::vector<std::string> expected;
  };
  // Writing a value or state equal to the stored one fires nothing; the comment and direct writes
  // through Matrix fire no notification at all.
  const Step steps[] = {
      {"value", [&] { t.SetElem(1, 1, 2.5); }, {"data"}},
      {"same value", [&] { t.SetElem(1, 1, 2.5); }, {}},
      {"state", [&] { t.SetCellState(1, 1, dtsMarkA); }, {"data"}},
      {"same state", [&] { t.SetCellState(1, 1, dtsMarkA); }, {}},
      {"exchange marks", [&] { t.ExchangeMarkings(); }, {"data"}},
      {"unmark", [&] { t.UnmarkAllCells(); }, {"data"}},
      {"unmark nothing", [&] { t.UnmarkAllCells(); }, {}},
      {"fill marked, none", [&] { t.FillMarkedCells(1, dtsMarkA); }, {}},
      {"names",
       [&] {
         // Row 1 already has the name R1, so only the column name changes and one setup line
         // results.
         t.SetColName(1, "x");
         t.SetRowName(1, "R1");
       },
       {"setup"}},
      {"attributes",
       [&] {
         // Row 1 already has attribute 1, so only the column change notifies.
         t.SetColAttrib(1, 9);
         t.SetRowAttrib(1, 1);
       },
       {"setup"}},
      {"scale type", [&] { t.SetMScaleType(2, mstBinary); }, {"setup"}},
      {"identifier",
       [&] {
         // The second call stores the same identifier and adds no line.
         t.SetNominalID(2, 1, "no");
         t.SetNominalID(2, 1, "no");
       },
       {"setup"}},
      {"comment", [&] { t.SetFComment("note"); }, {}},
      {"matrix fill", [&] { t.Matrix().Fill(3); }, {}},
      {"clear", [&] { t.Clear(); }, {"data", "setup"}},
  };
  // Clear, the last step, fires data and then setup; the checks after the loop show that it
  // empties cells, names, identifiers, scale types and the comment but keeps the three columns.
  for (const Step& s : steps) {
    s.op();
    EXPECT_EQ(rec.Take(), s.expected) << s.what;
  }
  EXPECT_EQ(t.GetElem(2, 3), 0);
  EXPECT_EQ(t.GetColName(1), "");
  EXPECT_EQ(t.GetNominalID(2, 1), "");
  EXPECT_EQ(t.GetMScaleType(2), mstMetric);
  EXPECT_EQ(t.Comment(), "");
  EXPECT_EQ(t.NrOfColumns(), 3);
}

TEST(DataTable, NamesAndNominalIdentifiers) {
  TDataTable t;
  t.Resize(2, 2);
  // Names longer than 50 characters are cut to 50.
  t.SetColName(1, std::string(60, 'n'));
  EXPECT_EQ(t.GetColName(1), std::string(50, 'n'));
  t.SetRowName(2, std::string(51, 'r'));
  EXPECT_EQ(t.GetRowName(2).size(), 50u);
  t.SetMScaleType(1, mstNominal);
  EXPECT_EQ(std::string(MScaleTypeNames[t.GetMScaleType(1)]), "nominal");
  // Identifier slots are numbered 1 to 150, and each holds at most 10 characters.
  t.SetNominalID(1, 1, "Red");
  t.SetNominalID(1, 150, "violet-blue-ish");  // cut to 10
  t.SetNominalID(1, 7, "red");
  EXPECT_EQ(t.GetNominalID(1, 150), "violet-blu");
  EXPECT_EQ(t.GetNominalID(1, 2), "");
  // The lookup returns the lowest matching ordinal: "RED" ignoring case matches slots 1 and 7 and
  // gives 1, while an exact search for "red" finds only 7; an empty identifier gives 0.
  struct Case {
    const char* id;
    bool ignoreCase;
    int expected;
  } cases[] = {{"Red", false, 1},         {"red", false, 7}, {"RED", true, 1},  {"RED", false, 0},
               {"violet-blu", true, 150}, {"", true, 0},     {"green", true, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(t.OrdinalOfNominalID(1, c.id, c.ignoreCase), c.expected) << c.id;
  // Column 2 has no identifiers, so every lookup there gives 0.
  EXPECT_EQ(t.OrdinalOfNominalID(2, "Red", true), 0);
  t.SetNominalID(1, 1, "");
  // With slot 1 emptied, the next match, slot 7, is returned.
  EXPECT_EQ(t.OrdinalOfNominalID(1, "Red", true), 7);
}

TEST(DataTable, SortRowsIsStableKeepsNonNumbersLastAndReportsEachExchange) {
  TDataTable t;
  t.Resize(2, 6);
  const double keys[] = {3, 1, 2, 1, 9, 0};
  for (int r = 1; r <= 6; ++r) {
    t.SetElem(1, r, keys[r - 1]);
    t.SetElem(2, r, r);  // where the row came from
    t.SetRowName(r, "R" + std::to_string(r));
  }
  t.SetCellState(1, 5, dtsEmpty);  // 9 is not a number: last
  t.SetCellState(1, 6, dtsNotANumber);
  Recorder rec(t);
  std::vector<std::string> names;
  for (int r = 1; r <= 6; ++r) names.push_back(t.GetRowName(r));

  // The sort uses key column 1, ascending, over columns 1 to 2 and rows 1 to 6, with headers. The
  // number keys order as row 2 (1), row 4 (1), row 3 (2), row 1 (3), with equal keys kept in their
  // old order. Rows 5 and 6, whose keys are not numbers, follow in their old order.
  t.SortRows(1, true, 1, 1, 2, 6, true);
  EXPECT_EQ(ColumnValues(t, 2), (std::vector<double>{2, 4, 3, 1, 5, 6}));
  EXPECT_EQ(t.GetRowName(1), "R2");
  EXPECT_EQ(t.GetCellState(1, 5), dtsEmpty);
  // Replaying the reported exchanges on the former names gives the new order.
  auto log = rec.Take();
  ASSERT_GE(log.size(), 3u);
  // Because the row names moved, the sort ends with a data notification and then a setup one.
  EXPECT_EQ(log[log.size() - 2], "data");
  EXPECT_EQ(log.back(), "setup");
  for (const std::string& line : log) {
    int kind, a, b, lo, hi;
    // Percent, data and setup lines do not match the pattern and are skipped.
    if (std::sscanf(line.c_str(), "exchange %d %d %d %d %d", &kind, &a, &b, &lo, &hi) != 5)
      continue;
    // Kind 2 marks a row exchange, and lo..hi is the column span 1 to 2 over which the rows were
    // swapped.
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 2);
    std::swap(names[static_cast<size_t>(a) - 1], names[static_cast<size_t>(b) - 1]);
  }
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(names[static_cast<size_t>(r) - 1], t.GetRowName(r));
  EXPECT_NE(std::find(log.begin(), log.end(), "percent 100"), log.end());

  // Sorting the current keys 1, 1, 2, 3 in descending order gives the old rows 1, 3, 2, 4, with
  // ties still in their old order and non-numbers still last.
  t.SortRows(1, false, 1, 1, 2, 6, false);
  EXPECT_EQ(ColumnValues(t, 2), (std::vector<double>{1, 3, 2, 4, 5, 6}));
  EXPECT_EQ(t.GetRowName(1), "R2");  // names stay without IncludeHeaders
  rec.Take();
  t.SortRows(1, false, 1, 1, 2, 6, false);  // already in order: nothing to report
  EXPECT_TRUE(rec.Take().empty());
}

TEST(DataTable, AHandlerThatResizesDuringASortEndsIt) {
  TDataTable t;
  t.Resize(2, 50);
  for (int r = 1; r <= 50; ++r) t.SetElem(1, r, 50 - r);
  // Each reported exchange shrinks the table to 1 x 3; the sort then stops with EORVDStructError,
  // and the handler's size stays.
  t.SetOnSortExchange([&](vcl::TObject*, uint8_t, int, int, int, int) { t.Resize(1, 3); });
  EXPECT_THROW(t.SortRows(1, true, 1, 1, 2, 50, true), EORVDStructError);
  EXPECT_EQ(t.NrOfRows(), 3);
}

TEST(DataTable, SortColsMovesOnlyTheBlock) {
  TDataTable t;
  Fill34(t);
  t.SetElem(1, 2, 50);  // row 2 reads 50, 22, 32
  Recorder rec(t);
  // Key row 2, ascending, over columns 1 to 3 and rows 2 to 3, with headers: 50, 22, 32 sort to
  // 22, 32, 50. Old column 1 moves to position 3 with its name and attribute, but only its cells
  // in rows 2 and 3 move.
  t.SortCols(2, true, 1, 2, 3, 3, true);
  EXPECT_EQ(RowValues(t, 2), (std::vector<double>{22, 32, 50}));
  EXPECT_EQ(RowValues(t, 3), (std::vector<double>{23, 33, 13}));
  EXPECT_EQ(RowValues(t, 1), (std::vector<double>{11, 21, 31}));  // outside the block
  EXPECT_EQ(t.GetColName(3), "C1");
  EXPECT_EQ(t.GetColAttrib(1), 2);
  auto log = rec.Take();
  // Kind 1 is a column exchange: columns 1 and 2 swapped over rows 2 to 3.
  EXPECT_EQ(log.front(), "exchange 1 1 2 2 3");
}

TEST(IntMatrix, ResizeAndSetNRowsKeepValues) {
  TIntMatrix m;
  EXPECT_EQ(m.NrOfRows(), 0);
  // Resize takes columns first and then rows, so the values run up to column 3 and row 8.
  m.Resize(3, 8);
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 3; ++c) m.SetVal(c, r, 100 * r + c);
  // SetNRows changes only the row count and keeps the existing values.
  m.SetNRows(9);
  m.SetVal(3, 9, -99999);
  EXPECT_EQ(m.NrOfRows(), 9);
  EXPECT_EQ(m.GetVal(2, 8), 802);
  EXPECT_EQ(m.GetVal(3, 9), -99999);
  // Shrinking to 2 rows drops row 3, so growing back gives zeros.
  m.SetNRows(2);
  m.SetNRows(3);
  EXPECT_EQ(m.GetVal(1, 3), 0);
  EXPECT_EQ(m.GetVal(3, 2), 203);
  // Cutting to 2 columns puts column 3 out of range, and reads out of range give 0.
  m.Resize(2, 3);
  EXPECT_EQ(m.NrOfColumns(), 2);
  EXPECT_EQ(m.GetVal(2, 2), 202);
  EXPECT_EQ(m.GetVal(3, 2), 0);
  // Column 0 and row 4 lie outside the 2 x 3 matrix, so both writes are ignored.
  m.SetVal(0, 1, 5);
  m.SetVal(1, 4, 5);
  EXPECT_EQ(m.GetVal(0, 1), 0);
  EXPECT_EQ(m.GetVal(1, 4), 0);
  // Each invalid size throws EORVDStructError and leaves the values in place.
  EXPECT_THROW(m.SetNRows(-1), EORVDStructError);
  EXPECT_THROW(m.Resize(-1, 2), EORVDStructError);
  EXPECT_THROW(m.Resize(INT_MAX, INT_MAX), EORVDStructError);
  EXPECT_EQ(m.GetVal(2, 2), 202);
  // Zero rows is allowed.
  m.SetNRows(0);
  EXPECT_EQ(m.NrOfRows(), 0);
}

TEST(NumericRoutines, IsValidDecInt) {
  // Only signed 32-bit decimals are accepted: one optional sign, leading spaces but no trailing
  // ones, and no fraction, exponent or hex prefix.
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"0", true},          {"-17", true},         {"+42", true},         {"007", true},
               {"2147483647", true}, {"-2147483648", true}, {"2147483648", false}, {"", false},
               {"-", false},         {"+-1", false},        {" 5", true},          {"5 ", false},
               {"1.0", false},       {"$1F", false},        {"0x1F", false},       {"1e3", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidDecInt(c.text), c.valid) << "'" << c.text << "'";
}

TEST(NumericRoutines, IntNegRoundsTowardMinusInfinity) {
  // IntNeg takes the floor and clamps it to the int range, and NaN gives 0. In the last case,
  // log10 of just under 0.05 is about -1.301, whose floor is -2.
  struct Case {
    double x;
    int expected;
  } cases[] = {{2.7, 2},
               {-2.3, -3},
               {-3.0, -3},
               {0.0, 0},
               {-0.0, 0},
               {-1e-12, -1},
               {1e10, INT_MAX},
               {-1e10, INT_MIN},
               {NAN, 0},
               {-INFINITY, INT_MIN},
               {std::log10(0.999999999 * 0.05), -2}};
  for (const Case& c : cases) EXPECT_EQ(IntNeg(c.x), c.expected) << c.x;
}
