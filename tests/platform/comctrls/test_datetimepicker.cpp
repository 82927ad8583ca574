// Date-time picker: the text a format shows, digits typed into each field, Up and Down per field,
// moving between fields, OnChange for the user's changes only, and the highlighted field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/comctrls.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PixelIs;

namespace {

class PickerTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Picker = new TDateTimePicker(Form);
    Picker->SetBounds(0, 0, 180, 21);
    Picker->SetParent(Form);
    Picker->SetDateTime(EncodeDateTime(2024, 2, 29, 13, 5, 0, 0));
    Picker->SetOnChange([this](TObject*) { ++Changes; });
  }
  // Types each character; '<' '>' '^' 'v' stand for Left, Right, Up and Down.
  void Keys(const std::string& Seq) {
    for (char ch : Seq) {
      switch (ch) {
        case '<': Automation::Key(Picker, VK_LEFT); break;
        case '>': Automation::Key(Picker, VK_RIGHT); break;
        case '^': Automation::Key(Picker, VK_UP); break;
        case 'v': Automation::Key(Picker, VK_DOWN); break;
        default: Automation::TypeText(Picker, std::string(1, ch)); break;
      }
    }
  }
  TDateTimePicker* Picker = nullptr;
  int Changes = 0;
};

TEST_F(PickerTest, FormatsShowTheDateTimeThroughTheirTokens) {
  struct Case {
    const char* format;
    const char* shown;
    int fields;
  };
  const Case cases[] = {
      {"yyyy-MM-dd HH:mm", "2024-02-29 13:05", 5},
      {"dd MMMM yyyy", "29 February 2024", 3},
      {"d/M/yy", "29/2/24", 3},
      {"ddd, MMM d", "Thu, Feb 29", 2},      // the day name shows but is not a field
      {"hh:mm tt", "01:05 PM", 3},
      {"h:m:s t", "1:5:0 P", 4},
      {"HH:mm' h'", "13:05 h", 2},
      {"'It''s' d", "It's 29", 1},
      {"", "2/29/2024", 3},                  // the date kind's default
  };
  for (const Case& c : cases) {
    Picker->SetFormat(c.format);
    EXPECT_EQ(Picker->DisplayText(), c.shown) << c.format;
    EXPECT_EQ(Picker->FieldCount(), c.fields) << c.format;
  }
  Picker->SetFormat("");
  Picker->SetKind(dtkTime);
  EXPECT_EQ(Picker->DisplayText(), "1:05:00 PM");
  EXPECT_EQ(Changes, 0);
}

TEST_F(PickerTest, DigitsFillAFieldAndMoveOn) {
  Picker->SetFormat("yyyy-MM-dd HH:mm");
  Picker->SetFocus();
  struct Step {
    const char* keys;
    const char* shown;
    int field;
  };
  const Step steps[] = {
      {"20", "20-02-29 13:05", 0},      // digits pending in the year
      {"23", "2023-02-28 13:05", 1},    // a year without 29 February cuts the day
      {"1", "2023-1-28 13:05", 1},      // 1 may still become 10..12
      {"2", "2023-12-28 13:05", 2},
      {"5", "2023-12-05 13:05", 3},     // 5 cannot take a second digit: done at once
      {"07", "2023-12-05 07:05", 4},
      {"9", "2023-12-05 07:09", 4},     // the last field stays current
      {"<<3>", "2023-12-03 07:09", 3},  // a pending digit is taken when the field is left
      {"<<0>", "2023-12-03 07:09", 2},  // month 0 is no month: ignored
  };
  for (const Step& s : steps) {
    Keys(s.keys);
    EXPECT_EQ(Picker->DisplayText(), s.shown) << "after " << s.keys;
    EXPECT_EQ(Picker->CurrentField(), s.field) << "after " << s.keys;
  }
  EXPECT_EQ(Picker->DateTime(), EncodeDateTime(2023, 12, 3, 7, 9, 0, 0));
  EXPECT_EQ(Changes, 6);
}

