// TRLData: sizes, column settings, cells and their code page, check columns, numbers and defaults.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "replist/orv_replist.h"
#include "vcl/streaming.h"

using namespace orv;

namespace {

// Reaches the whole-column check operations that skip disabled rows.
class TCheckData : public TRLData {
 public:
  using TRLData::InvertAllCheckmarksOfColIntern;
  using TRLData::SetAllCheckmarksOfColIntern;
  using TRLData::TRLData;
};

// Reads the stored strings of one column straight from the string array for rows 1 through
// NrOfRows, so check marks and code-page bytes show exactly as kept, unlike Elem.
std::vector<std::string> RawColumn(const TRLData& d, int col) {
  std::vector<std::string> r;
  for (int i = 1; i <= d.NrOfRows(); ++i) r.push_back(d.Strings->GetString(col, i));
  return r;
}

// Writes raw strings into a column, one per row starting at row 1, past SetElem, so no mark is
// added, no text is converted and nothing is cut.
void SetRawColumn(TRLData& d, int col, const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i)
    d.Strings->SetString(col, static_cast<int>(i) + 1, cells[i]);
}

using Raw = std::vector<std::string>;

}  // namespace

TEST(RLDataCreate, StartsWithOneNamedColumnAndNoRows) {
  TRLData d(nullptr);
  EXPECT_EQ(d.NrOfColumns(), 1);
  EXPECT_EQ(d.NrOfRows(), 0);
  // A column that was never named reads as "C-" followed by its number.
  EXPECT_EQ(d.Header(1), "C-1");
  EXPECT_EQ(d.ColumnFormat(1), "");
  EXPECT_EQ(d.ColumnCheckMode(1), cmNone);
  EXPECT_EQ(d.Elem(1, 1), "");
  EXPECT_EQ(d.CommonHeader(), "ORV Report Listview");
  EXPECT_EQ(d.Comment(), "");
  EXPECT_EQ(d.DataID(), "");
  EXPECT_EQ(d.LastSortColumn(), -1);
  EXPECT_EQ(d.SecondarySortColumn(), -1);
  EXPECT_TRUE(d.LastSortOrder());
  EXPECT_TRUE(d.SortToggle());
  // Both feedback counters start at 1 on a fresh table with no rows.
  EXPECT_EQ(d.FeedbkNumCells(), 1);
  EXPECT_EQ(d.FeedbkStep(), 1);
  EXPECT_FALSE(d.OnBeforeSortExchange());
  EXPECT_FALSE(d.OnBeforeHTMLExport());
  EXPECT_FALSE(d.OnPercentDone());
  // One physical row even for an empty table, allocated in steps of 10.
  ASSERT_NE(d.Strings, nullptr);
  EXPECT_EQ(d.Strings->NrOfColumns(), 1);
  EXPECT_EQ(d.Strings->NrOfRows(), 1);
  EXPECT_EQ(d.Strings->AllocRowsBy(), 10);
}

// Growing the column count adds columns with default settings. Shrinking it drops the removed
// columns' settings, so a column that comes back starts fresh.
TEST(RLDataSize, GrownColumnsAreNamedByNumberAndOldOnesKeepTheirSettings) {
  TRLData d(nullptr);
  d.SetNrOfColumns(3);
  d.SetNrOfRows(2);
  d.SetHeader(1, "Name");
  d.SetColumnFormat(2, "[i][60]");
  d.SetColumnCheckMode(3, cmRadio);
  d.SetElem(2, 2, "42");

  d.SetNrOfColumns(5);
  EXPECT_EQ(d.Header(1), "Name");
  EXPECT_EQ(d.Header(2), "C-2");
  EXPECT_EQ(d.Header(4), "C-4");
  EXPECT_EQ(d.Header(5), "C-5");
  EXPECT_EQ(d.ColumnFormat(2), "[i][60]");
  EXPECT_EQ(d.ColumnCheckMode(3), cmRadio);
  EXPECT_EQ(d.ColumnFormat(5), "");
  EXPECT_EQ(d.ColumnCheckMode(5), cmNone);
  EXPECT_EQ(d.Elem(2, 2), "42");

  // Column 3 is named, cut away by the shrink to 2, then re-added; it must come back as "C-3" with
  // cmNone, not "Gone".
  d.SetHeader(3, "Gone");
  d.SetNrOfColumns(2);
  d.SetNrOfColumns(3);
  EXPECT_EQ(d.Header(3), "C-3");
  EXPECT_EQ(d.ColumnCheckMode(3), cmNone);
  EXPECT_EQ(d.Header(1), "Name");
}

