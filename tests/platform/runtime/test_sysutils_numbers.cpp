// Number texts and rounding: Round, MulDiv, integer texts, FloatToStrF, StrToFloat and Format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "vcl/sysutils.h"

using namespace vcl;

namespace {

// Restores the global format settings after a test changed them.
struct SettingsGuard {
  // The guard copies every settings field when it is built. The destructor restores them when the
  // test's scope ends, including after an early return from a failed ASSERT or an exception, so
  // later tests see the defaults again.
  TFormatSettings saved = FormatSettings;
  ~SettingsGuard() { FormatSettings = saved; }
};

// Infinities and the quiet NaN drive the EInvalidOp cases of Round and Trunc and the INF, -INF and
// NAN texts of the formatters.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(Rounding, RoundGoesToEvenOnHalvesTruncCutsTowardZero) {
  struct Case { double v; int64_t round, trunc; };
  // 4503599627370497 is 2^52 + 1, still exact and integral, so both functions return it unchanged.
  // 2^53 + 1 cannot be stored and is read as 2^53, so both return 9007199254740992. INT64_MIN is
  // exactly -2^63 and still converts.
  const Case cases[] = {
      {2.5, 2, 2},     {3.5, 4, 3},     {-2.5, -2, -2},  {-3.5, -4, -3}, {0.5, 0, 0},
      {1.5, 2, 1},     {2.4999999999999996, 2, 2},       {2.5000000000000004, 3, 2},
      {-0.5, 0, 0},    {-123.456, -123, -123},           {4503599627370497.0, 4503599627370497, 4503599627370497},
      {9007199254740993.0, 9007199254740992, 9007199254740992},
      {-9223372036854775808.0, INT64_MIN, INT64_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(Round(c.v), c.round);
    EXPECT_EQ(Trunc(c.v), c.trunc);
  }
  // 2^63 is one past INT64_MAX, and -9223372036854777856 is the next double below -2^63 (spacing
  // 2048 there), so neither fits int64_t. These values, both infinities and NaN must raise
  // EInvalidOp rather than return a wrapped value.
  for (double bad : {9223372036854775808.0, -9223372036854777856.0, kInf, -kInf, kNaN}) {
    EXPECT_THROW(Round(bad), EInvalidOp) << bad;
    EXPECT_THROW(Trunc(bad), EInvalidOp) << bad;
  }
}

// Int and Frac split a value so both parts carry its sign: -1.5 gives -1.0 and -0.5. Frac of
// infinity is expected to be NaN, not 0.
TEST(Rounding, IntAndFracKeepTheSign) {
  EXPECT_EQ(Int(-1.5), -1.0);
  EXPECT_EQ(Frac(-1.5), -0.5);
  EXPECT_EQ(Int(2.75), 2.0);
  EXPECT_EQ(Frac(2.75), 0.75);
  EXPECT_TRUE(std::isnan(Frac(kInf)));
}

// MulDiv forms a*b without int overflow and divides by c, rounding a remainder of exactly half
// away from zero. For example, 8*96/72 = 10.67 gives 11, 5/2 = 2.5 gives 3 and -5/2 gives -3,
// while 3/4 = 0.75 gives 1. A quotient outside int, or a zero divisor, yields -1.
TEST(Rounding, MulDivRoundsHalvesAwayFromZeroAndFlagsFailures) {
  struct Case { int a, b, c, expected; };
  const Case cases[] = {
      {8, 96, 72, 11},  {9, 96, 72, 12},   {10, 96, 72, 13}, {12, 96, 72, 16},
      {5, 1, 2, 3},     {-5, 1, 2, -3},    {5, -1, 2, -3},   {-5, -1, -2, -3},
      {7, 1, 2, 4},     {3, 1, 4, 1},      {-3, 1, 4, -1},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},        // the 64-bit product does not overflow
      {INT32_MIN, 1, 1, INT32_MIN},
      {INT32_MIN, -1, 1, -1},                              // 2^31 does not fit: overflow
      {INT32_MAX, 2, 1, -1},
      {1, 1, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

// IntToHex pads to at least Digits characters and never cuts, so 0xABCDEF with 2 keeps six digits.
// A negative value prints in two's complement at its type's width: -1 as int gives eight F digits,
// as int64_t sixteen.
TEST(IntegerText, ToStringAndHex) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToStr(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(255, 0), "FF");
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(int64_t{-1}, 2), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
}

// TryStrToInt accepts leading spaces, one sign, and decimal or hex with a '$' or '0x' prefix.
// Trailing spaces, fractions, exponents, doubled signs and bare prefixes fail. Hex is read as 32
// bits, so "$FFFFFFFF" gives -1, while decimal text must fit the signed range.
TEST(IntegerText, StrToIntAcceptsDecimalAndHexWithinRange) {
  struct Case { const char* text; bool ok; int value; };
  const Case cases[] = {
      {"0", true, 0},           {"42", true, 42},            {"-42", true, -42},
      {"+7", true, 7},          {"  12", true, 12},          {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},                      {"$FF", true, 255},
      {"0x1f", true, 31},       {"$FFFFFFFF", true, -1},     {"-$10", true, -16},
      {"2147483648", false, 0}, {"-2147483649", false, 0},   {"$100000000", false, 0},
      {"", false, 0},           {" ", false, 0},             {"-", false, 0},
      {"12 ", false, 0},        {"1.0", false, 0},           {"abc", false, 0},
      {"--1", false, 0},        {"- 1", false, 0},           {"$", false, 0},
      {"0x", false, 0},         {"1e3", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The sentinel 12345 reveals whether a failed parse wrote to the target.
    int v = 12345;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
      // On success StrToInt must agree with TryStrToInt; on failure StrToIntDef returns its
      // default instead of raising.
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      EXPECT_EQ(v, 12345) << "a failed conversion leaves the target alone";
      EXPECT_EQ(StrToIntDef(c.text, -9), -9);
    }
  }
  // StrToInt raises EConvertError quoting the input; FAIL() is reached only if nothing was thrown.
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }
  // The 64-bit forms apply the same rules at int64_t width: INT64_MIN parses, 2^63 fails, and
  // sixteen hex F digits wrap to -1.
  int64_t big;
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", big));
  EXPECT_EQ(big, INT64_MIN);
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
}

// ffGeneral rounds to precision significant digits first. It then prints fixed when the integer
// part fits in precision digits and the value is at least 0.00001; otherwise it uses scientific
// form with no '+' sign, trailing zeros dropped and digits as the minimum exponent width. For
// example, 999999999999999.9 rounds at 15 digits to 1000000000000000, which has 16 integer digits,
// so it prints 1E15.
TEST(FloatText, GeneralSwitchesToScientificByDigitsAndSize) {
  struct Case { double v; int precision, digits; const char* expected; };
  const Case cases[] = {
      {0.1, 15, 0, "0.1"},
      {2.0, 15, 0, "2"},
      {-1.5, 15, 0, "-1.5"},
      {1e20, 15, 0, "1E20"},
      {1e-7, 15, 0, "1E-7"},
      {123456789012345.0, 15, 0, "123456789012345"},    // 15 integer digits: fixed
      {1234567890123456.0, 15, 0, "1.23456789012346E15"},  // 16 integer digits: scientific
      {999999999999999.9, 15, 0, "1E15"},               // rounding adds the 16th digit
      {0.00001, 15, 0, "0.00001"},                      // the smallest fixed value
      {0.0000099999, 15, 0, "9.9999E-6"},
      {0.00000999999, 3, 0, "0.00001"},                 // rounds up to the threshold
      {123456789.123, 2, 3, "1.2E008"},
      {123456789.123, 3, 3, "1.23E008"},
      {123456789.123, 15, 3, "123456789.123"},
      {1.5e-10, 15, 3, "1.5E-010"},
      {1.5e-10, 15, 4, "1.5E-0010"},
      {1e300, 15, 0, "1E300"},
      {1.0 / 3, 15, 0, "0.333333333333333"},
      {2.0 / 3, 15, 0, "0.666666666666667"},
      {0.0, 15, 0, "0"},
      {-0.0, 15, 0, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.v, ffGeneral, c.precision, c.digits), c.expected) << c.v;
  // FloatToStr here gives the same texts as the ffGeneral rows with precision 15 and digits 0.
  EXPECT_EQ(FloatToStr(0.1), "0.1");
  EXPECT_EQ(FloatToStr(1e20), "1E20");
}

TEST(FloatText, ExponentAlwaysSignedWithMinimumDigits) {
  struct Case { double v; int precision, digits; const char* expected; };
  const Case cases[] = {
      {12.0, 2, 3, "1.2E+001"},
      {12.0, 1, 3, "1.2E+001"},  // at least two digits
      {1234.5, 6, 2, "1.23450E+03"},
      {-0.000123, 3, 0, "-1.23E-4"},
      {1e150, 4, 4, "1.000E+0150"},
      {1e-300, 3, 3, "1.00E-300"},
      {9.995, 3, 3, "9.99E+000"},   // 9.9949999... in binary
      {9.9951, 3, 3, "1.00E+001"},  // rounding moves the exponent
      {0.0, 4, 3, "0.000E+000"},
      {-0.0, 4, 3, "0.000E+000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.v, ffExponent, c.precision, c.digits), c.expected) << c.v;
}

// ffFixed prints digits decimals but falls back to scientific when the integer part has more
// digits than precision. Decimals are capped at 18, so 1/3 asked for 20 gets 18, zero-filled past
// the 15 significant ones. A result that rounds to all zeros loses its minus. ffNumber adds
// thousand separators, and ffCurrency adds the currency text and, with the starting settings,
// parenthesises negatives.
TEST(FloatText, FixedNumberAndCurrency) {
  struct Case { double v; TFloatFormat format; int precision, digits; const char* expected; };
  const Case cases[] = {
      {3.14159, ffFixed, 15, 2, "3.14"},
      {3.14159, ffFixed, 15, 0, "3"},
      {-0.001, ffFixed, 15, 2, "0.00"},  // all zeros: no sign
      {-0.005, ffFixed, 15, 2, "-0.01"},  // -0.005000000000000000104
      {1e20, ffFixed, 15, 2, "1E20"},     // more integer digits than the precision
      {1.0 / 3, ffFixed, 15, 20, "0.333333333333333000"},  // at most 18 decimals
      {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
      {-999.5, ffNumber, 15, 0, "-1,000"},
      {123.0, ffNumber, 15, 1, "123.0"},
      {1234.5, ffCurrency, 15, 2, "$1,234.50"},
      {-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.v, c.format, c.precision, c.digits), c.expected) << c.v;
}

TEST(FloatText, HalvesRoundAwayFromZeroOnTheExactValue) {
  // Exact binary halves round up in magnitude; values that only look like halves in decimal
  // follow their true binary value.
  struct Case { double v; int digits; const char* expected; };
  // 0.125 is exact in binary, a true tie, so it goes away from zero to 0.13. 1.005, 2.675, 1.015
  // and 1.045 are each stored slightly below the written value, so they round down.
  const Case cases[] = {
      {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"}, {0.375, 2, "0.38"}, {2.5, 0, "3"},
      {-2.5, 0, "-3"},     {0.5, 0, "1"},        {1.5, 0, "2"},      {1.25, 1, "1.3"},
      {1.005, 2, "1.00"},  {2.675, 2, "2.67"},   {1.015, 2, "1.01"}, {1.045, 2, "1.04"},
      {999.5, 0, "1000"},  {0.0625, 3, "0.063"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.v, ffFixed, 15, c.digits), c.expected) << c.v;
  // The same tie rule holds in the other formats. 12.5 at two significant digits becomes 13. 9.5
  // at one digit becomes 10, whose two integer digits exceed the precision, so ffGeneral switches
  // to scientific.
  EXPECT_EQ(FloatToStrF(0.125, ffExponent, 2, 0), "1.3E-1");
  EXPECT_EQ(FloatToStrF(12.5, ffGeneral, 2, 0), "13");
  EXPECT_EQ(FloatToStrF(9.5, ffGeneral, 1, 0), "1E1");  // the carry adds an integer digit
  EXPECT_EQ(FloatToStrF(2.5e20, ffGeneral, 1, 0), "3E20");  // an integer tie far from 1
}

// Every format prints non-finite values as INF, -INF or NAN regardless of precision and digits.
// Format pads them like other text, so "%6.2f" gives three spaces before INF.
TEST(FloatText, InfinitiesAndNaN) {
  for (TFloatFormat f : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency}) {
    EXPECT_EQ(FloatToStrF(kInf, f, 15, 2), "INF");
    EXPECT_EQ(FloatToStrF(-kInf, f, 15, 2), "-INF");
    EXPECT_EQ(FloatToStrF(kNaN, f, 15, 2), "NAN");
  }
  EXPECT_EQ(Format("%6.2f|%e", {kInf, -kInf}), "   INF|-INF");
}

// FloatToStrF, FloatToStr and Format read separators from the global FormatSettings unless
// settings are passed in; the guard restores the global afterwards.
TEST(FloatText, SeparatorsComeFromTheSettings) {
  SettingsGuard guard;
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2), "1.234,50");
  EXPECT_EQ(FloatToStr(0.25), "0,25");
  EXPECT_EQ(Format("%.1e", {12.0}), "1,2E+001");
  // Create still yields a point decimal and comma thousands after the global was changed, and the
  // overloads given these settings ignore the global.
  TFormatSettings point = TFormatSettings::Create();
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2, point), "1,234.50");
  EXPECT_EQ(Format("%.2f", {3.14159}, point), "3.14");
}

