// TStringArray: cell storage, the sort order and its permutation, notifications and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>

#include "foundation/orv_core.h"

using namespace orv;

namespace {

// Fills column 1 with `cells` (row i + 1 gets cells[i]) and column 0 with the stored row number.
void FillColumn(TStringArray& a, const std::vector<std::string>& cells, int cols = 2) {
  // Rows are numbered from 1, and column 0 exists beside the cols columns given to Resize. Writing
  // each row's number into column 0 tags every stored row, so tests can follow rows through sorts,
  // inserts and removals.
  a.Resize(cols, static_cast<int>(cells.size()));
  for (size_t i = 0; i < cells.size(); ++i) {
    a.SetString(0, static_cast<int>(i) + 1, std::to_string(i + 1));
    a.SetString(1, static_cast<int>(i) + 1, cells[i]);
  }
}

// Reads one column in display order, place 1 up to NrOfRows. After a Sort it therefore shows the
// sorted sequence, not the stored one.
std::vector<std::string> Column(const TStringArray& a, int col) {
  std::vector<std::string> r;
  for (int i = 1; i <= a.NrOfRows(); ++i) r.push_back(a.GetString(col, i));
  return r;
}

// GetSortOrder maps a place to the stored row shown there, both 1-based. An unsorted array gives
// 1, 2, ..., NrOfRows.
std::vector<int> Order(const TStringArray& a) {
  std::vector<int> r;
  for (int i = 1; i <= a.NrOfRows(); ++i) r.push_back(a.GetSortOrder(i));
  return r;
}

}  // namespace

// Each case fills a fresh array and sorts column 1 with -1, meaning no secondary column.
// Descending reverses the whole class order, so the empty cell moves from first to last.
TEST(StringArraySort, OrdersEmptyThenNumbersThenTextIgnoringCaseThenBytes) {
  struct Case {
    std::vector<std::string> cells;
    bool ascending;
    std::vector<std::string> expected;
  };
  // In the last case 1e-400 and 0 both compare as zero, as strtod gives in the reference below.
  // They tie, and the stable sort keeps their input order. "3,5" takes the comma as decimal point
  // and counts as 3.5.
  const Case cases[] = {
      // Numbers by value, whatever their notation; blanks around a number do not matter.
      {{"10", "9", "-2.5", "1e2", "3,5", " 12 ", "+4"},
       true,
       {"-2.5", "3,5", "+4", "9", "10", " 12 ", "1e2"}},
      // "10" < "1a" < "9" as text, 9 < 10 as numbers: numbers form their own group before text.
      {{"1a", "10", "9", "", "b"}, true, {"", "9", "10", "1a", "b"}},
      {{"1a", "10", "9", "", "b"}, false, {"b", "1a", "10", "9", ""}},
      // Case is ignored first, then the bytes decide (capitals before small letters).
      {{"b", "a", "B", "A", "ab", "Ab"}, true, {"A", "a", "Ab", "ab", "B", "b"}},
      // ANSI letters fold too: \xC4 and \xE4 are A and a with diaeresis.
      {{"\xE4x", "Zz", "\xC4x", "ay"}, true, {"ay", "Zz", "\xC4x", "\xE4x"}},
      // Not numbers: two separators, a bare exponent, a thousands separator, hexadecimal.
      {{"1.2.3", "1e", "1,000.5", "0x10", "5"}, true, {"5", "0x10", "1,000.5", "1.2.3", "1e"}},
      // Beyond the Double range still orders.
      {{"1e400", "-1e400", "1e-400", "0"}, true, {"-1e400", "1e-400", "0", "1e400"}},
  };
  for (const Case& c : cases) {
    TStringArray a;
    FillColumn(a, c.cells);
    a.Sort(1, -1, c.ascending);
    EXPECT_EQ(Column(a, 1), c.expected)
        << "ascending " << c.ascending << ", first cell " << c.cells[0];
  }
}