// Each case sets the rows first and the columns second, so the string array ends with at least one
// physical row even when the row count is zero.
TEST(RLDataSize, CountsAreClampedAndFeedbackFollowsThem) {
  struct Case {
    int cols, rows;
    int wantCols, wantRows, wantCells, wantStep;
  };
  // Cells are rows x (columns + 1), column 0 included: 10 x (4 + 1) = 50 and 1000 x (9 + 1) =
  // 10000. The first case clamps -5 rows to 0 and 0 columns to 1, then counts one physical row: 1
  // x 2 = 2. 10000 cells give a step of 101, while 2 and 50 cells keep the step at 1.
  const Case cases[] = {
      {0, -5, 1, 0, 2, 1},    // clamps; the columns count one physical row
      {4, 10, 4, 10, 50, 1},  // rows x (columns + 1)
      {9, 1000, 9, 1000, 10000, 101},
  };
  for (const Case& c : cases) {
    TRLData d(nullptr);
    d.SetNrOfRows(c.rows);
    d.SetNrOfColumns(c.cols);
    EXPECT_EQ(d.NrOfColumns(), c.wantCols) << c.cols;
    EXPECT_EQ(d.NrOfRows(), c.wantRows) << c.rows;
    EXPECT_EQ(d.FeedbkNumCells(), c.wantCells) << c.cols << "x" << c.rows;
    EXPECT_EQ(d.FeedbkStep(), c.wantStep);
    EXPECT_EQ(d.Strings->NrOfColumns(), c.wantCols);
    // The string array always keeps at least one row after SetNrOfColumns, even for zero logical
    // rows.
    EXPECT_EQ(d.Strings->NrOfRows(), std::max(c.wantRows, 1));
  }
  // SetNrOfRows passes 0 on to the string array; SetNrOfColumns keeps one physical row.
  TRLData d(nullptr);
  d.SetNrOfRows(3);
  d.SetNrOfRows(0);
  EXPECT_EQ(d.Strings->NrOfRows(), 0);
  EXPECT_EQ(d.FeedbkNumCells(), 1);  // no cells still counts one
  // With no rows left, SetNrOfColumns brings back one physical row, giving 1 x (2 + 1) = 3 counted
  // cells.
  d.SetNrOfColumns(2);
  EXPECT_EQ(d.Strings->NrOfRows(), 1);
  EXPECT_EQ(d.FeedbkNumCells(), 3);
}

// A resize that the string array refuses leaves the table as it was: counts, headers, cells and
// feedback all stay unchanged.
TEST(RLDataSize, ArrayThatCannotBeResizedRaisesAndKeepsTheCounts) {
  TRLData d(nullptr);
  d.SetName("Data1");
  d.SetNrOfColumns(2);
  d.SetNrOfRows(100000);
  d.SetElem(1, 100000, "last");
  d.SetHeader(2, "Two");
  // 30001 x 100000 cells exceed what the string array holds.
  try {
    d.SetNrOfColumns(30000);
    FAIL() << "no exception";
  } catch (const EORVRLDataError&) {
    FAIL() << "the string array's failure is an EORVError, not a column-array one";
  } catch (const EORVError& e) {
    EXPECT_EQ(e.Message().rfind("Component \"Data1\": ", 0), 0u) << e.Message();
  }
  EXPECT_EQ(d.NrOfColumns(), 2);
  EXPECT_EQ(d.Header(2), "Two");
  // Column 3 never came into being, so its header reads as out of range.
  EXPECT_EQ(d.Header(3), "");
  // The feedback count is unchanged from before the refused resize: 100000 x (2 + 1) = 300000.
  EXPECT_EQ(d.FeedbkNumCells(), 300000);

  // INT_MAX rows are refused as well. The row count and the last cell survive, and the array keeps
  // its two columns.
  EXPECT_THROW(d.SetNrOfRows(INT_MAX), EORVError);
  EXPECT_EQ(d.NrOfRows(), 100000);
  EXPECT_EQ(d.Elem(1, 100000), "last");
  EXPECT_EQ(d.Strings->NrOfColumns(), 2);
}

