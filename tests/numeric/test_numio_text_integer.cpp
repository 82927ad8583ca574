// Integer texts: the decimal, hexadecimal, octal and binary checkers and readers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "numeric/orv_numio_text.h"

using namespace orv;

namespace {

// CheckIntText accepts only an optional sign followed by one or more decimal digits. Any blank,
// point or trailing character anywhere makes it false, while leading zeros are fine.
TEST(CheckIntText, OptionalSignThenDigits) {
  const struct {
    const char* Text;
    bool Valid;
  } cases[] = {
      {"7", true},    {"+7", true},  {"-12", true}, {"007", true}, {"", false},    {"-", false},
      {"+", false},   {"a", false},  {"1.5", false}, {" 1", false}, {"1 ", false}, {"1-", false},
      {"+-1", false}, {"12a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckIntText(c.Text), c.Valid) << '"' << c.Text << '"';
}

// Start is the 1-based position where reading begins. Pos is the expected position afterwards: the
// first character not consumed.
struct ScanCase {
  const char* Text;
  int Start;
  int Value;
  int Pos;
};

// Leading blanks are skipped, then one sign, then digits. The position stops on the first other
// character, e.g. on 'x' at 6 in "  -45x". Start 0 reads like 1. A Start past the text returns 0
// and leaves the position alone. Leading zeros do not bring the overflow check closer, so 22
// characters still give INT_MAX with the position at 23.
TEST(ScanIntText, ReadsSignAndDigitsAndStopsOnTheFirstOther) {
  const ScanCase cases[] = {
      {"123", 1, 123, 4},
      {"  -45x", 1, -45, 6},
      {"+7", 1, 7, 3},
      {"-", 1, 0, 2},
      {"12 34", 1, 12, 3},
      {"x", 1, 0, 1},
      {"", 1, 0, 1},
      {"   ", 1, 0, 3},  // blanks are skipped only up to the last character
      {" 5", 1, 5, 3},
      {"ab 12", 3, 12, 6},
      {"9", 0, 9, 2},
      {"9", 4, 0, 4},
      {"2147483647", 1, INT_MAX, 11},
      {"-2147483648", 1, INT_MIN, 12},
      // a digit that would leave the 32-bit range is not read: the text is not wholly read
      {"2147483648", 1, 214748364, 10},
      {"-2147483649", 1, -214748364, 11},
      {"99999999999", 1, 999999999, 10},
      {"0000000000002147483647", 1, INT_MAX, 23},
  };
  for (const ScanCase& c : cases) {
    int pos = c.Start;
    EXPECT_EQ(ScanIntText(c.Text, pos), c.Value) << '"' << c.Text << '"';
    EXPECT_EQ(pos, c.Pos) << '"' << c.Text << '"';
  }
}

// Each checker rejects the empty text and any character outside its base. Hexadecimal accepts both
// letter cases but no prefix such as "0x" or "$".
TEST(CheckBaseText, EveryCharacterADigitOfTheBase) {
  const struct {
    bool (*Check)(std::string_view);
    const char* Text;
    bool Valid;
  } cases[] = {
      {CheckHexText, "09afAF", true}, {CheckHexText, "", false},     {CheckHexText, "0x1", false},
      {CheckHexText, "$1", false},    {CheckHexText, "g", false},    {CheckHexText, " 1", false},
      {CheckOctText, "01234567", true}, {CheckOctText, "8", false},  {CheckOctText, "", false},
      {CheckBinText, "0110", true},   {CheckBinText, "012", false},  {CheckBinText, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Check(c.Text), c.Valid) << '"' << c.Text << '"';
}

// The result is the 32-bit pattern taken as a signed int: FFFFFFFF gives -1 and 80000000 gives
// INT_MIN. Hexadecimal and binary skip leading blanks. Reading stops before a digit that would
// need a 33rd bit, so "123456789" reads eight digits and stops at 9. Leading zeros do not count
// against the limit. Octal allows an eleventh digit only while the total fits, so 37777777777 =
// 2^32 - 1 gives -1. Octal does not skip "$".
TEST(ScanBaseText, ReadsUpToThirtyTwoBitsAsTheSignedPattern) {
  const std::string ones32(32, '1');
  const struct {
    int (*Scan)(std::string_view, int&);
    std::string Text;
    int Start;
    int Value;
    int Pos;
  } cases[] = {
      {ScanHexText, "ff", 1, 255, 3},
      {ScanHexText, "FFFFFFFF", 1, -1, 9},
      {ScanHexText, "7fffffff", 1, INT_MAX, 9},
      {ScanHexText, "80000000", 1, INT_MIN, 9},
      {ScanHexText, "$1F", 1, 31, 4},
      {ScanHexText, "$", 1, 0, 2},
      {ScanHexText, " $1F", 1, 0, 2},  // the "$" is skipped only at position 1
      {ScanHexText, "x$1F", 2, 0, 2},
      {ScanHexText, "  1g", 1, 1, 4},
      {ScanHexText, "123456789", 1, 0x12345678, 9},
      {ScanHexText, "000000000FF", 1, 255, 12},
      {ScanHexText, "", 1, 0, 1},
      {ScanOctText, "777", 1, 511, 4},
      {ScanOctText, "37777777777", 1, -1, 12},
      {ScanOctText, "77777777777", 1, 1073741823, 11},  // the eleventh digit would pass 32 bits
      {ScanOctText, "18", 1, 1, 2},
      {ScanOctText, "$7", 1, 0, 1},
      {ScanBinText, "1010", 1, 10, 5},
      {ScanBinText, ones32, 1, -1, 33},
      {ScanBinText, ones32 + "1", 1, -1, 33},
      {ScanBinText, "102", 1, 2, 3},
      {ScanBinText, " 1", 1, 1, 3},
  };
  for (const auto& c : cases) {
    int pos = c.Start;
    EXPECT_EQ(c.Scan(c.Text, pos), c.Value) << '"' << c.Text << '"';
    EXPECT_EQ(pos, c.Pos) << '"' << c.Text << '"';
  }
}

// What the writers write, the readers read back, for every 32-bit pattern tried.
TEST(ScanBaseText, ReadsWhatTheWritersWrite) {
  std::mt19937 rng(7);
  for (int n = 0; n < 20000; ++n) {
    // The first three patterns are fixed edge cases (zero, all ones and the sign bit alone); the
    // rest are random.
    const uint32_t bits = n < 3 ? uint32_t(n == 0 ? 0 : n == 1 ? 0xFFFFFFFFu : 0x80000000u) : uint32_t(rng());
    // The pattern goes through int32_t so that the writers get the signed value whose low 32 bits
    // are exactly bits. At counts 8, 11 and 32 the whole pattern is written.
    const double value = static_cast<int32_t>(bits);
    const struct {
      std::string Text;
      int (*Scan)(std::string_view, int&);
    } forms[] = {{IntToHexText(value, 8), ScanHexText},
                 {IntToOctText(value, 11), ScanOctText},
                 {IntToBinText(value, 32), ScanBinText}};
    for (const auto& f : forms) {
      int pos = 1;
      ASSERT_EQ(f.Scan(f.Text, pos), static_cast<int32_t>(bits)) << f.Text;
      // A position one past the text shows that the reader consumed every written digit.
      ASSERT_EQ(pos, static_cast<int>(f.Text.size()) + 1) << f.Text;
    }
  }
}

}  // namespace
