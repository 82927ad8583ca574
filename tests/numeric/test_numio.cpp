// TNumIO: typed and pasted changes checked against format and range, the refusal that puts the last
// accepted text back, Value read and written per format, settings that check the text again, the
// initial ranges, loading and Assign.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numeric/orv_numio.h"
#include "support/platform_test.h"
#include "vcl/clipbrd.h"
#include "vcl/sysutils.h"
#include "vcl/winapi.h"

using namespace orv;
using namespace vcl;
using testsupport::FormTest;

namespace {

// One step of input: text typed, or one key with its modifiers.
struct Step {
  // Text to type; when empty, the step presses Key with Shift instead.
  std::string Type;
  WORD Key = 0;
  TShiftState Shift;
};

// T makes a typing step and K a key step, so each case's steps read as a short script.
Step T(std::string s) { return {std::move(s), 0, {}}; }
Step K(WORD key, TShiftState shift = {}) { return {{}, key, shift}; }

class NumIOTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    MakeField();
  }
  // A fresh field on the form, made by the program: beeping, its changes recorded in Seen.
  void MakeField() {
    // Deletes the previous field before making a new one; on the first call Field is null and the
    // delete does nothing.
    delete Field;
    Field = new TNumIO(Form);
    Field->SetParent(Form);
    Field->SetBounds(10, 10, 150, 21);
    Field->SetBeep(true);
    // Records the text at each OnChange, so a case can count accepted changes and see the text
    // they left.
    Field->SetOnChange([this](TObject*) { Seen.push_back(Field->Text()); });
  }
  // A fresh field with format, range and an accepted text, the caret at its end, nothing seen or
  // heard yet.
  void Start(TInFormat Format, double Low, double High, const std::string& Text = "") {
    MakeField();
    Field->SetInputFormat(Format);
    // With 0 to 0, setting the low end first would reorder: Start(itFloat, 1, 10) would give 0 to
    // 1, then 0 to 10; high first gives 0 to 10, then 1 to 10.
    Field->SetRangeHigh(High);  // first: a new field's range is 0 to 0
    Field->SetRangeLow(Low);
    Field->SetFocus();
    Field->SetText(Text);
    ASSERT_EQ(Field->Text(), Text) << "the start text must pass";
    // Caret at the end, so typed text is appended.
    Field->SetSelStart(Field->GetTextLen());
    Seen.clear();
    // Start's own setup must not count toward a case's changes or beeps.
    Application->ClearBeepLog();
  }
  void Run(const std::vector<Step>& Steps) {
    for (const Step& s : Steps) {
      if (!s.Type.empty()) {
        Automation::TypeText(Field, s.Type);
      } else {
        Automation::Key(Field, s.Key, s.Shift);
      }
    }
  }
  int Beeps() const { return static_cast<int>(MessageBeepLog().size()); }
  // Value can read the text: it is empty (reads 0) or passes the field's own check.
  bool Readable() const {
    double v = 0;
    const std::string& text = Field->Text();
    // Uses the field's own conversion, so this checks that the shown text agrees with what the
    // field accepts.
    return text.empty() || Field->ConvertNumString(text, v);
  }

  TNumIO* Field = nullptr;
  std::vector<std::string> Seen;
};

const TShiftState Ctrl{ssCtrl};
const TShiftState Shift{ssShift};

struct TypingCase {
  const char* Name;
  TInFormat Format;
  double Low, High;
  std::string Initial;
  std::vector<Step> Steps;
  std::string Text;    // the text at the end
  int SelStart;        // the caret at the end
  double Value;        // Value at the end
  int Beeps;           // refusals
  int Changes;         // OnChange calls (accepted changes)
};

constexpr double kMax = uc_MaxDouble;