TEST(StringArraySort, IsStableInBothDirectionsAndUsesTheSecondaryColumnForTies) {
  TStringArray a;
  FillColumn(a, {"x", "y", "x", "y", "x"}, 3);
  // Secondary keys fall as row numbers rise, so breaking ties by this column reverses the stored
  // order within each group.
  for (int r = 1; r <= 5; ++r) a.SetString(2, r, std::to_string(10 - r));  // 9, 8, 7, 6, 5

  a.Sort(1, -1, true);
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"1", "3", "5", "2", "4"}));
  // Descending does not reverse ties: the y rows 2, 4 come first, then the x rows 1, 3, 5, each
  // still in stored order.
  a.Sort(1, -1, false);
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"2", "4", "1", "3", "5"}));
  // The x rows carry secondary keys 9, 7, 5 in rows 1, 3, 5, so ascending gives 5, 3, 1. The y
  // rows carry 8, 6 in rows 2, 4, giving 4, 2. Descending applies to the secondary keys too,
  // giving 2, 4 and then 1, 3, 5.
  a.Sort(1, 2, true);
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"5", "3", "1", "4", "2"}));
  a.Sort(1, 2, false);
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"2", "4", "1", "3", "5"}));
  // A secondary column equal to the primary, or outside the array, is no secondary column.
  a.Sort(1, 1, true);
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"1", "3", "5", "2", "4"}));
  a.Sort(1, 7, true);
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"1", "3", "5", "2", "4"}));
  // An invalid primary column changes nothing.
  a.Sort(9, 1, false);
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"1", "3", "5", "2", "4"}));
}

TEST(StringArraySort, RowAttributesAndColumnZeroTravelWithTheirRows) {
  TStringArray a;
  FillColumn(a, {"c", "a", "b"});
  a.SetRowAttrib(1, 0x80);  // the row holding "c" is selected
  a.SetRowAttrib(3, 0x40);  // the row holding "b" is disabled
  a.Sort(1, -1, true);
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"2", "3", "1"}));
  EXPECT_EQ(a.GetRowAttrib(1), 0);
  EXPECT_EQ(a.GetRowAttrib(2), 0x40);
  EXPECT_EQ(a.GetRowAttrib(3), 0x80);
  // Place 1 shows stored row 2 ("a"), place 2 shows stored row 3 ("b"), place 3 shows stored row 1
  // ("c").
  EXPECT_EQ(Order(a), (std::vector<int>{2, 3, 1}));
  // Writing through a sorted place reaches the stored row behind it.
  a.SetString(1, 1, "z");
  a.UnSort();
  // UnSort shows stored order again, which proves the write at place 1 landed in stored row 2.
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"c", "z", "b"}));
  EXPECT_EQ(a.GetRowAttrib(1), 0x80);
}

TEST(StringArraySort, KeepsThePermutationThroughInsertRemoveUnSortAndCommit) {
  TStringArray a;
  FillColumn(a, {"d", "b", "c", "a"});
  a.Sort(1, -1, true);  // shows a b c d; stored rows 4 2 3 1
  ASSERT_EQ(Order(a), (std::vector<int>{4, 2, 3, 1}));

  a.InsertRow(2);  // new row shown between a and b, stored before b
  a.SetString(1, 2, "new");
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "new", "b", "c", "d"}));
  // The new stored row takes index 2, the index b had. Old stored rows 2, 3, 4 become 3, 4, 5, so
  // a (4) becomes 5, b (2) becomes 3, c (3) becomes 4, and d stays 1.
  EXPECT_EQ(Order(a), (std::vector<int>{5, 2, 3, 4, 1}));
  a.InsertRow(6);  // appended at the end of both orders
  a.SetString(1, 6, "end");
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "new", "b", "c", "d", "end"}));

  a.RemoveRow(4);  // "c"
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "new", "b", "d", "end"}));
  // With five rows, InsertRow accepts places 1..6 and RemoveRow places 1..5. The count staying at
  // 5 shows that all three calls are ignored.
  a.InsertRow(0);
  a.InsertRow(7);
  a.RemoveRow(6);
  EXPECT_EQ(a.NrOfRows(), 5);

  TStringArray b;
  FillColumn(b, {"d", "b", "c", "a"});
  b.Sort(1, -1, false);
  b.CommitSorting();  // the current order becomes the stored one
  b.UnSort();
  EXPECT_EQ(Column(b, 1), (std::vector<std::string>{"d", "c", "b", "a"}));
  // After CommitSorting the permutation is the identity, so UnSort no longer changes what is
  // shown.
  EXPECT_EQ(Order(b), (std::vector<int>{1, 2, 3, 4}));

  a.UnSort();
  // Stored order: d was stored row 1, new was inserted before b, c is gone, and end was appended
  // last.
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"d", "new", "b", "a", "end"}));
  // Places outside 1..NrOfRows report 0.
  EXPECT_EQ(a.GetSortOrder(0), 0);
  EXPECT_EQ(a.GetSortOrder(6), 0);
}

