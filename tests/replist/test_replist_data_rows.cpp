// TRLData: row removal and copying, the clipboard text, Assign, sorting and its event relay.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "replist/orv_replist.h"
#include "support/platform_test.h"
#include "vcl/clipbrd.h"

using namespace orv;

namespace {

using Raw = std::vector<std::string>;

// The raw cells of every row in the current order, column 0 first, with the attribute byte last.
std::vector<Raw> Rows(const TRLData& d) {
  std::vector<Raw> rows;
  for (int r = 1; r <= d.NrOfRows(); ++r) {
    Raw row;
    // Columns run from 0 to NrOfColumns inclusive, and cells are read from the raw string array,
    // so the hidden column 0 and the stored check-mark prefix take part in every comparison.
    for (int c = 0; c <= d.NrOfColumns(); ++c) row.push_back(d.Strings->GetString(c, r));
    // The attribute byte goes in as a decimal string, so two rows compare equal only when their
    // cells and their attributes both match.
    row.push_back(std::to_string(d.Strings->GetRowAttrib(r)));
    rows.push_back(row);
  }
  return rows;
}

// Reads through Elem rather than the raw array, so a cell's stored check mark is left out. Rows
// are visited 1..NrOfRows in the order currently shown.
Raw Column(const TRLData& d, int col) {
  Raw r;
  for (int i = 1; i <= d.NrOfRows(); ++i) r.push_back(d.Elem(col, i));
  return r;
}

// Collects the stored sort position of each shown row. Comparing these tells whether two tables,
// or one table before and after a call, hold the same permutation.
std::vector<int> Order(const TRLData& d) {
  std::vector<int> r;
  for (int i = 1; i <= d.NrOfRows(); ++i) r.push_back(d.Strings->GetSortOrder(i));
  return r;
}

// cells[i] goes to row i + 1. Every caller sets the row count first.
void SetColumn(TRLData& d, int col, const Raw& cells) {
  for (size_t i = 0; i < cells.size(); ++i) d.SetElem(col, static_cast<int>(i) + 1, cells[i]);
}

}  // namespace

// Removing the last remaining row drops the logical count to 0. The string array keeps one
// physical row with blanked cells and an unchanged attribute byte, 64 here.
TEST(RLDataRows, RemovingTheOnlyRowEmptiesItAndKeepsThePhysicalRow) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(1);
  d.SetElem(0, 1, "h");
  d.SetElem(1, 1, "a");
  d.SetElem(2, 1, "b");
  d.Strings->SetRowAttrib(1, 64);
  d.RemoveRow(1);
  EXPECT_EQ(d.NrOfRows(), 0);
  ASSERT_EQ(d.Strings->NrOfRows(), 1);
  for (int c = 0; c <= 2; ++c) EXPECT_EQ(d.Strings->GetString(c, 1), "") << c;
  EXPECT_EQ(d.Strings->GetRowAttrib(1), 64);
  // With zero logical rows this call is a no-op, not an error.
  d.RemoveRow(1);  // nothing left to remove
  EXPECT_EQ(d.NrOfRows(), 0);
}

TEST(RLDataRows, RemoveRowMakesTheSortedOrderPermanent) {
  TRLData d(nullptr);
  d.SetNrOfRows(4);
  SetColumn(d, 1, {"d", "b", "a", "c"});
  SetColumn(d, 0, {"1", "2", "3", "4"});
  // The ascending sort by column 1 turns d,b,a,c into a,b,c,d, with column 0 reading 3,2,4,1.
  d.Sort(1, -1, true);
  // Row 0 and row 5 lie outside 1..4, so both calls are ignored and the count stays 4.
  d.RemoveRow(0);
  d.RemoveRow(5);
  EXPECT_EQ(d.NrOfRows(), 4);
  // Row 2 is the second row as shown ("b"), not the second row as stored ("b" also, but with
  // hidden value 2).
  d.RemoveRow(2);
  EXPECT_EQ(d.NrOfRows(), 3);
  EXPECT_EQ(Column(d, 1), (Raw{"a", "c", "d"}));
  EXPECT_EQ(Column(d, 0), (Raw{"3", "4", "1"}));  // the hidden column travels with its row
  // Removal fixed the sorted order as the stored one, so unsorting gives a,c,d back and not the
  // original order.
  d.UnSort();
  EXPECT_EQ(Column(d, 1), (Raw{"a", "c", "d"}));
}

