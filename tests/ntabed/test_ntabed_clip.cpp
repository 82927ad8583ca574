// The table editor's clipboard: fields and lines of the copied text, the number scanner over any
// text, the matrix size, copy and paste of values with their states, and extracting numbers into
// the table.
#include <cfloat>
#include <tuple>

#include "test_ntabed.h"
#include "vcl/clipbrd.h"

namespace {

using namespace vcl;
using namespace orv;
using nttest::EditorTest;
using nttest::TEventLog;

using TCellValue = std::tuple<int, int, double>;  // column, row (from 0), value

// Collects every number ScanClipNumbers reports, in callback order, as (column, row, value); the
// checks compare by position, so the order of the callbacks is tested too.
std::vector<TCellValue> Scan(const std::string& Text) {
  std::vector<TCellValue> out;
  ScanClipNumbers(Text, [&](int c, int r, double x) { out.emplace_back(c, r, x); });
  return out;
}

TEST(ClipScanTest, TextsGiveTheNumbersTheyHold) {
  struct Case {
    const char* text;
    std::vector<TCellValue> values;
  };
  // By these expectations a comma reads as a decimal point ("1,5" is 1.5), a token with a second
  // separator such as "1,2,3" yields 0 and then the trailing 3 in the next column, overflow
  // saturates to plus or minus DBL_MAX, underflow gives 0, and text without digits, like "####" or
  // "x=", takes no column.
  const std::vector<Case> cases = {
      {" 1.0\t2.0\r\n 3.0\t4.0\r\n", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}},
      {"1\n2\n3", {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}}},  // LF alone also breaks lines
      {"1\r\n\r\n2", {{0, 0, 1}, {0, 2, 2}}},          // a blank line is a row
      {"1\n\n2", {{0, 0, 1}, {0, 2, 2}}},
      {"\r\n\r\n7", {{0, 0, 7}}},                      // breaks before the first number do not count
      {"1,5", {{0, 0, 1.5}}},
      {"1,2,3", {{0, 0, 0}, {1, 0, 3}}},
      {"1.2.3", {{0, 0, 0}, {1, 0, 3}}},
      {"-", {{0, 0, 0}}},
      {"5.", {{0, 0, 5}}},
      {".5 -.25 +3", {{0, 0, 0.5}, {1, 0, -0.25}, {2, 0, 3}}},
      {"1E5000 -1e5000 1e-5000", {{0, 0, DBL_MAX}, {1, 0, -DBL_MAX}, {2, 0, 0}}},
      {"2.5e3 7E-2 4e+1", {{0, 0, 2500}, {1, 0, 0.07}, {2, 0, 40}}},
      {"1\t####\t3\r\n", {{0, 0, 1}, {1, 0, 3}}},  // "####" is skipped
      {"x=3; y=-4.5 kg", {{0, 0, 3}, {1, 0, -4.5}}},
      {"5Ex 6E+y", {{0, 0, 5}, {1, 0, 6}}},  // an incomplete exponent counts as none
      {"5E 1", {{0, 0, 0}, {1, 0, 1}}},      // a blank right after E makes it invalid
      {"4.9406564584124654E-0324 1e-310", {{0, 0, 4.9406564584124654e-324}, {1, 0, 1e-310}}},
      {"no numbers at all", {}},
      {"", {}},
      {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000001",
       {{0, 0, 0}}},
  };
  // ASSERT_EQ on the count stops the whole test at the first case with a wrong number of values,
  // so later cases go unchecked until it passes.
  for (const Case& k : cases) {
    const auto got = Scan(k.text);
    ASSERT_EQ(got.size(), k.values.size()) << k.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(std::get<0>(got[i]), std::get<0>(k.values[i])) << k.text << " #" << i;
      EXPECT_EQ(std::get<1>(got[i]), std::get<1>(k.values[i])) << k.text << " #" << i;
      // EXPECT_DOUBLE_EQ accepts values within four units in the last place, so 0.07 or 1e-310
      // need only parse to a nearby double; around 0 that margin also covers the smallest
      // subnormals.
      EXPECT_DOUBLE_EQ(std::get<2>(got[i]), std::get<2>(k.values[i])) << k.text << " #" << i;
    }
  }
}

// A million 7s and an exponent of a million 9s must both saturate, and the scanner must resume
// after them, so "2" is still the third value.
TEST(ClipScanTest, LongTokensStayBounded) {
  // A million digits of mantissa and of exponent read in one pass, to finite values.
  const auto got = Scan(std::string(1000000, '7') + " 1e" + std::string(1000000, '9') + " 2");
  ASSERT_EQ(got.size(), 3u);
  // An exact comparison: saturation must give DBL_MAX itself, not infinity.
  EXPECT_EQ(std::get<2>(got[0]), DBL_MAX);
  EXPECT_EQ(std::get<2>(got[1]), DBL_MAX);
  EXPECT_EQ(std::get<2>(got[2]), 2);
}