TEST(StringArraySort, SetSortOrderCopiesAPermutationAndRepairsABrokenOne) {
  TStringArray src, dst;
  FillColumn(src, {"c", "a", "b"});
  FillColumn(dst, {"c", "a", "b"});
  src.Sort(1, -1, true);
  for (int i = 1; i <= 3; ++i) dst.SetSortOrder(i, src.GetSortOrder(i));
  EXPECT_EQ(Column(dst, 1), Column(src, 1));
  dst.SetSortOrder(1, 9);  // ignored
  EXPECT_EQ(Order(dst), Order(src));

  // Rows 1 and 3 both show stored row 2; the repair gives the second one the missing row 1.
  TStringArray r;
  FillColumn(r, {"x", "y", "z"});
  r.SetSortOrder(1, 2);
  r.SetSortOrder(2, 3);
  r.SetSortOrder(3, 2);
  // SetSortOrder does not keep the order a permutation. Until a commit, stored row 2 shows at two
  // places and x at none.
  EXPECT_EQ(Column(r, 1), (std::vector<std::string>{"y", "z", "y"}));
  r.CommitSorting();
  // The repaired order is 2, 3, 1. Committing copies the stored rows into that order, giving y, z,
  // x.
  EXPECT_EQ(Column(r, 1), (std::vector<std::string>{"y", "z", "x"}));
}

TEST(StringArraySort, BeforeSortExchangeSuppliesTheKeys) {
  // Dates as dd.mm.yyyy sort by the handler's yyyymmdd keys; column 2 is the secondary column.
  TStringArray a;
  FillColumn(a, {"02.01.2021", "31.12.2020", "15.06.2019", "02.01.2021"}, 2);
  for (int r = 1; r <= 4; ++r) a.SetString(2, r, r == 1 ? "b" : "a");
  std::vector<std::string> seen;
  a.SetOnBeforeSortExchange([&](vcl::TObject* sender, const std::string& s, std::string& s2) {
    EXPECT_EQ(sender, &a);
    EXPECT_EQ(s, s2);
    seen.push_back(s);
    // s2 arrives equal to s, so only the ten-character date cells get a new key. The one-letter
    // secondary cells keep their own text as key.
    if (s.size() == 10) s2 = s.substr(6, 4) + s.substr(3, 2) + s.substr(0, 2);
  });
  a.Sort(1, 2, true);
  // Keys are 20210102 (row 1, secondary b), 20201231 (row 2), 20190615 (row 3) and 20210102 (row
  // 4, secondary a). Rows 1 and 4 tie on the date, and a sorts before b, giving 3, 2, 4, 1.
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"3", "2", "4", "1"}));
  // Once per stored row and sort column, primary first.
  EXPECT_EQ(seen, (std::vector<std::string>{"02.01.2021", "b", "31.12.2020", "a", "15.06.2019", "a",
                                            "02.01.2021", "a"}));
  // The cells themselves keep their text.
  EXPECT_EQ(a.GetString(1, 1), "15.06.2019");

  // A handler that raises leaves the order as it was.
  a.SetOnBeforeSortExchange(
      [](vcl::TObject*, const std::string&, std::string&) { throw EORVError("stop"); });
  // The exception leaves Sort, and the permutation from the previous sort, 3, 2, 4, 1, remains.
  EXPECT_THROW(a.Sort(1, -1, false), EORVError);
  EXPECT_EQ(Column(a, 0), (std::vector<std::string>{"3", "2", "4", "1"}));
}

TEST(StringArraySort, AHandlerThatChangesTheArrayEndsTheSort) {
  // Keys point into the cells; a handler that rewrites or resizes must not leave them dangling.
  const std::function<void(TStringArray&)> changes[] = {
      [](TStringArray& a) { a.SetString(1, 1, std::string(200, 'z')); },
      [](TStringArray& a) { a.Resize(5, 3); },
      [](TStringArray& a) { a.RemoveRow(1); },
      [](TStringArray& a) { a.Clear(); },
  };
  // Each change runs once from the key handler, while keys are being collected, and once from the
  // progress handler, once 50 percent is reported.
  for (size_t k = 0; k < std::size(changes); ++k) {
    for (bool viaProgress : {false, true}) {
      TStringArray a;
      std::vector<std::string> cells(300);
      for (size_t i = 0; i < cells.size(); ++i) cells[i] = "cell " + std::to_string(300 - i);
      FillColumn(a, cells);
      // The descending sort leaves a permutation that is not the identity, so an unchanged order
      // can be told apart from a reset one.
      a.Sort(1, -1, false);
      std::vector<int> before = Order(a);
      bool done = false;
      auto change = [&] {
        // done makes the change happen only once, since either callback can fire many times during
        // one sort.
        if (!done) done = true, changes[k](a);
      };
      if (viaProgress)
        a.SetOnPercentDone([&](vcl::TObject*, int p) {
          if (p >= 50) change();
        });
      else
        a.SetOnBeforeSortExchange(
            [&](vcl::TObject*, const std::string&, std::string&) { change(); });
      // Secondary column 0 holds the row numbers written by FillColumn, so both sort columns carry
      // keys.
      EXPECT_THROW(a.Sort(1, 0, true), EORVDStructError) << k << " " << viaProgress;
      // Resize to three rows and RemoveRow change the count. The rewrite and Clear leave 300 rows
      // (Clear keeps the dimensions, as the notification test shows), and for these the old
      // permutation must still stand.
      if (a.NrOfRows() == 300) {
        EXPECT_EQ(Order(a), before) << k << " " << viaProgress;
      }
    }
  }
}

