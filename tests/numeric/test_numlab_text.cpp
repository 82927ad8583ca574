// TNumLab's value text: each display type with comma, plus sign, the handler and the overflow rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numeric/orv_numlab.h"
#include "support/platform_test.h"

using namespace orv;
using namespace vcl;

namespace {

// One row of the table tests: the settings TextOf applies to a fresh label and the exact text
// ValueText must return. Tests that compare against a literal of their own leave Expected empty.
struct TextCase {
  TDisplay Type;
  double Value;
  int Precision;
  // With Comma set the expected texts use ',' instead of '.', e.g. dtFixP 3.14159 at precision 2
  // gives "3,14" instead of "3.14".
  bool Comma;
  // With Plus set, positive values get a leading '+' in most types, but zero, dtHex and dtBin show
  // none; a tiny positive dtDegMinSec value that prints as zero still gets one.
  bool Plus;
  const char* Expected;
};

// FormatSettings is process-wide, so TearDown recreates it; otherwise the separator set in
// SeparatorNeverFollowsTheSystemSettings would carry into later tests.
class NumLabText : public testsupport::PlatformTest {
 protected:
  void TearDown() override {
    FormatSettings = TFormatSettings::Create();
    testsupport::PlatformTest::TearDown();
  }
  // A new label per case keeps one row's settings from leaking into the next.
  std::string TextOf(const TextCase& c) {
    TNumLab lab(nullptr);
    lab.SetDisplayType(c.Type);
    lab.SetPrecision(c.Precision);
    lab.SetComma(c.Comma);
    lab.SetForcePlusSign(c.Plus);
    lab.SetValue(c.Value);
    // At the default width, wide values such as 1e12 turn into the indicator (see
    // TooWideTextsGiveWayToTheIndicatorExceptStateTexts).
    lab.SetLabelWidth(400);  // room for every text but the overflow cases
    return lab.ValueText();
  }
};

}  // namespace

TEST_F(NumLabText, EachDisplayTypeWithCommaAndPlusSign) {
  // The rows also pin the rounding rules. dtInt, dtHex and dtOct round halves to even: 2.5 gives
  // 2, 3.5 gives 4, and 63.5 gives 64, which is octal "100". dtEEng keeps exponents at multiples
  // of three: 0.00012345 becomes 123.45E-006.
  const TextCase cases[] = {
      // The numeric types of the format routines.
      {dtFixP, 3.14159, 2, false, false, "3.14"},
      {dtFixP, 3.14159, 0, false, false, "3"},
      {dtFixP, 3.14159, 2, true, false, "3,14"},
      {dtFixP, 0.125, 2, false, false, "0.13"},  // halves away from zero
      {dtFixP, 0, 2, false, true, "0.00"},        // zero gets no sign
      {dtFixP, 1, 2, false, true, "+1.00"},
      {dtFixP, -1, 2, true, true, "-1,00"},
      {dtFloat, 123456789, 2, false, false, "1.2E008"},
      {dtFloat, 0.5, 3, true, false, "0,5"},
      {dtFloat, 12, 5, false, true, "+12"},
      {dtFloat, 0.000001, 3, false, false, "1E-006"},
      {dtExp, 12345, 3, false, false, "1.23E+004"},
      {dtExp, 12345, 3, true, true, "+1,23E+004"},
      {dtExp, -0.00012346, 4, false, false, "-1.235E-004"},
      {dtInt, 2.5, 2, false, false, "2"},
      {dtInt, 3.5, 2, false, false, "4"},
      {dtInt, -2.5, 2, false, true, "-2"},
      {dtInt, 41.7, 2, true, true, "+42"},
      // The types whose texts this library defines.
      {dtHex, 255, 2, true, true, "FF"},  // no separator or plus step
      {dtHex, -255, 2, false, false, "-FF"},
      {dtHex, 2.5, 2, false, false, "2"},
      {dtBin, 5, 2, false, true, "101"},
      {dtBin, -6, 2, false, false, "-110"},
      {dtOct, 8, 2, false, true, "+10"},
      {dtOct, 63.5, 2, false, false, "100"},
      {dtZeroInt, 7, 3, false, false, "007"},
      {dtZeroInt, -5, 3, false, false, "-005"},
      {dtZeroInt, 12345, 3, false, true, "+12345"},
      {dtDeg, 12.5, 2, false, false, "12.50\xC2\xB0"},
      {dtDeg, 12.5, 2, true, true, "+12,50\xC2\xB0"},
      {dtDegMin, 12.5, 2, false, false, "12\xC2\xB0" "30.00'"},
      {dtDegMin, 12.999999999, 2, false, false, "13\xC2\xB0" "00.00'"},  // 60.00' carries
      {dtDegMin, -0.5, 0, false, false, "-0\xC2\xB0" "30'"},
      {dtDegMinSec, 12.5125, 1, true, false, "12\xC2\xB0" "30'45,0\""},
      {dtDegMinSec, -1.0001, 0, false, false, "-1\xC2\xB0" "00'00\""},
      {dtDegMinSec, 0.0000001, 0, false, true, "+0\xC2\xB0" "00'00\""},
      {dtEEng, 12345.678, 2, false, false, "12.35E+003"},
      {dtEEng, 0.00012345, 2, true, false, "123,45E-006"},
      {dtEEng, 999.996, 2, false, false, "1.00E+003"},  // rounding up reaches the next group
      {dtEEng, 0, 2, false, false, "0.00E+000"},
      {dtEEng, -1500, 1, false, true, "-1.5E+003"},
      {dtEEng, 0.5, 0, false, true, "+500E-003"},
      {dtEEngNoDP, 12345.678, 5, false, false, "12E+003"},
      {dtEEngNoDP, 999.6, 5, false, false, "1E+003"},
      {dtEEngNoDP, 1e-10, 5, false, false, "100E-012"},
  };
  for (const TextCase& c : cases) {
    // Types appear as their enumerator numbers, since TDisplay has no name text here.
    SCOPED_TRACE(std::string("type ") + std::to_string(c.Type) + ", value " + std::to_string(c.Value));
    EXPECT_EQ(TextOf(c), c.Expected);
  }
}