TEST(RLDataRows, RemoveEmptyRowsMatchesRemovingThemOneByOne) {
  // A random table, sorted, whose rows are empty, have only a hidden value, only check marks, or
  // text; the fast removal must leave exactly what RemoveRow from the bottom up leaves.
  std::mt19937 rng(7);
  for (int rows : {1, 3, 60, 500}) {
    for (int emptyShare : {30, 100}) {
      TRLData d(nullptr);
      d.SetNrOfColumns(3);
      d.SetNrOfRows(rows);
      d.SetColumnCheckMode(2, cmBox);
      for (int r = 1; r <= rows; ++r) {
        // The attribute is one of 0, 64, 128 or 192, so removal must carry varied attribute bytes
        // along.
        d.Strings->SetRowAttrib(r, static_cast<uint8_t>(rng() % 4 * 64));
        d.SetElemChecked(2, r, rng() % 2);  // a mark alone does not count as content
        // Rows chosen here keep only their random attribute and check mark; with emptyShare 100
        // every row is skipped.
        if (static_cast<int>(rng() % 100) < emptyShare) continue;
        int what = static_cast<int>(rng() % 3);
        // what picks column 0 (hidden), 1 or 3 (text). Column 2, the check column, never gets
        // text.
        d.SetElem(what == 0 ? 0 : what == 1 ? 1 : 3, r, std::to_string(rng() % 50));
      }
      // The sort uses a secondary column and a random direction, so the shown order differs from
      // the stored one before removal.
      d.Sort(1, 3, rng() % 2);

      TRLData ref(nullptr);
      ref.Assign(&d);
      // The reference goes bottom up, so removing row r leaves the numbers of the rows still to
      // visit unchanged. Elem hides the check mark, so a row holding only a mark counts as empty.
      for (int r = ref.NrOfRows(); r >= 1; --r) {
        bool empty = true;
        for (int c = 0; c <= ref.NrOfColumns(); ++c) empty = empty && ref.Elem(c, r).empty();
        if (empty) ref.RemoveRow(r);
      }

      d.RemoveEmptyRows();
      SCOPED_TRACE(testing::Message() << rows << " rows, " << emptyShare << "% empty");
      EXPECT_EQ(d.NrOfRows(), ref.NrOfRows());
      EXPECT_EQ(d.Strings->NrOfRows(), ref.Strings->NrOfRows());
      EXPECT_EQ(Rows(d), Rows(ref));
      // When every row went, both tables must still keep their single physical row, blank and with
      // matching attributes.
      if (d.NrOfRows() == 0) {
        EXPECT_EQ(d.Strings->GetRowAttrib(1), ref.Strings->GetRowAttrib(1));
        for (int c = 0; c <= 3; ++c) EXPECT_EQ(d.Strings->GetString(c, 1), "");
      }
      // Comparing again after UnSort proves that the stored orders agree, not just the shown ones.
      d.UnSort();
      ref.UnSort();
      EXPECT_EQ(Rows(d), Rows(ref));
    }
  }
}

TEST(RLDataRows, CopyRowCopiesRawCellsAndTheAttributeByte) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(3);
  d.SetColumnCheckMode(2, cmBox);
  d.SetElem(0, 1, "h");
  d.SetElem(1, 1, "a");
  d.SetElem(2, 1, "b");
  d.SetElemChecked(2, 1, true);
  d.Strings->SetRowAttrib(1, 128);
  d.SetElem(1, 3, "old");
  // Row 3's "old" is overwritten. The raw cell of the check column carries its "X" prefix, and the
  // attribute 128 is copied too.
  d.CopyRow(1, 3);
  EXPECT_EQ(Rows(d)[2], (Raw{"h", "a", "Xb", "128"}));
  const auto before = Rows(d);
  // Destination 4 is beyond the three rows and source 0 is not a row. Both calls leave every row,
  // attribute included, as it was.
  d.CopyRow(1, 4);
  d.CopyRow(0, 2);
  EXPECT_EQ(Rows(d), before);
}

