// TMiniCal: Easter and the movable feasts, ISO week numbers, the month layout, names in the four
// languages, the holiday list, navigation by buttons, day clicks and keys across year ends, the
// colours of the day cells, and form files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calendar/orv_minical.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/automation.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"
#include "vcl/themes.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// Easter by the "anonymous Gregorian" algorithm (Meeus), a computation independent of Gauss's.
void ReferenceEaster(int Y, int& Day, int& Month) {
  const int a = Y % 19, b = Y / 100, c = Y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
  const int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
  // Month and day both come from n = h + l - 7m + 114; for 2024 a = 10, h = 4, l = 5, m = 0, so n
  // = 123, giving month 123 / 31 = 3 and day 123 % 31 + 1 = 31, that is 31 March.
  Month = (h + l - 7 * m + 114) / 31;
  Day = (h + l - 7 * m + 114) % 31 + 1;
}

TEST(EasterTest, KnownYears) {
  struct {
    int Year, Day, Month;
  } const cases[] = {
      {1583, 10, 4}, {1818, 22, 3}, {1886, 25, 4}, {1943, 25, 4}, {1954, 18, 4}, {2000, 23, 4},
      {2008, 23, 3}, {2021, 4, 4},  {2024, 31, 3}, {2038, 25, 4}, {2285, 22, 3},
  };
  for (const auto& c : cases) {
    int d = 0, m = 0;
    CalcEasterSunday(c.Year, d, m);
    EXPECT_EQ(d, c.Day) << c.Year;
    EXPECT_EQ(m, c.Month) << c.Year;
  }
}

TEST(EasterTest, AgreesWithAnIndependentRuleFrom1583To4099) {
  for (int y = 1583; y <= 4099; ++y) {
    int d = 0, m = 0, rd = 0, rm = 0;
    CalcEasterSunday(y, d, m);
    ReferenceEaster(y, rd, rm);
    // month * 100 + day compares both parts in one value, 31 March being 331; ASSERT stops at the
    // first wrong year instead of reporting thousands.
    ASSERT_EQ(m * 100 + d, rm * 100 + rd) << y;
    // Easter falls on a Sunday between 22 March and 25 April.
    ASSERT_EQ(DayOfTheWeek(EncodeDate(y, m, d)), 7) << y;
  }
}