TEST_F(PickerTest, UpAndDownStepOneFieldAndWrapInItsRange) {
  Picker->SetFormat("yyyy-MM-dd hh:mm tt");
  Picker->SetDateTime(EncodeDateTime(2023, 12, 31, 23, 0, 0, 0));
  Picker->SetFocus();
  struct Step {
    const char* keys;
    const char* shown;
  };
  const Step steps[] = {
      {">^", "2023-01-31 11:00 PM"},   // month 12 -> 1; the year stays
      {"^", "2023-02-28 11:00 PM"},    // February cuts the day
      {">^", "2023-02-01 11:00 PM"},   // day 28 -> 1 in February
      {"vv", "2023-02-27 11:00 PM"},
      {">^", "2023-02-27 12:00 PM"},   // hour 11 PM -> 12 (noon) keeps the half of the day
      {">v", "2023-02-27 12:59 PM"},   // minute 0 -> 59
      {">^", "2023-02-27 12:59 AM"},   // PM -> AM
      {"p", "2023-02-27 12:59 PM"},
      {">^", "2024-02-27 12:59 PM"},   // Right from the last field wraps to the year
  };
  for (const Step& s : steps) {
    Keys(s.keys);
    EXPECT_EQ(Picker->DisplayText(), s.shown) << "after " << s.keys;
  }
  EXPECT_EQ(Changes, 10);
  Automation::Key(Picker, VK_END);
  EXPECT_EQ(Picker->DisplayText(), "9999-02-27 12:59 PM");
}

// A dialog closes on Enter through the picker's OnKeyPress (the row editor does so); Enter also
// takes digits still pending.
TEST_F(PickerTest, EnterTakesPendingDigitsAndReachesOnKeyPress) {
  Picker->SetFormat("yyyy-MM-dd");
  std::u32string keys;
  Picker->SetOnKeyPress([&](TObject*, char32_t& k) { keys += k; });
  Picker->SetFocus();
  Keys(">1");
  Automation::Key(Picker, VK_RETURN);
  EXPECT_EQ(Picker->DisplayText(), "2024-01-29");
  EXPECT_EQ(keys, U"1\r");
}

TEST_F(PickerTest, TheProgramsSettersKeepTheOtherPartAndRaiseNoEvent) {
  TDateTime before = Picker->DateTime();
  Picker->SetDate(EncodeDate(2001, 5, 6));
  EXPECT_EQ(Picker->DateTime(), EncodeDateTime(2001, 5, 6, 13, 5, 0, 0));
  Picker->SetTime(EncodeTime(8, 30, 0, 0));
  EXPECT_EQ(Picker->DateTime(), EncodeDateTime(2001, 5, 6, 8, 30, 0, 0));
  EXPECT_DOUBLE_EQ(Picker->Date(), EncodeDate(2001, 5, 6));
  EXPECT_NEAR(Picker->Time(), EncodeTime(8, 30, 0, 0), 1e-9);
  Picker->SetDateTime(std::nan(""));
  Picker->SetDateTime(MaxDateTime + 1);
  EXPECT_EQ(Picker->DateTime(), EncodeDateTime(2001, 5, 6, 8, 30, 0, 0));
  EXPECT_NE(before, Picker->DateTime());
  EXPECT_EQ(Changes, 0);
}

TEST_F(PickerTest, APressPicksTheFieldAndTheFocusedFieldIsHighlighted) {
  Picker->SetFormat("yyyy-MM-dd");
  Application->ProcessMessages();
  auto [start, len] = Picker->FieldSpan(2);
  ASSERT_EQ(start, 8);
  ASSERT_EQ(len, 2);
  TCanvas* c = Picker->Canvas();
  c->Font()->Assign(Picker->Font());
  int x = 2 + c->TextWidth("2024-02-2");
  Automation::Click(Picker, x, 8);
  EXPECT_TRUE(Picker->Focused());
  EXPECT_EQ(Picker->CurrentField(), 2);
  Application->ProcessMessages();
  // The day's box is highlighted; the year's is not.
  int dayLeft = 2 + c->TextWidth("2024-02-");
  int top = (Picker->ClientHeight() - c->TextHeight("Wg")) / 2;
  EXPECT_TRUE(PixelIs(c, dayLeft, top, clHighlight));
  EXPECT_TRUE(PixelIs(c, 2, top, clWindow));
}

}  // namespace