// However few bytes ask for it, a table beyond the cell limit is refused before anything is
// allocated, with the size asked for and the limit in the message.
TEST(RLDataSize, TablesBeyondTheCellLimitAreRefused) {
  // One data column plus column 0 makes two per row, so 16777216 rows fill the 33554432-cell limit
  // exactly, and 16777217 rows, as in the first case's message, is one row over.
  const int rowsAtLimit = static_cast<int>(kRLMaxCells / 2);  // two columns with column 0
  struct Case {
    const char* name;
    int cols, rows;
    const char* message;
  };
  // The message gives the logical counts asked for, not the physical ones. The column case asks
  // for (100000 + 1) x 400 = 40000400 cells, which is over the limit.
  const Case cases[] = {
      {"one row too many", 1, rowsAtLimit + 1, "cannot hold 1 columns and 16777217 rows (at most 33554432 cells)"},
      {"rows of a file", 1, 200000000, "cannot hold 1 columns and 200000000 rows (at most 33554432 cells)"},
      {"columns", 100000, 400, "cannot hold 100000 columns and 400 rows (at most 33554432 cells)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRLData d(nullptr);
    d.SetName("Big");
    // The table starts at 400 rows, so every refusal must leave 400 rows and 1 column behind.
    d.SetNrOfRows(400);
    try {
      // Cases with one column grow the rows; the others grow the columns.
      if (c.cols == 1)
        d.SetNrOfRows(c.rows);
      else
        d.SetNrOfColumns(c.cols);
      ADD_FAILURE() << "accepted";
    } catch (const EORVError& e) {
      EXPECT_EQ(e.Message(), std::string("Component \"Big\": ") + c.message);
    }
    EXPECT_EQ(d.NrOfRows(), 400);
    EXPECT_EQ(d.NrOfColumns(), 1);
  }
  try {
    // The same refusal while reading a form file comes out as the reader's EReadError and still
    // carries the limit text.
    std::unique_ptr<vcl::TComponent> c(vcl::CreateFromFormText(
        "object Data1: TRLData\n  NrOfColumns = 3\n  NrOfRows = 200000000\nend\n", nullptr));
    ADD_FAILURE() << "the form file was read";
  } catch (const vcl::EReadError& e) {
    EXPECT_NE(e.Message().find("(at most 33554432 cells)"), std::string::npos) << e.Message();
  }
}

TEST(RLDataColumns, AccessorsIgnoreColumnsOutsideTheTableAndCutLongTexts) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  // Columns below 1 and above NrOfColumns are ignored by every setter, and every getter returns an
  // empty or neutral value for them.
  for (int col : {0, 3, -1}) {
    d.SetHeader(col, "x");
    d.SetColumnFormat(col, "[i]");
    d.SetColumnCheckMode(col, cmBox);
    EXPECT_EQ(d.Header(col), "");
    EXPECT_EQ(d.ColumnFormat(col), "");
    EXPECT_EQ(d.ColumnCheckMode(col), cmNone);
    EXPECT_FALSE(d.IsCheckedColumn(col));
  }
  // Headers are cut to 50 characters and formats to 80.
  d.SetHeader(1, std::string(60, 'n'));
  d.SetColumnFormat(1, std::string(90, 'f'));
  EXPECT_EQ(d.Header(1), std::string(50, 'n'));
  EXPECT_EQ(d.ColumnFormat(1), std::string(80, 'f'));
  // Limits count characters of the code page, not UTF-8 bytes.
  std::string e60;
  // 60 é characters take 120 UTF-8 bytes; the 50-character cut keeps 50 of them, which is 100
  // bytes.
  for (int i = 0; i < 60; ++i) e60 += "\xC3\xA9";  // é
  d.SetHeader(2, e60);
  EXPECT_EQ(d.Header(2), e60.substr(0, 100));

  // IsCheckedColumn is true for box columns only; setting it picks cmBox or cmNone.
  d.SetColumnCheckMode(1, cmRadio);
  EXPECT_FALSE(d.IsCheckedColumn(1));
  d.SetIsCheckedColumn(1, true);
  EXPECT_EQ(d.ColumnCheckMode(1), cmBox);
  EXPECT_TRUE(d.IsCheckedColumn(1));
  d.SetIsCheckedColumn(1, false);
  EXPECT_EQ(d.ColumnCheckMode(1), cmNone);
  // A value outside the enumeration is ignored.
  d.SetColumnCheckMode(1, static_cast<TCheckMode>(7));
  EXPECT_EQ(d.ColumnCheckMode(1), cmNone);
}

// Several columns may match; ColumnIndex returns the highest one, and -1 when none match.
TEST(RLDataColumns, ColumnIndexPrefersTheHighestMatchIgnoringCase) {
  TRLData d(nullptr);
  d.SetNrOfColumns(5);
  d.SetHeader(1, "Name");
  d.SetHeader(2, "Value");
  d.SetHeader(3, "name");
  d.SetHeader(4, "");
  d.SetHeader(5, "\xC3\x84rger");  // Ärger
  struct Case {
    const char* head;
    bool partial;
    int want;
  };
  // "Name" and "NAME" match columns 1 and 3, so the answer is 3. A partial "am" matches inside
  // both headers and also gives 3. An empty header never matches partially, but exactly it finds
  // the empty header of column 4.
  const Case cases[] = {
      {"Name", false, 3},         {"NAME", false, 3}, {"nam", false, -1}, {"am", true, 3},
      {"VAL", true, 2},           {"", true, -1},     {"", false, 4},     {"missing", true, -1},
      {"\xC3\xA4rger", false, 5},  // ä matches Ä: letters of the code page fold too
  };
  for (const Case& c : cases)
    EXPECT_EQ(d.ColumnIndex(c.head, c.partial), c.want) << c.head << c.partial;
}