// The global separator is ',', yet the label keeps '.' and shows ',' only when its own Comma is
// set, as the last line checks.
TEST_F(NumLabText, SeparatorNeverFollowsTheSystemSettings) {
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(TextOf({dtFixP, 3.14159, 2, false, false, ""}), "3.14");
  EXPECT_EQ(TextOf({dtEEng, 1234.5, 1, false, false, ""}), "1.2E+003");
  EXPECT_EQ(TextOf({dtDegMin, 1.5, 1, false, false, ""}), "1\xC2\xB0" "30.0'");
  EXPECT_EQ(TextOf({dtFixP, 3.14159, 2, true, false, ""}), "3,14");
}

// Comma and the plus sign are both on, yet neither the date text nor the state text is changed by
// them.
TEST_F(NumLabText, DateTimeAndStateTextsTakeNoSeparatorOrSignStep) {
  TNumLab lab(nullptr);
  lab.SetDisplayType(dtDateTime);
  lab.SetForcePlusSign(true);
  lab.SetComma(true);
  // The .5 fraction is noon; the default format drops the time, and the format set below shows it
  // as 12:00.
  lab.SetValue(EncodeDate(2024, 3, 5) + 0.5);
  EXPECT_EQ(lab.ValueText(), "Mar-05, 2024");
  lab.SetLabelWidth(200);
  lab.SetDTFormat("yyyy.mm.dd hh:nn");
  EXPECT_EQ(lab.ValueText(), "2024.03.05 12:00");
  // With no state text set, dtState shows "undefined". A set text, even one that looks numeric
  // like "1.5 running", comes back verbatim.
  lab.SetDisplayType(dtState);
  EXPECT_EQ(lab.ValueText(), "undefined");
  lab.SetStateText("1.5 running");
  EXPECT_EQ(lab.ValueText(), "1.5 running");
}