TEST_F(NumIOTest, TypedKeysAreCheckedAndRefusalsPutBackTheLastAcceptedText) {
  // Each character is checked on its own: in the first case "1" is accepted, "." refused with a
  // beep and "5" accepted, giving "15" with two changes and one beep. 214748364 then 8 would be
  // 2147483648, one past the largest 32-bit signed integer. In fixed point a third decimal typed
  // at the end is dropped yet counts as a change, and a deleted decimal comes back as 0.
  const std::vector<TypingCase> cases = {
      {"itInt refuses the point", itInt, -kMax, kMax, "", {T("1.5")}, "15", 2, 15, 1, 2},
      {"itInt takes a lone minus, then digits", itInt, -kMax, kMax, "", {T("-"), T("12")}, "-12", 3, -12, 0, 3},
      {"a lone minus reads 0", itFloat, -kMax, kMax, "", {T("-")}, "-", 1, 0, 0, 1},
      {"itInt refuses the 33rd bit", itInt, -kMax, kMax, "214748364", {T("8")}, "214748364", 9, 214748364, 1, 0},
      {"itExp: 1e is read as 1", itExp, -kMax, kMax, "", {T("1e")}, "1e", 2, 1, 0, 2},
      {"itExp: 1e- is read as 1", itExp, -kMax, kMax, "", {T("1e-")}, "1e-", 3, 1, 0, 3},
      {"itExp: 1e5x refuses the x", itExp, -kMax, kMax, "", {T("1e5x")}, "1e5", 3, 1e5, 1, 3},
      {"itExp: a second e", itExp, -kMax, kMax, "1e5", {T("e")}, "1e5", 3, 1e5, 1, 0},
      {"itFloat refuses the exponent", itFloat, -kMax, kMax, "2.5", {T("e")}, "2.5", 3, 2.5, 1, 0},
      {"refused in the middle: caret one left", itFloat, -kMax, kMax, "123", {K(VK_LEFT), T("x")}, "123", 2, 123, 1, 0},
      {"the field cannot be emptied key by key", itInt, -kMax, kMax, "7", {K(VK_BACK)}, "7", 0, 7, 1, 0},
      {"typing over everything", itInt, -kMax, kMax, "7", {K('A', Ctrl), T("42")}, "42", 2, 42, 0, 2},
      // fixed point with 2 decimals
      {"third decimal at the end is cut off", itFixPoint, -kMax, kMax, "12.50", {T("7")}, "12.50", 5, 12.5, 0, 1},
      {"third decimal within the decimals", itFixPoint, -kMax, kMax, "12.50", {K(VK_LEFT), T("7")}, "12.57", 5, 12.57, 0, 1},
      {"deleting the point: caret before it", itFixPoint, -kMax, kMax, "12.50", {K(VK_LEFT), K(VK_LEFT), K(VK_BACK)}, "12.50", 2, 12.5, 1, 0},
      {"a second point: caret after the first", itFixPoint, -kMax, kMax, "12.50", {T(".")}, "12.50", 3, 12.5, 1, 0},
      {"accepted texts get exactly two decimals", itFixPoint, -kMax, kMax, "12.50", {K(VK_BACK), K(VK_BACK)}, "12.00", 3, 12, 0, 2},
      {"digits before the point", itFixPoint, -kMax, kMax, "12.50", {K(VK_HOME), T("3")}, "312.50", 1, 312.5, 0, 1},
      {"an empty field takes a number without point", itFixPoint, -kMax, kMax, "", {T("5")}, "5.00", 1, 5, 0, 1},
      {"a letter in the decimals", itFixPoint, -kMax, kMax, "1.00", {K(VK_LEFT), T("x")}, "1.00", 3, 1, 1, 0},
      // the range: 0 always passes
      {"above the range", itInt, -10, 10, "9", {T("9")}, "9", 1, 9, 1, 0},
      {"below the range", itFloat, -10, 10, "-", {T("11")}, "-1", 2, -1, 1, 1},
      {"0 passes outside the range", itFloat, 1, 10, "", {T("0.")}, "0.", 2, 0, 0, 2},
      {"0.5 does not", itFloat, 1, 10, "0.", {T("5")}, "0.", 2, 0, 1, 0},
      {"the ends are inside", itFloat, 1, 10, "", {T("10")}, "10", 2, 10, 0, 2},
      // the digits of other bases
      {"hexadecimal in either case", itHex, -kMax, kMax, "", {T("fF")}, "fF", 2, 255, 0, 2},
      {"a ninth hexadecimal digit", itHex, -kMax, kMax, "FFFFFFFF", {T("0")}, "FFFFFFFF", 8, 4294967295.0, 1, 0},
      {"binary refuses a 2", itBin, -kMax, kMax, "1", {T("2")}, "1", 1, 1, 1, 0},
      {"octal refuses an 8", itOct, -kMax, kMax, "7", {T("8")}, "7", 1, 7, 1, 0},
      {"dynamic hexadecimal", itDynamic, -kMax, kMax, "", {T("$1f")}, "$1f", 3, 31, 0, 3},
      {"dynamic binary refuses a 2", itDynamic, -kMax, kMax, "", {T("%102")}, "%10", 3, 2, 1, 3},
      {"dynamic exponent", itDynamic, -kMax, kMax, "", {T("2e3")}, "2e3", 3, 2000, 0, 3},
  };
  // In the range cases 0 passes even outside 1 to 10, so "0." is taken but "0.5" is not; "-" then
  // "11" keeps "-1" and refuses "-11", below -10.
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start(c.Format, c.Low, c.High, c.Initial);
    Run(c.Steps);
    EXPECT_EQ(Field->Text(), c.Text);
    EXPECT_EQ(Field->SelStart(), c.SelStart);
    EXPECT_EQ(Field->Value(), c.Value);
    EXPECT_EQ(Beeps(), c.Beeps);
    EXPECT_EQ(static_cast<int>(Seen.size()), c.Changes);
    if (!Seen.empty()) {
      // The last OnChange saw the final text, so a refusal restores the text without a further
      // OnChange.
      EXPECT_EQ(Seen.back(), c.Text) << "OnChange sees the text as it stays";
    }
  }
}