TEST(StringArraySort, ReportsProgressUpToOneHundred) {
  TStringArray a;
  std::vector<std::string> cells(1000);
  // 7919 is odd and not divisible by 5, so it shares no factor with 1000. Each value 0..999
  // therefore appears exactly once, in scattered order.
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = std::to_string((i * 7919) % 1000);
  FillColumn(a, cells);
  std::vector<int> reported;
  a.SetOnPercentDone([&](vcl::TObject* sender, int p) {
    EXPECT_EQ(sender, &a);
    reported.push_back(p);
  });
  a.Sort(1, -1, true);
  ASSERT_FALSE(reported.empty());
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  // Sorted with no two equal neighbours means every reported percentage is strictly higher than
  // the one before.
  EXPECT_EQ(std::adjacent_find(reported.begin(), reported.end()), reported.end());
  EXPECT_EQ(reported.back(), 100);
}

TEST(StringArray, ResizeKeepsContentAndAddsEmptyCells) {
  TStringArray a;
  a.Resize(3, 4);
  // Column 0 is written as well, because Resize(3, 4) provides columns 0..3.
  for (int c = 0; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) a.SetString(c, r, std::to_string(c) + ":" + std::to_string(r));
  a.SetColAttrib(2, 7);
  a.SetRowAttrib(3, 9);
  a.Resize(5, 6);
  EXPECT_EQ(a.NrOfColumns(), 5);
  EXPECT_EQ(a.NrOfRows(), 6);
  EXPECT_EQ(a.GetString(3, 4), "3:4");
  EXPECT_EQ(a.GetString(5, 6), "");
  EXPECT_EQ(a.GetString(4, 1), "");
  EXPECT_EQ(a.GetColAttrib(2), 7);
  EXPECT_EQ(a.GetRowAttrib(3), 9);
  // Shrinking to one column and two rows puts columns 2..3 and rows 3..4 outside the array.
  a.Resize(1, 2);
  EXPECT_EQ(a.GetString(1, 2), "1:2");
  EXPECT_EQ(a.GetString(2, 2), "");  // outside now
  // Growing again does not bring back what the shrink dropped: the cells come back empty and the
  // attributes come back as 0.
  a.Resize(3, 3);
  EXPECT_EQ(a.GetString(2, 1), "");  // the column came back empty
  EXPECT_EQ(a.GetString(0, 2), "0:2");
  EXPECT_EQ(a.GetRowAttrib(3), 0);  // the row came back without its attribute

  // After a sort the surviving rows keep their order, new rows come last.
  TStringArray s;
  FillColumn(s, {"c", "a", "d", "b"});
  s.Sort(1, -1, true);
  s.Resize(2, 3);  // stored row 4 ("b") goes
  s.Resize(2, 4);
  // After the sort the order is a, b, c, d, that is stored rows 2, 4, 1, 3. Dropping stored row 4
  // leaves 2, 1, 3, and the row added by growing to four rows is appended last and empty.
  EXPECT_EQ(Column(s, 1), (std::vector<std::string>{"a", "c", "d", ""}));
}

TEST(StringArray, RefusedResizeRaisesAndKeepsTheArray) {
  TStringArray a;
  a.Resize(2, 3);
  a.SetString(2, 3, "keep");
  for (auto [cols, rows] : {std::pair{-1, 3}, {2, -1}, {2000000, 2000000}, {1, INT32_MAX}}) {
    // Negative sizes and sizes too large to hold are refused. After each refusal the array keeps
    // two columns, three rows and its cell.
    EXPECT_THROW(a.Resize(cols, rows), EORVDStructError) << cols << " x " << rows;
    EXPECT_EQ(a.NrOfColumns(), 2);
    EXPECT_EQ(a.NrOfRows(), 3);
    EXPECT_EQ(a.GetString(2, 3), "keep");
  }
  try {
    a.Resize(-1, 3);
  } catch (const EORVError& e) {
    // Catching EORVError also catches the EORVDStructError raised above, and its message names the
    // refusal.
    EXPECT_NE(e.Message().find("cannot be resized"), std::string::npos) << e.Message();
  }
}