// Precision p sets the decimals (0 writes no point), a negative p gives a mantissa with a
// four-digit exponent, and full ignores p for 13 decimals with a blank sign slot when not
// negative, -0.0 included; dtsEmpty or dtsNotANumber write "####" whatever the value, dtsMarkA
// changes nothing.
TEST(ClipFieldTest, FieldsFollowPrecisionAndState) {
  struct Case {
    double x;
    uint8_t state;
    int p;
    bool full;
    const char* text;
  };
  for (const Case& k : {Case{1, 0, 1, false, "1.0"}, Case{-2.345, 0, 2, false, "-2.35"},
                        Case{1234.5, 0, 0, false, "1234"}, Case{0.1, 0, 10, false, "0.1000000000"},
                        Case{1500, 0, -1, false, "1.5E+0003"}, Case{-0.001, 0, -1, false, "-1E-0003"},
                        Case{123456.789, 0, 2, true, " 1.2345678900000E+0005"},
                        Case{-1e-300, 0, 2, true, "-1.0000000000000E-0300"}, Case{-0.0, 0, 2, true, " 0.0000000000000E+0000"},
                        Case{5, dtsEmpty, 2, true, "####"}, Case{5, dtsNotANumber, 2, false, "####"},
                        Case{5, dtsMarkA, 1, false, "5.0"}})
    EXPECT_EQ(NTabEdClipField(k.x, k.state, k.p, k.full), k.text) << k.x << " p " << k.p;
  // Sign slot 1, digit 1, point 1, decimals 13, E 1, exponent sign 1 and four exponent digits make
  // 22.
  EXPECT_EQ(NTabEdClipField(1, 0, 3, true).size(), 22u);
}

class ClipTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Cleared so copy, paste and matrix checks never see text left by an earlier test.
    Clipboard()->Clear();
    // Each cell holds c + 10 * r, e.g. (2, 3) holds 32, so a pasted value tells where it came
    // from.
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 4; ++r) Ed->SetElem(c, r, c + 10 * r);
  }
  // Selects table cells c1..c2 x r1..r2.
  void Select(int c1, int r1, int c2, int r2) {
    // The expected rectangles below, such as grid (3, 3)-(4, 4) for table (2, 3)-(3, 4), show
    // columns shifted by one and rows by none.
    Ed->SetSelection(TGridRect(c1 + Ed->ColOffset(), r1 + Ed->RowOffset(), c2 + Ed->ColOffset(), r2 + Ed->RowOffset()));
  }
};

TEST_F(ClipTest, CopyWritesTheBlockAsLinesOfFields) {
  Ed->SetElem(1, 1, 1);
  Ed->SetElem(2, 1, 2);
  Ed->SetElem(1, 2, 3);
  Ed->SetElem(2, 2, 4);
  Ed->SetPrecision(1, 1);
  Ed->SetPrecision(2, 1);
  Ed->SetClipboardUseFullPrec(false);
  Select(1, 1, 2, 2);
  Ed->PopupMenuClickCopy(nullptr);
  // Fields are tab-separated and lines end in CRLF; each line starts with one blank before its
  // first field, which in the full copy below adds to the field's own sign blank.
  EXPECT_EQ(Clipboard()->AsText(), " 1.0\t2.0\r\n 3.0\t4.0\r\n");
  EXPECT_TRUE(Ed->DataCopyAvailable());

  Ed->SetIsEmpty(2, 2, true);
  Ed->SetClipboardUseFullPrec(true);
  Select(2, 2, 1, 1);  // a selection made the other way round
  Ed->PopupMenuClickCopy(nullptr);
  EXPECT_EQ(Clipboard()->AsText(), "  1.0000000000000E+0000\t 2.0000000000000E+0000\r\n  3.0000000000000E+0000\t####\r\n");
}

TEST_F(ClipTest, CopyThenPasteKeepsValuesAndStatesAndCutsAtTheEdge) {
  Ed->SetElemMarkedA(1, 1, true);
  Ed->SetCellState(2, 2, dtsNotANumber | dtsMarkB);
  Select(1, 1, 2, 2);
  Ed->PopupMenuClickCopy(nullptr);
  // After SetUp this is 11, which ends up at the top-left of each paste target.
  const double before = Ed->GetElem(1, 1);
  TEventLog log;
  log.Attach(Ed);
  std::vector<std::string>& names = log.Names;
  Ed->SetOnPaste([&](TObject*) { names.emplace_back("Paste"); });

  Select(2, 3, 2, 3);
  Ed->PopupMenuClickPaste(nullptr);
  // One Change and one CellStateChanged for the whole block, with OnPaste after both.
  EXPECT_EQ(names, (std::vector<std::string>{"Change", "CellStateChanged", "Paste"}));
  // The 2 x 2 block lands with its top-left on (2, 3): 11, 12, 21 and the state of 22 go to (2,
  // 3), (3, 3), (2, 4) and (3, 4).
  EXPECT_EQ(Ed->GetElem(2, 3), before);
  EXPECT_EQ(Ed->GetCellState(2, 3), dtsMarkA);
  EXPECT_EQ(Ed->GetElem(3, 3), 12);
  EXPECT_EQ(Ed->GetCellState(3, 4), dtsNotANumber | dtsMarkB);
  EXPECT_EQ(Ed->GetElem(2, 4), 21);
  EXPECT_EQ(Ed->Selection(), TGridRect(3, 3, 4, 4));

  // At the last cell only one cell fits; the selection is cut to the table.
  Select(3, 4, 3, 4);
  // Only the block's top-left fits at (3, 4); the rest is dropped and the table stays 3 x 4.
  Ed->PopupMenuClickPaste(nullptr);
  EXPECT_EQ(Ed->GetElem(3, 4), before);
  EXPECT_EQ(Ed->GetCellState(3, 4), dtsMarkA);
  EXPECT_EQ(Ed->Selection(), TGridRect(4, 4, 4, 4));
  EXPECT_EQ(Ed->NrOfColumns(), 3);
  EXPECT_EQ(Ed->NrOfRows(), 4);
}