class MiniCalTest : public testsupport::FormTest {
 protected:
  // The form gets a fixed client size, and the now provider pins "today" to 12 March 2024, 10:30,
  // so everything that depends on the clock repeats exactly; the calendar is owned by the form,
  // and OnChange is counted.
  void SetUp() override {
    FormTest::SetUp();
    Form->SetClientWidth(320);
    Form->SetClientHeight(200);
    SetNowProvider([this] { return FNow; });
    Cal = new TMiniCal(Form);
    Cal->SetParent(Form);
    Cal->SetOnChange([this](TObject*) { ++Changes; });
  }
  void TearDown() override {
    // The provider is reset so that other tests see the real clock again.
    SetNowProvider(nullptr);
    FormTest::TearDown();
  }
  // Show sets a date and then clears the change count, so later checks count only what the step
  // under test caused.
  void Show(int Y, int M, int D) {
    Cal->SetDate(EncodeDate(Y, M, D));
    Changes = 0;
  }
  // Client point in the middle of a cell.
  TPoint Middle(int ACol, int ARow) const {
    const TRect r = Cal->CellRect(ACol, ARow);
    // Taking the middle from CellRect keeps clicks on target however the cells are sized.
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void ClickCell(int ACol, int ARow) {
    const TPoint p = Middle(ACol, ARow);
    Automation::Click(Cal, p.X, p.Y);
  }
  std::string Ymd() const {
    uint16_t y, m, d;
    DecodeDate(Cal->Date(), y, m, d);
    // Prints without zero padding, as in "2024-3-12".
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
  }

  TDateTime FNow = EncodeDateTime(2024, 3, 12, 10, 30, 0, 0);
  TMiniCal* Cal = nullptr;
  int Changes = 0;
};

TEST_F(MiniCalTest, StartsOnTodayWithTheFieldTableValues) {
  // The calendar starts on the pinned now, including its time of day.
  EXPECT_EQ(Cal->Date(), FNow);
  EXPECT_EQ(Cal->Width(), 300);
  EXPECT_EQ(Cal->Height(), 180);
  EXPECT_EQ(Cal->ColCount(), 8);
  EXPECT_EQ(Cal->RowCount(), 8);
  EXPECT_EQ(Cal->FixedCols(), 1);
  EXPECT_EQ(Cal->FixedRows(), 2);
  EXPECT_EQ(Cal->Language(), lgEnglish);
  EXPECT_EQ(Cal->FirstDayOfWeek(), dwMon);
  EXPECT_EQ(Cal->NumHolidays(), 8);
  EXPECT_EQ(Cal->DayColors(dwSat), 0xBBDDEEu);
  EXPECT_EQ(Cal->ColorSelectedBg(), 0xD0A040u);
  EXPECT_FALSE(Cal->Options().Contains(goRangeSelect));
  EXPECT_EQ(Cal->ScrollBars(), ssNone);
  // The cells fill the client area: seven default cells and their lines, plus row 0 / column 0.
  EXPECT_EQ(Cal->DefaultColWidth(), (Cal->ClientWidth() - 7) / 8);
  EXPECT_EQ(Cal->DefaultRowHeight(), (Cal->ClientHeight() - 7) / 8);
  // Column 0 takes whatever the seven day columns and their 2-pixel lines leave of the width plus
  // two (302 for a width of 300); were DefaultColWidth 36, it would get 302 - 7 * 38 = 36.
  EXPECT_EQ(Cal->ColWidths(0), 302 - 7 * (Cal->DefaultColWidth() + 2));
  EXPECT_EQ(Cal->RowHeights(0), 182 - 7 * (Cal->DefaultRowHeight() + 2));
  EXPECT_LE(Cal->GridWidth(), Cal->ClientWidth());
  EXPECT_LE(Cal->GridHeight(), Cal->ClientHeight());
}

TEST_F(MiniCalTest, ResizingRefitsTheCells) {
  Cal->SetBounds(0, 0, 200, 130);
  EXPECT_EQ(Cal->DefaultColWidth(), (Cal->ClientWidth() - 7) / 8);
  EXPECT_EQ(Cal->DefaultRowHeight(), (Cal->ClientHeight() - 7) / 8);
  EXPECT_EQ(Cal->ColWidths(0), 202 - 7 * (Cal->DefaultColWidth() + 2));
  Cal->SetCtl3D(false);
  // Without Ctl3D the same rule starts from three pixels more, 205 instead of 202.
  EXPECT_EQ(Cal->ColWidths(0), 205 - 7 * (Cal->DefaultColWidth() + 2));
  // Bounds of 4 by 4 leave less than seven cells need; the fixed column and row must then clamp at
  // zero rather than go negative.
  Cal->SetBounds(0, 0, 4, 4);  // too small for anything: no negative sizes
  EXPECT_GE(Cal->ColWidths(0), 0);
  EXPECT_GE(Cal->RowHeights(0), 0);
}

TEST_F(MiniCalTest, FirstDayOfTheMonthLandsInTheColumnOfItsWeekday) {
  struct {
    int Y, M;
    TDayOfWeek First;
    int Col;
  } const cases[] = {
      {2024, 1, dwMon, 1},  // a Monday
      {2024, 9, dwMon, 7},  // a Sunday
      {2024, 9, dwSun, 1},
      {2024, 1, dwSun, 2},
      {2024, 3, dwMon, 5},  // a Friday
      {2024, 3, dwWed, 3},
  };
  for (const auto& c : cases) {
    Cal->SetFirstDayOfWeek(c.First);
    Show(c.Y, c.M, 1);
    const TGridCoord cell = Cal->CellOfDay(1);
    // 1 March 2024 is a Friday: with Monday first it lands in column 5, with Wednesday first in
    // column 3, always in row 2.
    EXPECT_EQ(cell.X, c.Col) << c.Y << "-" << c.M << " first " << c.First;
    EXPECT_EQ(cell.Y, 2);
    EXPECT_EQ(Cal->DayOfCell(cell.X, cell.Y), 1);
    // MonOfs is the day number shown in column 1 of row 2, counted back through zero into the
    // previous month: column 5 gives -3, and column 1 gives 1.
    EXPECT_EQ(Cal->MonOfs(), 2 - c.Col);
    // The weekday row starts with the first day of the week.
    EXPECT_EQ(Cal->CellText(1, 1), WeekDayShort(lgEnglish, c.First));
  }
  Changes = 0;
  // Only a real change notifies: Wednesday to Monday counts once, while setting Monday again or an
  // out-of-range value changes nothing.
  Cal->SetFirstDayOfWeek(dwMon);
  EXPECT_EQ(Changes, 1);
  Cal->SetFirstDayOfWeek(dwMon);
  Cal->SetFirstDayOfWeek(static_cast<TDayOfWeek>(9));  // ignored
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Cal->FirstDayOfWeek(), dwMon);
}