// With beeping off a refusal still restores the text, only silently.
TEST_F(NumIOTest, ARefusalBeepsOnlyWhenAskedTo) {
  Start(itInt, -kMax, kMax, "1");
  Field->SetBeep(false);
  Automation::TypeText(Field, "x");
  EXPECT_EQ(Field->Text(), "1");
  EXPECT_EQ(Beeps(), 0);
  Field->SetBeep(true);
  Automation::TypeText(Field, "x");
  ASSERT_EQ(Beeps(), 1);
  EXPECT_EQ(MessageBeepLog()[0], MB_OK) << "the system's default beep";
}

TEST_F(NumIOTest, PastedJunkNeverStaysAndTheTextStaysReadable) {
  const unsigned seed = 4711;
  // A fixed seed makes the 400 cases repeatable; the trace gives seed and case number to replay a
  // failure.
  std::mt19937 rng(seed);
  const TInFormat formats[] = {itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic};
  const TDecPSep seps[] = {sepSystem, sepPoint, sepComma, sepEither};
  for (int n = 0; n < 400; ++n) {
    // The format changes every case and the separator every eight, so all 32 pairs occur, each
    // more than once.
    const TInFormat format = formats[n % 8];
    Start(format, -1e6, 1e6);
    Field->SetDecPlaceSep(seps[(n / 8) % 4]);
    Field->SetValue(12);
    const std::string before = Field->Text();
    // Junk: any bytes, control characters, invalid UTF-8, now and then very long.
    std::string junk(static_cast<size_t>(rng() % (n % 50 == 0 ? 100000 : 40)), '\0');
    // About one byte in four comes from a list of number characters; the rest take any byte value,
    // NUL included.
    for (char& ch : junk) ch = static_cast<char>(rng() % 4 == 0 ? "0123456789.,eE+-$%& "[rng() % 20] : rng());
    Clipboard()->SetAsText(junk);
    Automation::Key(Field, 'V', Ctrl);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(n));
    EXPECT_TRUE(Readable()) << Field->Text();
    // Whether the paste was refused or taken, the text must read; a changed text must also convert
    // and lie within the range, or be 0.
    if (Field->Text() != before) {
      double v = 0;
      EXPECT_TRUE(Field->ConvertNumString(Field->Text(), v));
      EXPECT_TRUE((v >= -1e6 && v <= 1e6) || v == 0) << v;
    }
  }
}

