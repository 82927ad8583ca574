// The whole-text check of the numeric fields: ConvertNumString in every input format.
#include <gtest/gtest.h>

#include <string>

#include "numeric/orv_numio_text.h"
#include "vcl/sysutils.h"

using namespace orv;

namespace {

// Ok is the expected return value, and Value is what the out parameter holds after the call.
struct ConvertCase {
  const char* Text;
  TInFormat Format;
  TDecPSep Sep;
  bool Ok;
  double Value;
};

TEST(ConvertNumString, ReadsTheWholeTextOrRefusesIt) {
  // Leading blanks are skipped but trailing ones refuse the text, and a lone sign, separator or
  // trailing exponent letter reads as 0 or as the mantissa. Hex, octal and binary refuse a digit
  // count over their limit even with a leading zero ("0FFFFFFFF"), and itDynamic without a prefix
  // reads decimals only, so "FF" fails.
  const ConvertCase cases[] = {
      // blanks, case and the starts of numbers
      {"  12.5", itFloat, sepPoint, true, 12.5},
      {"12.5 ", itFloat, sepPoint, false, 0},
      {"1 2", itFloat, sepPoint, false, 0},
      {"   ", itFloat, sepPoint, true, 0},
      {"-", itFloat, sepPoint, true, 0},
      {".", itFloat, sepPoint, true, 0},
      {"5.", itFloat, sepPoint, true, 5},
      {"12abc", itFloat, sepPoint, false, 0},
      {"1,5", itFloat, sepPoint, false, 0},
      {"1,5", itFloat, sepComma, true, 1.5},
      {"1.5", itFloat, sepComma, false, 0},
      {"1,5", itFloat, sepEither, true, 1.5},
      {"1e5", itFloat, sepPoint, false, 0},
      {"1.25", itFixPoint, sepPoint, true, 1.25},
      // itExp: a number still being typed at its exponent
      {"1E5", itExp, sepPoint, true, 1e5},
      {"1e", itExp, sepPoint, true, 1},
      {"2.5e-", itExp, sepPoint, true, 2.5},
      {"2.5E+", itExp, sepPoint, true, 2.5},
      {"1e5x", itExp, sepPoint, false, 0},
      {"1e-x", itExp, sepPoint, false, 0},
      {"1e4200", itExp, sepPoint, true, uc_MaxDouble},
      {"1e4201", itExp, sepPoint, true, uc_MaxDouble},  // digits past the limit are read, not used
      {" 1.23450E+03", itExp, sepPoint, true, 1234.5},
      {" 1,23450E+03", itExp, sepComma, true, 1234.5},
      // itInt: 32 bits, no separator
      {"-12", itInt, sepPoint, true, -12},
      {"+", itInt, sepPoint, true, 0},
      {"1.5", itInt, sepPoint, false, 0},
      {"2147483647", itInt, sepPoint, true, 2147483647.0},
      {"2147483648", itInt, sepPoint, false, 0},
      {"-2147483648", itInt, sepPoint, true, -2147483648.0},
      // hexadecimal, octal, binary: unsigned 32 bits, a limited count of digits
      {"000000FF", itHex, sepPoint, true, 255},
      {"ff", itHex, sepPoint, true, 255},
      {"FFFFFFFF", itHex, sepPoint, true, 4294967295.0},
      {"FFFFFFFFF", itHex, sepPoint, false, 0},
      {"0FFFFFFFF", itHex, sepPoint, false, 0},
      {"$1f", itHex, sepPoint, true, 31},
      {"$$1", itHex, sepPoint, false, 0},
      {"$", itHex, sepPoint, true, 0},
      {"-1", itHex, sepPoint, false, 0},
      {"fg", itHex, sepPoint, false, 0},
      {"37777777777", itOct, sepPoint, true, 4294967295.0},
      {"40000000000", itOct, sepPoint, false, 0},
      {"777777777777", itOct, sepPoint, false, 0},
      {"&17", itOct, sepPoint, true, 15},
      {"8", itOct, sepPoint, false, 0},
      {"11111111111111111111111111111111", itBin, sepPoint, true, 4294967295.0},
      {"011111111111111111111111111111111", itBin, sepPoint, false, 0},
      {"%101", itBin, sepPoint, true, 5},
      {"2", itBin, sepPoint, false, 0},
      // itDynamic picks the reader by the first character
      {"$FF", itDynamic, sepPoint, true, 255},
      {"%11", itDynamic, sepPoint, true, 3},
      {"&10", itDynamic, sepPoint, true, 8},
      {"%", itDynamic, sepPoint, true, 0},
      {"1.5e1", itDynamic, sepPoint, true, 15},
      {"1e", itDynamic, sepPoint, true, 1},
      {"FF", itDynamic, sepPoint, false, 0},
      {"$%1", itDynamic, sepPoint, false, 0},
      // bytes that are no part of any number
      {"1\t", itFloat, sepPoint, false, 0},
      {"\xC3\xA9", itExp, sepPoint, false, 0},
      {"1\xFF", itInt, sepPoint, false, 0},
      {"\xFF", itHex, sepPoint, false, 0},
  };
  for (const ConvertCase& c : cases) {
    // The value starts at -99 so that each case shows the call wrote it; refused cases expect 0,
    // so a refusal writes 0 rather than leaving -99.
    double value = -99;
    EXPECT_EQ(ConvertNumString(c.Text, c.Format, c.Sep, value), c.Ok)
        << '"' << c.Text << "\" format " << c.Format << " mode " << c.Sep;
    // Exponents at or past the limit read as uc_MaxDouble, as in "1e4200" and "1e4201".
    EXPECT_EQ(value, c.Value) << '"' << c.Text << "\" format " << c.Format;
  }
}

// Unlike the refusals above, which write 0, an empty text leaves the value at 7.
TEST(ConvertNumString, AnEmptyTextIsRefusedAndLeavesTheValueAlone) {
  double value = 7;
  EXPECT_FALSE(ConvertNumString("", itExp, sepPoint, value));
  EXPECT_EQ(value, 7);
}

// sepSystem follows FormatSettings.DecimalSeparator at the time of each call: with ',' only "1,5"
// passes, and after the settings are rebuilt only "1.5" passes.
TEST(ConvertNumString, SystemModeFollowsTheRuntimeSeparator) {
  double value = 0;
  vcl::FormatSettings.DecimalSeparator = ',';
  EXPECT_TRUE(ConvertNumString("1,5", itFloat, sepSystem, value));
  EXPECT_EQ(value, 1.5);
  EXPECT_FALSE(ConvertNumString("1.5", itFloat, sepSystem, value));
  // Rebuilding the settings with Create leaves later tests the runtime's default separator.
  vcl::FormatSettings = vcl::TFormatSettings::Create();
  EXPECT_TRUE(ConvertNumString("1.5", itFloat, sepSystem, value));
  EXPECT_FALSE(ConvertNumString("1,5", itFloat, sepSystem, value));
}

}  // namespace