TEST_F(MiniCalTest, NeighbouringMonthsFillTheGrid) {
  Show(2024, 3, 12);  // March 2024 starts on a Friday; February had 29 days
  // 1 March is in column 5, so columns 1 to 4 hold days -3 to 0, which are 26 to 29 February in
  // the leap year.
  EXPECT_EQ(Cal->CellText(1, 2), "26");
  EXPECT_EQ(Cal->CellText(4, 2), "29");
  EXPECT_EQ(Cal->CellText(5, 2), "1");
  // Row 7 carries on into April.
  EXPECT_EQ(Cal->CellText(1, 7), "1");  // 1 April
  EXPECT_EQ(Cal->CellText(7, 7), "7");
  // 1 January 2025 is a Wednesday, column 3, so columns 1 and 2 show 30 and 31 December.
  Show(2025, 1, 2);  // January: December's 31 days before it
  EXPECT_EQ(Cal->CellText(1, 2), "30");
  EXPECT_EQ(Cal->CellText(2, 2), "31");
  EXPECT_EQ(Cal->CellText(3, 2), "1");
}

TEST_F(MiniCalTest, WeekNumbersAreIsoWeeksAcrossYearEnds) {
  struct {
    int Y, M, D, Week;
  } const cases[] = {
      {2020, 12, 31, 53}, {2021, 1, 3, 53}, {2021, 1, 4, 1},   {2024, 12, 30, 1}, {2024, 12, 29, 52},
      {2025, 1, 1, 1},    {2015, 12, 31, 53}, {2016, 1, 3, 53}, {2008, 12, 29, 1}, {2027, 1, 1, 53},
      {2026, 1, 1, 1},    {2024, 3, 12, 11},
  };
  for (const auto& c : cases) {
    Show(c.Y, c.M, c.D);
    const int row = Cal->CellOfDay(c.D).Y;
    // Column 0 of the day's row shows its ISO week, whose week 1 holds the year's first Thursday:
    // 31 December 2020 is in week 53, and 30 December 2024 already in week 1 of 2025.
    EXPECT_EQ(Cal->CellText(0, row), std::to_string(c.Week)) << c.Y << "-" << c.M << "-" << c.D;
  }
}

TEST_F(MiniCalTest, TitleAndWeekdaysInEachLanguage) {
  Show(2024, 3, 12);
  struct {
    TLanguage Lang;
    const char* Short;
    const char* Long;
    const char* Monday;
  } const cases[] = {
      {lgEnglish, "Mar 2024", "March 2024", "Mo"},
      {lgGerman, "M\xC3\xA4r 2024", "M\xC3\xA4rz 2024", "Mo"},
      {lgFrench, "Mar 2024", "Mars 2024", "Lu"},
      {lgSpanish, "Mar 2024", "Marzo 2024", "Lu"},
  };
  for (const auto& c : cases) {
    // The title sits in cell (5, 0); both the short and the long month forms are checked for each
    // language.
    Cal->SetLanguage(c.Lang);
    Cal->SetShowMonthShort(true);
    EXPECT_EQ(Cal->CellText(5, 0), c.Short) << c.Lang;
    Cal->SetShowMonthShort(false);
    EXPECT_EQ(Cal->CellText(5, 0), c.Long) << c.Lang;
    // With Monday first, column 1 of the weekday row shows index 0 of WeekDayShort.
    EXPECT_EQ(Cal->CellText(1, 1), WeekDayShort(c.Lang, 0));
    EXPECT_EQ(WeekDayShort(c.Lang, 0), c.Monday);
  }
  // An unknown language falls back to English, and the title stays in the long form set last in
  // the loop.
  Cal->SetLanguage(static_cast<TLanguage>(7));
  EXPECT_EQ(Cal->Language(), lgEnglish);
  EXPECT_EQ(Cal->CellText(5, 0), "March 2024");
}

TEST_F(MiniCalTest, MovableFeastsFollowEaster) {
  struct {
    int Y, M, D;
    const char* Name;
  } const cases[] = {
      {2024, 3, 31, "Easter Day"},     {2024, 4, 1, "Easter Monday"}, {2024, 5, 9, "Ascension Day"},
      {2024, 5, 19, "Pentecost"},      {2024, 5, 20, "Whit Monday"},  {2024, 5, 30, "Corpus Christi"},
      {2021, 4, 4, "Easter Day"},      {2038, 6, 24, "Corpus Christi"}, {2285, 3, 22, "Easter Day"},
      {2008, 5, 1, "Labor Day"},  // Ascension too, but the fixed rows come first
      {2024, 12, 25, "Christmas Day"}, {2024, 4, 2, ""},              {2024, 7, 4, ""},
  };
  for (const auto& c : cases) {
    std::string caption = "old";
    // The result is true exactly when a name is expected, and the caption is always overwritten,
    // even with an empty one. For 2024, Easter on 31 March gives Ascension at +39 (9 May),
    // Pentecost at +49 (19 May), Whit Monday at +50 (20 May) and Corpus Christi at +60 (30 May).
    EXPECT_EQ(Cal->CheckHoliday(c.Y, c.M, c.D, caption), *c.Name != 0) << c.Y << "-" << c.M << "-" << c.D;
    EXPECT_EQ(caption, c.Name);
  }
  std::string caption;
  Cal->SetLanguage(lgGerman);
  EXPECT_TRUE(Cal->CheckHoliday(2024, 5, 20, caption));
  EXPECT_EQ(caption, "Pfingstmontag");
  // With movable feasts switched off, Whit Monday is no holiday and the caption is emptied.
  Cal->SetShowMovableHolidays(false);
  EXPECT_FALSE(Cal->CheckHoliday(2024, 5, 20, caption));
  EXPECT_EQ(caption, "");
}