TEST(RLDataCells, ElemReachesColumnZeroAndIgnoresCellsOutsideTheTable) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  d.SetElem(0, 1, "hidden");
  d.SetElem(2, 2, "b");
  EXPECT_EQ(d.Elem(0, 1), "hidden");
  EXPECT_EQ(d.Elem(2, 2), "b");
  // The pairs are one column past the end, a negative column, row 0 and one row past the end.
  // Writes to them are dropped and reads return empty or unchecked.
  for (auto [c, r] : {std::pair{3, 1}, {-1, 1}, {1, 0}, {1, 3}}) {
    d.SetElem(c, r, "x");
    EXPECT_EQ(d.Elem(c, r), "");
    d.SetElemChecked(c, r, true);
    EXPECT_FALSE(d.ElemChecked(c, r));
  }
  // The dropped writes must not have landed in any real cell either.
  EXPECT_EQ(RawColumn(d, 1), (Raw{"", ""}));
  EXPECT_EQ(RawColumn(d, 2), (Raw{"", "b"}));
}

// Cells hold Windows-1252 bytes and are cut to 255 of them; Elem converts back to UTF-8.
TEST(RLDataCells, TextIsStoredInTheAnsiCodePageAndCutAt255) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(3);
  d.SetElem(1, 1, std::string(300, 'a'));
  EXPECT_EQ(d.Strings->GetString(1, 1), std::string(255, 'a'));
  EXPECT_EQ(d.Elem(1, 1), std::string(255, 'a'));

  // € and é exist in Windows-1252 (one byte each); ✓ and 日 do not and become "?".
  d.SetElem(1, 2,
            "\xE2\x82\xAC"
            "5 caf\xC3\xA9 \xE2\x9C\x93\xE6\x97\xA5");
  // The literal is split so that the hex escape ends before the digit 5, which would otherwise be
  // read as part of the escape. The same applies to "\x80" "5".
  EXPECT_EQ(d.Strings->GetString(1, 2),
            "\x80"
            "5 caf\xE9 ??");
  EXPECT_EQ(d.Elem(1, 2),
            "\xE2\x82\xAC"
            "5 caf\xC3\xA9 ??");

  // 255 characters of two UTF-8 bytes each fill a cell exactly; a check column keeps its mark
  // and cuts the text behind it.
  std::string e300;
  for (int i = 0; i < 300; ++i) e300 += "\xC3\xA9";
  d.SetElem(1, 3, e300);
  // 300 é characters, 600 UTF-8 bytes, become 255 single code-page bytes, which read back as 510
  // UTF-8 bytes.
  EXPECT_EQ(d.Strings->GetString(1, 3), std::string(255, '\xE9'));
  EXPECT_EQ(d.Elem(1, 3), e300.substr(0, 510));
  d.SetColumnCheckMode(2, cmBox);
  d.SetElem(2, 3, std::string(300, 'b'));
  // In a check column the first stored byte is the mark, here a blank, so only 254 characters of
  // text fit.
  EXPECT_EQ(d.Strings->GetString(2, 3), " " + std::string(254, 'b'));
}

