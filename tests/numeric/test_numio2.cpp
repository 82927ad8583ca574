// TNumIO2: typing checked per format, caret and selection by keys and mouse, the clipboard, spin
// buttons by click and held on the virtual clock, the gauge, the caret timer and its failure,
// painting probes and form files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "numeric/orv_numio2.h"
#include "support/platform_test.h"
#include "vcl/clipbrd.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"
#include "vcl/winapi.h"

using namespace orv;
using namespace vcl;
using namespace vcl::Automation;
using testsupport::FormTest;

namespace {

// Each test starts with a form holding a focused TNumIO2 at 10,10 sized 200 by 28, with beeps
// switched on and every OnChange counted in Changes.
class NumIO2Test : public FormTest {
 protected:
  // Beep is switched on here so that each refused key leaves one entry in MessageBeepLog, which is
  // what Beeps counts.
  void SetUp() override {
    FormTest::SetUp();
    Form->SetBounds(0, 0, 400, 200);
    Field = new TNumIO2(Form);
    Field->SetParent(Form);
    Field->SetBounds(10, 10, 200, 28);
    Field->SetBeep(true);
    Field->SetOnChange([this](TObject*) { ++Changes; });
    Field->SetFocus();
  }
  // Counts every beep recorded since the log was last cleared, so tests clear the log before the
  // step they measure.
  int Beeps() const { return static_cast<int>(MessageBeepLog().size()); }
  // Takes coordinates relative to the field and adds the 10,10 offset set in SetUp before reading
  // the form's canvas, so Pixel(0, 0) is the field's top-left corner.
  TColor Pixel(int X, int Y) { return Form->Canvas()->Pixels(10 + X, 10 + Y); }