TEST_F(MiniCalTest, HolidayListRules) {
  std::string caption;
  // A user holiday on a built-in date does not replace it: the first row wins.
  Cal->AddRepeatHoliday(25, 12, "Family day");
  EXPECT_TRUE(Cal->CheckHoliday(2030, 12, 25, caption));
  EXPECT_EQ(caption, "Christmas Day");
  // One year only, or every year.
  Cal->AddHoliday(1, 3, 2025, "Opening");
  EXPECT_TRUE(Cal->CheckHoliday(2025, 3, 1, caption));
  EXPECT_EQ(caption, "Opening");
  EXPECT_FALSE(Cal->CheckHoliday(2026, 3, 1, caption));
  Cal->AddRepeatHoliday(2, 3, "Founders");
  EXPECT_TRUE(Cal->CheckHoliday(1999, 3, 2, caption));
  // Eight built-in rows plus the three added ones.
  EXPECT_EQ(Cal->NumHolidays(), 11);

  int d = -1, m = -1, y = -1;
  bool repeat = false;
  std::string name;
  // Indices start at 1: rows 1 to 8 are built in, with Christmas Day first, then the rows added in
  // order, so 10 is "Opening".
  ASSERT_TRUE(Cal->RetrieveHoliday(10, d, m, y, repeat, name));
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(y, 2025);
  EXPECT_FALSE(repeat);
  EXPECT_EQ(name, "Opening");
  ASSERT_TRUE(Cal->RetrieveHoliday(1, d, m, y, repeat, name));
  EXPECT_TRUE(repeat);
  EXPECT_EQ(name, "Christmas Day");
  // 0 and 12 lie outside the eleven rows, and -1 is rejected too; a refused index leaves every
  // output as it was.
  for (int bad : {0, 12, -1}) {
    d = m = y = 77;
    EXPECT_FALSE(Cal->RetrieveHoliday(bad, d, m, y, repeat, name)) << bad;
    EXPECT_EQ(d, 77);
  }

  // Clearing empties the list, but the movable feasts are computed from Easter and still found.
  Cal->ClearHolidayList();
  EXPECT_EQ(Cal->NumHolidays(), 0);
  EXPECT_FALSE(Cal->CheckHoliday(2024, 12, 25, caption));
  EXPECT_TRUE(Cal->CheckHoliday(2024, 4, 1, caption)) << "movable feasts need no rows";
  // Setting a language reloads the eight built-in rows, named in that language.
  Cal->SetLanguage(lgGerman);
  EXPECT_EQ(Cal->NumHolidays(), 8);
  EXPECT_TRUE(Cal->CheckHoliday(2024, 12, 25, caption));
  EXPECT_EQ(caption, "Weihnachten");
  // The same language again brings the built-in list back as well.
  Cal->AddRepeatHoliday(2, 2, "x");
  Cal->SetLanguage(lgGerman);
  EXPECT_EQ(Cal->NumHolidays(), 8);
}

TEST_F(MiniCalTest, HintNamesTheHolidayOnTheSelectedDate) {
  Show(2024, 4, 1);
  EXPECT_EQ(Cal->Hint(), "Easter Monday");
  // The hint names the holiday of the selected date and is empty on an ordinary day.
  Show(2024, 4, 2);
  EXPECT_EQ(Cal->Hint(), "");
  Show(2024, 4, 1);
  // The hint needs both IndicateHolidays and ShowHolidayHint.
  Cal->SetIndicateHolidays(false);
  EXPECT_EQ(Cal->Hint(), "");
  Cal->SetIndicateHolidays(true);
  EXPECT_EQ(Cal->Hint(), "Easter Monday");
  Cal->SetShowHolidayHint(false);
  EXPECT_EQ(Cal->Hint(), "");
  Show(2024, 12, 25);
  EXPECT_EQ(Cal->Hint(), "") << "the hint stays off";
  // Switching ShowHolidayHint on turns ShowHint on again and brings the holiday name back.
  Cal->SetShowHint(false);
  Cal->SetShowHolidayHint(true);
  EXPECT_TRUE(Cal->ShowHint());
  EXPECT_EQ(Cal->Hint(), "Christmas Day");
}