class RLDataClipboard : public testsupport::PlatformTest {
 protected:
  // Reads back whatever the last CopyToClipBoard placed on the platform clipboard.
  std::string Text() { return vcl::Clipboard()->AsText(); }
};

TEST_F(RLDataClipboard, TabTextByteForByte) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  d.SetHeader(1, "A");
  d.SetHeader(2, "B");
  SetColumn(d, 1, {"1", "3"});
  SetColumn(d, 2, {"2", "4"});
  // Arguments are first column, first row, last column, last row, with header, and separator. True
  // as the last argument means tab-separated. With headers on, the header line is followed by a
  // blank line, and every line ends in LF.
  d.CopyToClipBoard(1, 1, 2, 2, true, true);
  EXPECT_EQ(Text(), "A\tB\n\n1\t2\n3\t4\n");
  d.CopyToClipBoard(1, 1, 2, 2, false, true);
  EXPECT_EQ(Text(), "1\t2\n3\t4\n");
  d.CopyToClipBoard(2, 2, 2, 2, false, true);
  EXPECT_EQ(Text(), "4\n");
}

TEST_F(RLDataClipboard, FreeSeparator) {
  TRLData d(nullptr);
  d.SetNrOfColumns(3);
  d.SetNrOfRows(1);
  SetColumn(d, 1, {"a"});
  SetColumn(d, 3, {"c"});
  d.SetElem(0, 1, "h");
  // Column 2 is empty, so two separators meet. Column 0's header is blank, so the header line
  // below starts with the separator, and headers that were never set show as C-n.
  d.CopyToClipBoard(1, 1, 3, 1, false, ";");  // a literal picks the separator form
  EXPECT_EQ(Text(), "a;;c\n");
  d.CopyToClipBoard(0, 1, 3, 1, true, std::string(" \xE2\x86\x92 "));  // kept as it is: " → "
  EXPECT_EQ(Text(),
            " \xE2\x86\x92 C-1 \xE2\x86\x92 C-2 \xE2\x86\x92 C-3\n\n"
            "h \xE2\x86\x92 a \xE2\x86\x92  \xE2\x86\x92 c\n");
  // An empty separator and a null one both join the cells with nothing between them.
  d.CopyToClipBoard(1, 1, 3, 1, false, "");
  EXPECT_EQ(Text(), "ac\n");
  d.CopyToClipBoard(1, 1, 3, 1, false, static_cast<const char*>(nullptr));
  EXPECT_EQ(Text(), "ac\n");
}

TEST_F(RLDataClipboard, FixedWidthPadsEachColumnToItsWidestCellPlusOne) {
  TRLData d(nullptr);
  d.SetNrOfColumns(3);
  d.SetNrOfRows(2);
  d.SetHeader(1, "A");
  d.SetHeader(2, "Long");
  d.SetHeader(3, "\xC3\xA9");  // é: one character wide
  d.SetColumnCheckMode(3, cmBox);
  SetColumn(d, 1, {"1", "333"});
  SetColumn(d, 2, {"x", ""});
  SetColumn(d, 3, {"caf\xC3\xA9", ""});
  d.SetElemChecked(3, 1, true);
  // Column 3's raw cell is "Xcafé", five characters: its width counts the mark the text hides.
  d.CopyToClipBoard(1, 1, 3, 2, true, false);
  EXPECT_EQ(Text(),
            "A   Long \xC3\xA9     \n\n"
            "1   x    caf\xC3\xA9  \n"
            "333 " +
                std::string(5 + 6, ' ') + "\n");
  // Without the header line, the headers stop counting toward width. Column 2 is then "x" plus one
  // space, width 2, so "1   x " and "333   ".
  d.CopyToClipBoard(1, 1, 2, 2, false, false);
  EXPECT_EQ(Text(), "1   x \n333   \n");
}

