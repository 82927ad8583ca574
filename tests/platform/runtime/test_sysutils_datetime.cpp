// Dates and times: encoding, the calendar, ISO weeks, the clock, FormatDateTime and date texts.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "vcl/sysutils.h"

using namespace vcl;

namespace {

// Restores the settings and the system clock after a test changed them.
struct ClockAndSettingsGuard {
  TFormatSettings saved = FormatSettings;
  ~ClockAndSettingsGuard() {
    FormatSettings = saved;
    SetNowProvider(nullptr);
  }
};

struct Moment {
  int y, m, d, h, n, s, ms;
};

void ExpectDecodes(TDateTime value, const Moment& e) {
  uint16_t y, m, d, h, n, s, ms;
  DecodeDateTime(value, y, m, d, h, n, s, ms);
  EXPECT_EQ(y, e.y) << value;
  EXPECT_EQ(m, e.m) << value;
  EXPECT_EQ(d, e.d) << value;
  EXPECT_EQ(h, e.h) << value;
  EXPECT_EQ(n, e.n) << value;
  EXPECT_EQ(s, e.s) << value;
  EXPECT_EQ(ms, e.ms) << value;
}

}  // namespace

// Each case is checked both ways: encoding the moment must give the value, and decoding the value
// must give the moment back. The whole part counts days from 30 December 1899, and the fraction is
// the part of the day. For example, 36526.125 is day 36526 at 3/24 of a day, which is 03:00.
TEST(DateEncoding, KnownDaysBothWays) {
  struct Case { Moment when; TDateTime value; };
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{2000, 1, 1, 3, 0, 0, 0}, 36526.125},
      {{1999, 12, 25, 12, 0, 0, 0}, 36519.5},
      {{1776, 7, 4, 0, 0, 0, 0}, -45103.0},
      {{1492, 10, 12, 21, 0, 0, 0}, -148732.875},  // before 1899 the time still counts forward
      {{1899, 12, 29, 12, 0, 0, 0}, -1.5},
      {{1899, 1, 1, 12, 0, 0, 0}, -363.5},
      {{1, 1, 1, 0, 0, 0, 0}, -693593.0},
      {{9999, 12, 31, 0, 0, 0, 0}, 2958465.0},
      {{2024, 2, 29, 18, 0, 0, 0}, 45351.75},
      {{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
  };
  for (const Case& c : cases) {
    const Moment& w = c.when;
    EXPECT_DOUBLE_EQ(EncodeDateTime(w.y, w.m, w.d, w.h, w.n, w.s, w.ms), c.value);
    ExpectDecodes(c.value, w);
  }
  // No value lies between -1 and 0: -0.5 reads as 30 December 1899, 12:00, like 0.5.
  ExpectDecodes(-0.5, {1899, 12, 30, 12, 0, 0, 0});
  // The time of day is rounded to the millisecond; a hair before midnight is the next day.
  ExpectDecodes(EncodeTime(13, 14, 15, 999), {1899, 12, 30, 13, 14, 15, 999});
  // 0.9999999999 rounds up to a full day, so the time carries into day 1, which is 31 December at
  // 00:00.
  ExpectDecodes(1.0 - 1e-10, {1899, 12, 31, 0, 0, 0, 0});
  // -1.9999999999 gives day -1 with a fraction that rounds to 24:00, and that carries forward into
  // 30 December.
  ExpectDecodes(-2.0 + 1e-10, {1899, 12, 30, 0, 0, 0, 0});  // 29 December, 24:00
}

// A running counter starting at 1 January of year 1 must equal every date's encoding, so no day is
// skipped or counted twice across leap rules.
TEST(DateEncoding, EveryDayFromYear1To9999FollowsTheCalendar) {
  TDateTime expected = EncodeDate(1, 1, 1);
  for (int y = 1; y <= 9999; ++y) {
    ASSERT_EQ(DaysInAYear(y), IsLeapYear(y) ? 366 : 365);
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= DaysInAMonth(y, m); ++d) {
        TDateTime v;
        ASSERT_TRUE(TryEncodeDate(y, m, d, v)) << y << "-" << m << "-" << d;
        ASSERT_EQ(v, expected) << y << "-" << m << "-" << d;
        // Decoding is checked only on each first of the month and on the 28th in years divisible
        // by 97.
        if (d == 1 || (y % 97 == 0 && d == 28)) {
          uint16_t yy, mm, dd;
          DecodeDate(v, yy, mm, dd);
          // The packed yyyymmdd form checks all three fields in one assertion; for example,
          // 2024-03-05 becomes 20240305.
          ASSERT_EQ(yy * 10000 + mm * 100 + dd, y * 10000 + m * 100 + d);
        }
        expected += 1;
      }
    }
  }
}