TEST_F(MiniCalTest, YearMonthAndDaySetters) {
  Show(2024, 3, 12);
  // Changing the year keeps month and day.
  Cal->SetYear(2023);
  EXPECT_EQ(Ymd(), "2023-3-12");
  EXPECT_EQ(Cal->Date(), std::floor(Cal->Date())) << "re-encoding drops the time of day";
  Cal->SetMonth(13);  // ignored, yet encoded again and notified
  EXPECT_EQ(Ymd(), "2023-3-12");
  Cal->SetDay(31);
  // The negative year is ignored as well, yet all four setter calls count as changes.
  Cal->SetYear(-5);
  EXPECT_EQ(Ymd(), "2023-3-31");
  EXPECT_EQ(Changes, 4);
  EXPECT_EQ(Cal->Day(), 31);
  EXPECT_EQ(Cal->Month(), 3);
  EXPECT_EQ(Cal->Year(), 2023);

  // No date: the platform's error, and nothing changes.
  const TDateTime before = Cal->Date();
  Changes = 0;
  EXPECT_THROW(Cal->SetMonth(4), EConvertError);  // 31 April
  EXPECT_THROW(Cal->SetMonth(0), EConvertError);
  EXPECT_THROW(Cal->SetDay(0), EConvertError);
  EXPECT_THROW(Cal->SetYear(0), EConvertError);
  EXPECT_THROW(Cal->SetDate(std::nan("")), EConvertError);
  EXPECT_THROW(Cal->SetDate(1e9), EConvertError);
  // 29 February 2024 has no match in 2025, so that throws too; for every failure above the date
  // and the change count stay untouched.
  Show(2024, 2, 29);
  EXPECT_THROW(Cal->SetYear(2025), EConvertError);
  EXPECT_EQ(Ymd(), "2024-2-29");
  EXPECT_EQ(Changes, 0);
  (void)before;
}

TEST_F(MiniCalTest, MonthAndYearStepsAcrossYearEnds) {
  struct {
    int Y, M, D;
    void (*Step)(TMiniCal*);
    const char* Want;
  } const cases[] = {
      {2025, 1, 31, [](TMiniCal* c) { c->NextMonth(); }, "2025-2-28"}, {2024, 1, 31, [](TMiniCal* c) { c->NextMonth(); }, "2024-2-29"},
      {2024, 12, 31, [](TMiniCal* c) { c->NextMonth(); }, "2025-1-31"}, {2025, 1, 15, [](TMiniCal* c) { c->PrevMonth(); }, "2024-12-15"},
      {2025, 3, 31, [](TMiniCal* c) { c->PrevMonth(); }, "2025-2-28"}, {2024, 2, 29, [](TMiniCal* c) { c->NextYear(); }, "2025-2-28"},
      {2024, 2, 29, [](TMiniCal* c) { c->PrevYear(); }, "2023-2-28"},  {2024, 12, 31, [](TMiniCal* c) { c->NextYear(); }, "2025-12-31"},
      {2024, 2, 3, [](TMiniCal* c) { c->LastDayOfMonth(); }, "2024-2-29"},
      {9999, 12, 5, [](TMiniCal* c) { c->NextMonth(); }, "9999-12-5"},  // the last month there is: no step
      {1, 1, 5, [](TMiniCal* c) { c->PrevYear(); }, "1-1-5"},
  };
  for (const auto& c : cases) {
    Show(c.Y, c.M, c.D);
    c.Step(Cal);
    EXPECT_EQ(Ymd(), c.Want) << c.Y << "-" << c.M << "-" << c.D;
  }
}