// Turning check mode on puts a blank mark before every non-empty cell and leaves empty cells
// empty. Turning it off removes the first character. Neither direction fires the string array's
// OnChange.
TEST(RLDataCheck, ModeRoundTripAddsAndRemovesTheCheckCharacterSilently) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(3);
  SetRawColumn(d, 1, {"a", "", "b"});
  SetRawColumn(d, 2, {"keep", "", ""});
  int changes = 0;
  d.Strings->SetOnChange([&](vcl::TObject*) { ++changes; });

  d.SetColumnCheckMode(1, cmBox);
  EXPECT_EQ(RawColumn(d, 1), (Raw{" a", "", " b"}));
  EXPECT_EQ(d.Elem(1, 1), "a");
  EXPECT_EQ(changes, 0);

  d.SetElemChecked(1, 1, true);
  EXPECT_EQ(RawColumn(d, 1), (Raw{"Xa", "", " b"}));
  // Checking a cell after the mode change fires the notification exactly once.
  EXPECT_EQ(changes, 1);  // the notification is back after the mode change
  EXPECT_TRUE(d.ElemChecked(1, 1));
  EXPECT_FALSE(d.ElemChecked(1, 2));

  d.SetColumnCheckMode(1, cmNone);
  EXPECT_EQ(RawColumn(d, 1), (Raw{"a", "", "b"}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(RawColumn(d, 2), (Raw{"keep", "", ""}));
  // Setting the mode a column already has changes nothing.
  d.SetColumnCheckMode(1, cmNone);
  EXPECT_EQ(RawColumn(d, 1), (Raw{"a", "", "b"}));
}

// Changing from box to radio resets every mark to a blank, and even an empty cell gets one.
// Changing from radio to box keeps the marks as they are.
TEST(RLDataCheck, BoxToRadioClearsTheMarksRadioToBoxKeepsThem) {
  TRLData d(nullptr);
  d.SetNrOfRows(3);
  d.SetColumnCheckMode(1, cmBox);
  SetRawColumn(d, 1, {"Xa", "", "Xb"});
  d.SetColumnCheckMode(1, cmRadio);
  EXPECT_EQ(RawColumn(d, 1), (Raw{" a", " ", " b"}));
  d.SetElemChecked(1, 3, true);
  d.SetColumnCheckMode(1, cmBox);
  EXPECT_EQ(RawColumn(d, 1), (Raw{" a", " ", "Xb"}));
}

// SetElem replaces only the text behind an existing mark, or adds a blank mark. Any mark character
// other than a blank reads as checked.
TEST(RLDataCheck, ElemKeepsTheMarkAndAnyNonBlankReadsChecked) {
  TRLData d(nullptr);
  d.SetNrOfRows(4);
  d.SetColumnCheckMode(1, cmBox);
  SetRawColumn(d, 1, {"Xold", "", "y", "-z"});
  d.SetElem(1, 1, "new");
  d.SetElem(1, 2, "fresh");
  EXPECT_EQ(RawColumn(d, 1), (Raw{"Xnew", " fresh", "y", "-z"}));
  EXPECT_TRUE(d.ElemChecked(1, 3));  // "y": a mark of another program
  EXPECT_TRUE(d.ElemChecked(1, 4));
  // Setting empty text leaves the mark alone in the cell, so the cell stays checked.
  d.SetElem(1, 1, "");
  EXPECT_EQ(d.Strings->GetString(1, 1), "X");
  EXPECT_TRUE(d.ElemChecked(1, 1));
  EXPECT_EQ(d.Elem(1, 1), "");
  // Checking an empty cell gives the mark alone.
  d.Strings->SetString(1, 2, "");
  d.SetElemChecked(1, 2, true);
  EXPECT_EQ(d.Strings->GetString(1, 2), "X");
  d.SetElemChecked(1, 2, false);
  EXPECT_EQ(d.Strings->GetString(1, 2), " ");
}

// In a radio column, checking one row clears the mark in every other row.
TEST(RLDataCheck, RadioColumnKeepsOneMark) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(3);
  SetRawColumn(d, 2, {"a", "b", "c"});
  d.SetColumnCheckMode(2, cmRadio);
  d.Strings->SetRowAttrib(1, 64);  // disabled rows lose their mark too

  d.SetElemChecked(2, 1, true);
  d.SetElemChecked(2, 2, true);
  EXPECT_EQ(RawColumn(d, 2), (Raw{" a", "Xb", " c"}));
  EXPECT_EQ(d.CountCheckedElemsInCol(2), 1);
  EXPECT_EQ(d.FirstCheckedElemInCol(2), 2);

  // Checking all rows does nothing in a radio column, because it would break the single mark.
  // Unchecking all clears the column, and FirstCheckedElemInCol then returns 0.
  d.SetAllCheckmarksOfCol(2, true);
  EXPECT_EQ(RawColumn(d, 2), (Raw{" a", "Xb", " c"}));
  d.SetAllCheckmarksOfCol(2, false);
  EXPECT_EQ(RawColumn(d, 2), (Raw{" a", " b", " c"}));
  EXPECT_EQ(d.FirstCheckedElemInCol(2), 0);
  // Inverting is for box columns only.
  d.InvertAllCheckmarksOfCol(2);
  EXPECT_EQ(RawColumn(d, 2), (Raw{" a", " b", " c"}));
}