// A slow reference: glibc prints the exact decimal expansion of a double when asked for enough
// digits; rounding that text by hand with halves away from zero is the rule to meet.
namespace {

// The buffer takes %.1100e of |v|, more digits than any finite double's exact decimal expansion
// needs, so glibc's text is exact with a zero tail. Removing the point leaves one digit string
// plus the exponent parsed after 'e'.
std::string ReferenceExponent(double v, int precision) {
  std::vector<char> buf(1200);
  std::snprintf(buf.data(), buf.size(), "%.1100e", std::fabs(v));
  std::string text(buf.data());
  std::string digits;
  std::size_t e = text.find('e');
  for (std::size_t k = 0; k < e; ++k)
    if (text[k] != '.') digits += text[k];
  int exponent = std::stoi(text.substr(e + 1));
  // Rounding is decided by the first dropped digit. Since the text is exact, a '5' there means the
  // value is at or above the half, so ties go away from zero. For example, 0.125 at precision 2
  // drops '5', so 12 becomes 13.
  bool up = digits[static_cast<std::size_t>(precision)] >= '5';
  digits.resize(static_cast<std::size_t>(precision));
  // A carry turns trailing nines into zeros. If every kept digit was 9, as with 9.96 at precision
  // 2, the string becomes "00", gets a leading 1 and loses its last digit to keep the length, and
  // the exponent grows, giving 1.0E+1.
  if (up) {
    int k = precision - 1;
    while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
    if (k < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(k)];
    }
  }
  // The text matches ffExponent with digits 0: a minus only when v < 0, so negative zero has none,
  // and an exponent with its sign but no padding.
  std::string out = v < 0 ? "-" : "";
  out += digits[0];
  out += '.';
  out += digits.substr(1);
  out += exponent < 0 ? "E-" : "E+";
  out += std::to_string(std::abs(exponent));
  return out;
}