TEST(DateEncoding, ImpossibleDatesAndTimesRaise) {
  struct DateCase { int y, m, d; };
  for (DateCase c : {DateCase{2023, 2, 29}, {1900, 2, 29}, {2024, 2, 30}, {2024, 4, 31}, {2024, 13, 1},
                     {2024, 0, 1}, {2024, 1, 0}, {0, 1, 1}, {10000, 1, 1}, {-5, 1, 1}}) {
    // The sentinel 123 shows that a failed TryEncodeDate leaves its output untouched.
    TDateTime v = 123;
    EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, v));
    EXPECT_EQ(v, 123);
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
  struct TimeCase { int h, n, s, ms; };
  for (TimeCase c : {TimeCase{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}}) {
    EXPECT_THROW(EncodeTime(c.h, c.n, c.s, c.ms), EConvertError);
    EXPECT_THROW(EncodeDateTime(2024, 1, 1, c.h, c.n, c.s, c.ms), EConvertError);
  }
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2023, 2), 28);
}

TEST(DateEncoding, ValuesOutsideTheCalendarRaiseOnDecode) {
  uint16_t y, m, d;
  // 2958466 is one day past 9999-12-31 and -693594 is one day before 0001-01-01, the limits shown
  // by the first test.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     2958466.0, -693594.0, 1e300}) {
    try {
      DecodeDate(bad, y, m, d);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid date");
    }
    EXPECT_THROW(FormatDateTime("yyyy", bad), EConvertError);
  }
}

TEST(Calendar, DaysOfTheWeek) {
  struct Case { int y, m, d, sundayFirst, mondayFirst; };
  const Case cases[] = {
      {1899, 12, 30, 7, 6},  // Saturday
      {2024, 1, 1, 2, 1},    // Monday
      {2024, 3, 10, 1, 7},   // Sunday
      {1776, 7, 4, 5, 4},    // Thursday
      {1, 1, 1, 2, 1},       // Monday in the proleptic calendar
  };
  for (const Case& c : cases) {
    // A time of day is added only to dates after 1899. A negative value plus 0.75 would decode as
    // another day, because its whole part would move toward zero.
    TDateTime date = EncodeDate(c.y, c.m, c.d) + (c.y > 1899 ? 0.75 : 0);
    EXPECT_EQ(DayOfWeek(date), c.sundayFirst) << c.y;
    EXPECT_EQ(DayOfTheWeek(date), c.mondayFirst) << c.y;
  }
}

TEST(Calendar, IsoWeeksAroundNewYear) {
  struct Case { int y, m, d, week, weekYear; };
  const Case cases[] = {
      {2024, 1, 1, 1, 2024},    // the year starts on a Monday
      {2023, 12, 31, 52, 2023},
      {2015, 1, 1, 1, 2015},    // starts on a Thursday: a 53-week year
      {2015, 12, 31, 53, 2015},
      {2021, 1, 1, 53, 2020},   // starts on a Friday: belongs to the last week before
      {2021, 1, 4, 1, 2021},
      {2022, 1, 1, 52, 2021},   // Saturday
      {2022, 1, 2, 52, 2021},
      {2023, 1, 1, 52, 2022},   // Sunday
      {2023, 1, 2, 1, 2023},
      {2020, 12, 31, 53, 2020}, // 2020 has 53 weeks
      {2018, 12, 31, 1, 2019},  // a Monday at the end of the year opens week 1
      {2019, 12, 31, 1, 2020},  // Tuesday
      {2025, 12, 31, 1, 2026},  // Wednesday
      {2026, 12, 31, 53, 2026}, // Thursday
  };
  for (const Case& c : cases) {
    int year = 0;
    EXPECT_EQ(WeekOfTheYear(EncodeDate(c.y, c.m, c.d), year), c.week) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(year, c.weekYear) << c.y << "-" << c.m << "-" << c.d;
  }
  // Against the other definition: week 1 starts on the Monday of the week that holds 4 January.
  auto week1Monday = [](int y) {
    TDateTime jan4 = EncodeDate(y, 1, 4);
    // DayOfTheWeek counts Monday as 1, so subtracting one less than it steps back to that week's
    // Monday.
    return jan4 - (DayOfTheWeek(jan4) - 1);
  };
  for (TDateTime d = EncodeDate(1990, 1, 1); d < EncodeDate(2041, 1, 1); d += 1) {
    int y = YearOf(d);
    // A day before its year's week-1 Monday belongs to the year before. Take 2021-01-01, a Friday:
    // the Monday of 2020's week 1 is 2019-12-30. That is 368 days earlier, and 368/7+1 gives week
    // 53 of 2020.
    if (d < week1Monday(y)) --y;
    else if (d >= week1Monday(y + 1)) ++y;
    int year;
    ASSERT_EQ(WeekOfTheYear(d, year), static_cast<int>(d - week1Monday(y)) / 7 + 1) << d;
    ASSERT_EQ(year, y) << d;
  }
}