// Row 2 carries attribute bits 64 and 128. The public forms change it like every other row; the
// internal forms given true leave it alone.
TEST(RLDataCheck, WholeColumnOperationsOnBoxColumnsHonourDisabledRows) {
  TCheckData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(4);
  d.SetColumnCheckMode(1, cmBox);
  SetRawColumn(d, 1, {"Xa", " b", "", "yc"});
  SetRawColumn(d, 2, {"p", "", "q", ""});
  d.Strings->SetRowAttrib(2, 64 | 128);

  d.InvertAllCheckmarksOfCol(1);
  // A checked cell clears whatever its mark was; an empty cell becomes a checked one.
  EXPECT_EQ(RawColumn(d, 1), (Raw{" a", "Xb", "X", " c"}));
  EXPECT_EQ(d.CountCheckedElemsInCol(1), 2);

  // With true, the internal invert skips row 2, so "Xb" stays checked while every other row flips.
  d.InvertAllCheckmarksOfColIntern(1, true);
  EXPECT_EQ(RawColumn(d, 1), (Raw{"Xa", "Xb", " ", "Xc"}));

  d.SetAllCheckmarksOfColIntern(1, false, true);
  EXPECT_EQ(RawColumn(d, 1), (Raw{" a", "Xb", " ", " c"}));
  // Checking all rows replaces the blank mark of the empty row 3 with "X".
  d.SetAllCheckmarksOfCol(1, true);
  EXPECT_EQ(RawColumn(d, 1), (Raw{"Xa", "Xb", "X", "Xc"}));

  // Columns without check mode never change, not even through the internal forms.
  d.SetAllCheckmarksOfCol(2, true);
  d.SetAllCheckmarksOfColIntern(2, true, false);
  d.InvertAllCheckmarksOfColIntern(2, false);
  EXPECT_EQ(RawColumn(d, 2), (Raw{"p", "", "q", ""}));
  EXPECT_EQ(d.CountCheckedElemsInCol(2), 0);
  EXPECT_EQ(d.FirstCheckedElemInCol(2), 0);
  // None of these operations touches the row attributes.
  EXPECT_EQ(d.Strings->GetRowAttrib(2), 64 | 128);
}

// Only columns in check mode count. Row 1 has marks in columns 3 and 4 (2 marks, first in 3); row
// 2 has one in column 2. Row 0, row 3, column 5 and an empty table all give 0.
TEST(RLDataCheck, CountsAndFirstMarksPerRow) {
  TRLData d(nullptr);
  d.SetNrOfColumns(4);
  d.SetNrOfRows(2);
  d.SetColumnCheckMode(2, cmBox);
  d.SetColumnCheckMode(3, cmRadio);
  d.SetColumnCheckMode(4, cmBox);
  SetRawColumn(d, 1, {"X", "X"});  // no check mode: an "X" is just text
  SetRawColumn(d, 2, {" ", "X"});
  SetRawColumn(d, 3, {"X", ""});
  SetRawColumn(d, 4, {"Xz", " "});
  EXPECT_EQ(d.CountCheckedElemsInRow(1), 2);
  EXPECT_EQ(d.FirstCheckedElemInRow(1), 3);
  EXPECT_EQ(d.CountCheckedElemsInRow(2), 1);
  EXPECT_EQ(d.FirstCheckedElemInRow(2), 2);
  EXPECT_EQ(d.CountCheckedElemsInRow(3), 0);
  EXPECT_EQ(d.FirstCheckedElemInRow(0), 0);
  EXPECT_EQ(d.CountCheckedElemsInCol(1), 0);
  EXPECT_EQ(d.CountCheckedElemsInCol(4), 1);
  EXPECT_EQ(d.FirstCheckedElemInCol(5), 0);
  TRLData empty(nullptr);
  empty.SetColumnCheckMode(1, cmBox);
  EXPECT_EQ(empty.FirstCheckedElemInCol(1), 0);
}

// AsNumber trims surrounding spaces and reads a comma as the decimal point. Blank text gives 0. In
// a check column the mark is skipped, so "X12" reads 12 and a lone "X" reads 0.
TEST(RLDataNumbers, AsNumberReadsPlainDecimalsAndReportsTheCell) {
  TRLData d(nullptr);
  d.SetNrOfColumns(3);
  d.SetNrOfRows(7);
  d.SetColumnCheckMode(3, cmBox);
  struct Case {
    int col;
    const char* raw;
    double want;
  };
  const Case good[] = {
      {1, " 3,5 ", 3.5}, {1, "", 0},     {1, "   ", 0},       {1, "-1e3", -1000},
      {1, "+.5", 0.5},   {3, "X12", 12}, {3, " 2,25 ", 2.25}, {3, "X", 0},
  };
  for (const Case& c : good) {
    d.Strings->SetString(c.col, 1, c.raw);
    EXPECT_DOUBLE_EQ(d.AsNumber(c.col, 1), c.want) << c.raw;
  }
  EXPECT_EQ(d.AsNumber(1, 8), 0);  // outside the table

  // A thousands separator, an inner space and a leading tab are rejected, and so is text after a
  // mark. The message names the cell as [col,row] and shows the stored string, mark included.
  const Case bad[] = {
      {2, "abc", 0}, {1, "1,000.5", 0}, {1, "1 2", 0}, {1, "\t5", 0}, {3, "Xabc", 0}};
  const char* messages[] = {
      "Class TRLData: invalid numeric string: [2,7]: abc",
      "Class TRLData: invalid numeric string: [1,7]: 1,000.5",
      "Class TRLData: invalid numeric string: [1,7]: 1 2",
      "Class TRLData: invalid numeric string: [1,7]: \t5",
      "Class TRLData: invalid numeric string: [3,7]: Xabc",
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    d.Strings->SetString(bad[i].col, 7, bad[i].raw);
    try {
      d.AsNumber(bad[i].col, 7);
      ADD_FAILURE() << "no exception for " << bad[i].raw;
    } catch (const EORVDStructError& e) {
      EXPECT_EQ(e.Message(), messages[i]);
    }
  }
}