TEST_F(NumIOTest, PastingCommonJunkPutsTheTextBack) {
  // Each of these is refused whole: the text stays 7.5, with one beep and no OnChange.
  for (const char* junk : {"abc", "\x01\x02", "\xFF\xFE", "1\t2", "--5", "1.2.3", "\xC3\xA9", "12 34"}) {
    Start(itFloat, -kMax, kMax, "7.5");
    Clipboard()->SetAsText(junk);
    Automation::Key(Field, 'V', Ctrl);
    EXPECT_EQ(Field->Text(), "7.5") << junk;
    EXPECT_EQ(Beeps(), 1) << junk;
    EXPECT_TRUE(Seen.empty()) << junk;
  }
}

// ---- Value --------------------------------------------------------------------------------------------

TEST_F(NumIOTest, ValueIsWrittenInTheInputFormat) {
  // Integer bases write the low 32 bits as eight zero-padded digits (-1 is FFFFFFFF, 2^32 + 17 is
  // 00000011), itBin keeps only eight bits (261 = 256 + 5 writes 00000101), itInt clamps -4e39 to
  // -2147483648, itFixPoint rounds 2.376 to 2.38, and itExp writes a sign slot, five decimals and
  // at least two exponent digits; infinity writes the largest double at six digits.
  const struct {
    TInFormat Format;
    double Value;
    const char* Text;
    double ReadBack;
  } cases[] = {
      {itHex, 255, "000000FF", 255},
      {itHex, -1, "FFFFFFFF", 4294967295.0},
      {itHex, 4294967296.0 + 17, "00000011", 17},
      {itBin, 255, "11111111", 255},
      {itBin, 261, "00000101", 5},  // only the low eight bits
      {itOct, 511, "00000777", 511},
      {itFloat, 1.5, "1.50000000", 1.5},
      {itFixPoint, 2.376, "2.38", 2.38},
      {itInt, 2.5, "2", 2},
      {itInt, -7, "-7", -7},
      {itInt, -4e39, "-2147483648", -2147483648.0},  // the field reads 32 bits only
      {itInt, 2147483647.6, "2147483647", 2147483647.0},
      {itExp, 1234.5, " 1.23450E+03", 1234.5},
      {itDynamic, -0.001, "-1.00000E-03", -0.001},
      {itExp, 1e150, " 1.00000E+150", 1e150},  // three exponent digits: one character more
      {itExp, -kMax, "-1.79769E+308", -1.79769e308},
      {itExp, INFINITY, " 1.79769E+308", 1.79769e308},
      {itHex, INFINITY, "00000000", 0},
  };
  for (const auto& c : cases) {
    Start(c.Format, -kMax, kMax);
    Field->SetValue(c.Value);
    EXPECT_EQ(Field->Text(), c.Text) << c.Value;
    EXPECT_EQ(Field->Value(), c.ReadBack) << c.Text;
    // SetValue writes without raising OnChange.
    EXPECT_TRUE(Seen.empty()) << "a written value is no change of the user";
  }
}

TEST_F(NumIOTest, AWrittenValueIsNotCheckedButARefusalReturnsToIt) {
  Start(itInt, 0, 10, "3");
  // 500 lies outside 0 to 10 yet is written, and becomes the text a refusal returns to.
  Field->SetValue(500);
  EXPECT_EQ(Field->Text(), "500");
  Automation::TypeText(Field, "x");
  EXPECT_EQ(Field->Text(), "500") << "the written text, not the earlier 3";
  Field->SetValue(NAN);
  EXPECT_EQ(Field->Text(), "500") << "NaN writes nothing";
}