TEST_F(RLDataClipboard, RangesAreCutToTheTableAndEmptyRangesGiveNoBody) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  SetColumn(d, 1, {"a", "b"});
  // A first column past the last column gives nothing at all, not even headers.
  d.CopyToClipBoard(2, 1, 1, 2, true, true);
  EXPECT_EQ(Text(), "");
  // Reversed rows still give the header line and its blank line, but no body.
  d.CopyToClipBoard(1, 2, 2, 1, true, true);
  EXPECT_EQ(Text(), "C-1\tC-2\n\n");
  // Rows -5..1000000 and columns 1..99 are cut to the 2×2 table. The empty column 2 still leaves a
  // trailing tab.
  d.CopyToClipBoard(1, -5, 99, 1000000, false, true);
  EXPECT_EQ(Text(), "a\t\nb\t\n");
  TRLData empty(nullptr);
  // A table that was never sized copies as empty text.
  empty.CopyToClipBoard(1, 1, 1, 1, false, false);
  EXPECT_EQ(Text(), "");
}

TEST_F(RLDataClipboard, FixedWidthHasNoColumnLimit) {
  TRLData d(nullptr);
  const int cols = 10050;
  d.SetNrOfColumns(cols);
  d.SetNrOfRows(1);
  d.SetElem(cols, 1, "end");
  d.CopyToClipBoard(1, 1, cols, 1, false, false);
  // Each of the 10049 empty columns is 0 + 1 wide, giving cols - 1 spaces. The last column is
  // "end" plus its one pad space.
  EXPECT_EQ(Text(), std::string(cols - 1, ' ') + "end \n");
}

TEST(RLDataAssign, CopiesEverythingButTwoEventsAndKeepsBothOrders) {
  TRLData src(nullptr);
  src.SetNrOfColumns(3);
  src.SetNrOfRows(5);
  src.Strings->SetAllocRowsBy(7);
  src.SetHeader(1, "A");
  src.SetHeader(2, "B");
  src.SetColumnFormat(2, "[i][60]rix2");
  src.SetColumnCheckMode(3, cmBox);
  SetColumn(src, 0, {"h1", "h2", "h3", "h4", "h5"});
  SetColumn(src, 1, {"e", "c", "a", "d", "b"});
  SetColumn(src, 3, {"p", "", "q", "r", ""});
  src.SetElemChecked(3, 3, true);
  src.Strings->SetRowAttrib(2, 128);
  src.Strings->SetRowAttrib(4, 64);
  src.Strings->SetColAttrib(2, 128);
  src.SetComment("note");
  src.SetDataID("orders");
  src.SetCommonHeader("Common");
  src.SetSortToggle(false);
  vcl::TObject* sortSender = nullptr;
  src.SetOnBeforeSortExchange(
      [&](vcl::TObject* s, const std::string&, std::string&) { sortSender = s; });
  src.SetOnBeforeHTMLExport([](vcl::TObject*, std::string&, int, int) {});
  src.SetOnPercentDone([](vcl::TObject*, int) {});
  src.Sort(1, 3, false);
  sortSender = nullptr;

  TRLData dst(nullptr);
  // dst starts larger and has a header on column 5, so the shape checks show Assign replaces the
  // table rather than merging into it.
  dst.SetNrOfColumns(6);
  dst.SetNrOfRows(9);
  dst.SetHeader(5, "old");
  bool ownProgress = false;
  dst.SetOnPercentDone([&](vcl::TObject*, int) { ownProgress = true; });
  // Every other property is copied from src. OnBeforeHTMLExport ends up empty, and dst keeps its
  // own OnPercentDone handler.
  dst.Assign(&src);

  EXPECT_EQ(dst.NrOfColumns(), 3);
  EXPECT_EQ(dst.NrOfRows(), 5);
  EXPECT_EQ(Rows(dst), Rows(src));
  EXPECT_EQ(Order(dst), Order(src));
  EXPECT_EQ(Column(dst, 1), (Raw{"e", "d", "c", "b", "a"}));
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(dst.Header(c), src.Header(c));
    EXPECT_EQ(dst.ColumnFormat(c), src.ColumnFormat(c));
    EXPECT_EQ(dst.ColumnCheckMode(c), src.ColumnCheckMode(c));
    EXPECT_EQ(dst.Strings->GetColAttrib(c), src.Strings->GetColAttrib(c));
  }
  EXPECT_EQ(dst.Strings->AllocRowsBy(), 7);
  EXPECT_EQ(dst.Comment(), "note");
  EXPECT_EQ(dst.DataID(), "orders");
  EXPECT_EQ(dst.CommonHeader(), "Common");
  EXPECT_EQ(dst.LastSortColumn(), 1);
  EXPECT_EQ(dst.SecondarySortColumn(), 3);
  EXPECT_FALSE(dst.LastSortOrder());
  EXPECT_FALSE(dst.SortToggle());
  // The value matches 5 physical rows times 4 columns (0..3) here. The empty-source test gives 1 ×
  // 3.
  EXPECT_EQ(dst.FeedbkNumCells(), 20);
  EXPECT_FALSE(dst.OnBeforeHTMLExport());
  ASSERT_TRUE(dst.OnPercentDone());
  // Calling the kept handler proves it is dst's own, not src's.
  dst.OnPercentDone()(&dst, 5);
  EXPECT_TRUE(ownProgress);

  // UnSort brings back the same stored order on both.
  src.UnSort();
  dst.UnSort();
  EXPECT_EQ(Rows(dst), Rows(src));
  EXPECT_EQ(Column(dst, 1), (Raw{"e", "c", "a", "d", "b"}));

  // The new string array relays the copied sort handler with the copy as the sender.
  dst.Sort(1, -1, true);
  // Without a new relay on dst's string array, the handler would fire with src as the sender or
  // not fire at all.
  EXPECT_EQ(sortSender, &dst);
}