TEST(Calendar, MonthStepsAndBounds) {
  const TDateTime t = EncodeTime(8, 30, 0, 0);
  // 31 January plus one month clamps to the last day of February, and the time of day is carried
  // over unchanged.
  EXPECT_EQ(IncMonth(EncodeDate(2025, 1, 31) + t), EncodeDate(2025, 2, 28) + t);
  EXPECT_EQ(IncMonth(EncodeDate(2024, 2, 29), 12), EncodeDate(2025, 2, 28));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 15), -13), EncodeDate(2022, 12, 15));
  EXPECT_EQ(IncDay(EncodeDate(2024, 2, 28), 2), EncodeDate(2024, 3, 1));
  EXPECT_EQ(StartOfTheMonth(EncodeDate(2024, 2, 17) + t), EncodeDate(2024, 2, 1));
  EXPECT_EQ(EndOfTheMonth(EncodeDate(2024, 2, 17)), EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
  EXPECT_EQ(DateOf(45351.75), 45351.0);
  EXPECT_EQ(TimeOf(45351.75), 0.75);
  // Stepping past December 9999 leaves the calendar, so IncMonth raises.
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1)), EConvertError);
}

TEST(Clock, ProviderReplacesTheSystemClock) {
  // The guard puts back the provider and the settings even when an expectation fails partway
  // through.
  ClockAndSettingsGuard guard;
  const TDateTime fixed = EncodeDateTime(2025, 6, 15, 10, 30, 0, 0);
  // The lambda captures fixed by reference, which only works because the provider is cleared
  // before fixed goes out of scope.
  SetNowProvider([&] { return fixed; });
  EXPECT_EQ(Now(), fixed);
  EXPECT_EQ(Date(), EncodeDate(2025, 6, 15));
  EXPECT_EQ(Time(), EncodeTime(10, 30, 0, 0));
  SetNowProvider(nullptr);
  // Back on the host clock: local time is within a day of UTC.
  const TDateTime utc = static_cast<double>(std::time(nullptr)) / SecsPerDay + UnixDateDelta;
  EXPECT_NEAR(Now(), utc, 1.0);
}