// The first bracket holds the kind letter, with an optional leading "#" for read-only, followed by
// options. An optional second bracket holds the width, and the rest of the text is the default
// value.
TEST(RLDataFormats, ParseColumnFormatSplitsKindWidthAndDefault) {
  struct Case {
    const char* format;
    bool closing, readOnly;
    char kind;
    const char* options;
    int width;
    const char* def;
  };
  // A width that is missing, zero, negative or not a number becomes 200. A date kind keeps its
  // pattern as options. Without any closing bracket the kind is 's' and the whole text is the
  // default value.
  const Case cases[] = {
      {"[s][150]", true, false, 's', "", 150, ""},
      {"[#i][60]rix4", true, true, 'i', "", 60, "rix4"},
      {"[l:5][100]red|green|blue", true, false, 'l', ":5", 100, "red|green|blue"},
      {"[ddd.mm.yyyy]01.02.2003", true, false, 'd', "dd.mm.yyyy", 200, "01.02.2003"},
      {"[s][0]x", true, false, 's', "", 200, "x"},
      {"[s][-4]x", true, false, 's', "", 200, "x"},
      {"[s][wide]x", true, false, 's', "", 200, "x"},
      {"[]abc", true, false, '\0', "", 200, "abc"},
      {"[#]", true, true, '\0', "", 200, ""},
      {"x]def", true, false, 's', "", 200, "def"},
      {"abc", false, false, 's', "", 200, "abc"},
      {"", false, false, 's', "", 200, ""},
  };
  for (const Case& c : cases) {
    TColFormatParts p = ParseColumnFormat(c.format);
    EXPECT_EQ(p.HasClosingBracket, c.closing) << c.format;
    EXPECT_EQ(p.ReadOnly, c.readOnly) << c.format;
    EXPECT_EQ(p.Kind, c.kind) << c.format;
    EXPECT_EQ(p.Options, c.options) << c.format;
    EXPECT_EQ(p.Width, c.width) << c.format;
    EXPECT_EQ(p.Default, c.def) << c.format;
  }
}

TEST(RLDataFormats, DefaultValueForEveryKind) {
  struct Case {
    const char* format;
    int row;
    const char* want;
  };
  // "rix" with an optional count formats the row number, keeping the last digits: 7 with 3 digits
  // is "007", 1234 is "234", and with no count 56 is "6". For hex, 255 with 12 asked gives eight
  // digits, "000000FF". For f and e the count is the number of decimals: 5 gives "5.00".
  const Case cases[] = {
      {"[i][80]rix3", 7, "007"},
      {"[i][80]rix3", 1234, "234"},
      {"[i]rix", 56, "6"},
      {"[#i][60]rix4", 12, "0012"},
      {"[i]RIX2", 5, "05"},
      {"[i]42", 9, "42"},
      {"[h]rix", 26, "A"},
      {"[h]rix4", 255, "00FF"},
      {"[h]rix12", 255, "000000FF"},
      {"[h]rix2", 0x1234, "34"},
      {"[f]rix2", 5, "5.00"},
      {"[e]rix0", 3, "3"},
      {"[e][90]rix1", 12, "12.0"},
      {"[f]1.5", 3, "1.5"},
      {"[c]one|two", 1, "one"},
      {"[c]one", 1, "one"},
      {"[l:5][100]red|green|blue", 1, "red"},
      {"[c]", 1, ""},
      {"[s][150]", 1, ""},
      {"[s]hello", 1, "hello"},
      {"[s]caf\xC3\xA9", 1, "caf\xC3\xA9"},
      {"[dyyyy-mm-dd][90]2024-01-02", 1, "2024-01-02"},
      {"x]def", 1, "def"},
      {"abc", 1, ""},
      {"[x]abc", 1, ""},
      {"[]abc", 1, ""},
  };
  TRLData d(nullptr);
  // The row given to DefaultValue is only formatted, so rows such as 1234 work on a one-row table.
  d.SetNrOfRows(1);
  for (const Case& c : cases) {
    d.SetColumnFormat(1, c.format);
    EXPECT_EQ(d.DefaultValue(1, c.row), c.want) << c.format << " row " << c.row;
  }
  EXPECT_EQ(d.DefaultValue(2, 1), "");  // no such column

  // A password of the length after "$pwd$", letters and digits, fresh at every call.
  for (auto [format, length] :
       {std::pair{"[s]$pwd$8", 8}, {"[s][90]$PWD$12", 12}, {"[s]$pwd$", 0}}) {
    d.SetColumnFormat(1, format);
    std::string pwd = d.DefaultValue(1, 1);
    EXPECT_EQ(static_cast<int>(pwd.size()), length) << format;
    // The cast to unsigned char keeps isalnum defined for bytes above 127.
    for (char ch : pwd) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << pwd;
  }
}

