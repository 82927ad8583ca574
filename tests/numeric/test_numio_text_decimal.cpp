// Decimal texts: the checker and the reader of the shared state machine, the plain-decimal checker,
// exactness against the C library, and independence from the runtime's decimal separator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <string>

#include "numeric/orv_numio_text.h"
#include "vcl/sysutils.h"

using namespace orv;

namespace {

struct CheckCase {
  const char* Text;
  bool AllowExp;
  TDecPSep Sep;
  bool Valid;
};

TEST(CheckFloatText, AcceptsATextThatBeginsWithANumber) {
  const CheckCase cases[] = {
      {"1.5E-3", true, sepPoint, true},
      {"-.5", true, sepPoint, true},
      {"+7", true, sepPoint, true},
      {"1e5", true, sepPoint, true},
      {"1E4200", true, sepPoint, true},
      {"1E-4200", true, sepPoint, true},
      {"1E04200", true, sepPoint, true},  // the exponent digits read as 4200
      {"1E4201", true, sepPoint, false},
      {"1E-4201", true, sepPoint, false},
      {"1E99999999999999999999", true, sepPoint, false},
      {" 1", true, sepPoint, true},
      {"1 ", true, sepPoint, true},
      {"   -2.5  ", true, sepPoint, true},
      {"--1", true, sepPoint, false},
      {"+-1", true, sepPoint, false},
      {"- 1", true, sepPoint, false},
      {"E5", true, sepPoint, false},
      {"e5", true, sepPoint, false},
      {"", true, sepPoint, false},
      {" ", true, sepPoint, false},
      {"-", true, sepPoint, false},
      {"x", true, sepPoint, false},
      {"12abc", true, sepPoint, true},
      {"1,5", true, sepPoint, true},  // the comma ends the number
      {"1.5", true, sepComma, true},  // and here the point does
      {"1,5", true, sepComma, true},
      {"1,5", true, sepEither, true},
      {"1.5,5", true, sepPoint, true},
      {"1.5,5", true, sepEither, false},  // a second separator
      {"1..5", true, sepPoint, false},
      {"1.5.5", true, sepPoint, false},
      {".", true, sepPoint, true},
      {"-.", true, sepPoint, true},
      {"5.", true, sepPoint, true},
      {"1E", true, sepPoint, true},
      {"1E-", true, sepPoint, true},
      {"1E 5", true, sepPoint, false},
      {"1E+-5", true, sepPoint, false},
      {"1E.5", true, sepPoint, false},
      {"1E5.5", true, sepPoint, true},
      {"1E5x", true, sepPoint, true},
      {"1E5", false, sepPoint, true},  // without the exponent the letter ends the number
      {"1.5E-3", false, sepPoint, true},
      {"1E4201", false, sepPoint, true},
      {"E5", false, sepPoint, false},
  };
  for (const CheckCase& c : cases)
    EXPECT_EQ(CheckFloatText(c.Text, c.AllowExp, c.Sep), c.Valid)
        << '"' << c.Text << "\" AllowExp " << c.AllowExp << " mode " << c.Sep;
}

struct ScanCase {
  const char* Text;
  bool AllowExp;
  TDecPSep Sep;
  int Start;
  double Value;
  int Pos;
};

TEST(ScanFloatText, ReadsTheNumberAndStopsWhereItEnds) {
  const double max = uc_MaxDouble;
  const ScanCase cases[] = {
      {"1.5E-3", false, sepPoint, 1, 1.5, 4},
      {"1.5E-3", true, sepPoint, 1, 0.0015, 7},
      {"12.5abc", true, sepPoint, 1, 12.5, 5},
      {"  42  ", true, sepPoint, 1, 42, 5},
      {"-.5", true, sepPoint, 1, -0.5, 4},
      {"+7", true, sepPoint, 1, 7, 3},
      {"5.", true, sepPoint, 1, 5, 3},
      {".", true, sepPoint, 1, 0, 2},
      {"1,5", true, sepPoint, 1, 1, 2},
      {"1,5", true, sepComma, 1, 1.5, 4},
      {"1,5", true, sepEither, 1, 1.5, 4},
      {"-2,25E1", true, sepComma, 1, -22.5, 8},
      {"1.5", true, sepComma, 1, 1, 2},
      {"x=3.25;", true, sepPoint, 3, 3.25, 7},
      {"1-2", true, sepPoint, 1, 1, 2},
      // a trailing exponent letter or sign: the mantissa alone
      {"1e", true, sepPoint, 1, 1, 3},
      {"2.5E-", true, sepPoint, 1, 2.5, 6},
      {"2.5e+x", true, sepPoint, 1, 2.5, 6},
      {".E5", true, sepPoint, 1, 0, 4},
      // the exponent limit: digits past it are read but not used
      {"1E4200", true, sepPoint, 1, max, 7},
      {"-1E4200", true, sepPoint, 1, -max, 8},
      {"1E4201", true, sepPoint, 1, max, 7},
      {"2E42019;", true, sepPoint, 1, max, 8},
      {"1E-4201", true, sepPoint, 1, 0, 8},
      {"1E000000000000000000000000005", true, sepPoint, 1, 1e5, 30},
      {"1.8e308", true, sepPoint, 1, max, 8},
      {"-1.8e308", true, sepPoint, 1, -max, 9},
      {"1.7976931348623157e308", true, sepPoint, 1, max, 23},
      {"4.9e-324", true, sepPoint, 1, std::numeric_limits<double>::denorm_min(), 9},
      {"1e-400", true, sepPoint, 1, 0, 7},
      // rejected texts read 0 and stop on the character that rejected them
      {"--1", true, sepPoint, 1, 0, 2},
      {"E5", true, sepPoint, 1, 0, 1},
      {"1E 5", true, sepPoint, 1, 0, 3},
      {"", true, sepPoint, 1, 0, 1},
      {"   ", true, sepPoint, 1, 0, 4},
      {"abc", true, sepPoint, 1, 0, 1},
      // start positions outside the text
      {"7", true, sepPoint, 0, 7, 2},
      {"7", true, sepPoint, -5, 7, 2},
      {"7", true, sepPoint, 2, 0, 2},
      {"7", true, sepPoint, 9, 0, 9},
  };
  for (const ScanCase& c : cases) {
    int pos = c.Start;
    const long double v = ScanFloatText(c.Text, c.AllowExp, c.Sep, pos);
    EXPECT_EQ(v, static_cast<long double>(c.Value)) << '"' << c.Text << '"';
    EXPECT_EQ(pos, c.Pos) << '"' << c.Text << '"';
  }
}

TEST(ScanFloatText, ExponentLimitAndRangeCountTheDigitsThatMatter) {
  // Leading zeros move the first significant digit: the value can fall out of range on either side
  // with an exponent of either sign.
  const std::string zeros(5000, '0');
  int pos = 1;
  EXPECT_EQ(ScanFloatText("0." + zeros + "1E4200", true, sepPoint, pos), 0.0L);
  EXPECT_EQ(pos, 5009);
  pos = 1;
  EXPECT_EQ(ScanFloatText("1" + zeros + "E-4200", true, sepPoint, pos), static_cast<long double>(uc_MaxDouble));
  pos = 1;
  EXPECT_EQ(ScanFloatText("1" + std::string(4500, '0') + "E-4200", true, sepPoint, pos),
            static_cast<long double>(1e300));
  pos = 1;  // the exponent is cut at the limit, E-470 is what counts
  EXPECT_EQ(ScanFloatText("1" + zeros + "E-4700", true, sepPoint, pos), static_cast<long double>(uc_MaxDouble));
  pos = 1;
  EXPECT_EQ(ScanFloatText("-0.0000001E4200", true, sepPoint, pos), -static_cast<long double>(uc_MaxDouble));
  pos = 1;
  EXPECT_EQ(ScanFloatText("0E4200", true, sepPoint, pos), 0.0L);
}

TEST(ScanFloatText, NegativeZeroReadsAsZero) {
  for (const char* text : {"-0", "-0.000", "-.", "-0E5"}) {
    int pos = 1;
    EXPECT_EQ(ScanFloatText(text, true, sepPoint, pos), 0.0L) << text;
  }
}

// Random decimal texts against glibc's strtod, which rounds exactly; the seed is printed on failure.
TEST(ScanFloatText, IsExactAgainstTheCLibrary) {
  const unsigned seed = 20240611;
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    if (pick(0, 1)) text += '-';
    const int digits = pick(1, 30);
    const int point = pick(0, digits);
    for (int k = 0; k < digits; ++k) {
      if (k == point) text += '.';
      text += static_cast<char>('0' + pick(0, 9));
    }
    if (pick(0, 3)) text += "e" + std::to_string(pick(-345, 330));
    int pos = 1;
    const long double got = ScanFloatText(text, true, sepPoint, pos);
    double want = std::strtod(text.c_str(), nullptr);
    if (std::isinf(want)) want = std::copysign(uc_MaxDouble, want);
    ASSERT_EQ(got, static_cast<long double>(want)) << text << " (seed " << seed << ", case " << n << ')';
    ASSERT_EQ(pos, static_cast<int>(text.size()) + 1) << text;
  }
}