TEST_F(NumIOTest, ValueReadsACommaInEveryModeThatTookIt) {
  for (const TDecPSep sep : {sepComma, sepEither, sepSystem}) {
    // sepSystem follows FormatSettings, so the system separator is a comma for that case only.
    FormatSettings.DecimalSeparator = sep == sepSystem ? ',' : '.';
    Start(itFloat, -kMax, kMax);
    Field->SetDecPlaceSep(sep);
    Automation::TypeText(Field, "1,5");
    EXPECT_EQ(Field->Text(), "1,5") << sep;
    EXPECT_EQ(Field->Value(), 1.5) << sep;
  }
  // FormatSettings is global; restoring it keeps the point-mode check and later tests on the
  // defaults.
  FormatSettings = TFormatSettings::Create();
  Start(itFloat, -kMax, kMax);
  Field->SetDecPlaceSep(sepPoint);
  Automation::TypeText(Field, "1,5");
  EXPECT_EQ(Field->Text(), "15") << "the comma was refused";
}

TEST_F(NumIOTest, CommaModeWritesAndEditsWithComma) {
  Start(itFixPoint, -kMax, kMax);
  Field->SetDecPlaceSep(sepComma);
  Field->SetValue(2.5);
  EXPECT_EQ(Field->Text(), "2,50");
  // Caret after the last 0 of "2,50"; backspace deletes it and the padding puts it back.
  Field->SetSelStart(4);
  Automation::Key(Field, VK_BACK);
  EXPECT_EQ(Field->Text(), "2,50");  // a deleted decimal comes back as zero
  EXPECT_EQ(Field->Value(), 2.5);
  Automation::TypeText(Field, "7");
  EXPECT_EQ(Field->Text(), "2,57");
  Field->SetInputFormat(itExp);
  // After switching to itExp the comma mode still applies to written values.
  Field->SetValue(1234.5);
  EXPECT_EQ(Field->Text(), " 1,23450E+03");
  EXPECT_EQ(Field->Value(), 1234.5);
}

// ---- Settings that check the text again ---------------------------------------------------------------

