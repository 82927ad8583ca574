// Sorting by method and by header click, and filtering: the three filter syntaxes, the row hook and
// how hidden rows behave.
#include <chrono>
#include <string>
#include <vector>

#include "replist/orv_replist_filter.h"
#include "test_replist.h"

namespace {

using namespace vcl;
using namespace orv;
using rltest::ViewTest;

// Five rows of two columns; column 1 holds names, column 2 numbers.
class SortTest : public ViewTest {
 protected:
  // The base fixture's setup runs first; the table is then cut to two columns and filled, so every
  // test starts from the same five rows in stored order.
  void SetUp() override {
    ViewTest::SetUp();
    View->SetNrOfColumns(2);
    FillRows();
  }
  // Also called again by tests that change the row count, to bring back pear, apple, fig, banana,
  // cherry with the numbers 3, 10, 1, 2, 10 stored as text.
  void FillRows() {
    View->SetNrOfRows(5);
    const char* names[] = {"pear", "apple", "fig", "banana", "cherry"};
    const char* nums[] = {"3", "10", "1", "2", "10"};
    for (int r = 1; r <= 5; ++r) {
      View->SetElem(1, r, names[r - 1]);
      View->SetElem(2, r, nums[r - 1]);
    }
  }
  // Reads column c top down through Elem, by default over the shown rows only, so rows hidden by a
  // filter appear only when a larger count is passed, as in Column(1, 5).
  std::vector<std::string> Column(int c, int rows = -1) {
    std::vector<std::string> out;
    if (rows < 0) rows = View->NrOfShownRows();
    for (int r = 1; r <= rows; ++r) out.push_back(View->Elem(c, r));
    return out;
  }
  // A client point inside the column header of grid column ACol, Dx pixels from its left edge.
  TPoint HeaderPoint(int ACol, int Dx) {
    // The last head row is the column header row: grid row 0 with one head row, grid row 1 when
    // the common header sits above it.
    const TRect r = View->CellRect(ACol, View->CountHeadRows() - 1);
    return TPoint{r.Left + Dx, (r.Top + r.Bottom) / 2};
  }
};

using Names = std::vector<std::string>;

// Column 1 descending gives pear, fig, cherry, banana, apple; a click on a different column then
// starts that column ascending.
TEST_F(SortTest, HeaderClicksToggleTheDirectionAcrossColumns) {
  const TPoint p1 = HeaderPoint(0, 20);
  ASSERT_TRUE(View->SortByHeaderClick(p1.X, p1.Y));
  EXPECT_EQ(View->LastSortColumn(), 1);
  EXPECT_FALSE(View->LastSortOrder());  // the first click sorts descending
  EXPECT_EQ(Column(1), (Names{"pear", "fig", "cherry", "banana", "apple"}));

  const TPoint p2 = HeaderPoint(1, 20);
  ASSERT_TRUE(View->SortByHeaderClick(p2.X, p2.Y));
  EXPECT_EQ(View->LastSortColumn(), 2);
  EXPECT_TRUE(View->LastSortOrder());
  // Numbers by value; equal keys keep their stored order (apple before cherry).
  EXPECT_EQ(Column(1), (Names{"fig", "banana", "pear", "apple", "cherry"}));
  // The mouse cursor is back at crDefault after the sort.
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(SortTest, ClicksNearAHeaderEdgeOrWithSortingOffOrOnDataDoNotSort) {
  // w is the width of grid column 0; in the cases, clicks at 0 and 4 pixels from the left edge and
  // at w - 4 are refused, while 5 and w - 5 sort.
  const int w = View->CellRect(0, 0).Right - View->CellRect(0, 0).Left;
  struct Case {
    int Dx;
    bool Sorts;
  } cases[] = {{0, false}, {4, false}, {5, true}, {w - 5, true}, {w - 4, false}};
  for (const Case& c : cases) {
    // Unsorting first puts LastSortColumn back to -1, so a refused click must leave it there.
    View->UnSort();
    const TPoint p = HeaderPoint(0, c.Dx);
    EXPECT_EQ(View->SortByHeaderClick(p.X, p.Y), c.Sorts) << c.Dx;
    EXPECT_EQ(View->LastSortColumn(), c.Sorts ? 1 : -1) << c.Dx;
  }
  View->UnSort();
  // With one head row grid row 2 is a data row, so this click lands in the data, not in a header.
  const TRect data = View->CellRect(0, 2);
  EXPECT_FALSE(View->SortByHeaderClick(data.Left + 20, data.Top + 3));
  // With sorting off even a click inside the sortable band is refused.
  View->SetSortEnabled(false);
  const TPoint p = HeaderPoint(0, 20);
  EXPECT_FALSE(View->SortByHeaderClick(p.X, p.Y));
  EXPECT_EQ(View->LastSortColumn(), -1);
}

TEST_F(SortTest, TheSelectedRecordStaysSelectedWithOneAndTwoHeadRows) {
  for (bool common : {false, true}) {
    View->UnSort();
    View->SetCommonHeaderVisible(common);
    const int h = View->CountHeadRows();
    ASSERT_EQ(h, common ? 2 : 1);
    // Grid row h + 1 is data row 2, which holds apple while the rows are unsorted.
    View->SetSelection(TGridRect(0, h + 1, 1, h + 1));  // data row 2: apple
    View->SortByGridColumn(0);
    // Grid row h is data row 1, so subtracting h and adding 1 turns the selected grid row back
    // into a data row.
    const int row = View->Selection().Top - h + 1;
    EXPECT_EQ(View->Elem(1, row), "apple") << common;
    // The selection stays one row high and still spans grid columns 0 and 1.
    EXPECT_EQ(View->Selection().Bottom, View->Selection().Top);
    EXPECT_EQ(View->Selection().Left, 0);
    EXPECT_EQ(View->Selection().Right, 1);
  }
}

TEST_F(SortTest, UnSortRestoresTheStoredOrderAndKeepsTheDirection) {
  // Sorts by column 1 descending with no secondary column (-1); after UnSort both column numbers
  // are -1 while LastSortOrder still reports the descending sort.
  View->Sort(1, -1, false);
  View->UnSort();
  EXPECT_EQ(Column(1), (Names{"pear", "apple", "fig", "banana", "cherry"}));
  EXPECT_EQ(View->LastSortColumn(), -1);
  EXPECT_EQ(View->SecondarySortColumn(), -1);
  EXPECT_FALSE(View->LastSortOrder());
}

TEST_F(SortTest, SecondarySortColumnAcceptsOnlyMinusOneToNrOfColumns) {
  int setups = 0;
  View->SetOnChangeSetup([&](TObject*) { ++setups; });
  // With two columns the accepted range is -1 to 2; 3 and -2 below are ignored and raise no
  // OnChangeSetup.
  View->SetSecondarySortColumn(2);
  EXPECT_EQ(View->SecondarySortColumn(), 2);
  View->SetSecondarySortColumn(3);
  View->SetSecondarySortColumn(-2);
  EXPECT_EQ(View->SecondarySortColumn(), 2);
  EXPECT_EQ(setups, 1);
  // The secondary key orders rows whose first keys tie.
  View->SetElem(1, 3, "pear");
  View->Sort(1, 2, true);
  EXPECT_EQ(Column(2), (Names{"10", "2", "10", "1", "3"}));
}

TEST_F(SortTest, TheSortRelayIsInstalledOnlyWhileTheViewHasAHandler) {
  // Without a handler on the view the container has no sort-exchange handler either.
  EXPECT_FALSE(View->FRLData->OnBeforeSortExchange());
  int calls = 0;
  View->SetOnBeforeSortExchange([&](TObject* Sender, const std::string&, std::string&) {
    EXPECT_EQ(Sender, View);
    ++calls;
  });
  // Setting the view's handler installs a relay on the container that passes the view as Sender.
  EXPECT_TRUE(View->FRLData->OnBeforeSortExchange());
  View->Sort(1, -1, true);
  // Five calls for the five rows sorted here.
  EXPECT_EQ(calls, 5);
  // Removing the view's handler removes the container's relay, so the next sort calls nothing.
  View->SetOnBeforeSortExchange(nullptr);
  EXPECT_FALSE(View->FRLData->OnBeforeSortExchange());
  View->Sort(1, -1, false);
  EXPECT_EQ(calls, 5);
}

// ---- the filter syntaxes

struct FilterCase {
  TFilterMode Mode;
  const char* Pattern;
  const char* Cell;  // UTF-8
  // Turns case folding on; the cases show it folds non-ASCII letters too.
  bool IgnoreCase;
  // The expected result of matching Pattern against the single cell.
  bool Match;
};

TEST(RLFilter, MatchesCellsInEachSyntax) {
  // In the simple syntax a pattern matches anywhere in the cell, * stands for any run and ? for
  // exactly one character; an empty cell is matched by * but not by a. Boolean expressions bind
  // AND tighter than OR unless brackets say otherwise, quoted phrases must occur in order with
  // operator words inside taken literally, and lower-case and is a plain word. Grep patterns are
  // regular expressions.
  const FilterCase cases[] = {
      {fmSimple, "smi", "Blacksmith", false, true},
      {fmSimple, "SMI", "Blacksmith", false, false},
      {fmSimple, "SMI", "Blacksmith", true, true},
      {fmSimple, "s*th", "South", true, true},
      {fmSimple, "s*th", "the s", false, false},
      {fmSimple, "m?ller", "M\xc3\xbcller", true, true},
      {fmSimple, "m?ller", "Mler", true, false},
      {fmSimple, "\xc3\x9c", "m\xc3\xbcller", true, true},  // Ü folds to ü
      {fmSimple, "*", "", false, true},
      {fmSimple, "a", "", false, false},
      {fmBoolean, "red AND blue", "blue red", false, true},
      {fmBoolean, "red blue", "red", false, false},
      {fmBoolean, "red OR blue", "blue", false, true},
      {fmBoolean, "NOT red", "green", false, true},
      {fmBoolean, "NOT red", "red", false, false},
      {fmBoolean, "red OR green AND NOT blue", "red blue", false, true},
      {fmBoolean, "(red OR green) AND NOT blue", "red blue", false, false},
      {fmBoolean, "\"dark red\"", "a dark red car", false, true},
      {fmBoolean, "\"dark red\"", "red dark", false, false},
      {fmBoolean, "\"a AND b\"", "a AND b", false, true},
      {fmBoolean, "and", "salt and pepper", false, true},
      {fmBoolean, "RED", "red", true, true},
      {fmBoolean, "RED", "red", false, false},
      {fmGrep, "^a.c$", "abc", false, true},
      {fmGrep, "^A.C$", "abc", true, true},
      {fmGrep, "\\d{3}", "ab12c", false, false},
      {fmGrep, "\\d{3}", "x123", false, true},
      {fmGrep, "^m\xc3\x9cller$", "M\xc3\xbcller", true, true},  // Unicode folding, ANSI cell
      {fmGrep, "^.$", "\xc3\xa9", false, true},                  // é is one character
  };
  for (const FilterCase& c : cases) {
    TStringArray s;
    s.Resize(1, 1);
    // The store holds ANSI text, so each UTF-8 cell is converted before the filter reads it.
    s.SetString(1, 1, Utf8ToAnsi(c.Cell));
    const TRLFilter f(c.Pattern, c.Mode, c.IgnoreCase);
    // Row 1 is searched in column 1 only; a failure names mode, pattern and cell.
    EXPECT_EQ(f.MatchesRow(s, 1, {1}, {}), c.Match) << c.Mode << " " << c.Pattern << " / " << c.Cell;
  }
}

TEST(RLFilter, BooleanWordsMayMatchInDifferentColumns) {
  TStringArray s;
  s.Resize(2, 1);
  s.SetString(1, 1, "red");
  s.SetString(2, 1, "blue");
  // The two words of an AND may be found in different columns of one row, so searching only column
  // 1 misses blue.
  EXPECT_TRUE(TRLFilter("red AND blue", fmBoolean, false).MatchesRow(s, 1, {1, 2}, {}));
  EXPECT_FALSE(TRLFilter("red AND blue", fmBoolean, false).MatchesRow(s, 1, {1}, {}));
}

TEST(RLFilter, SyntaxErrorsNameTheirPosition) {
  struct Case {
    TFilterMode Mode;
    std::string Expr;
    const char* Where;
  } cases[] = {
      {fmBoolean, "red AND", "position 8"},
      {fmBoolean, "OR red", "position 1"},
      {fmBoolean, "(red", "position 1"},
      {fmBoolean, "red)", "position 4"},
      {fmBoolean, "a \"open", "position 3"},
      {fmBoolean, "()", "position 2"},
      {fmBoolean, std::string(300, '(') + "a" + std::string(300, ')'), "nesting too deep"},
      {fmBoolean, [] {
         // Builds 1000 NOT operators in front of x; like the 300 brackets, this must be refused
         // for its depth.
         std::string s;
         for (int i = 0; i < 1000; ++i) s += "NOT ";
         return s + "x";
       }(),
       "nesting too deep"},
      {fmGrep, "a(b", "position 4"},
  };
  // Each expression must already fail in the constructor; positions count from 1 and point at the
  // offending token, or one past the end, as for red AND (8) and a(b (4).
  for (const Case& c : cases) {
    try {
      TRLFilter f(c.Expr, c.Mode, false);
      ADD_FAILURE() << "no error for " << c.Expr;
    } catch (const EORVRepListError& e) {
      EXPECT_NE(std::string(e.Message()).find(c.Where), std::string::npos) << c.Expr << ": " << e.Message();
    }
  }
}

TEST(RLFilter, ACatastrophicRegexStopsAtItsMatchLimit) {
  TStringArray s;
  s.Resize(1, 1);
  // 254 a's followed by ! can never satisfy ^(a+)+$, so a backtracking matcher would try every way
  // of splitting the a's among the groups; the match limit turns that into an EORVRepListError.
  s.SetString(1, 1, std::string(254, 'a') + "!");
  const TRLFilter f("^(a+)+$", fmGrep, false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(f.MatchesRow(s, 1, {1}, {}), EORVRepListError);
  // Generous: without the limit this would run for longer than the universe exists.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// ---- FilterAndSort on the view

TEST_F(SortTest, FilterHidesRowsKeepsThemAndAnEmptyExpressionShowsThemAgain) {
  // The last two arguments give the sort column and direction. Only banana contains an, the four
  // other rows stay stored but hidden, and the grid holds just the head row and one shown row.
  View->FilterAndSort("an", {}, false, fmSimple, 1, true);
  EXPECT_EQ(View->NrOfRows(), 5);
  EXPECT_EQ(View->NrOfShownRows(), 1);
  EXPECT_EQ(Column(1), (Names{"banana"}));
  EXPECT_EQ(View->RowCount(), 2);

  // Filtered on column 1 and sorted by it descending: pear, cherry, apple, so the grid has one
  // head row plus three rows.
  View->FilterAndSort("e", {1}, false, fmSimple, 1, false);  // pear apple cherry
  EXPECT_EQ(Column(1), (Names{"pear", "cherry", "apple"}));
  EXPECT_EQ(View->RowCount(), 4);
  // Sorting keeps the filter; the hidden rows stay behind the shown ones.
  View->Sort(2, -1, true);
  EXPECT_EQ(Column(1), (Names{"pear", "apple", "cherry"}));
  // UnSort restores stored order among the shown rows only, which here equals the sorted order.
  View->UnSort();
  EXPECT_EQ(Column(1), (Names{"pear", "apple", "cherry"}));
  // Reading past the shown rows finds fig and banana in stored order behind them.
  EXPECT_EQ(Column(1, 5), (Names{"pear", "apple", "cherry", "fig", "banana"}));

  // An empty expression with sort column -1 shows every row again in stored order.
  View->FilterAndSort("", {}, false, fmSimple, -1, true);
  EXPECT_EQ(View->NrOfShownRows(), 5);
  EXPECT_EQ(Column(1), (Names{"pear", "apple", "fig", "banana", "cherry"}));
}

TEST_F(SortTest, FilterColumnsRestrictTheSearchAndCheckCharactersDoNotCount) {
  // Column 1 holds only names, so searching it for 1 finds nothing.
  View->FilterAndSort("1", {1}, false, fmSimple, -1, true);
  EXPECT_EQ(View->NrOfShownRows(), 0);
  // Columns 7 and -3 are skipped and column 2 yields 10, 1, 10 from apple, fig and cherry.
  View->FilterAndSort("1", {2, 7, -3}, false, fmSimple, -1, true);  // unknown columns are skipped
  EXPECT_EQ(Column(2), (Names{"10", "1", "10"}));
  // In a check column the stored text starts with the check character, yet a search for X there
  // finds nothing.
  View->SetColumnCheckMode(1, cmBox);
  View->SetElemChecked(1, 1, true);  // raw "Xpear"
  View->FilterAndSort("X", {1}, true, fmSimple, -1, true);
  EXPECT_EQ(View->NrOfShownRows(), 0);
}

TEST_F(SortTest, ABadExpressionChangesNothing) {
  // a matches pear, apple and banana.
  View->FilterAndSort("a", {}, false, fmSimple, -1, true);
  ASSERT_EQ(View->NrOfShownRows(), 3);
  // Row 1 still contains a but now makes the grep pattern below reach its match limit.
  View->SetElem(1, 1, std::string(254, 'a') + "!");
  // A boolean syntax error and a match limit hit while filtering both throw; afterwards the
  // earlier filter still shows three rows and no sort column is set.
  EXPECT_THROW(View->FilterAndSort("(a", {}, false, fmBoolean, 1, true), EORVRepListError);
  EXPECT_THROW(View->FilterAndSort("^(a+)+$", {}, false, fmGrep, 1, true), EORVRepListError);
  EXPECT_EQ(View->NrOfShownRows(), 3);
  EXPECT_EQ(View->LastSortColumn(), -1);
}

TEST_F(SortTest, RowChangesEndTheFilter) {
  // Each entry changes the rows in its own way, the last one directly on the container, and each
  // must end a filter that hides four rows.
  const std::function<void()> changes[] = {
      [&] { View->AddRow(); },
      [&] { View->InsertRow(1); },
      [&] { View->RemoveRow(1); },
      [&] { View->SetNrOfRows(3); },
      [&] { View->FRLData->SetNrOfRows(9); },
  };
  for (const auto& change : changes) {
    // Restores five rows, since the previous change altered the row count.
    FillRows();
    View->FilterAndSort("fig", {}, false, fmSimple, -1, true);
    ASSERT_EQ(View->NrOfShownRows(), 1);
    change();
    EXPECT_EQ(View->NrOfShownRows(), View->NrOfRows());
  }
}

// Own match 1, 2, 4 against the handler's 2, 4: loNone and OR keep 1, 2, 4, AND and Replace keep 2
// and 4, XOR and AndNot keep only 1.
TEST_F(SortTest, BeforeFilterCombinesTheApplicationsDecisionWithEachOperator) {
  // Own match: rows whose name holds "a" (apple, banana, pear = stored rows 1, 2, 4); the handler
  // finds the even rows (2, 4).
  struct Case {
    TLogicOp Op;
    Names Shown;
  } cases[] = {
      {loNone, {"pear", "apple", "banana"}},
      {loAnd, {"apple", "banana"}},
      {loOr, {"pear", "apple", "banana"}},
      {loXor, {"pear"}},
      {loAndNot, {"pear"}},
      {loReplace, {"apple", "banana"}},
  };
  for (const Case& c : cases) {
    // The previous case's handler is dropped first, so the reset that shows every row is not
    // combined with it.
    View->SetOnBeforeFilter(nullptr);
    View->FilterAndSort("", {}, false, fmSimple, -1, true);  // every row, stored order
    std::vector<int> rows;
    // The handler receives each row's own match in Found and loNone in Combine, then overwrites
    // both.
    View->SetOnBeforeFilter([&](TObject* Sender, int Row, bool& Found, TLogicOp& Combine) {
      EXPECT_EQ(Sender, View);
      EXPECT_EQ(Combine, loNone);
      EXPECT_EQ(Found, View->Elem(1, Row).find('a') != std::string::npos);
      rows.push_back(Row);
      Found = Row % 2 == 0;
      Combine = c.Op;
    });
    View->FilterAndSort("a", {1}, false, fmSimple, -1, true);
    // The handler runs for every stored row in order, matched or not.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Column(1), c.Shown) << c.Op;
  }
}

}  // namespace