TEST(RLDataAssign, SelfAssignAssignToAndForeignSources) {
  TRLData d(nullptr);
  d.SetNrOfRows(3);
  SetColumn(d, 1, {"b", "c", "a"});
  d.Sort(1, -1, true);
  const auto rows = Rows(d);
  const auto order = Order(d);
  // Self-assignment must not clear the table, the sort fields or the stored order.
  d.Assign(&d);
  EXPECT_EQ(Rows(d), rows);
  EXPECT_EQ(Order(d), order);

  TRLData e(nullptr);
  d.AssignTo(&e);
  EXPECT_EQ(Rows(e), rows);
  EXPECT_EQ(e.LastSortColumn(), 1);

  vcl::TComponent other(nullptr);
  // A plain TComponent is neither a source nor a target. Both directions raise EConvertError and
  // leave d untouched.
  EXPECT_THROW(d.Assign(&other), vcl::EConvertError);
  EXPECT_THROW(d.AssignTo(&other), vcl::EConvertError);
  EXPECT_EQ(Rows(d), rows);
  EXPECT_EQ(Order(d), order);
}

TEST(RLDataEmptyAssign, EmptySourceGivesOnePhysicalRow) {
  TRLData src(nullptr);
  src.SetNrOfColumns(2);
  src.SetNrOfRows(1);
  src.SetElem(1, 1, "x");
  src.RemoveRow(1);
  TRLData dst(nullptr);
  // The source has zero logical rows but one physical row. Assign reproduces exactly that.
  dst.Assign(&src);
  EXPECT_EQ(dst.NrOfRows(), 0);
  EXPECT_EQ(dst.Strings->NrOfRows(), 1);
  EXPECT_EQ(dst.FeedbkNumCells(), 3);
}