TEST_F(NumIOTest, SettingsThatTheTextNoLongerPassesEmptyTheField) {
  // Changing format, separator or range checks the text again: "1.5" fails itInt, "15" passes,
  // itFixPoint rewrites "1.5" as "1.50", sepComma refuses the point while sepEither keeps it, and
  // a high end of exactly 8 still holds 8.
  const struct {
    const char* Name;
    TInFormat Format;
    std::string Text;
    std::function<void(TNumIO*)> Set;
    std::string After;
  } cases[] = {
      {"itFloat to itInt", itFloat, "1.5", [](TNumIO* f) { f->SetInputFormat(itInt); }, ""},
      {"itFloat to itInt, an integer stays", itFloat, "15", [](TNumIO* f) { f->SetInputFormat(itInt); }, "15"},
      {"itExp to itHex", itExp, "1e-1", [](TNumIO* f) { f->SetInputFormat(itHex); }, ""},
      {"itFloat to itFixPoint rewrites", itFloat, "1.5", [](TNumIO* f) { f->SetInputFormat(itFixPoint); }, "1.50"},
      {"point to comma", itFloat, "1.5", [](TNumIO* f) { f->SetDecPlaceSep(sepComma); }, ""},
      {"point to either", itFloat, "1.5", [](TNumIO* f) { f->SetDecPlaceSep(sepEither); }, "1.5"},
      {"the high end below the value", itFloat, "8", [](TNumIO* f) { f->SetRangeHigh(5); }, ""},
      {"the low end above the value", itFloat, "8", [](TNumIO* f) { f->SetRangeLow(9); }, ""},
      {"a range that still holds it", itFloat, "8", [](TNumIO* f) { f->SetRangeHigh(8); }, "8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Start(c.Format, -100, 100, c.Text);
    c.Set(Field);
    EXPECT_EQ(Field->Text(), c.After);
    // An emptied text counts as one refusal and beeps once; a text that passes makes no sound.
    EXPECT_EQ(Beeps(), c.After.empty() ? 1 : 0) << "a text emptied by the check is a refusal";
    // A text that passed again is the last accepted one: a refused change returns to it.
    if (!c.After.empty()) {
      Automation::TypeText(Field, "x");
      EXPECT_EQ(Field->Text(), c.After);
    }
  }
}

TEST_F(NumIOTest, RangeEndsAreReorderedNotRefused) {
  Start(itFloat, 0, 0);
  EXPECT_EQ(Field->RangeLow(), 0);
  EXPECT_EQ(Field->RangeHigh(), 0);
  Field->SetRangeLow(5);  // at or above the high end: the old high end becomes the low end
  EXPECT_EQ(Field->RangeLow(), 0);
  EXPECT_EQ(Field->RangeHigh(), 5);
  Field->SetRangeHigh(-3);  // at or below the low end
  EXPECT_EQ(Field->RangeLow(), -3);
  EXPECT_EQ(Field->RangeHigh(), 0);
  Field->SetRangeLow(-10);
  Field->SetRangeHigh(10);
  EXPECT_EQ(Field->RangeLow(), -10);
  EXPECT_EQ(Field->RangeHigh(), 10);
  Field->SetRangeLow(NAN);
  Field->SetRangeHigh(NAN);
  // NaN is ignored for both ends, so -10 to 10 stays.
  EXPECT_EQ(Field->RangeLow(), -10);
  EXPECT_EQ(Field->RangeHigh(), 10);
}

TEST_F(NumIOTest, FixPointDecPlacesIsClampedAndDoesNotCheckTheText) {
  Start(itFixPoint, -kMax, kMax, "1.25");
  // Decimals are clamped to 1 through 8: 0 and -4 become 1, 9 and 50 become 8.
  for (const auto& [set, got] : {std::pair{0, 1}, {-4, 1}, {9, 8}, {50, 8}, {3, 3}}) {
    Field->SetFixPointDecPlaces(set);
    EXPECT_EQ(Field->FixPointDecPlaces(), got) << set;
  }
  EXPECT_EQ(Field->Text(), "1.25");
  Automation::TypeText(Field, "9");
  // The text "1.25" is left as it was, and with three decimals now allowed it takes a third.
  EXPECT_EQ(Field->Text(), "1.259");
}

// ---- Creation, loading and copying --------------------------------------------------------------------

TEST_F(NumIOTest, InitialValues) {
  EXPECT_EQ(Field->InputFormat(), itDynamic);
  EXPECT_EQ(Field->FixPointDecPlaces(), 2);
  EXPECT_EQ(Field->DecPlaceSep(), sepSystem);
  EXPECT_EQ(Field->Text(), "");
  // A field made by the program starts at 0 to 0; one whose owner is designing starts at minus to
  // plus uc_MaxDouble.
  EXPECT_EQ(Field->RangeLow(), 0) << "made by a program";
  EXPECT_EQ(Field->RangeHigh(), 0);
  TComponent designer(nullptr);
  designer.SetDesigning(true);
  TNumIO* designed = new TNumIO(&designer);
  EXPECT_EQ(designed->RangeLow(), -uc_MaxDouble) << "placed in the designer";
  EXPECT_EQ(designed->RangeHigh(), uc_MaxDouble);
  // Beeping is off by default; MakeField turns it on.
  EXPECT_FALSE(TNumIO(nullptr).Beep());
}

TEST_F(NumIOTest, AFieldMadeByTheProgramTakesOnly0UntilItsRangeIsSet) {
  Field->SetFocus();
  // With 0 to 0, 5 is refused even as the first change, while 0 passes since 0 always does.
  Automation::TypeText(Field, "5");
  EXPECT_EQ(Field->Text(), "");
  EXPECT_EQ(Beeps(), 1) << "the very first change is checked too";
  Automation::TypeText(Field, "0");
  EXPECT_EQ(Field->Text(), "0");
  Field->SetRangeLow(-1.7e308);
  Field->SetRangeHigh(1.7e308);
  Automation::TypeText(Field, "5");
  // After widening the range, "05" is accepted.
  EXPECT_EQ(Field->Text(), "05");
}

TEST_F(NumIOTest, DesignedFieldsAreNotChecked) {
  // While designing, text is not checked but OnChange still fires.
  Field->SetDesigning(true);
  Field->SetText("abc");
  EXPECT_EQ(Field->Text(), "abc");
  EXPECT_EQ(Seen, std::vector<std::string>{"abc"});
}

TEST_F(NumIOTest, ALoadedTextIsCheckedOnceEverythingIsLoaded) {
  // A form file may hold the text before the range: while loading nothing is checked.
  Field->SetLoading(true);
  Field->SetText("12.5");
  Field->SetInputFormat(itFloat);
  Field->SetRangeLow(0);
  Field->SetRangeHigh(100);
  EXPECT_EQ(Field->Text(), "12.5");
  // Loaded runs the deferred check; "12.5" passes itFloat within 0 to 100 and becomes the last
  // accepted text.
  static_cast<TComponent*>(Field)->Loaded();
  EXPECT_EQ(Field->Text(), "12.5");
  Field->SetFocus();
  Field->SetSelStart(4);
  Automation::TypeText(Field, "x");
  EXPECT_EQ(Field->Text(), "12.5") << "the loaded text is the last accepted one";

  Field->SetLoading(true);
  Field->SetText("xyz");
  // "xyz" fails the check at Loaded and is emptied without a beep; the one beep counted came from
  // the typed x.
  static_cast<TComponent*>(Field)->Loaded();
  EXPECT_EQ(Field->Text(), "");
  EXPECT_EQ(Beeps(), 1) << "only the typed x beeped";
}

TEST_F(NumIOTest, AssignCopiesTheSettingsOfAnotherField) {
  TNumIO* source = new TNumIO(Form);
  source->SetInputFormat(itInt);
  source->SetBeep(false);
  source->SetRangeLow(-5);
  source->SetRangeHigh(50);
  source->SetDecPlaceSep(sepComma);
  source->SetFixPointDecPlaces(5);
  source->SetText("12");
  Start(itFloat, 10, 20, "15.5");
  // Assign copies format, beep, both range ends as stored and the separator, then checks the text
  // again, and "15.5" fails itInt.
  Field->Assign(source);
  EXPECT_EQ(Field->InputFormat(), itInt);
  EXPECT_FALSE(Field->Beep());
  EXPECT_EQ(Field->RangeLow(), -5) << "both ends as they are, not reordered on the way";
  EXPECT_EQ(Field->RangeHigh(), 50);
  EXPECT_EQ(Field->DecPlaceSep(), sepComma);
  EXPECT_EQ(Field->FixPointDecPlaces(), 2) << "not one of the copied settings";
  EXPECT_EQ(Field->Text(), "") << "the text is checked again and 15.5 is no integer";

  // AssignTo: a field copies itself into a field; an edit is no source and no target.
  TNumIO* target = new TNumIO(Form);
  TEdit* edit = new TEdit(Form);
  source->SetInputFormat(itHex);
  // Assign called through the TPersistent base copies a field into a field too.
  static_cast<TPersistent*>(target)->Assign(source);
  EXPECT_EQ(target->InputFormat(), itHex);
  // A TEdit is accepted neither as source nor as target: both calls throw EConvertError.
  EXPECT_THROW(Field->Assign(edit), EConvertError);
  EXPECT_EQ(Field->InputFormat(), itInt) << "a refused source changes nothing";
  EXPECT_THROW(edit->Assign(source), EConvertError);
}

}  // namespace