TEST(FormatDateTimeText, EveryToken) {
  ClockAndSettingsGuard guard;
  // 45 ms prints as "45" under z and as "045" under zzz.
  const TDateTime afternoon = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);  // a Tuesday
  const TDateTime morning = EncodeDateTime(2024, 3, 5, 0, 30, 0, 0);
  struct Case { const char* format; TDateTime value; const char* expected; };
  const Case cases[] = {
      {"d|dd|ddd|dddd", afternoon, "5|05|Tue|Tuesday"},
      {"ddddd", afternoon, "3/5/2024"},
      {"dddddd", afternoon, "Tuesday, March 5, 2024"},
      {"m|mm|mmm|mmmm", afternoon, "3|03|Mar|March"},
      {"M-MM-MMM-MMMM", afternoon, "3-03-Mar-March"},
      {"y|yy|yyy|yyyy", afternoon, "24|24|2024|2024"},
      {"h|hh|n|nn|s|ss|z|zzz", afternoon, "14|14|7|07|9|09|45|045"},
      {"t", afternoon, "2:07 PM"},
      {"tt", afternoon, "2:07:09 PM"},
      {"c", afternoon, "3/5/2024 2:07:09 PM"},
      {"c", EncodeDate(2024, 3, 5), "3/5/2024"},  // no time at midnight
      {"", afternoon, "3/5/2024 2:07:09 PM"},
      {"hh:mm", afternoon, "14:07"},              // m after h is the minute
      {"h:m:s", afternoon, "14:7:9"},
      {"hh 'x' mm", afternoon, "14 x 07"},
      {"h d m", afternoon, "14 5 3"},             // another letter in between: the month
      {"hh:mmm", afternoon, "14:Mar"},
      {"h:nn am/pm", afternoon, "2:07 pm"},
      {"h:nn AM/PM", morning, "12:30 AM"},
      {"h:nn Am/Pm", afternoon, "2:07 Pm"},
      {"h a/p|h A/P", afternoon, "2 p|2 P"},
      {"hh ampm", morning, "12 AM"},
      {"h:nn", morning, "0:30"},
      {"'h' \"mm\" yyyy", afternoon, "h mm 2024"},
      {"yyyy-mm-dd'T'hh:nn:ss.zzz", afternoon, "2024-03-05T14:07:09.045"},
      {"mmm-dd, yyyy", afternoon, "Mar-05, 2024"},
      {"yyyy-MM-dd HH:mm", afternoon, "2024-03-05 14:07"},
      {"dd/mm/yy", afternoon, "05/03/24"},
      {"x q w & %", afternoon, "x q w & %"},
      {"'unclosed", afternoon, "unclosed"},
      {"a", afternoon, "a"},
  };
  // The format text is echoed in the failure message, so a failing token is easy to spot.
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;

  // The separators and the PM text come from FormatSettings: '/' and ':' in a format are replaced,
  // and "ampm" writes TimePMString and turns hh into 12-hour form (14 becomes 02).
  FormatSettings.DateSeparator = '-';
  FormatSettings.TimeSeparator = '.';
  FormatSettings.TimePMString = "nachm.";
  EXPECT_EQ(FormatDateTime("dd/mm hh:nn ampm", afternoon), "05-03 02.07 nachm.");
  EXPECT_EQ(FormatDateTime("ddddd", afternoon), "3-5-2024");
  // A format that names itself is expanded a bounded number of times.
  FormatSettings.ShortDateFormat = "ddddd|";
  EXPECT_EQ(FormatDateTime("ddddd", afternoon), "||");
  EXPECT_EQ(DateToStr(afternoon), "||");
  // The settings are reset to their defaults here, because the guard restores them only when the
  // test ends.
  FormatSettings = TFormatSettings::Create();
  EXPECT_EQ(DateTimeToStr(afternoon), "3/5/2024 2:07:09 PM");
  EXPECT_EQ(TimeToStr(afternoon), "2:07:09 PM");
  // A value before 1899 still formats its time counted forward from midnight.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", EncodeDateTime(1492, 10, 12, 21, 0, 0, 0)), "1492-10-12 21:00");
}

TEST(DateText, ReadsTheOrderOfTheShortDateFormat) {
  ClockAndSettingsGuard guard;
  // The fixed clock makes 2025 the current year for texts without a year, and the centre of the
  // two-digit window.
  SetNowProvider([] { return EncodeDate(2025, 6, 15); });
  struct Case { const char* format; char sep; const char* text; bool ok; int y, m, d; };
  const Case cases[] = {
      {"m/d/yyyy", '/', "3/5/2024", true, 2024, 3, 5},
      {"m/d/yyyy", '/', " 3 / 5 / 2024 ", true, 2024, 3, 5},
      {"m/d/yyyy", '/', "3/5", true, 2025, 3, 5},         // the current year
      {"m/d/yyyy", '/', "3/5/24", true, 2024, 3, 5},
      {"m/d/yyyy", '/', "3/5/75", true, 1975, 3, 5},      // window 50: 1975 .. 2074
      {"m/d/yyyy", '/', "3/5/74", true, 2074, 3, 5},
      {"m/d/yyyy", '/', "3/5/0024", true, 24, 3, 5},      // four digits are taken as written
      {"dd.mm.yyyy", '.', "05.03.2024", true, 2024, 3, 5},
      {"dd.mm.yyyy", '.', "5.3", true, 2025, 3, 5},
      {"yyyy-mm-dd", '-', "2024-03-05", true, 2024, 3, 5},
      {"'Day' d/m/y", '/', "5/3/2024", true, 2024, 3, 5}, // quoted text does not count
      {"m/d/yyyy", '/', "2/29/2023", false, 0, 0, 0},
      {"m/d/yyyy", '/', "13/1/2024", false, 0, 0, 0},
      {"m/d/yyyy", '/', "3-5-2024", false, 0, 0, 0},
      {"m/d/yyyy", '/', "3/5/2024x", false, 0, 0, 0},
      {"m/d/yyyy", '/', "3//5", false, 0, 0, 0},
      {"m/d/yyyy", '/', "3", false, 0, 0, 0},
      {"m/d/yyyy", '/', "", false, 0, 0, 0},
      {"m/d/yyyy", '/', "-3/5/2024", false, 0, 0, 0},
      {"m/d/yyyy", '/', "3/5/2024/1", false, 0, 0, 0},
      {"m/d/yyyy", '/', "1234567890/1/1", false, 0, 0, 0},
  };
  // SCOPED_TRACE labels every failure in the loop with its format and its text.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.text);
    FormatSettings.ShortDateFormat = c.format;
    FormatSettings.DateSeparator = c.sep;
    // The -1 sentinel must survive every rejected text unchanged.
    TDateTime v = -1;
    EXPECT_EQ(TryStrToDate(c.text, v), c.ok);
    if (c.ok)
      EXPECT_EQ(v, EncodeDate(c.y, c.m, c.d));
    else
      EXPECT_EQ(v, -1);
  }
  FormatSettings = TFormatSettings::Create();
  // With the window at 0, two-digit years fall in the current century: with the clock at 2025,
  // "99" becomes 2099.
  FormatSettings.TwoDigitYearCenturyWindow = 0;
  EXPECT_EQ(StrToDate("3/5/99"), EncodeDate(2099, 3, 5));
  try {
    StrToDate("x");
    FAIL();
  } catch (const EConvertError& e) {
    // The exception message quotes the rejected text.
    EXPECT_EQ(e.Message(), "'x' is not a valid date");
  }
}