// ReferenceFixed takes the exact fixed expansion of |v|, keeps the integer digits plus decimals
// fraction digits, and rounds up when the next digit is '5' or more.
std::string ReferenceFixed(double v, int decimals) {
  std::vector<char> buf(1500);
  std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(v));
  std::string text(buf.data());
  std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
  bool up = text[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
  if (up) {
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
    // A carry through every digit lengthens the integer part. For example, 9.96 with one decimal
    // keeps "99" and rounds it to "100", which later splits as 10.0.
    if (k < 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[static_cast<std::size_t>(k)];
  }
  // intLen counts integer digits after any carry. Leading zeros are then stripped down to one, so
  // 0.5 with no decimals gives "1" and 0.04 with one decimal gives "0.0".
  std::size_t intLen = digits.size() - static_cast<std::size_t>(decimals);
  std::string out = digits.substr(0, intLen);
  while (out.size() > 1 && out[0] == '0') out.erase(0, 1);
  if (decimals > 0) out += "." + digits.substr(intLen);
  // A minus is added only when a nonzero digit survives, matching FloatToStrF's "0.00" for -0.001.
  if (v < 0 && out.find_first_not_of("0.") != std::string::npos) out = "-" + out;
  return out;
}

}  // namespace

// Each of the 20000 values is drawn in turn from four kinds aimed at different rounding hazards.
// ASSERT stops at the first mismatch, and std::hexfloat shows the exact value that failed.
TEST(FloatText, MatchesExactReferenceOnRandomValues) {
  // A fixed seed keeps the run repeatable; ORV_SEED picks another one to explore.
  const char* env = std::getenv("ORV_SEED");
  // strtoul reads ORV_SEED in base 10, and the cast keeps its low 32 bits; text that does not
  // parse gives seed 0.
  const uint32_t seed = env ? static_cast<uint32_t>(std::strtoul(env, nullptr, 10)) : 20240305u;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  auto pick = [&](int kind) -> double {
    switch (kind) {
      // Random bit patterns reach every exponent, subnormals and both signs; infinities and NaNs
      // are redrawn.
      case 0: {  // any finite double
        double d;
        do {
          uint64_t bits = rng();
          std::memcpy(&d, &bits, sizeof d);
        } while (!std::isfinite(d));
        return d;
      }
      // An integer in [-1000000, 1000000] scaled by 2^-k with k from 0 to 11 is exact in binary,
      // so many values are true decimal ties.
      case 1:  // dyadic values, where exact halves are common
        return std::ldexp(static_cast<double>(static_cast<int64_t>(rng() % 2000001) - 1000000),
                          -static_cast<int>(rng() % 12));
      // (rng() % 100000) * 10 + 5 is at most 999995, and times at most 10^7 the result stays an
      // exact integer below 2^53, so its last nonzero digit 5 is a true tie.
      case 2:  // integers that end in 5 followed by zeros
        return static_cast<double>((rng() % 100000) * 10 + 5) * std::pow(10.0, static_cast<int>(rng() % 8));
      // Thousandths plus 0.0005 look like ties at three decimals, but the sums are generally
      // inexact in binary, so they round by their stored value.
      default:  // short decimal texts, close to halves in decimal
        return static_cast<double>(static_cast<int64_t>(rng() % 2000000) - 1000000) / 1000.0 + 0.0005;
    }
  };
  for (int i = 0; i < 20000; ++i) {
    double v = pick(i % 4);
    // Precision runs from 1 to 18. The reference is asked for at least 2 digits because ffExponent
    // shows two significant digits even at precision 1.
    int precision = 1 + static_cast<int>(rng() % 18);
    std::string expected = ReferenceExponent(v, std::max(precision, 2));
    ASSERT_EQ(FloatToStrF(v, ffExponent, precision, 0), expected) << std::hexfloat << v;
    // Below 1e12 the integer part has at most 12 digits, even after a carry fewer than precision
    // 18, so ffFixed stays fixed; decimals run from 0 to 5.
    if (std::fabs(v) < 1e12) {
      int decimals = static_cast<int>(rng() % 6);
      ASSERT_EQ(FloatToStrF(v, ffFixed, 18, decimals), ReferenceFixed(v, decimals))
          << std::hexfloat << v << " decimals " << decimals;
    }
  }
}