TEST(StringArray, CellsHoldAnyBytesUpTo255) {
  TStringArray a;
  a.Resize(1, 3);
  std::string all;
  // Bytes 255 down to 1 make 255 bytes, the most a cell holds. The zero byte placed at index 100
  // shows that cell length is counted, not ended by a zero byte.
  for (int b = 255; b >= 1; --b) all += static_cast<char>(b);
  all[100] = '\0';
  a.SetString(1, 1, all);
  EXPECT_EQ(a.GetString(1, 1), all);
  a.SetString(1, 2, std::string(300, 'x') + "tail");
  // Longer text is cut to its first 255 bytes.
  EXPECT_EQ(a.GetString(1, 2), std::string(255, 'x'));
  // Shorter and longer rewrites of the same cell.
  a.SetString(1, 1, "ab");
  EXPECT_EQ(a.GetString(1, 1), "ab");
  a.SetString(1, 1, std::string(200, 'y'));
  EXPECT_EQ(a.GetString(1, 1), std::string(200, 'y'));
  a.SetString(1, 1, "");
  EXPECT_EQ(a.GetString(1, 1), "");
  // Outside the array: empty reads, ignored writes.
  a.SetString(2, 1, "no");
  a.SetString(1, 4, "no");
  a.SetString(-1, 1, "no");
  EXPECT_EQ(a.GetString(1, 4), "");
  EXPECT_EQ(a.GetString(1, 0), "");
  EXPECT_EQ(a.GetString(2, 1), "");
  EXPECT_EQ(a.GetRowAttrib(4), 0);
  EXPECT_EQ(a.GetColAttrib(2), 0);
}

TEST(StringArray, RewritingCellsReclaimsTheirSpace) {
  // 50 rounds of growing rewrites leave about 1.8 MB of dead text unless it is reclaimed.
  TStringArray a;
  a.Resize(2, 100);
  // Lengths run from 100 to 255, because (round * 7 + r) % 156 lies in 0..155. The letter changes
  // each round, so every round rewrites every cell with a new value.
  auto text = [](int round, int r, int c) {
    return std::string(static_cast<size_t>(100 + (round * 7 + r) % 156),
                       static_cast<char>('a' + (round + c) % 26));
  };
  for (int round = 0; round < 50; ++round) {
    for (int r = 1; r <= 100; ++r)
      for (int c = 1; c <= 2; ++c) a.SetString(c, r, text(round, r, c));
    for (int r = 1; r <= 100; ++r)
      for (int c = 1; c <= 2; ++c)
        ASSERT_EQ(a.GetString(c, r), text(round, r, c)) << round << ": " << c << "," << r;
  }
  EXPECT_LT(a.MemoryUsed(), 600u * 1024);
  a.Clear();
  // Clear gives back the text storage, and what remains stays under 8 KB.
  EXPECT_LT(a.MemoryUsed(), 8u * 1024);
}

TEST(StringArray, ChangeNotificationFollowsCellChangesOnly) {
  TStringArray a;
  a.Resize(2, 2);
  int changes = 0;
  a.SetOnChange([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &a);
    ++changes;
  });
  struct Step {
    const char* what;
    std::function<void()> op;
    int raised;
  };
  // raised is the number of OnChange calls each step must cause. Sorting, attributes, identical
  // writes and writes outside the array cause none.
  const Step steps[] = {
      {"write", [&] { a.SetString(1, 1, "x"); }, 1},
      {"same value", [&] { a.SetString(1, 1, "x"); }, 0},
      {"outside", [&] { a.SetString(5, 1, "x"); }, 0},
      {"attributes",
       [&] {
         a.SetRowAttrib(1, 1);
         a.SetColAttrib(1, 1);
       },
       0},
      {"sort",
       [&] {
         a.Sort(1, -1, false);
         a.UnSort();
       },
       0},
      {"same size", [&] { a.Resize(2, 2); }, 0},
      {"resize", [&] { a.Resize(2, 3); }, 1},
      {"insert", [&] { a.InsertRow(1); }, 1},
      {"remove", [&] { a.RemoveRow(1); }, 1},
      {"remove outside", [&] { a.RemoveRow(9); }, 0},
      {"clear", [&] { a.Clear(); }, 1},
  };
  for (const Step& s : steps) {
    changes = 0;
    s.op();
    EXPECT_EQ(changes, s.raised) << s.what;
  }
  // The steps leave three rows: the resize to 3, the insert to 4 and the remove back to 3. Clear
  // empties the cells but keeps the dimensions.
  EXPECT_EQ(a.GetString(1, 1), "");
  EXPECT_EQ(a.NrOfRows(), 3);
}