// Fill writes every data column and keeps each cell's mark in check columns, adding a blank mark
// where a cell had none. Column 0 is left alone.
TEST(RLDataFill, WritesEveryVisibleCellAndKeepsCheckStates) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(3);
  d.SetColumnCheckMode(1, cmBox);
  SetRawColumn(d, 0, {"h1", "", "h3"});
  SetRawColumn(d, 1, {"X1", " 2", ""});
  d.Fill("x");
  EXPECT_EQ(RawColumn(d, 1), (Raw{"Xx", " x", " x"}));
  EXPECT_EQ(RawColumn(d, 2), (Raw{"x", "x", "x"}));
  EXPECT_EQ(RawColumn(d, 0), (Raw{"h1", "", "h3"}));
}

// Clear resets headers, formats and modes, and empties every cell including column 0. The sizes
// and the row attributes stay.
TEST(RLDataClear, EmptiesCellsAndResetsColumnsKeepingTheSize) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  d.SetHeader(1, "Name");
  d.SetColumnFormat(2, "[i]");
  d.SetColumnCheckMode(2, cmRadio);
  d.SetElem(0, 1, "h");
  d.SetElem(1, 2, "v");
  d.Strings->SetRowAttrib(2, 128);
  d.Clear();
  EXPECT_EQ(d.NrOfColumns(), 2);
  EXPECT_EQ(d.NrOfRows(), 2);
  EXPECT_EQ(d.Header(1), "C-1");
  EXPECT_EQ(d.ColumnFormat(2), "");
  EXPECT_EQ(d.ColumnCheckMode(2), cmNone);
  EXPECT_EQ(d.Elem(0, 1), "");
  EXPECT_EQ(d.Elem(1, 2), "");
  EXPECT_EQ(d.Strings->GetRowAttrib(2), 128);
}

TEST(RLDataFormFile, PublishedPropertiesStreamThroughTheirSetters) {
  vcl::TEventHandlers handlers;
  int percent = -1;
  // The form text binds OnPercentDone to this handler by the name "Progress".
  handlers.Add<TOnPercentDoneEvent>("Progress", [&](vcl::TObject*, int p) { percent = p; });
  std::unique_ptr<vcl::TComponent> c(
      vcl::CreateFromFormText("object Data1: TRLData\n"
                              "  NrOfColumns = 0\n"
                              "  NrOfRows = 4\n"
                              "  CommonHeader = 'Sales'\n"
                              "  OnPercentDone = Progress\n"
                              "end\n",
                              nullptr, handlers));
  auto* d = dynamic_cast<TRLData*>(c.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Name(), "Data1");
  EXPECT_EQ(d->NrOfColumns(), 1);  // clamped by the setter
  EXPECT_EQ(d->NrOfRows(), 4);
  EXPECT_EQ(d->CommonHeader(), "Sales");
  ASSERT_TRUE(d->OnPercentDone());
  // Calling the stored event reaches the lambda with the percent passed in.
  d->OnPercentDone()(d, 40);
  EXPECT_EQ(percent, 40);

  // Only properties that differ from their initial value are written. NrOfColumns was clamped back
  // to its initial 1, so it is left out.
  const std::string text = vcl::WriteFormText(d);
  EXPECT_EQ(text.find("NrOfColumns"), std::string::npos);  // still the initial value
  EXPECT_NE(text.find("NrOfRows = 4"), std::string::npos) << text;
  TRLData fresh(nullptr);
  // A table with no name and nothing changed writes only the class line and "end", with CRLF line
  // endings.
  EXPECT_EQ(vcl::WriteFormText(&fresh), "object TRLData\r\nend\r\n");
}