TEST(RLDataSort, SortRemembersColumnsAndUnSortForgetsThemButNotTheDirection) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(5);
  SetColumn(d, 1, {"b", "a", "b", "a", "c"});
  SetColumn(d, 2, {"2", "9", "1", "3", ""});
  SetColumn(d, 0, {"r1", "r2", "r3", "r4", "r5"});
  d.Strings->SetRowAttrib(3, 128);

  // The sort runs descending on column 1, ties broken descending on column 2. "c" (r5) comes
  // first. The b's follow as r1 (2) then r3 (1), and the a's as r2 (9) then r4 (3).
  d.Sort(1, 2, false);
  EXPECT_EQ(d.LastSortColumn(), 1);
  EXPECT_EQ(d.SecondarySortColumn(), 2);
  EXPECT_FALSE(d.LastSortOrder());
  EXPECT_EQ(Column(d, 0), (Raw{"r5", "r1", "r3", "r2", "r4"}));
  EXPECT_EQ(d.Strings->GetRowAttrib(3), 128);  // r3 kept its attribute
  EXPECT_TRUE(d.SortToggle());

  d.Sort(1, 2, true);
  // Ascending reverses both keys. The a's become r4 then r2, and the b's r3 then r1.
  EXPECT_EQ(Column(d, 0), (Raw{"r4", "r2", "r3", "r1", "r5"}));
  d.UnSort();
  EXPECT_EQ(d.LastSortColumn(), -1);
  EXPECT_EQ(d.SecondarySortColumn(), -1);
  EXPECT_TRUE(d.LastSortOrder());
  d.Sort(2, -1, false);
  d.UnSort();
  EXPECT_FALSE(d.LastSortOrder());
  EXPECT_EQ(Column(d, 0), (Raw{"r1", "r2", "r3", "r4", "r5"}));
  EXPECT_TRUE(d.SortToggle());

  d.SetSecondarySortColumn(2);
  EXPECT_EQ(d.SecondarySortColumn(), 2);
  // Column 3 does not exist in a two-column table, and -2 is below -1. Both settings are ignored
  // and 2 stays.
  d.SetSecondarySortColumn(3);
  d.SetSecondarySortColumn(-2);
  EXPECT_EQ(d.SecondarySortColumn(), 2);
  d.SetSecondarySortColumn(-1);
  EXPECT_EQ(d.SecondarySortColumn(), -1);
}

TEST(RLDataSort, BeforeSortExchangeRelaysUtf8AndItsKeyDecides) {
  TRLData d(nullptr);
  d.SetNrOfRows(3);
  SetColumn(d, 1,
            {"b1",
             "\xC3\xA9"
             "2",
             "c0"});    // é2
  // Plain byte order puts é2 last, since its lead byte 0xC3 is above 'c'.
  d.Sort(1, -1, true);  // without a handler first: the relay must still be in place afterwards
  EXPECT_EQ(Column(d, 1), (Raw{"b1", "c0",
                               "\xC3\xA9"
                               "2"}));
  std::vector<std::string> seen;
  vcl::TObject* sender = nullptr;
  d.SetOnBeforeSortExchange([&](vcl::TObject* s, const std::string& text, std::string& key) {
    sender = s;
    seen.push_back(text);
    // The key the handler returns replaces the text as the sort key. The last digits 0,1,2 give
    // c0, b1, é2.
    key = text.substr(text.size() - 1);  // sort by the last digit
  });
  d.Sort(1, -1, true);
  EXPECT_EQ(sender, &d);
  EXPECT_EQ(seen, (Raw{"b1",
                       "\xC3\xA9"
                       "2",
                       "c0"}));
  EXPECT_EQ(Column(d, 1), (Raw{"c0", "b1",
                               "\xC3\xA9"
                               "2"}));
}

TEST(RLDataSort, FailedSortKeepsTheFormerOrderAndFields) {
  TRLData d(nullptr);
  d.SetNrOfRows(3);
  SetColumn(d, 1, {"b", "c", "a"});
  d.Sort(1, -1, false);
  const auto order = Order(d);
  d.SetOnBeforeSortExchange(
      [&](vcl::TObject*, const std::string&, std::string&) { d.SetElem(0, 1, "x"); });
  EXPECT_THROW(d.Sort(0, 1, true), EORVDStructError);
  EXPECT_EQ(d.LastSortColumn(), 1);
  EXPECT_EQ(d.SecondarySortColumn(), -1);
  EXPECT_FALSE(d.LastSortOrder());
  EXPECT_EQ(Order(d), order);
}