TEST(StringArray, RowCapacityGrowsInStepsOfAllocRowsBy) {
  TStringArray a;
  a.SetAllocRowsBy(10);
  a.Resize(1, 1);
  // Capacity is a multiple of AllocRowsBy, so a single row already takes ten slots.
  EXPECT_EQ(a.RowCapacity(), 10);
  a.Resize(1, 11);
  EXPECT_EQ(a.RowCapacity() % 10, 0);
  EXPECT_GE(a.RowCapacity(), 20);
  for (int i = 0; i < 1000; ++i) a.InsertRow(a.NrOfRows() + 1);
  EXPECT_EQ(a.RowCapacity() % 10, 0);
  EXPECT_GE(a.RowCapacity(), 1011);
  a.SetAllocRowsBy(0);
  // A step of 0 is raised to 1.
  EXPECT_EQ(a.AllocRowsBy(), 1);
}

namespace {

// An independent, slow statement of the sort rules for the model below.
bool RefIsNumber(const std::string& text) {
  // Only spaces are trimmed. A cell made only of spaces is not a number.
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  std::string s = text.substr(b, text.find_last_not_of(' ') - b + 1);
  auto digits = [&](size_t& i) {
    size_t from = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i - from;
  };
  size_t i = 0;
  // Accepts an optional sign, then digits, then '.' or ',' followed by more digits. The mantissa
  // needs at least one digit, so "." is text while "1." is a number.
  if (s[i] == '+' || s[i] == '-') ++i;
  size_t mantissa = digits(i);
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) mantissa += digits(++i);
  if (mantissa == 0) return false;
  // An exponent needs at least one digit after its optional sign, so "1e" and "e5" are text.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits(i) == 0) return false;
  }
  // Any leftover byte makes the cell text: "1.2.3" stops at its second '.', "0x10" stops at 'x',
  // and "1,000.5" stops at '.'.
  return i == s.size();
}

// Class 0 is empty, 1 is number and 2 is text. The class decides before any content is compared.
int RefClass(const std::string& s) {
  if (s.empty()) return 0;
  return RefIsNumber(s) ? 1 : 2;
}

unsigned char RefLower(unsigned char c) {
  // Moves ASCII capitals and a fixed set of single-byte codes to their small counterparts by fixed
  // offsets. Every other byte is returned unchanged.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
  if (c == 0x9F) return 0xFF;
  return c;
}