// Point mode reads the common texts in one pass; comma mode always runs the state machine. Swapping
// "." and "," in a text swaps what each mode makes of it, so the two must agree on value and stop
// position for every text: random texts over the characters that matter, seed printed.
TEST(ScanFloatText, TheOnePassReaderAgreesWithTheStateMachine) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  static constexpr char kAlphabet[] = "0123456789012345.,+-eE xz";
  for (int n = 0; n < 200000; ++n) {
    std::string text(static_cast<size_t>(rng() % 14), ' ');
    for (char& c : text) c = kAlphabet[rng() % (sizeof kAlphabet - 1)];
    if (rng() % 4 == 0) text += "e" + std::to_string(rng() % 5000);
    std::string swapped = text;
    for (char& c : swapped) c = c == '.' ? ',' : c == ',' ? '.' : c;
    for (const bool allowExp : {true, false}) {
      const int start = static_cast<int>(rng() % 3);
      int pointPos = start, commaPos = start;
      const long double a = ScanFloatText(text, allowExp, sepPoint, pointPos);
      const long double b = ScanFloatText(swapped, allowExp, sepComma, commaPos);
      ASSERT_EQ(pointPos, commaPos) << "'" << text << "' allowExp " << allowExp;
      ASSERT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << "'" << text << "': " << static_cast<double>(a)
                                                             << " vs " << static_cast<double>(b);
    }
  }
}