TEST(DateText, TimesAndDateTimes) {
  ClockAndSettingsGuard guard;
  SetNowProvider([] { return EncodeDate(2025, 6, 15); });
  struct Case { const char* text; bool ok; int h, n, s, ms; };
  const Case times[] = {
      {"14:07", true, 14, 7, 0, 0},       {"14:07:09", true, 14, 7, 9, 0},
      {"14:07:09.045", true, 14, 7, 9, 45}, {"14:07:09.5", true, 14, 7, 9, 500},
      {"2:07 PM", true, 14, 7, 0, 0},     {"2:07pm", true, 14, 7, 0, 0},
      {"12:30 AM", true, 0, 30, 0, 0},    {"12:30 pm", true, 12, 30, 0, 0},
      {"2 PM", true, 14, 0, 0, 0},        {"11:15 a", true, 11, 15, 0, 0},
      {" 9:05 ", true, 9, 5, 0, 0},
      {"14", false, 0, 0, 0, 0},          {"24:00", false, 0, 0, 0, 0},
      {"13:00 PM", false, 0, 0, 0, 0},    {"0:10 AM", false, 0, 0, 0, 0},
      {"14:60", false, 0, 0, 0, 0},       {"14:07:09.1234", false, 0, 0, 0, 0},
      {"14:", false, 0, 0, 0, 0},         {"14:07 XM", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
  };
  for (const Case& c : times) {
    SCOPED_TRACE(c.text);
    TDateTime v = -1;
    // In 12-hour input the hour must be 1..12, so "13:00 PM" and "0:10 AM" fail. "12:30 AM" means
    // 00:30. A single fraction digit is tenths, so ".5" means 500 ms, and four digits are refused.
    EXPECT_EQ(TryStrToTime(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, EncodeTime(c.h, c.n, c.s, c.ms));
    }
  }
  EXPECT_EQ(StrToDateTime("3/5/2024 14:07"), EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
  EXPECT_EQ(StrToDateTime("3/5/2024"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDateTime("14:07"), EncodeTime(14, 7, 0, 0));
  // Text before 1899 reaches the negative range, using the same forward-counted time as encoding.
  EXPECT_EQ(StrToDateTime("1/1/1899 12:00"), -363.5);
  // A date without a year combines with a 12-hour time, and the year comes from the fixed clock.
  EXPECT_EQ(StrToDateTime("3/5 2:07 PM"), EncodeDateTime(2025, 3, 5, 14, 7, 0, 0));
  TDateTime v;
  EXPECT_FALSE(TryStrToDateTime("3/5/2024 x", v));
  EXPECT_FALSE(TryStrToDateTime("3/5/2024 14", v));
  EXPECT_THROW(StrToTime("25:00"), EConvertError);
  EXPECT_THROW(StrToDateTime("soon"), EConvertError);
  // What FormatDateTime writes with the default formats reads back.
  const TDateTime moment = EncodeDateTime(2024, 11, 30, 23, 59, 58, 0);
  // The moment has no milliseconds because the default long time format writes only whole seconds.
  EXPECT_EQ(StrToDateTime(DateTimeToStr(moment)), moment);
  // The fraction of a second follows DecimalSeparator, not a fixed '.'.
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(StrToTime("1:02:03,5"), EncodeTime(1, 2, 3, 500));
}