TEST_F(MiniCalTest, ButtonsNavigate) {
  Show(2025, 1, 15);
  // Row 0 holds the buttons: columns 1 and 2 step back a year and a month, columns 6 and 7 forward
  // a month and a year.
  ClickCell(2, 0);  // "<"
  EXPECT_EQ(Ymd(), "2024-12-15");
  ClickCell(6, 0);  // ">"
  EXPECT_EQ(Ymd(), "2025-1-15");
  ClickCell(1, 0);  // "<<"
  EXPECT_EQ(Ymd(), "2024-1-15");
  ClickCell(7, 0);  // ">>"
  EXPECT_EQ(Ymd(), "2025-1-15");
  EXPECT_EQ(Changes, 4);
  // Column 4 is the title and does nothing.
  ClickCell(4, 0);  // the title does nothing
  EXPECT_EQ(Changes, 4);
  // Both (0, 0) and (0, 1) act as the "#" button, which sets the pinned now including its time,
  // and a click focuses the calendar.
  ClickCell(0, 0);  // "#": today, time of day and all
  EXPECT_EQ(Cal->Date(), FNow);
  Show(2025, 1, 15);
  ClickCell(0, 1);
  EXPECT_EQ(Cal->Date(), FNow);
  EXPECT_TRUE(Cal->Focused());
  // Other buttons than the left one leave the date.
  Show(2025, 1, 15);
  const TPoint p = Middle(6, 0);
  Automation::Click(Cal, p.X, p.Y, {}, mbRight);
  EXPECT_EQ(Ymd(), "2025-1-15");
}

TEST_F(MiniCalTest, ClickingDaysSelectsAndSwitchesMonths) {
  Show(2024, 12, 10);  // December 2024 starts on a Sunday (column 7)
  // 1 December 2024 sits in column 7 of row 2, so row 3 holds days 2 to 8, row 4 days 9 to 15 and
  // row 5 days 16 to 22; column 3 of row 5 is the 18th.
  ClickCell(3, 5);
  EXPECT_EQ(Ymd(), "2024-12-18");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Cal->Col(), 3);
  EXPECT_EQ(Cal->Row(), 5);
  // A grey day of the next month, across the year end.
  ClickCell(3, 7);  // 1 January 2025
  EXPECT_EQ(Ymd(), "2025-1-1");
  EXPECT_EQ(Cal->CellText(5, 0), "Jan 2025");
  // January 2025 starts on a Wednesday, column 3, and the grid cursor follows the day into row 2.
  EXPECT_EQ(Cal->CellOfDay(1).X, 3);
  EXPECT_EQ(Cal->Col(), 3);
  EXPECT_EQ(Cal->Row(), 2);
  // A grey day of the previous month, back across the year end.
  ClickCell(1, 2);  // 30 December 2024
  EXPECT_EQ(Ymd(), "2024-12-30");
  // Without AutoSwitch only the shown month's days are taken.
  Cal->SetAutoSwitch(false);
  Changes = 0;
  // With AutoSwitch off, clicks on grey days are ignored without a change, and column 7 of row 2
  // is December's own first day.
  ClickCell(3, 7);
  ClickCell(1, 2);
  EXPECT_EQ(Ymd(), "2024-12-30");
  EXPECT_EQ(Changes, 0);
  ClickCell(7, 2);
  EXPECT_EQ(Ymd(), "2024-12-1");
}

TEST_F(MiniCalTest, KeysMoveTheSelectedDay) {
  Show(2025, 1, 1);
  Cal->SetFocus();
  struct {
    WORD Key;
    TShiftState Shift;
    const char* Want;
  } const steps[] = {
      {VK_LEFT, {}, "2024-12-31"}, {VK_RIGHT, {}, "2025-1-1"},  {VK_UP, {}, "2024-12-25"},
      {VK_DOWN, {}, "2025-1-1"},   {VK_END, {}, "2025-1-31"},   {VK_NEXT, {}, "2025-2-28"},
      {VK_HOME, {}, "2025-2-1"},   {VK_PRIOR, {}, "2025-1-1"},  {VK_PRIOR, {ssCtrl}, "2024-1-1"},
      {VK_NEXT, {ssCtrl}, "2025-1-1"},
  };
  int n = 0;
  for (const auto& s : steps) {
    Automation::Key(Cal, s.Key, s.Shift);
    ++n;
    EXPECT_EQ(Ymd(), s.Want) << "step " << n;
    EXPECT_EQ(Changes, n);
    const TGridCoord cell = Cal->CellOfDay(Cal->Day());
    // The grid cursor always moves to the cell of the new day.
    EXPECT_EQ(Cal->Col(), cell.X);
    EXPECT_EQ(Cal->Row(), cell.Y);
  }
  // A handler that takes the key stops the step.
  Cal->SetOnKeyDown([](TObject*, WORD& Key, TShiftState) { Key = 0; });
  Automation::Key(Cal, VK_RIGHT);
  EXPECT_EQ(Ymd(), "2025-1-1");
  // At the end of time the step is refused.
  Cal->SetOnKeyDown(nullptr);
  Show(9999, 12, 31);
  // Right from 31 December 9999 would leave the range, so the date and the change count stay.
  Automation::Key(Cal, VK_RIGHT);
  EXPECT_EQ(Ymd(), "9999-12-31");
  EXPECT_EQ(Changes, 0);
}