// TryStrToFloat accepts surrounding spaces, one sign, digits with one separator taken from the
// settings, and an exponent that must have digits. Tabs, thousand separators, hex, INF, NAN and
// trailing text fail. Underflow reads as 0 (1e-400), while overflow (1e400) fails; the smallest
// subnormal and the largest double read back exactly.
TEST(FloatText, StrToFloatAcceptsOnlyPlainNumbers) {
  SettingsGuard guard;
  struct Case { const char* text; char separator; bool ok; double value; };
  const Case cases[] = {
      {"1.5", '.', true, 1.5},         {"  -1.5  ", '.', true, -1.5},   {"+2", '.', true, 2},
      {".5", '.', true, 0.5},          {"5.", '.', true, 5},            {"1e3", '.', true, 1000},
      {"1E-3", '.', true, 0.001},      {"-2.5e+2", '.', true, -250},    {"0.1", '.', true, 0.1},
      {"1e-400", '.', true, 0},        {"1,5", ',', true, 1.5},         {"-,25", ',', true, -0.25},
      {"4.9406564584124654e-324", '.', true, 4.9406564584124654e-324},
      {"1.7976931348623157e308", '.', true, 1.7976931348623157e308},
      {"", '.', false, 0},             {"  ", '.', false, 0},           {".", '.', false, 0},
      {"-", '.', false, 0},            {"1e", '.', false, 0},           {"1e+", '.', false, 0},
      {"e5", '.', false, 0},           {"+-1", '.', false, 0},          {"1.2.3", '.', false, 0},
      {"1,5", '.', false, 0},          {"1.5", ',', false, 0},          {"1,000.5", '.', false, 0},
      {"1 000", '.', false, 0},        {"0x10", '.', false, 0},         {"INF", '.', false, 0},
      {"NAN", '.', false, 0},          {"1.5x", '.', false, 0},         {"1e400", '.', false, 0},
      {"\t1", '.', false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " sep " + c.separator);
    // Each case sets the separator it needs, so "1,5" passes only with ','.
    FormatSettings.DecimalSeparator = c.separator;
    // -777 reveals whether a failed parse wrote to the target.
    double v = -777;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok);
    if (c.ok)
      EXPECT_EQ(v, c.value);
    else
      EXPECT_EQ(v, -777);
  }
  // With '.' as separator "1,5" must fail, so the EConvertError message can be checked.
  FormatSettings.DecimalSeparator = '.';
  try {
    StrToFloat("1,5");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1,5' is not a valid floating point value");
  }
  // Every shortest text of a double reads back to the same double.
  std::mt19937_64 rng(7);
  // rng() >> 11 gives a 53-bit integer, and the scale runs from 2^-100 to 2^99, so each d is
  // exact. Seventeen significant digits identify any double, so the text must read back to d.
  for (int i = 0; i < 2000; ++i) {
    double d = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 100);
    EXPECT_EQ(StrToFloat(FloatToStrF(d, ffExponent, 17, 0)), d);
  }
}