  // Created in SetUp with Form as its owner; the fixture itself never deletes it.
  TNumIO2* Field = nullptr;
  // Tests reset this to 0 before the steps whose OnChange calls they count.
  int Changes = 0;
};

// ---- Typing -------------------------------------------------------------------------------------------

struct TypingCase {
  // The format is set before typing, Typed goes in one key at a time, Text and Value are what the
  // field holds afterwards, and Beeps is the number of refused keys.
  TInFormat Format;
  std::string Typed;
  std::string Text;
  double Value;
  int Beeps;
};

// A key is either accepted, raising one OnChange, or refused with one beep, so the expected
// OnChange count is the key count minus the beeps.
TEST_F(NumIO2Test, TypingIsCheckedOnlineAgainstTheFormat) {
  // Hex shows typed letters in upper case ("ff" gives "FF"), and under itInt the point in "1.5" is
  // refused while both digits are kept, giving 15.
  const TypingCase cases[] = {
      {itFloat, "12.5", "12.5", 12.5, 0},
      {itFloat, "12.5A", "12.5", 12.5, 1},  // a letter is no decimal
      {itFloat, "1,5", "1,5", 1.5, 0},      // either separator by default
      {itFloat, "1.2.3", "1.23", 1.23, 1},  // a second separator is refused
      {itFloat, "-3", "-3", -3, 0},
      {itInt, "1.5", "15", 15, 1},
      {itInt, "+7", "+7", 7, 0},
      {itHex, "ff", "FF", 255, 0},
      {itHex, "FG", "F", 15, 1},  // G is no key of the field
      {itBin, "102", "10", 2, 1},
      {itOct, "778", "77", 63, 1},
      {itExp, "1e5", "1E5", 1e5, 0},
      {itExp, "1e-3", "1E-3", 1e-3, 0},
      {itDynamic, "$", "", 0, 1},  // a lone "$" fails the check
      {itDynamic, "12", "12", 12, 0},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    // The text is emptied before the format switch and again after it, so each case starts from an
    // empty field whatever the switch wrote.
    Field->SetText("");
    Field->SetInputFormat(c.Format);
    Field->SetText("");
    // Both counters are reset so that only this case's keys are counted.
    ClearMessageBeepLog();
    Changes = 0;
    TypeText(Field, c.Typed);
    EXPECT_EQ(Field->Text(), c.Text);
    EXPECT_DOUBLE_EQ(Field->Value(), c.Value);
    EXPECT_EQ(Beeps(), c.Beeps);
    // For "1.2.3": five keys, the second point beeps once, four keys are accepted, leaving "1.23"
    // and four OnChange calls.
    EXPECT_EQ(Changes, static_cast<int>(c.Typed.size()) - c.Beeps) << "OnChange once per accepted key";
  }
}

// With Beep off, the refused 'x' and '?' change nothing and leave MessageBeepLog empty, while the
// '1' is still taken.
TEST_F(NumIO2Test, RefusedKeysAreSilentWithoutBeep) {
  Field->SetBeep(false);
  TypeText(Field, "1x?");
  EXPECT_EQ(Field->Text(), "1");
  EXPECT_EQ(Beeps(), 0);
}

// Under itFixPoint, Home and three Rights put the caret after "12." and select the next character,
// so a typed 9 overwrites the 3 instead of inserting: "12.34" becomes "12.94".
TEST_F(NumIO2Test, FixPointDigitsOverwriteTheDecimalAfterTheCaret) {
  Field->SetInputFormat(itFixPoint);
  Field->SetText("12.34");
  Key(Field, VK_HOME);
  for (int i = 0; i < 3; ++i) Key(Field, VK_RIGHT);
  EXPECT_EQ(Field->SelBegin(), 3);
  EXPECT_EQ(Field->SelEnd(), 4) << "the 3 after the caret is selected";
  TypeText(Field, "9");
  EXPECT_EQ(Field->Text(), "12.94");
  // Deleting the point would leave a text without decimals: refused.
  Key(Field, VK_HOME);
  // Home and two Rights put the caret before the point at index 2, so Delete would remove the
  // separator.
  Key(Field, VK_RIGHT);
  Key(Field, VK_RIGHT);
  Key(Field, VK_DELETE);
  EXPECT_EQ(Field->Text(), "12.94");
}

// ---- Caret and selection ------------------------------------------------------------------------------

TEST_F(NumIO2Test, ShiftArrowsHomeAndEndSelectFromTheAnchor) {
  // End puts the caret at 5; each Shift+Left moves the caret while the anchor stays at 5, giving
  // 3..5, and Shift+Home extends the selection to 0..5 from the same anchor.
  Field->SetText("12345");
  Key(Field, VK_END);
  EXPECT_EQ(Field->CaretPos(), 5);
  Key(Field, VK_LEFT, {ssShift});
  Key(Field, VK_LEFT, {ssShift});
  EXPECT_EQ(Field->SelBegin(), 3);
  EXPECT_EQ(Field->SelEnd(), 5);
  Key(Field, VK_HOME, {ssShift});
  EXPECT_EQ(Field->SelBegin(), 0);
  EXPECT_EQ(Field->SelEnd(), 5);
  // The whole selection 0..5 is replaced by the one typed digit.
  TypeText(Field, "7");
  EXPECT_EQ(Field->Text(), "7") << "a typed character replaces the selection";
  Key(Field, VK_HOME);
  Key(Field, VK_RIGHT);
  EXPECT_EQ(Field->CaretPos(), 1);
  EXPECT_EQ(Field->SelBegin(), Field->SelEnd()) << "a plain arrow collapses the selection";
}

TEST_F(NumIO2Test, MouseDragSelectsAndBackspaceDeletesTheSelection) {
  // The alignment is fixed before measuring, so the x positions taken from CharPosToXCoords match
  // the text that is dragged over.
  Field->SetAlignment(taLeftJustify);
  Field->SetText("123456");
  // x2 and x5 are the pixel columns of character boundaries 2 and 5, so a drag between them
  // selects "345" out of "123456".
  const int x2 = Field->CharPosToXCoords(2), x5 = Field->CharPosToXCoords(5);
  EXPECT_EQ(Field->XCoordsToCharPos(x2), 2);
  Drag(Field, {x2, 12}, {x5, 12});
  EXPECT_EQ(Field->SelBegin(), 2);
  EXPECT_EQ(Field->SelEnd(), 5);
  // Backspace removes the selected "345", leaving "126" with the caret at the old selection start,
  // 2.
  Key(Field, VK_BACK);
  EXPECT_EQ(Field->Text(), "126");
  EXPECT_EQ(Field->CaretPos(), 2);
}

TEST_F(NumIO2Test, ClipboardCopiesCutsAndPastesWholeTextsOnly) {
  Field->SetInputFormat(itDynamic);
  Field->SetText("");
  // Under itDynamic the "$" picks hexadecimal, so the pasted "$1F" reads as 31.
  Clipboard()->SetAsText("$1F");
  Key(Field, 'V', {ssCtrl});
  EXPECT_EQ(Field->Text(), "$1F");
  EXPECT_DOUBLE_EQ(Field->Value(), 31);

  Field->SetInputFormat(itFloat);
  Field->SetText("42.5");
  // The selection 0..2 of "42.5" is "42", which is all that Ctrl+C puts on the clipboard.
  Field->SetSelBegin(0);
  Field->SetSelEnd(2);
  Key(Field, 'C', {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), "42");
  ClearMessageBeepLog();
  // A paste is checked as a whole: "12abc" and a text of 100000 ones are both refused, each with
  // one beep, which gives the two beeps counted below.
  for (const std::string& junk : {std::string("12abc"), std::string(100000, '1')}) {
    Clipboard()->SetAsText(junk);
    Key(Field, 'V', {ssCtrl});
    EXPECT_EQ(Field->Text(), "42.5") << "refused whole";
  }
  EXPECT_EQ(Beeps(), 2);

  // Cutting everything leaves the format's zero.
  Field->SetSelBegin(0);
  Field->SetSelEnd(4);
  Key(Field, 'X', {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), "42.5");
  EXPECT_EQ(Field->Text(), "0.00");
}

// A read-only field hides its caret and ignores typing and Backspace, yet Ctrl+C still copies the
// selected "5".
TEST_F(NumIO2Test, ReadOnlyTakesOnlyCopy) {
  Field->SetText("5");
  Field->SetReadOnly(true);
  EXPECT_FALSE(Field->CaretVisible());
  TypeText(Field, "1");
  Key(Field, VK_BACK);
  EXPECT_EQ(Field->Text(), "5");
  Field->SetSelEnd(1);
  Key(Field, 'C', {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), "5");
}

// ---- Value ---------------------------------------------------------------------------------------------

TEST_F(NumIO2Test, ValueIsWrittenInEachFormat) {
  // The expected texts show the written forms: hex padded to 8 digits, octal to 11, itInt rounding
  // 2.5 to 2, and itExp with a leading blank.
  const struct {
    TInFormat Format;
    double Value;
    std::string Text;
  } cases[] = {
      {itFloat, 2.5, "2.50"},
      {itFixPoint, -1, "-1.00"},
      {itInt, 2.5, "2"},  // halves to even
      {itHex, 255, "000000FF"},
      {itOct, 8, "00000000010"},
      {itExp, 1234.5, " 1.23450E+03"},
  };
  for (const auto& c : cases) {
    Field->SetInputFormat(c.Format);
    Field->SetValue(c.Value);
    EXPECT_EQ(Field->Text(), c.Text);
  }
  // Six format changes and six SetValue calls together raise no OnChange.
  EXPECT_EQ(Changes, 0) << "the program's writes raise no OnChange";
}

TEST_F(NumIO2Test, IntegerOverflowIsReportedAndBigIntegerTextsReadAsTheMaximum) {
  Field->SetInputFormat(itInt);
  // "99999999999" lies above the 32-bit range, and Value reads it as 2147483647.
  Field->SetText("99999999999");
  EXPECT_DOUBLE_EQ(Field->Value(), 2147483647.0);
  // The name is set so that the error message can be checked with it; under itExp the value 3e9
  // lies above the int range, so IntegerValue throws instead of returning.
  Field->SetName("Big");
  Field->SetInputFormat(itExp);
  Field->SetValue(3e9);
  try {
    (void)Field->IntegerValue();
    FAIL() << "no overflow reported";
  } catch (const EORVNumIO2Error& e) {
    EXPECT_EQ(e.Message(), "Component \"Big\": integer overflow");
  }
}

// ---- Spin buttons and gauge -------------------------------------------------------------------------

class NumIO2SpinTest : public NumIO2Test {
 protected:
  // A range of 0..3 with a start value of 1 lets a few clicks reach both ends.
  void SetUp() override {
    NumIO2Test::SetUp();
    Field->SetButVisible(true);
    Field->SetRangeLow(0);
    Field->SetRangeHigh(3);
    Field->SetValue(1);
  }
  // UpY is 4 pixels below the top and DownY 4 pixels above ButHeight; ButX is the middle of the
  // button column that starts at Layout().ButX0.
  int UpY() const { return 4; }
  int DownY() const { return Field->ButHeight() - 4; }
  int ButX() { return Field->Layout().ButX0 + Field->ButWidth() / 2; }
};

TEST_F(NumIO2SpinTest, ClicksStepWithinTheRange) {
  Click(Field, ButX(), UpY());
  EXPECT_DOUBLE_EQ(Field->Value(), 2);
  Click(Field, ButX(), UpY());
  Click(Field, ButX(), UpY());
  EXPECT_DOUBLE_EQ(Field->Value(), 3) << "stops at RangeHigh";
  for (int i = 0; i < 5; ++i) Click(Field, ButX(), DownY());
  EXPECT_DOUBLE_EQ(Field->Value(), 0) << "stops at RangeLow";
  // Three up clicks (1 to 2, 2 to 3, then held at 3) and five down clicks (3 to 0, then two at 0)
  // make 8 OnChange calls, one per click, including the clicks that do not move the value.
  EXPECT_EQ(Changes, 8);
}

TEST_F(NumIO2SpinTest, AHeldButtonRepeatsAfterTheDelayAtTheRate) {
  Field->SetRangeHigh(100);
  // The press steps the value at once from 1 to 2; the first repeat comes at 400 ms, and each 80
  // ms after that adds one more step, so five periods give 8.
  Press(Field, mbLeft, ButX(), UpY());
  EXPECT_DOUBLE_EQ(Field->Value(), 2);
  Application->AdvanceTime(399);
  EXPECT_DOUBLE_EQ(Field->Value(), 2) << "nothing before the delay";
  Application->AdvanceTime(1);
  EXPECT_DOUBLE_EQ(Field->Value(), 3);
  Application->AdvanceTime(80 * 5);
  EXPECT_DOUBLE_EQ(Field->Value(), 8);
  Release(Field, mbLeft, ButX(), UpY());
  Application->AdvanceTime(1000);
  EXPECT_DOUBLE_EQ(Field->Value(), 8) << "the release stops it";
}

TEST_F(NumIO2SpinTest, PivotsAreSteppedToAndNotLimited) {
  // With pivots 0, 10 and 20, a click goes to the next pivot in its direction even past RangeHigh
  // 15 (12 up gives 20); at the outer pivots 0 and 20 the value stays where it is.
  Field->ButtonPivots = {0, 10, 20};
  Field->SetRangeHigh(15);
  const struct {
    double From;
    bool Up;
    double To;
  } cases[] = {{12, true, 20}, {12, false, 10}, {10, false, 0}, {0, false, 0}, {20, true, 20}};
  for (const auto& c : cases) {
    Field->SetValue(c.From);
    Click(Field, ButX(), c.Up ? UpY() : DownY());
    EXPECT_DOUBLE_EQ(Field->Value(), c.To) << c.From << (c.Up ? " up" : " down");
  }
}

TEST_F(NumIO2SpinTest, TheGaugeSetsTheValueAndShowsIt) {
  Field->SetBounds(10, 10, 200, 40);
  Field->SetGaugeVisible(true);
  Field->SetGaugeLeftMargin(20);
  Field->SetGaugeWidth(100);
  Field->SetRangeLow(0);
  Field->SetRangeHigh(100);
  Field->SetGaugeFrameStyle(frmNone);
  // GaugeBox is the gauge rectangle from the field's layout, and y lies two rows below its top.
  const TRect g = Field->Layout().GaugeBox;
  const int y = g.Top + 2;
  double dragged = -1;
  Field->SetOnGaugeChange([&](TObject*, TShiftState, double v) { dragged = v; });
  Changes = 0;
  Click(Field, g.Left, y);
  EXPECT_DOUBLE_EQ(Field->Value(), 0) << "the left edge is RangeLow";
  EXPECT_EQ(Changes, 1) << "OnChange on release";
  // With a GaugeWidth of 100 and a range of 0..100, one column is one unit, so ending the drag at
  // Left + 75 reports 75 through OnGaugeChange.
  Drag(Field, {g.Left + 10, y}, {g.Left + 75, y});
  EXPECT_DOUBLE_EQ(dragged, 75);

  // The bar covers Round(GaugeWidth * f) columns from the left edge.
  for (double pct : {0.0, 50.0, 100.0}) {
    Field->SetValue(pct);
    const int len = static_cast<int>(pct);  // GaugeWidth 100
    if (len > 0) {
      EXPECT_EQ(Pixel(g.Left + len - 1, y), clNavy) << pct;
    }
    if (len < 100) {
      EXPECT_EQ(Pixel(g.Left + len, y), clSilver) << pct;
    }
  }
  // With RangeLow and RangeHigh both at 0, the last column, Left + 99, is still navy.
  Field->SetRangeHigh(0);
  EXPECT_EQ(Pixel(g.Left + 99, y), clNavy) << "an empty range shows a full bar";
}

// ButWidth 100 is stored as 50, and GaugeHeight is capped at 28 - 3 - 18 = 7; Height 5 is raised
// to 18, which ButHeight follows; RangeHigh still reads 1000 after RangeLow 50, and a RangeHigh of
// 10, below that low end, pulls RangeLow down to 10.
TEST_F(NumIO2Test, SettersLimitWhatTheyStore) {
  Field->SetButWidth(100);
  EXPECT_EQ(Field->ButWidth(), 50);
  Field->SetGaugeHeight(100);
  EXPECT_EQ(Field->GaugeHeight(), 28 - 3 - 18);
  Field->SetHeight(5);
  EXPECT_EQ(Field->Height(), 18);
  EXPECT_EQ(Field->ButHeight(), 18);
  Field->SetRangeLow(50);
  EXPECT_EQ(Field->RangeHigh(), 1000);
  Field->SetRangeHigh(10);
  EXPECT_EQ(Field->RangeLow(), 10);
}

// ---- Caret timer ---------------------------------------------------------------------------------------

TEST_F(NumIO2Test, TheCaretBlinksWhileFocusedAndATimerRefusalIsReported) {
  // The field was focused in SetUp; its caret toggles every 500 ms of the virtual clock.
  EXPECT_TRUE(Field->CaretVisible());
  Application->AdvanceTime(500);
  EXPECT_FALSE(Field->CaretVisible());
  Application->AdvanceTime(500);
  EXPECT_TRUE(Field->CaretVisible());

  // While timers are refused, constructing a field throws, and its message names an empty
  // component because the new field has no name.
  Application->SetRefuseTimers(true);
  try {
    TNumIO2 failing(nullptr);
    FAIL() << "construction went through without a timer";
  } catch (const EORVNumIO2Error& e) {
    EXPECT_EQ(e.Message(), "Component \"\": no timer available");
  }
  // The existing field goes on editing without its blink.
  EXPECT_THROW(Field->SetFocus(), EORVNumIO2Error);
  TypeText(Field, "4");
  EXPECT_EQ(Field->Text(), "4");
  Application->SetRefuseTimers(false);
}

// ---- Painting ------------------------------------------------------------------------------------------

TEST_F(NumIO2Test, BoxTakesTheWarningColoursOutOfRangeAndSilverWhenDisabled) {
  Field->SetRangeLow(0);
  Field->SetRangeHigh(10);
  Field->SetValue(5);
  // LS + 10 lies inside the box; the value 5 is within 0..10 and shows white, 50 lies outside and
  // shows ColorWarnBG reduced to its low 24 bits, and disabling the field shows silver.
  const int LS = Field->LeftSpace();
  EXPECT_EQ(Pixel(LS + 10, 20), clWhite);
  Field->SetValue(50);
  EXPECT_EQ(Pixel(LS + 10, 20), ColorToRGB(Field->ColorWarnBG()) & 0xFFFFFF);
  Field->SetValue(5);
  Field->SetEnabled(false);
  EXPECT_EQ(Pixel(LS + 10, 20), clSilver);
  // Sunken frame: gray outline, black inner line on the top, white outer line along the bottom.
  Field->SetEnabled(true);
  // Row 0 is the gray outline, row 1 the black inner line, and row 27, the last row of the
  // 28-pixel field, the white outer line.
  EXPECT_EQ(Pixel(LS, 0), clGray);
  EXPECT_EQ(Pixel(LS + 5, 1), clBlack);
  EXPECT_EQ(Pixel(LS + 5, 27), clWhite);
}

TEST_F(NumIO2Test, SpinArrowsAreDrawnBlackAndGrayWhenDisabled) {
  Field->SetButVisible(true);
  const TNumIO2::TLayout L = Field->Layout();
  // xc is the centre column of the button and m is half of L.ButHalf, so row m + 1 lies in the
  // upper arrow and row ButHalf + m - 2 in the lower one.
  const int xc = L.ButX0 + 1 + Field->ButWidth() / 2, m = L.ButHalf / 2;
  EXPECT_EQ(Pixel(xc, m + 1), clBlack);                // widest row of the up arrow
  EXPECT_EQ(Pixel(xc - 3, m + 1), clBlack);
  EXPECT_EQ(Pixel(xc + 3, m + 1), clSilver) << "a line's end pixel stays face";
  EXPECT_EQ(Pixel(xc, L.ButHalf + m - 2), clBlack);    // widest row of the down arrow
  Field->SetEnabled(false);
  EXPECT_EQ(Pixel(xc, m + 1), clGray);
}

// ---- Form files ----------------------------------------------------------------------------------------

TEST_F(NumIO2Test, FormFilesRoundTripWithAPositiveRangeLow) {
  Field->SetName("Field");
  Field->SetInputFormat(itFixPoint);
  Field->SetFixPointDecPlaces(3);
  // The range 10..20 lies wholly above 0; RangeHigh is set before RangeLow.
  Field->SetRangeHigh(20);
  Field->SetRangeLow(10);
  Field->SetValue(12.5);
  Field->SetButVisible(true);
  Field->SetGaugeVisible(true);
  Field->SetLeftText("Gain");
  Field->SetColorScheme(colsSystem);
  const std::string text = WriteFormText(Form);
  auto copy = std::make_unique<TForm>(nullptr);
  ReadFormText(copy.get(), text);
  auto* read = dynamic_cast<TNumIO2*>(copy->FindComponent("Field"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RangeLow(), 10);
  EXPECT_EQ(read->RangeHigh(), 20);
  // 12.5 is written with the three decimal places set above.
  EXPECT_EQ(read->Text(), "12.500");
  EXPECT_EQ(read->FixPointDecPlaces(), 3);
  EXPECT_TRUE(read->ButVisible());
  EXPECT_TRUE(read->GaugeVisible());
  EXPECT_EQ(read->LeftText(), "Gain");
  // colsSystem gives the copy the system colour clBtnShadow for its gray line.
  EXPECT_EQ(read->ColGrayLine(), clBtnShadow);
  // Writing the read copy gives back exactly the same text.
  EXPECT_EQ(WriteFormText(copy.get()), text);
}

TEST_F(NumIO2Test, RegisteredInitialValuesAreThoseOfANewField) {
  const TClassInfo* info = FindClassInfo("TNumIO2");
  ASSERT_NE(info, nullptr);
  auto field = std::make_unique<TNumIO2>(nullptr);
  for (const TPropInfo* p : info->Properties()) {
    // Only properties that are not classes, events or components, and that a new field would
    // store, are compared with their registered Initial value.
    if (p->Kind != pkClass && p->Kind != pkEvent && p->Kind != pkComponent && p->IsStored(field.get())) {
      EXPECT_TRUE(p->Get(field.get()) == p->Initial) << p->Name;
    }
  }
  // These inherited properties must not be published by TNumIO2.
  for (const char* not_published : {"Color", "OnResize", "BevelKind", "DragMode"})
    EXPECT_EQ(info->FindProperty(not_published), nullptr) << not_published;
}

TEST_F(NumIO2Test, AssignCopiesTheTextSettingsButNotTheButtons) {
  Field->SetInputFormat(itInt);
  Field->SetText("42");
  Field->SetLeftText("n");
  Field->SetButVisible(true);
  TNumIO2 other(Form);
  // Assign copies the text, the input format and LeftText, but ButVisible stays false on the
  // target.
  other.Assign(Field);
  EXPECT_EQ(other.Text(), "42");
  EXPECT_EQ(other.InputFormat(), itInt);
  EXPECT_EQ(other.LeftText(), "n");
  EXPECT_FALSE(other.ButVisible());
}

}  // namespace