TEST_F(MiniCalTest, DayCellColours) {
  // MarkToday is off so no ring is drawn over any cell being sampled.
  Cal->SetMarkToday(false);
  Show(2024, 12, 11);  // a Wednesday; December 2024 starts on a Sunday
  Form->Repaint();
  TCanvas* c = Cal->Canvas();
  auto corner = [&](int ACol, int ARow) {
    const TRect r = Cal->CellRect(ACol, ARow);
    // Sampling four pixels in from the cell's top-left corner misses the grid lines at the edge.
    return TPoint{r.Left + 1, r.Top + 1};
  };
  struct {
    int Col, Row;
    TColor Want;
  } const cells[] = {
      {3, 4, 0xD0A040},                                // selected: 11 December
      {2, 4, 0xF8F8F8},                                // 10 December, a Tuesday
      {6, 4, 0xBBDDEE},                                // 14 December, a Saturday
      {7, 5, 0xCCEEFF},                                // 22 December, a Sunday
      {3, 6, 0x9BD8F1},                                // 25 December
      {6, 2, 0xBBDDEE},                                // 30 November, grey, no holiday colour
      {0, 3, clSilver},                                // week number
      {2, 1, clSilver},                                // weekday name
  };
  for (const auto& cell : cells) {
    const TPoint p = corner(cell.Col, cell.Row);
    EXPECT_TRUE(PixelIs(c, p.X + 3, p.Y + 3, cell.Want)) << cell.Col << "," << cell.Row;
  }
  // A selected holiday shows the mean of the two backgrounds.
  Show(2024, 12, 25);
  Form->Repaint();
  const TPoint p = corner(3, 6);
  EXPECT_TRUE(PixelIs(c, p.X + 3, p.Y + 3, MeanColor(0xD0A040, 0x9BD8F1)));
  // Without holiday indication the selected colour is drawn alone.
  Cal->SetIndicateHolidays(false);
  Form->Repaint();
  EXPECT_TRUE(PixelIs(c, p.X + 3, p.Y + 3, 0xD0A040));
  // The day colours follow the weekday when the week starts elsewhere.
  Cal->SetFirstDayOfWeek(dwSun);
  Form->Repaint();
  // With Sunday first, 1 December is in column 1 of row 2, so column 1 of row 3 is Sunday the 8th,
  // which keeps the Sunday colour.
  const TPoint sunday = corner(1, 3);
  EXPECT_TRUE(PixelIs(c, sunday.X + 3, sunday.Y + 3, 0xCCEEFF));
}

TEST_F(MiniCalTest, TodayIsRinged) {
  Show(2024, 3, 20);
  Form->Repaint();
  // 20 March is selected while the pinned today is the 12th; the ring is drawn in today's cell,
  // not the selected one.
  const TRect r = Cal->CellRect(Cal->CellOfDay(12).X, Cal->CellOfDay(12).Y);
  // The ellipse from (left + 2, top + 2) to (right - 2, bottom - 2) touches its box's top edge
  // in the middle.
  const int mx = (r.Left + 2 + r.Right - 2) / 2;
  EXPECT_TRUE(PixelIs(Cal->Canvas(), mx, r.Top + 2, clRed));
  Cal->SetMarkToday(false);
  Form->Repaint();
  EXPECT_FALSE(PixelIs(Cal->Canvas(), mx, r.Top + 2, clRed));
}

TEST_F(MiniCalTest, ButtonsTakeTheStyleColours) {
  Form->Repaint();
  const TRect hash = Cal->CellRect(0, 1);
  // Without a style the button cells use the button face.
  EXPECT_TRUE(PixelIs(Cal->Canvas(), hash.Left + 3, hash.Top + 3, clBtnFace));
  // The "#" button reaches over row 0 with its white top line.
  EXPECT_TRUE(PixelIs(Cal->Canvas(), hash.Left + 3, 0, clWhite));
  // Under the Dark style the buttons take the style's normal button colour.
  TStyleManager::SetStyle("Dark");
  Form->Repaint();
  EXPECT_TRUE(PixelIs(Cal->Canvas(), hash.Left + 3, hash.Top + 3, StyleServices()->GetStyleColor(scButtonNormal)));
  // Without seBorder in the style elements the buttons go back to the button face.
  Cal->SetStyleElements({seFont, seClient});
  Form->Repaint();
  EXPECT_TRUE(PixelIs(Cal->Canvas(), hash.Left + 3, hash.Top + 3, clBtnFace));
}