// Returns -1, 0 or 1. Numbers compare by strtod value after ',' becomes '.', so "2,50" ties with
// "2.5" and "-0" ties with "0". Text compares folded bytes first and raw bytes second, so "A"
// sorts before "a" only because 'A' is the smaller byte.
int RefCompare(const std::string& a, const std::string& b) {
  int ca = RefClass(a), cb = RefClass(b);
  if (ca != cb) return ca < cb ? -1 : 1;
  if (ca == 1) {
    auto value = [](std::string s) {
      std::replace(s.begin(), s.end(), ',', '.');
      return std::strtod(s.c_str(), nullptr);
    };
    double x = value(a), y = value(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  std::string fa, fb;
  for (unsigned char c : a) fa += static_cast<char>(RefLower(c));
  for (unsigned char c : b) fb += static_cast<char>(RefLower(c));
  auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
  // memcmp over the shared length, followed by a length check, keeps zero bytes significant: "nul"
  // < "nul\0" < "nul\0l".
  int c = sign(std::memcmp(fa.data(), fb.data(), std::min(fa.size(), fb.size())));
  if (c == 0 && fa.size() != fb.size()) c = fa.size() < fb.size() ? -1 : 1;
  if (c != 0) return c;
  c = sign(std::memcmp(a.data(), b.data(), std::min(a.size(), b.size())));
  if (c == 0 && a.size() != b.size()) c = a.size() < b.size() ? -1 : 1;
  return c;
}

// A plain model of the array: stored rows of strings, attributes and the permutation.
struct Model {
  int cols = 0;
  std::vector<std::vector<std::string>> rows;  // stored order
  std::vector<uint8_t> attr;
  // Holds 0-based stored indices, while the array's GetSortOrder is 1-based.
  std::vector<int> order;  // place -> stored row

  int Rows() const { return static_cast<int>(rows.size()); }
  // Stored rows at or beyond r leave the permutation and the rest keep their current order. Rows
  // added by growing are appended in stored order. For example, order 1, 3, 0, 2 with r = 3
  // becomes 1, 0, 2.
  void Resize(int c, int r) {
    cols = c;
    for (auto& row : rows) row.resize(static_cast<size_t>(c) + 1);
    std::vector<int> kept;
    for (int v : order)
      if (v < r) kept.push_back(v);
    for (int v = Rows(); v < r; ++v) kept.push_back(v);
    rows.resize(static_cast<size_t>(r), std::vector<std::string>(static_cast<size_t>(c) + 1));
    attr.resize(static_cast<size_t>(r), 0);
    order = kept;
  }
  void Insert(int r) {
    // The new stored row goes at the index shown at place r, or at the end when r is one past the
    // last place. Indices at or above it shift up, then place r shows it. The caller keeps r
    // within 1..Rows()+1.
    int s = r <= Rows() ? order[static_cast<size_t>(r) - 1] : Rows();
    rows.insert(rows.begin() + s, std::vector<std::string>(static_cast<size_t>(cols) + 1));
    attr.insert(attr.begin() + s, 0);
    for (int& v : order)
      if (v >= s) ++v;
    order.insert(order.begin() + (r - 1), s);
  }
  void Remove(int r) {
    // Mirror of Insert: the stored row behind place r goes, and larger indices shift down by one.
    int s = order[static_cast<size_t>(r) - 1];
    rows.erase(rows.begin() + s);
    attr.erase(attr.begin() + s);
    order.erase(order.begin() + (r - 1));
    for (int& v : order)
      if (v > s) --v;
  }
  void Sort(int col, int sec, bool asc) {
    // Every sort restarts from stored order, and descending flips the comparison rather than the
    // result, so ties stay in stored order either way. The secondary column counts only if it lies
    // in 0..cols and differs from col.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
      int c = RefCompare(rows[static_cast<size_t>(x)][static_cast<size_t>(col)],
                         rows[static_cast<size_t>(y)][static_cast<size_t>(col)]);
      if (c == 0 && sec >= 0 && sec <= cols && sec != col)
        c = RefCompare(rows[static_cast<size_t>(x)][static_cast<size_t>(sec)],
                       rows[static_cast<size_t>(y)][static_cast<size_t>(sec)]);
      return asc ? c < 0 : c > 0;
    });
  }
  void Commit() {
    // Copies rows and attributes into display order, then resets the permutation to the identity.
    std::vector<std::vector<std::string>> r;
    std::vector<uint8_t> a;
    for (int v : order) {
      r.push_back(rows[static_cast<size_t>(v)]);
      a.push_back(attr[static_cast<size_t>(v)]);
    }
    rows = r;
    attr = a;
    std::iota(order.begin(), order.end(), 0);
  }
};

std::string RandomCell(std::mt19937& rng) {
  static const char* pieces[] = {"",  "a",  "A",   "b",   "B",   "\xE4", "\xC4", "1",  "10",
                                 "9", "-3", "2,5", " 7 ", "1e3", "x1",   ".",    "1.", "e5"};
  // A quarter of cells are runs of up to 255 letters from a to c, a quarter join two pieces, and
  // half are a single piece.
  switch (rng() % 4) {
    case 0: return std::string(rng() % 256, static_cast<char>('a' + rng() % 3));
    case 1:
      return std::string(pieces[rng() % std::size(pieces)]) + pieces[rng() % std::size(pieces)];
    default: return pieces[rng() % std::size(pieces)];
  }
}

}  // namespace

TEST(StringArraySort, LargeSortsMatchTheReferenceOrder) {
  // Few distinct keys give long runs of equal digits: case variants, prefixes longer than one
  // eight-byte chunk, equal numbers in other notations, and texts of up to 255 bytes.
  const std::string longPrefix(250, 'q');
  const std::vector<std::string> vocabulary = {
      "", "a", "A", "ab", "aB", "Ab", "customer 00017", "Customer 00017", "customer 00017x",
      "customer 0001", "1", "1.0", "1e0", " 1 ", "-0", "0", "2,50", "2.5", "10", "9",
      longPrefix + "a", longPrefix + "A", longPrefix + "ab", longPrefix, "\xC4pfel", "\xE4pfel",
      "zebra", "Zebra", std::string("nul\0l", 5), std::string("nul\0", 4), "nul"};
  // Array and model get identical cells. After each of the four sorts, every place's stored row is
  // compared, with +1 because the model's order is 0-based.
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const int rows = 3000;
    TStringArray a;
    Model m;
    a.Resize(2, rows);
    m.Resize(2, rows);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= 2; ++c) {
        std::string v = vocabulary[rng() % vocabulary.size()];
        a.SetString(c, r, v);
        m.rows[static_cast<size_t>(r) - 1][static_cast<size_t>(c)] = v;
      }
    for (auto [col, sec, asc] :
         {std::tuple{1, -1, true}, {1, 2, true}, {1, 2, false}, {2, 1, false}}) {
      a.Sort(col, sec, asc);
      m.Sort(col, sec, asc);
      for (int i = 1; i <= rows; ++i)
        ASSERT_EQ(a.GetSortOrder(i), m.order[static_cast<size_t>(i) - 1] + 1)
            << "sort " << col << "/" << sec << (asc ? " up" : " down") << ", place " << i;
    }
  }
}