TEST_F(ClipTest, PasteBeforeAnyCopyDoesNothing) {
  TEventLog log;
  log.Attach(Ed);
  Select(1, 1, 1, 1);
  Ed->PopupMenuClickPaste(nullptr);
  EXPECT_TRUE(log.Names.empty());
  EXPECT_EQ(Ed->GetElem(1, 1), 11);
}

TEST_F(ClipTest, ExtractFillsFromTheSelectionAndKeepsStates) {
  Ed->SetIsEmpty(3, 3, true);
  // The header line holds no number, so rows are 1.5 2 9 9, then 3 4 ("####" takes no column),
  // then 5, then 6 7: a 4 x 4 block, cut at column 3 and row 4 when placed from (2, 2).
  Clipboard()->SetAsText("Force\tLength\r\n 1,5\t2\t9\t9\r\n 3\t####\t4\r\n 5\r\n6\t7\r\n");
  int pastes = 0;
  Ed->SetOnPaste([&](TObject*) { ++pastes; });
  Select(2, 2, 2, 2);
  Ed->PopupMenuClickExtClip(nullptr);
  EXPECT_EQ(pastes, 1);
  EXPECT_EQ(Ed->GetElem(2, 2), 1.5);
  EXPECT_EQ(Ed->GetElem(3, 2), 2);
  EXPECT_EQ(Ed->GetElem(2, 3), 3);
  EXPECT_EQ(Ed->GetElem(3, 3), 4);
  // (3, 3) takes the value 4 but keeps its dtsEmpty state.
  EXPECT_TRUE(Ed->GetIsEmpty(3, 3));
  EXPECT_EQ(Ed->GetElem(2, 4), 5);
  EXPECT_EQ(Ed->GetElem(1, 1), 11);  // outside the block
  // The selection covers only the filled cells, table (2, 2)-(3, 4).
  EXPECT_EQ(Ed->Selection(), TGridRect(3, 2, 4, 4));

  int cols = 0, rows = 0;
  EXPECT_TRUE(Ed->GetClipMatrixSize(cols, rows));
  EXPECT_EQ(cols, 4);
  EXPECT_EQ(rows, 4);
}

TEST_F(ClipTest, MatrixSizeCountsTheBlockTheTextHolds) {
  struct Case {
    const char* text;
    bool found;
    int cols, rows;
  };
  // A blank line between numbers counts as a row, so "1\r\n\r\n2 3" is 2 x 3; with no numbers the
  // result is false and both sizes are 1.
  for (const Case& k : {Case{"1\t2\r\n3\t4\r\n", true, 2, 2}, Case{"1 2 3", true, 3, 1}, Case{"1\n2\n3\n", true, 1, 3},
                        Case{"1\r\n\r\n2 3", true, 2, 3}, Case{"no numbers\r\n", false, 1, 1}, Case{"", false, 1, 1}}) {
    Clipboard()->SetAsText(k.text);
    // Starting at -1 shows that the sizes are written even when no number is found.
    int cols = -1, rows = -1;
    EXPECT_EQ(Ed->GetClipMatrixSize(cols, rows), k.found) << k.text;
    EXPECT_EQ(cols, k.cols) << k.text;
    EXPECT_EQ(rows, k.rows) << k.text;
  }
}

TEST_F(ClipTest, ExtractWithoutNumbersOrTextChangesNoCell) {
  Select(1, 1, 1, 1);
  const TGridRect sel = Ed->Selection();
  // None of these texts holds a digit, so extraction leaves every value and the selection as they
  // were.
  for (const char* text : {"", "nothing here\r\n\r\n", "E E E , , ,"}) {
    Clipboard()->SetAsText(text);
    Ed->PopupMenuClickExtClip(nullptr);
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 4; ++r) EXPECT_EQ(Ed->GetElem(c, r), c + 10 * r) << text;
    EXPECT_EQ(Ed->Selection(), sel);
  }
}

}  // namespace