// Width pads with spaces on the left, or on the right after '-'. "%05d" reads 05 as width 5, so no
// zeros are added. On d, u and x, precision is a minimum digit count with zeros after any minus,
// as in -005. On s it cuts the text by UTF-8 characters, so "%.2s" of "héllo" keeps "hé", and
// "%4s" pads "é" with three spaces.
TEST(FormatText, SpecifiersWidthPrecisionAndJustify) {
  SettingsGuard guard;
  // "N:" selects argument N, and the next plain specifier continues at N+1, so "%1:s %0:s %s"
  // gives "b a b". '*' takes a width or precision from the next argument, a negative width meaning
  // left-justify. Upper-case letters act as lower case, surplus arguments are ignored, and an
  // enumerator passes as its integer value.
  struct Case { const char* format; std::vector<TVarRec> args; const char* expected; };
  // %u and %x print a negative int as 32 bits and a negative int64_t as 64. %e defaults to 15
  // significant digits, %f, %n and %m to two decimals, "%.0f" rounds 2.5 away from zero to 3, and
  // %p prints sixteen hex digits.
  const Case cases[] = {
      {"%d items", {42}, "42 items"},
      {"%5d|%-5d|%.3d|%.3d", {7, 7, 99, -5}, "    7|7    |099|-005"},
      {"%05d", {3}, "    3"},
      {"%.0d", {0}, "0"},
      {"%d", {int64_t{-9000000000}}, "-9000000000"},
      {"%d", {uint64_t{18446744073709551615u}}, "18446744073709551615"},
      {"%u|%u", {-1, int64_t{-1}}, "4294967295|18446744073709551615"},
      {"%x|%X|%.4x|%x", {255, 255, 255, -1}, "FF|FF|00FF|FFFFFFFF"},
      {"%x", {int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
      {"%s|%5s|%-5s|%.2s", {"abc", "ab", "ab", "abcdef"}, "abc|   ab|ab   |ab"},
      {"%.2s|%4s", {"héllo", "é"}, "hé|   é"},
      {"%s", {'x'}, "x"},
      {"%s", {std::string("owned")}, "owned"},
      {"%f|%.3f|%.0f|%8.2f|%-8.2f|", {12.0, 12.0, 2.5, 3.14159, 3.14159}, "12.00|12.000|3|    3.14|3.14    |"},
      {"%e|%.1e|%1.1e", {12.0, 12.0, 12.0}, "1.20000000000000E+001|1.2E+001|1.2E+001"},
      {"%g|%.2g|%.3g|%.15g|%g", {2.0, 123456789.123, 123456789.123, 123456789.123, 1e-10},
       "2|1.2E008|1.23E008|123456789.123|1E-010"},
      {"%n|%.0n", {1234567.891, 1234567.891}, "1,234,567.89|1,234,568"},
      {"%m|%m|%.0m", {1234.5, -1234.5, 7.0}, "$1,234.50|($1,234.50)|$7"},
      {"%p", {static_cast<const void*>(nullptr)}, "0000000000000000"},
      {"100%%", {}, "100%"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%0:s-%0:s-%1:d", {"x", 3}, "x-x-3"},
      {"%*d|%-*d|%*d", {4, 9, 4, 9, -4, 9}, "   9|9   |9   "},
      {"%.*f|%*.*f", {1, 2.25, 6, 2, 2.25}, "2.3|  2.25"},
      {"%D %S %F", {5, "s", 1.0}, "5 s 1.00"},
      {"no specifiers", {1, 2}, "no specifiers"},
      {"%d", {ffExponent}, "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;

  // The global decimal separator reaches %f, while %d output is unaffected.
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(Format("%.2f %d", {3.14159, 3}), "3,14 3");
}

// A type mismatch raises the "invalid or incompatible" message. So do an unknown letter, a
// trailing '%', a width with no letter, a non-integer '*' argument and an oversized width. Running
// out of arguments, including through an index or '*', raises the "No argument" message instead.
TEST(FormatText, MismatchesAndBadFormatsRaise) {
  struct Case { const char* format; std::vector<TVarRec> args; const char* message; };
  const Case cases[] = {
      {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
      {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
      {"%s", {3}, "Format '%s' invalid or incompatible with argument"},
      {"%d", {true}, "Format '%d' invalid or incompatible with argument"},
      {"%p", {1}, "Format '%p' invalid or incompatible with argument"},
      {"%k", {1}, "Format '%k' invalid or incompatible with argument"},
      {"abc%", {}, "Format 'abc%' invalid or incompatible with argument"},
      {"%5", {1}, "Format '%5' invalid or incompatible with argument"},
      {"%*d", {"x", 1}, "Format '%*d' invalid or incompatible with argument"},
      {"%2000000d", {1}, "Format '%2000000d' invalid or incompatible with argument"},
      {"%d %d", {1}, "No argument for format '%d %d'"},
      {"%3:d", {1}, "No argument for format '%3:d'"},
      {"%*d", {}, "No argument for format '%*d'"},
  };
  // ADD_FAILURE lets the loop go on, so every row is checked even after one fails to raise.
  for (const Case& c : cases) {
    try {
      Format(c.format, c.args);
      ADD_FAILURE() << c.format << " did not raise";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}