TEST_F(MiniCalTest, AssignCopiesSettingsAndHolidays) {
  auto* other = new TMiniCal(Form);
  other->SetLanguage(lgFrench);
  other->SetColorToday(clBlue);
  other->SetFirstDayOfWeek(dwSun);
  other->AddRepeatHoliday(14, 7, "F\xC3\xAAte nationale");
  Show(2024, 3, 12);
  // Assign copies language, colours, first weekday and the holiday list, eight built-in rows plus
  // the added one, but keeps the date shown.
  Cal->Assign(other);
  EXPECT_EQ(Cal->Language(), lgFrench);
  EXPECT_EQ(Cal->ColorToday(), static_cast<TColor>(clBlue));
  EXPECT_EQ(Cal->FirstDayOfWeek(), dwSun);
  EXPECT_EQ(Cal->NumHolidays(), 9);
  EXPECT_EQ(Ymd(), "2024-3-12");
  std::string caption;
  EXPECT_TRUE(Cal->CheckHoliday(2024, 7, 14, caption));
  auto label = std::make_unique<TForm>(nullptr);
  // Assigning from something other than a calendar throws EConvertError.
  EXPECT_THROW(Cal->Assign(label.get()), EConvertError);
}

TEST_F(MiniCalTest, FormFileRoundTrip) {
  const TClassInfo* info = FindClassInfo("TMiniCal");
  ASSERT_NE(info, nullptr);
  // Every name the form file may hold must be published.
  for (const char* name : {"AutoSwitch", "ColorActiveMonth", "ColorInactiveMonth", "ColorWeekNoBg", "ColorWeekNoFg",
                           "ColorDayIdBg", "ColorDayIdFg", "ColorSelectedBg", "ColorSelectedFg", "ColorHolidayBg",
                           "ColorHolidayFg", "ColorToday", "Day", "Month", "Year", "FirstDayOfWeek",
                           "IndicateHolidays", "Language", "MarkToday", "ShowHolidayHint", "ShowMonthShort",
                           "ShowMovableHolidays", "OnChange", "Align", "Anchors", "Ctl3D", "Font", "ParentFont",
                           "ParentShowHint", "PopupMenu", "ShowHint", "StyleElements", "Visible", "OnClick",
                           "OnDblClick"})
    EXPECT_NE(info->FindProperty(name), nullptr) << name;
  // These inherited properties and events are kept out of the form file.
  for (const char* name : {"Color", "Hint", "TabOrder", "OnMouseDown", "OnKeyDown", "ColCount", "Options"})
    EXPECT_EQ(info->FindProperty(name), nullptr) << name;

  // A new calendar writes nothing but its place.
  Cal->SetName("Cal1");
  const std::string plain = WriteFormText(Cal);
  EXPECT_EQ(plain.find("Day"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("Color"), std::string::npos) << plain;

  // Five properties are set away from their defaults, and the whole form is written.
  Cal->SetLanguage(lgSpanish);
  Cal->SetFirstDayOfWeek(dwSun);
  Cal->SetColorHolidayBg(0x123456);
  Cal->SetShowMonthShort(false);
  Cal->SetAutoSwitch(false);
  Form->SetName("Form1");
  const std::string written = WriteFormText(Form);
  EXPECT_NE(written.find("Language = lgSpanish"), std::string::npos) << written;
  EXPECT_NE(written.find("FirstDayOfWeek = dwSun"), std::string::npos) << written;

  int bound = 0;
  TEventHandlers handlers;
  handlers.Add<TNotifyEvent>("CalChange", [&](TObject*) { ++bound; });
  auto copy = std::make_unique<TForm>(nullptr);
  // rfind finds the "end" that closes the form, and a second calendar, bound to "CalChange" by
  // name, is inserted just before it.
  ReadFormText(copy.get(),
               written.substr(0, written.rfind("end")) + "  object Cal2: TMiniCal\n    OnChange = CalChange\n  end\nend\n",
               handlers);
  auto* back = dynamic_cast<TMiniCal*>(copy->FindComponent("Cal1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Language(), lgSpanish);
  EXPECT_EQ(back->FirstDayOfWeek(), dwSun);
  EXPECT_EQ(back->ColorHolidayBg(), 0x123456u);
  EXPECT_FALSE(back->ShowMonthShort());
  EXPECT_FALSE(back->AutoSwitch());
  std::string caption;
  EXPECT_TRUE(back->CheckHoliday(2024, 12, 25, caption));
  // Christmas is named in Spanish because setting the language reloaded the built-in list.
  EXPECT_EQ(caption, "Navidad");
  auto* second = dynamic_cast<TMiniCal*>(copy->FindComponent("Cal2"));
  ASSERT_NE(second, nullptr);
  // One month step on the second calendar fires the handler bound by name exactly once.
  second->NextMonth();
  EXPECT_EQ(bound, 1);
}

}  // namespace
