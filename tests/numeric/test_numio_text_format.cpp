// Writing numbers: fixed and scientific notation and the hexadecimal, octal and binary digit texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "numeric/orv_numio_text.h"
#include "vcl/sysutils.h"

using namespace orv;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// Each case is rounded to Decimals places from the stored binary value, with exact ties going to
// the even digit. For example, 2.5 gives "2", 3.5 gives "4" and -2.5 gives "-2". A negative
// Decimals works like zero, so -1 with -3 gives "-1". NaN and the infinities come out as the words
// "NAN", "INF" and "-INF".
TEST(FormatFixed, ExactDecimalsRoundedHalfToEven) {
  const struct {
    double Value;
    int Decimals;
    const char* Text;
  } cases[] = {
      {1.5, 2, "1.50"},
      {0, 0, "0"},
      {255, 0, "255"},
      {-1, -3, "-1"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {-2.5, 0, "-2"},
      {0.125, 2, "0.12"},  // exact binary halves go to the even digit
      {0.375, 2, "0.38"},
      {2.675, 2, "2.67"},  // 2.675 is stored a little below the half
      {-0.005, 2, "-0.01"},
      {-0.0, 2, "0.00"},
      {-0.001, 2, "0.00"},  // no sign before a zero
      {1e21, 0, "1000000000000000000000"},
      {-1234567.891, 3, "-1234567.891"},
      {0.1, 20, "0.10000000000000000555"},
      {kNaN, 2, "NAN"},
      {kInf, 2, "INF"},
      {-kInf, 0, "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Text) << c.Value;
  // The largest Double written with one decimal has 309 integer digits, then ".0", so the text is
  // 311 characters long. Its first 17 digits are checked, and the text from index 309 must be
  // ".0".
  const std::string max = FormatFixed(uc_MaxDouble, 1);
  EXPECT_EQ(max.size(), 311u);
  EXPECT_EQ(max.substr(0, 17), "17976931348623157");
  EXPECT_EQ(max.substr(309), ".0");
}

// Width is the length of the whole text: a sign column (blank or '-'), the mantissa, then "E", the
// exponent sign and exactly two exponent digits. At 12 this is 1 + "1.23450" (7) + "E+03" (4). At
// 7 only "d." is left for the mantissa, and at 6 the point goes too. Widths under 6 still write
// six characters. A value that needs a three-digit exponent, and any NaN or infinity, fills
// max(Width, 6) with asterisks. -0.0 is written with a blank sign.
TEST(FormatScientific, WidthCharactersOrAsterisks) {
  const struct {
    double Value;
    int Width;
    const char* Text;
  } cases[] = {
      {1234.5, 12, " 1.23450E+03"},
      {-1234.5, 12, "-1.23450E+03"},
      {0, 12, " 0.00000E+00"},
      {-0.0, 12, " 0.00000E+00"},
      {1e99, 12, " 1.00000E+99"},
      {9.9999999e-100, 12, " 1.00000E-99"},  // rounding lifts the exponent back to two digits
      {9.9999999e99, 12, "************"},    // rounding pushes it to three
      {1e150, 12, "************"},
      {1e-100, 12, "************"},
      {uc_MaxDouble, 12, "************"},
      {std::numeric_limits<double>::denorm_min(), 12, "************"},
      {kNaN, 12, "************"},
      {-kInf, 10, "**********"},
      {1.0 / 3, 21, " 3.33333333333333E-01"},
      {0.125, 8, " 1.2E-01"},  // exact binary halves go to the even digit
      {0.375, 8, " 3.8E-01"},
      {2.5, 7, " 2.E+00"},
      {3.5, 7, " 4.E+00"},
      {9.5, 7, " 1.E+01"},  // the carry moves into the exponent
      {1234.5, 7, " 1.E+03"},
      {1234.5, 6, " 1E+03"},
      {-1234.5, 3, "-1E+03"},
      {1234.5, 0, " 1E+03"},
      {1234.5, -4, " 1E+03"},
      {1e150, 3, "******"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatScientific(c.Value, c.Width), c.Text) << c.Value << " in " << c.Width;
}

// Seventeen significant digits name every Double: the scientific text reads back to the same value.
TEST(FormatScientific, SeventeenDigitsReadBackExactly) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-98, 98);
  for (int n = 0; n < 20000; ++n) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    // Width 23 is 1 sign + "d." + 16 decimals + "E+dd", which gives 17 significant digits.
    const std::string text = FormatScientific(v, 23);
    ASSERT_EQ(text.size(), 23u);
    if (text[0] == '*') continue;  // |v| fell below 1E-99
    // Reading starts at the 1-based position 1, so the leading sign column is part of what the
    // reader sees.
    int pos = 1;
    // The reader's result is compared as a long double against v widened exactly, so any lost
    // digit fails the check.
    ASSERT_EQ(ScanFloatText(text, true, sepPoint, pos), static_cast<long double>(v)) << text;
    // A position of 24 is one past the 23-character text, so the reader consumed every character.
    ASSERT_EQ(pos, 24);
  }
}

// The value is rounded half to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and so FFFFFFFE).
// Then only its low 32 bits are written: 4294967301 = 2^32 + 5 gives 5, and 1e300 has no low bits
// set. Count is clamped to 1 up to the base's full width (8 hex, 11 octal, 32 binary digits), and
// only that many low digits appear. For example, 255 with Count 1 gives "F", and binary 1.5 rounds
// to 2 = 10, so one digit gives "0".
TEST(IntToBaseText, LowThirtyTwoBitsOfTheRoundedValue) {
  const struct {
    std::string (*Write)(double, int);
    double Value;
    int Count;
    const char* Text;
  } cases[] = {
      {IntToHexText, -1, 8, "FFFFFFFF"},
      {IntToHexText, 255, 8, "000000FF"},
      {IntToHexText, 255, 1, "F"},
      {IntToHexText, 255, 0, "F"},
      {IntToHexText, 255, -7, "F"},
      {IntToHexText, 255, 20, "000000FF"},
      {IntToHexText, 2.5, 1, "2"},
      {IntToHexText, 3.5, 1, "4"},
      {IntToHexText, -2.5, 8, "FFFFFFFE"},
      {IntToHexText, 4294967301.0, 8, "00000005"},
      {IntToHexText, -1e19, 8, "76180000"},
      {IntToHexText, 1e300, 8, "00000000"},
      {IntToHexText, 0xABCDEF12, 8, "ABCDEF12"},
      {IntToOctText, -1, 11, "37777777777"},
      {IntToOctText, 8, 3, "010"},
      {IntToOctText, 511, 2, "77"},
      {IntToOctText, 511, 0, "7"},
      {IntToOctText, 511, 15, "00000000777"},
      {IntToBinText, 255, 8, "11111111"},
      {IntToBinText, 261, 8, "00000101"},
      {IntToBinText, -1, 32, "11111111111111111111111111111111"},
      {IntToBinText, 5, 40, "00000000000000000000000000000101"},
      {IntToBinText, 0.5, 0, "0"},
      {IntToBinText, 1.5, 0, "0"},
  };
  // Write points at one of the three writers, so a single table covers every base.
  for (const auto& c : cases) EXPECT_EQ(c.Write(c.Value, c.Count), c.Text) << c.Value << ", " << c.Count;
}

// NaN and the infinities have no integer bits, so each writer throws vcl::EInvalidOp instead of
// returning a text.
TEST(IntToBaseText, AValueWithoutBitsRaisesAndWritesNothing) {
  for (const double v : {kNaN, kInf, -kInf}) {
    EXPECT_THROW(IntToHexText(v, 8), vcl::EInvalidOp);
    EXPECT_THROW(IntToOctText(v, 11), vcl::EInvalidOp);
    EXPECT_THROW(IntToBinText(v, 32), vcl::EInvalidOp);
  }
}

}  // namespace