// Values the type cannot hold show the overflow indicator instead of failing the paint.
TEST_F(NumLabText, UnrepresentableValuesShowTheOverflowIndicator) {
  // NaN, the infinities and finite values too large for the type all give the default
  // nine-asterisk indicator.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const TextCase cases[] = {
      {dtInt, 1e300, 0, false, false, "*********"},    {dtInt, nan, 0, false, false, "*********"},
      {dtHex, -inf, 0, false, false, "*********"},     {dtZeroInt, 1e19, 3, false, false, "*********"},
      {dtDateTime, 1e9, 0, false, false, "*********"}, {dtDateTime, nan, 0, false, false, "*********"},
      {dtDegMinSec, 1e13, 0, false, false, "*********"}, {dtDeg, inf, 2, false, false, "*********"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string("type ") + std::to_string(c.Type));
    EXPECT_EQ(TextOf(c), c.Expected);
  }
  // The largest magnitudes that still fit are written out.
  EXPECT_EQ(TextOf({dtHex, -9223372036854774784.0, 0, false, false, ""}), "-7FFFFFFFFFFFFC00");
}

// The default label shows 1234567.891 as "1234567.89" but 1e12 is too wide. SetOverflowIndicator
// changes what replaces it.
TEST_F(NumLabText, TooWideTextsGiveWayToTheIndicatorExceptStateTexts) {
  TNumLab lab(nullptr);
  lab.SetValue(1234567.891);
  EXPECT_EQ(lab.ValueText(), "1234567.89");
  lab.SetValue(1e12);
  EXPECT_EQ(lab.ValueText(), "*********");
  lab.SetOverflowIndicator("##");
  EXPECT_EQ(lab.ValueText(), "##");
  // The limit is LabelWidth - 6 in the control's font.
  lab.SetValue(88.88);
  // "88.88" is measured in the label's own font, so the boundary is exact: width tw + 6 fits, and
  // tw + 5, one pixel short, gives the indicator.
  TBitmap probe;
  probe.Canvas()->Font()->Assign(lab.Font());
  const int tw = probe.Canvas()->TextWidth("88.88");
  lab.SetLabelWidth(tw + 6);
  EXPECT_EQ(lab.ValueText(), "88.88");
  lab.SetLabelWidth(tw + 5);
  EXPECT_EQ(lab.ValueText(), "##");
  // State texts are not measured, so a text wider than the box still comes back. An empty label
  // returns "" even with a state text set.
  lab.SetDisplayType(dtState);
  lab.SetStateText("a state text far wider than the box");
  EXPECT_EQ(lab.ValueText(), "a state text far wider than the box");
  lab.SetEmpty(true);
  EXPECT_EQ(lab.ValueText(), "");
}

// The handler gets the label as sender and the text with comma and plus already applied; whatever
// it leaves in text becomes the result.
TEST_F(NumLabText, BeforeDisplayGetsTheFinishedTextAndMayReplaceIt) {
  TNumLab lab(nullptr);
  lab.SetComma(true);
  lab.SetForcePlusSign(true);
  lab.SetValue(2.5);
  std::string seen;
  TObject* sender = nullptr;
  lab.SetOnBeforeDisplay([&](TObject* s, std::string& text) {
    sender = s;
    seen = text;
    text += " V";
  });
  EXPECT_EQ(lab.ValueText(), "+2,50 V");
  EXPECT_EQ(seen, "+2,50");
  EXPECT_EQ(sender, &lab);
  // The replacement is measured too.
  lab.SetOnBeforeDisplay([](TObject*, std::string& text) { text = std::string(60, 'W'); });
  // Sixty 'W's exceed the default width, so the indicator replaces the handler's text.
  EXPECT_EQ(lab.ValueText(), "*********");
  // An unrepresentable value reaches the handler as the indicator.
  lab.SetDisplayType(dtInt);
  lab.SetValue(std::numeric_limits<double>::quiet_NaN());
  lab.SetOnBeforeDisplay([&](TObject*, std::string& text) { seen = text; });
  // Only what the handler saw matters, so the return value is ignored.
  lab.ValueText();
  EXPECT_EQ(seen, "*********");
}