TEST(CheckPlainDecimal, SignDigitsSeparatorDigitsAndNothingElse) {
  const CheckCase cases[] = {
      {"1.25", false, sepPoint, true},
      {"-", false, sepPoint, true},
      {"+", false, sepPoint, true},
      {".", false, sepPoint, true},
      {"5.", false, sepPoint, true},
      {"-.5", false, sepPoint, true},
      {"007", false, sepPoint, true},
      {"", false, sepPoint, false},
      {" 1", false, sepPoint, false},
      {"1 ", false, sepPoint, false},
      {"1e5", false, sepPoint, false},
      {"1..2", false, sepPoint, false},
      {"1.2.3", false, sepPoint, false},
      {"+-1", false, sepPoint, false},
      {"1-", false, sepPoint, false},
      {"1,5", false, sepPoint, false},
      {"1,5", false, sepComma, true},
      {"1.5", false, sepComma, false},
      {"1,5", false, sepEither, true},
      {"1.5", false, sepEither, true},
      {"1.5,", false, sepEither, false},
  };
  for (const CheckCase& c : cases)
    EXPECT_EQ(CheckPlainDecimal(c.Text, c.Sep), c.Valid) << '"' << c.Text << "\" mode " << c.Sep;
}

// A C++ locale that writes and reads numbers with a decimal comma.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// Switches the runtime's decimal separator and the global C++ locale to a comma for one test and
// puts both back.
class SeparatorSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    vcl::FormatSettings.DecimalSeparator = ',';
    Saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  }
  void TearDown() override {
    std::locale::global(Saved);
    vcl::FormatSettings = vcl::TFormatSettings::Create();
  }
  std::locale Saved;
};

TEST_F(SeparatorSwitch, ExplicitModesAndWrittenTextsIgnoreTheRuntimeSeparator) {
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  int pos = 1;
  EXPECT_EQ(ScanFloatText("1.5", true, sepPoint, pos), 1.5L);
  pos = 1;
  EXPECT_EQ(ScanFloatText("1,5", true, sepPoint, pos), 1.0L);
  pos = 1;
  EXPECT_EQ(ScanFloatText("2,5e1", true, sepComma, pos), 25.0L);
  EXPECT_TRUE(CheckPlainDecimal("1.5", sepPoint));
  EXPECT_FALSE(CheckPlainDecimal("1,5", sepPoint));
  EXPECT_EQ(FormatFixed(1.5, 2), "1.50");
  EXPECT_EQ(FormatScientific(1234.5, 12), " 1.23450E+03");
  EXPECT_EQ(FormatFixed(-1234567.5, 1), "-1234567.5") << "no thousands separator either";
  EXPECT_TRUE(CheckFloatText("1.5", false, sepPoint));
  EXPECT_EQ(IntToHexText(255, 2), "FF");
}

TEST_F(SeparatorSwitch, SystemModeFollowsTheRuntimeSeparator) {
  EXPECT_TRUE(CheckPlainDecimal("1,5", sepSystem));
  EXPECT_FALSE(CheckPlainDecimal("1.5", sepSystem));
  int pos = 1;
  EXPECT_EQ(ScanFloatText("1,5", true, sepSystem, pos), 1.5L);
  vcl::FormatSettings.DecimalSeparator = '.';
  EXPECT_TRUE(CheckPlainDecimal("1.5", sepSystem));
  EXPECT_FALSE(CheckPlainDecimal("1,5", sepSystem));
}

}  // namespace