TEST(StringArray, MatchesAPlainModelUnderRandomOperations) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    TStringArray a;
    Model m;
    a.Resize(3, 40);
    m.Resize(3, 40);
    for (int step = 0; step < 4000; ++step) {
      // r is a valid place for the steps that need one. With no rows it is 1, and those steps skip
      // themselves.
      int r = m.Rows() ? 1 + static_cast<int>(rng() % static_cast<unsigned>(m.Rows())) : 1;
      // op / 10 selects the operation: 0 resize, 1 insert, 2 remove, 3 sort, 4 unsort or commit, 5
      // row attribute, and 6 to 9 cell write, so writes make up 40 percent of the steps.
      switch (int op = static_cast<int>(rng() % 100); op / 10) {
        case 0: {
          // Columns range over 0..4 and rows over 0..79, so empty arrays and arrays with only
          // column 0 occur.
          int c = static_cast<int>(rng() % 5), rows = static_cast<int>(rng() % 80);
          a.Resize(c, rows);
          m.Resize(c, rows);
          break;
        }
        case 1: {
          // at runs from 1 to Rows()+1, which covers appending.
          int at = 1 + static_cast<int>(rng() % static_cast<unsigned>(m.Rows() + 1));
          a.InsertRow(at);
          m.Insert(at);
          break;
        }
        case 2:
          if (m.Rows()) {
            a.RemoveRow(r);
            m.Remove(r);
          }
          break;
        case 3: {
          int c = static_cast<int>(rng() % static_cast<unsigned>(m.cols + 1));
          // s runs from -1 to cols, so it covers no secondary column as well as a secondary column
          // equal to the primary.
          int s = static_cast<int>(rng() % static_cast<unsigned>(m.cols + 2)) - 1;
          bool asc = rng() % 2;
          a.Sort(c, s, asc);
          m.Sort(c, s, asc);
          break;
        }
        case 4:
          if (op % 2) {
            a.UnSort();
            std::iota(m.order.begin(), m.order.end(), 0);
          } else {
            a.CommitSorting();
            m.Commit();
          }
          break;
        case 5:
          if (m.Rows()) {
            auto v = static_cast<uint8_t>(rng());
            a.SetRowAttrib(r, v);
            // The attribute is set through the place, on the stored row behind it, just as the
            // array does.
            m.attr[static_cast<size_t>(m.order[static_cast<size_t>(r) - 1])] = v;
          }
          break;
        default:
          if (m.Rows()) {
            int c = static_cast<int>(rng() % static_cast<unsigned>(m.cols + 1));
            std::string v = RandomCell(rng);
            a.SetString(c, r, v);
            m.rows[static_cast<size_t>(m.order[static_cast<size_t>(r) - 1])]
                  [static_cast<size_t>(c)] = v;
          }
      }
      ASSERT_EQ(a.NrOfRows(), m.Rows()) << "step " << step;
      ASSERT_EQ(a.NrOfColumns(), m.cols) << "step " << step;
      // After every step the whole array is checked place by place: the stored row, its attribute
      // and every cell including column 0.
      for (int i = 1; i <= m.Rows(); ++i) {
        size_t s = static_cast<size_t>(m.order[static_cast<size_t>(i) - 1]);
        ASSERT_EQ(a.GetSortOrder(i), static_cast<int>(s) + 1) << "step " << step << " row " << i;
        ASSERT_EQ(a.GetRowAttrib(i), m.attr[s]) << "step " << step << " row " << i;
        for (int c = 0; c <= m.cols; ++c)
          ASSERT_EQ(a.GetString(c, i), m.rows[s][static_cast<size_t>(c)])
              << "step " << step << " cell " << c << "," << i;
      }
    }
  }
}
