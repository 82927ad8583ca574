// The runtime library: dates and times (encoding, calendar arithmetic, the clock, texts).
#include <chrono>
#include <cmath>
#include <ctime>

#include "vcl/sysutils.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Calendar arithmetic on day numbers (days since 30 December 1899, proleptic Gregorian)

namespace {

// Days from 1 March 0000, where the March-based count below starts, to 1 January 1970.
constexpr int64_t kDaysFrom0000To1970 = 719468;

// Day number of a civil date. The year is shifted to start in March so that the leap day falls
// at its end; 400-year eras of 146097 days make the rest plain arithmetic.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Moves January and February to the end of the previous year, so the leap day is the last day of
  // a March-based year; 15 February 2000 is counted as month 11 of year 1999.
  y -= m <= 2;
  // Floor division, so negative years land in the earlier era; y = -1 gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, 0 for 1 March; February gives (153 * 11 + 2) / 5 = 337, the sum
  // of the eleven months from March to January.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // Day of the 400-year era: 365 days a year plus one leap day every fourth year, minus one every
  // hundredth.
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The era count minus kDaysFrom0000To1970 is a count of days from 1 January 1970, so 1 January
  // 1970 maps to exactly UnixDateDelta.
  return era * 146097 + doe - kDaysFrom0000To1970 + UnixDateDelta;
}

// Inverse of DaysFromCivil, giving the civil date of a day number.
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
  int64_t z = days - UnixDateDelta + kDaysFrom0000To1970;
  // Floor division by the 146097-day era, so negative day counts fall into the earlier era.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Strips the leap days before dividing by 365: one every 1460 days, added back every 36524, and
  // removed once more at day 146096, so yoe stays in 0..399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index counted from March = 0; the 153-day step covers five months of 31, 30, 31, 30 and
  // 31 days.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Indexes 10 and 11 are January and February, which belong to the next civil year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the year shift made in DaysFromCivil.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Bounds of years 1 to 9999 accepted by TryEncodeDate; Split rejects values whose whole part lies
// outside them.
constexpr int64_t kMinDay = -693593;  // 1 January 0001
constexpr int64_t kMaxDay = 2958465;  // 31 December 9999

// Splits a date-time into its day number and the milliseconds of its day.
void Split(TDateTime value, int64_t& day, int& msOfDay) {
  // NaN, the infinities and values whose truncated day falls outside kMinDay..kMaxDay throw;
  // -693593.5 still passes.
  if (!std::isfinite(value) || value <= kMinDay - 1 || value >= kMaxDay + 1)
    throw EConvertError("Invalid date");
  // Truncation toward zero, so a negative value keeps its time as a positive fraction after the
  // point: -1.25 gives day -1 and 6:00.
  double whole = std::trunc(value);
  day = static_cast<int64_t>(whole);
  int64_t ms = std::llround(std::fabs(value - whole) * MSecsPerDay);
  // Rounding to the nearest millisecond can yield a whole day. The day number is then incremented,
  // except on the last day, where the time is held at 23:59:59.999.
  if (ms >= MSecsPerDay) {
    if (day < kMaxDay) {
      ms -= MSecsPerDay;
      ++day;
    } else {
      ms = MSecsPerDay - 1;
    }
  }
  msOfDay = static_cast<int>(ms);
}

// Inverse of Split's sign rule: for negative day numbers the time is subtracted, so (-1, 0.25)
// gives -1.25.
TDateTime Combine(int64_t day, double timeOfDay) {
  return day >= 0 ? static_cast<double>(day) + timeOfDay : static_cast<double>(day) - timeOfDay;
}

// A function-local static shared by SetNowProvider and Now; while it is empty, Now reads the
// system clock.
TNowProvider& NowProvider() {
  static TNowProvider provider;
  return provider;
}

}  // namespace

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An invalid month yields 0.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DaysInAYear(int year) { return IsLeapYear(year) ? 366 : 365; }

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // Year, month and day are all range-checked before encoding, so DaysFromCivil only sees valid
  // dates; date is left unchanged on failure.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInAMonth(year, month))
    return false;
  date = static_cast<double>(DaysFromCivil(year, month, day));
  return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
  if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 ||
      msec >= 1000)
    return false;
  // The millisecond total is at most 86399999 and fits in int; 12:00:00.000 gives 43200000 /
  // 86400000 = 0.5.
  time = (((hour * 60 + min) * 60 + sec) * 1000 + msec) / static_cast<double>(MSecsPerDay);
  return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& value) {
  TDateTime date, time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time))
    return false;
  // Combine applies the sign rule, so dates before 30 December 1899 get their time subtracted.
  value = Combine(static_cast<int64_t>(date), time);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
  return date;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime time;
  if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError("Invalid argument to time encode");
  return time;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  // The date is encoded first, so an invalid date throws before the time is checked.
  TDateTime date = EncodeDate(year, month, day);
  return Combine(static_cast<int64_t>(date), EncodeTime(hour, min, sec, msec));
}

void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day) {
  int64_t dayNumber;
  int ms;
  // Split both validates and rounds, so a value a fraction of a millisecond before midnight
  // decodes as the next day.
  Split(date, dayNumber, ms);
  int y, m, d;
  CivilFromDays(dayNumber, y, m, d);
  year = static_cast<uint16_t>(y);
  month = static_cast<uint16_t>(m);
  day = static_cast<uint16_t>(d);
}

void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec) {
  int64_t dayNumber;
  int ms;
  Split(time, dayNumber, ms);
  // Example: 45296789 ms gives 12 hours, 754 % 60 = 34 minutes, 45296 % 60 = 56 seconds and 789
  // ms.
  hour = static_cast<uint16_t>(ms / 3600000);
  min = static_cast<uint16_t>(ms / 60000 % 60);
  sec = static_cast<uint16_t>(ms / 1000 % 60);
  msec = static_cast<uint16_t>(ms % 1000);
}

void DecodeDateTime(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& min, uint16_t& sec, uint16_t& msec) {
  // Both calls go through Split, so date and time agree on any millisecond rounding that carries
  // into the next day.
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

// Returns 1 for Sunday through 7 for Saturday.
int DayOfWeek(TDateTime date) {
  int64_t day;
  int ms;
  Split(date, day, ms);
  // Day 0 (30 December 1899) was a Saturday.
  return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

// Converts Sunday-first 1..7 into Monday-first 1..7: Sunday 1 becomes 7 and Monday 2 becomes 1.
int DayOfTheWeek(TDateTime date) { return (DayOfWeek(date) + 5) % 7 + 1; }

// Week number by the Thursday rule: the Thursday of the date's Monday-first week decides both the
// year and the week. 1 January 2021 is a Friday; its Thursday is 31 December 2020, day 365 of that
// year, so this gives 365 / 7 + 1 = 53 with year 2020.
int WeekOfTheYear(TDateTime date, int& year) {
  int64_t day;
  int ms;
  Split(date, day, ms);
  // Passing the bare day number drops the time before DayOfTheWeek splits it again.
  int64_t thursday = day - DayOfTheWeek(static_cast<double>(day)) + 4;
  int y, m, d;
  CivilFromDays(thursday, y, m, d);
  year = y;
  return static_cast<int>((thursday - DaysFromCivil(y, 1, 1)) / 7 + 1);
}

int WeekOfTheYear(TDateTime date) {
  int year;
  return WeekOfTheYear(date, year);
}

int YearOf(TDateTime value) {
  uint16_t y, m, d;
  DecodeDate(value, y, m, d);
  return y;
}

int MonthOf(TDateTime value) {
  uint16_t y, m, d;
  DecodeDate(value, y, m, d);
  return m;
}

int DayOf(TDateTime value) {
  uint16_t y, m, d;
  DecodeDate(value, y, m, d);
  return d;
}

// Keeps only the day number, so -1.25 becomes -1.
TDateTime DateOf(TDateTime value) {
  int64_t day;
  int ms;
  Split(value, day, ms);
  return static_cast<double>(day);
}

// Always a non-negative fraction below 1, whatever the sign of value.
TDateTime TimeOf(TDateTime value) {
  int64_t day;
  int ms;
  Split(value, day, ms);
  return ms / static_cast<double>(MSecsPerDay);
}

TDateTime StartOfTheMonth(TDateTime value) {
  uint16_t y, m, d;
  DecodeDate(value, y, m, d);
  return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime value) {
  uint16_t y, m, d;
  DecodeDate(value, y, m, d);
  // The last millisecond of the month, 23:59:59.999 on its final day.
  return EncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999);
}

TDateTime IncMonth(TDateTime value, int months) {
  int64_t day;
  int ms;
  Split(value, day, ms);
  int y, m, d;
  CivilFromDays(day, y, m, d);
  // Months counted from January of year 0. January 2021 is 2021 * 12 + 0 = 24252; adding 1 gives
  // year 2021, month 2.
  int64_t index = int64_t(y) * 12 + (m - 1) + months;
  // Floor division, so a negative index still gives a month in 1..12.
  int64_t ny = index >= 0 ? index / 12 : (index - 11) / 12;
  int nm = static_cast<int>(index - ny * 12) + 1;
  if (ny < 1 || ny > 9999) throw EConvertError("Invalid argument to date encode");
  // The day is clamped to the target month's length: 31 January 2021 plus one month is 28 February
  // 2021. The time of day is kept.
  int nd = std::min(d, DaysInAMonth(static_cast<int>(ny), nm));
  return Combine(DaysFromCivil(ny, nm, nd), ms / static_cast<double>(MSecsPerDay));
}

TDateTime IncDay(TDateTime value, int days) {
  int64_t day;
  int ms;
  Split(value, day, ms);
  // The day number is not range-checked here; a result outside years 1..9999 only throws when it
  // is next passed through Split.
  return Combine(day + days, ms / static_cast<double>(MSecsPerDay));
}

// ---------------------------------------------------------------------------------------------
// The clock

void SetNowProvider(TNowProvider provider) { NowProvider() = std::move(provider); }

TDateTime Now() {
  // A non-empty provider replaces the system clock entirely.
  if (NowProvider()) return NowProvider()();
  using namespace std::chrono;
  auto now = system_clock::now();
  auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
  // Integer division truncates toward zero; the following step corrects negative millisecond
  // remainders for instants before 1970, so t becomes the floor.
  std::time_t t = static_cast<std::time_t>(sinceEpoch / 1000);
  int ms = static_cast<int>(sinceEpoch % 1000);
  if (ms < 0) {
    ms += 1000;
    --t;
  }
  std::tm local{};
  // Converts the second count to local calendar fields (POSIX localtime_r).
  localtime_r(&t, &local);
  // tm_sec can be 60 on a leap second, which TryEncodeTime rejects, so it is clamped to 59.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, std::min(local.tm_sec, 59), ms);
}

TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

// ---------------------------------------------------------------------------------------------
// FormatDateTime

namespace {

// Only ASCII letters are converted.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Case-insensitive match of word at position at. An empty word never matches, so an empty setting
// string cannot match a zero-length marker.
bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
  if (word.empty() || at + word.size() > s.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (Upper(s[at + k]) != Upper(word[k])) return false;
  return true;
}

// Writes a non-negative value, padded with leading zeros to width and never truncated: (7, 2)
// gives "07", (2021, 2) gives "2021".
void AppendNumber(std::string& out, int value, int width) {
  char buf[12];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int k = n; k < width; ++k) out += '0';
  while (n > 0) out += buf[--n];
}

// Decodes the value once in the constructor, then walks a format, expanding the named formats of
// the settings by recursion. It keeps a reference to the settings, which must outlive it.
class DateTimeWriter {
 public:
  DateTimeWriter(TDateTime value, const TFormatSettings& fs) : FSettings(fs) {
    DecodeDateTime(value, FYear, FMonth, FDay, FHour, FMin, FSec, FMSec);
    // The Sunday-first 1..7 index used for the day-name tables.
    FDayOfWeek = DayOfWeek(value);
  }

  void Write(std::string& out, std::string_view fmt, int depth) {
    // Caps the nesting of named formats, so a short date format that itself contains "ddddd" stops
    // expanding instead of recursing without end.
    if (depth > 2) return;
    // Set by an hour token. Separators, quoted text and other literals continue the loop without
    // clearing it, so the "mm" in "h:mm" is read as minutes.
    bool afterHour = false;
    std::size_t i = 0;
    while (i < fmt.size()) {
      const char c = fmt[i];
      const char u = Upper(c);
      std::size_t run = 1;
      while (i + run < fmt.size() && Upper(fmt[i + run]) == u) ++run;
      switch (u) {
        case '\'':
        case '"': {
          // Quoted text is copied without the quotes; an unclosed quote copies the rest of the
          // format.
          std::size_t close = fmt.find(c, i + 1);
          if (close == std::string_view::npos) close = fmt.size();
          out.append(fmt.substr(i + 1, close - i - 1));
          i = close + 1;
          continue;
        }
        case 'C':
          // Consumes a single letter, so "cc" writes the date and time twice.
          WriteC(out, depth);
          i += 1;
          break;
        case 'D': {
          // Runs longer than 6 are split: seven d's write the long date followed by the day
          // number.
          std::size_t k = std::min<std::size_t>(run, 6);
          switch (k) {
            case 1: AppendNumber(out, FDay, 1); break;
            case 2: AppendNumber(out, FDay, 2); break;
            case 3: out += FSettings.ShortDayNames[FDayOfWeek]; break;
            case 4: out += FSettings.LongDayNames[FDayOfWeek]; break;
            case 5: Write(out, FSettings.ShortDateFormat, depth + 1); break;
            default: Write(out, FSettings.LongDateFormat, depth + 1); break;
          }
          i += k;
          break;
        }
        case 'M': {
          std::size_t k = std::min<std::size_t>(run, 4);
          // Only "m" and "mm" become minutes after an hour; "mmm" stays a month name.
          if (afterHour && k <= 2) {
            AppendNumber(out, FMin, static_cast<int>(k));
          } else {
            switch (k) {
              case 1: AppendNumber(out, FMonth, 1); break;
              case 2: AppendNumber(out, FMonth, 2); break;
              case 3: out += FSettings.ShortMonthNames[FMonth]; break;
              default: out += FSettings.LongMonthNames[FMonth]; break;
            }
          }
          i += k;
          afterHour = false;
          continue;
        }
        case 'Y':
          // "y" and "yy" give two digits; three or more give four digits and consume the whole
          // run.
          if (run <= 2)
            AppendNumber(out, FYear % 100, 2);
          else
            AppendNumber(out, FYear, 4);
          i += run;
          break;
        case 'H': {
          std::size_t k = std::min<std::size_t>(run, 2);
          int hour = FHour;
          // When an am/pm marker appears later in the format, hours run 12, 1 .. 11: 0 becomes 12
          // and 13 becomes 1.
          if (TwelveHourAhead(fmt, i + k)) hour = hour % 12 == 0 ? 12 : hour % 12;
          AppendNumber(out, hour, static_cast<int>(k));
          i += k;
          // Continues past the reset at the bottom of the loop, so the next "m" is read as
          // minutes.
          afterHour = true;
          continue;
        }
        case 'N': {
          std::size_t k = std::min<std::size_t>(run, 2);
          AppendNumber(out, FMin, static_cast<int>(k));
          i += k;
          break;
        }
        case 'S': {
          std::size_t k = std::min<std::size_t>(run, 2);
          AppendNumber(out, FSec, static_cast<int>(k));
          i += k;
          break;
        }
        case 'Z':
          // "zzz" writes three zero-padded digits; a shorter run writes the milliseconds unpadded
          // and consumes one letter.
          if (run >= 3) {
            AppendNumber(out, FMSec, 3);
            i += 3;
          } else {
            AppendNumber(out, FMSec, 1);
            i += 1;
          }
          break;
        case 'T':
          if (run >= 2) {
            Write(out, FSettings.LongTimeFormat, depth + 1);
            i += 2;
          } else {
            Write(out, FSettings.ShortTimeFormat, depth + 1);
            i += 1;
          }
          break;
        case 'A': {
          // A lone 'a' that starts no marker is copied as literal text.
          std::size_t used = AmPm(out, fmt, i);
          if (used == 0) {
            out += c;
            i += 1;
            continue;  // a plain letter is literal text
          }
          i += used;
          break;
        }
        case '/':
          // A '\0' separator writes nothing.
          if (FSettings.DateSeparator != '\0') out += FSettings.DateSeparator;
          i += 1;
          continue;
        case ':':
          if (FSettings.TimeSeparator != '\0') out += FSettings.TimeSeparator;
          i += 1;
          continue;
        default:
          out += c;
          i += 1;
          continue;
      }
      // Tokens that end with break clear afterHour, so in "h d m" the m is a month again.
      afterHour = false;
    }
  }

  // The short date, then the long time only when the time is not exactly midnight.
  void WriteC(std::string& out, int depth) {
    Write(out, FSettings.ShortDateFormat, depth + 1);
    if (FHour != 0 || FMin != 0 || FSec != 0 || FMSec != 0) {
      out += ' ';
      Write(out, FSettings.LongTimeFormat, depth + 1);
    }
  }

 private:
  // Writes an am/pm marker that starts at fmt[i]; returns its length, 0 when there is none.
  std::size_t AmPm(std::string& out, std::string_view fmt, std::size_t i) const {
    const bool am = FHour < 12;
    if (StartsWithNoCase(fmt, i, "am/pm")) {
      // Copies the half of the format's own text, keeping its case: "AM/pm" at 15:00 writes "pm".
      out.append(fmt.substr(am ? i : i + 3, 2));
      return 5;
    }
    if (StartsWithNoCase(fmt, i, "a/p")) {
      // Writes the letter from the format: 'a' or 'p' as written.
      out += fmt[am ? i : i + 2];
      return 3;
    }
    if (StartsWithNoCase(fmt, i, "ampm")) {
      // "ampm" is the only marker that takes its text from the settings.
      out += am ? FSettings.TimeAMString : FSettings.TimePMString;
      return 4;
    }
    return 0;
  }

  // Whether an am/pm marker follows anywhere after position `from` (quoted text skipped).
  static bool TwelveHourAhead(std::string_view fmt, std::size_t from) {
    // An unclosed quote ends the search with false, matching how Write copies the rest of the
    // format as text.
    for (std::size_t i = from; i < fmt.size(); ++i) {
      char c = fmt[i];
      if (c == '\'' || c == '"') {
        std::size_t close = fmt.find(c, i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        continue;
      }
      if (Upper(c) == 'A' && (StartsWithNoCase(fmt, i, "am/pm") || StartsWithNoCase(fmt, i, "a/p") ||
                              StartsWithNoCase(fmt, i, "ampm")))
        return true;
    }
    return false;
  }

  const TFormatSettings& FSettings;
  uint16_t FYear, FMonth, FDay, FHour, FMin, FSec, FMSec;
  int FDayOfWeek;
};

}  // namespace

// Empty format behaves like "c". The writer's constructor throws EConvertError for values outside
// years 1..9999.
std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& settings) {
  DateTimeWriter writer(value, settings);
  std::string out;
  if (format.empty())
    writer.WriteC(out, 0);
  else
    writer.Write(out, format, 0);
  return out;
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
  return FormatDateTime(format, value, FormatSettings);
}

// "ddddd" expands to the short date format, "tt" to the long time format and "c" to date plus
// time.
std::string DateToStr(TDateTime value) { return FormatDateTime("ddddd", value); }
std::string TimeToStr(TDateTime value) { return FormatDateTime("tt", value); }
std::string DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }

// ---------------------------------------------------------------------------------------------
// Date and time texts

namespace {

// A cursor over a text view. Each method advances only as far as it matches; callers save Pos and
// Reset to backtrack.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : FText(s) {}

  // Only the space character counts as a blank.
  void Blanks() {
    while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
  }
  bool AtEnd() const { return FPos >= FText.size(); }
  std::size_t Pos() const { return FPos; }
  void Reset(std::size_t pos) { FPos = pos; }

  bool Char(char c) {
    // A '\0' separator in the settings never matches, so that part of the text cannot be parsed.
    if (c == '\0' || FPos >= FText.size() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }

  // One to nine decimal digits.
  bool Number(int& value, int& digits) {
    value = 0;
    digits = 0;
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      // More than nine digits fails, keeping value within int; 999999999 still fits.
      if (++digits > 9) return false;
      value = value * 10 + (FText[FPos++] - '0');
    }
    return digits > 0;
  }

  bool Word(std::string_view word) {
    if (!StartsWithNoCase(FText, FPos, word)) return false;
    FPos += word.size();
    return true;
  }

 private:
  std::string_view FText;
  std::size_t FPos = 0;
};

enum DateOrder { doMDY, doDMY, doYMD };

// The first unquoted D, M or Y letter decides the order: "dd/mm/yyyy" gives doDMY. Without one, or
// after an unclosed quote, it falls back to doMDY.
DateOrder OrderOf(std::string_view shortDateFormat) {
  for (std::size_t i = 0; i < shortDateFormat.size(); ++i) {
    char c = shortDateFormat[i];
    if (c == '\'' || c == '"') {
      std::size_t close = shortDateFormat.find(c, i + 1);
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    switch (Upper(c)) {
      case 'D': return doDMY;
      case 'M': return doMDY;
      case 'Y': return doYMD;
      default: break;
    }
  }
  return doMDY;
}

// Maps a two-digit year into the 100 years starting at the current year minus the window. With
// current year 2024 and window 50, the pivot is 1974: 30 gives 2030 and 80 gives 1980. A window of
// 0 keeps the current century.
int WindowedYear(int twoDigits, const TFormatSettings& fs) {
  int current = YearOf(Now());
  int window = fs.TwoDigitYearCenturyWindow;
  int pivot = current - window;
  int year = pivot / 100 * 100 + twoDigits;
  if (window != 0 && year < pivot) year += 100;
  return year;
}

// Reads two or three numbers joined by the date separator, with spaces allowed around it.
bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& out) {
  int n[3], digits[3];
  int count = 0;
  sc.Blanks();
  if (!sc.Number(n[0], digits[0])) return false;
  count = 1;
  for (; count < 3; ++count) {
    // Restores the position when no separator follows, so the spaces before a time are left for
    // the caller.
    std::size_t mark = sc.Pos();
    sc.Blanks();
    if (!sc.Char(fs.DateSeparator)) {
      sc.Reset(mark);
      break;
    }
    sc.Blanks();
    if (!sc.Number(n[count], digits[count])) return false;
  }
  // A lone number is not a date, so in TryStrToDateTime a text like "9 PM" falls through to the
  // time parser.
  if (count < 2) return false;
  int year, month, day;
  int yearDigits = 4;
  DateOrder order = OrderOf(fs.ShortDateFormat);
  // Two numbers take the current year; a year-first order is read as month then day.
  if (count == 2) {
    year = YearOf(Now());
    if (order == doDMY) {
      day = n[0];
      month = n[1];
    } else {
      month = n[0];
      day = n[1];
    }
  } else if (order == doDMY) {
    day = n[0], month = n[1], year = n[2], yearDigits = digits[2];
  } else if (order == doMDY) {
    month = n[0], day = n[1], year = n[2], yearDigits = digits[2];
  } else {
    year = n[0], yearDigits = digits[0], month = n[1], day = n[2];
  }
  // The digit count, not the value, decides windowing: "05" is windowed, "0005" stays year 5.
  if (yearDigits <= 2) year = WindowedYear(year, fs);
  return TryEncodeDate(year, month, day, out);
}

// Hours, then optional minutes, seconds and fractional seconds, then an optional am/pm marker.
bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& out) {
  int hour, min = 0, sec = 0, ms = 0, digits;
  sc.Blanks();
  if (!sc.Number(hour, digits)) return false;
  bool hasMinutes = false;
  if (sc.Char(fs.TimeSeparator)) {
    if (!sc.Number(min, digits)) return false;
    hasMinutes = true;
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(sec, digits)) return false;
      if (sc.Char(fs.DecimalSeparator)) {
        // One to three fraction digits, scaled to milliseconds: ".5" becomes 500.
        if (!sc.Number(ms, digits) || digits > 3) return false;
        for (int k = digits; k < 3; ++k) ms *= 10;
      }
    }
  }
  sc.Blanks();
  int marker = 0;  // 1 before noon, 2 after
  // Word matches case-insensitively. The settings strings are tried first, and "AM" and "PM"
  // before "A" and "P", so "AM" is not read as "A" with "M" left over.
  if (sc.Word(fs.TimeAMString)) marker = 1;
  else if (sc.Word(fs.TimePMString)) marker = 2;
  else if (sc.Word("AM")) marker = 1;
  else if (sc.Word("PM")) marker = 2;
  else if (sc.Word("A")) marker = 1;
  else if (sc.Word("P")) marker = 2;
  if (marker != 0) {
    // A 12-hour clock needs 1..12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    if (hour < 1 || hour > 12) return false;
    hour = hour % 12 + (marker == 2 ? 12 : 0);
  } else if (!hasMinutes) {
    return false;
  }
  return TryEncodeTime(hour, min, sec, ms, out);
}

}  // namespace

// Only trailing spaces may follow the date; value is left unchanged on any failure.
bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& settings) {
  Scanner sc(s);
  TDateTime date;
  if (!ScanDate(sc, settings, date)) return false;
  sc.Blanks();
  if (!sc.AtEnd()) return false;
  value = date;
  return true;
}

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& settings) {
  Scanner sc(s);
  TDateTime time;
  if (!ScanTime(sc, settings, time)) return false;
  sc.Blanks();
  if (!sc.AtEnd()) return false;
  value = time;
  return true;
}

// Tries a date optionally followed by a time, then falls back to reading the whole text as a time.
// "13:05" fails as a date because ':' is not the date separator, then parses as a time.
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& settings) {
  Scanner sc(s);
  TDateTime date = 0, time = 0;
  if (ScanDate(sc, settings, date)) {
    sc.Blanks();
    if (!sc.AtEnd()) {
      if (!ScanTime(sc, settings, time)) return false;
      sc.Blanks();
      if (!sc.AtEnd()) return false;
    }
    // Combine applies the sign rule for days before 30 December 1899.
    value = Combine(static_cast<int64_t>(date), time);
    return true;
  }
  // A failed date scan may have advanced the cursor, so scanning restarts from the beginning.
  sc.Reset(0);
  if (!ScanTime(sc, settings, time)) return false;
  sc.Blanks();
  if (!sc.AtEnd()) return false;
  value = time;
  return true;
}

bool TryStrToDate(std::string_view s, TDateTime& value) { return TryStrToDate(s, value, FormatSettings); }
bool TryStrToTime(std::string_view s, TDateTime& value) { return TryStrToTime(s, value, FormatSettings); }
bool TryStrToDateTime(std::string_view s, TDateTime& value) {
  return TryStrToDateTime(s, value, FormatSettings);
}

TDateTime StrToDate(std::string_view s) {
  TDateTime v;
  // The exception message quotes the input text.
  if (!TryStrToDate(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid date");
  return v;
}

TDateTime StrToTime(std::string_view s) {
  TDateTime v;
  if (!TryStrToTime(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid time");
  return v;
}

TDateTime StrToDateTime(std::string_view s) {
  TDateTime v;
  if (!TryStrToDateTime(s, v))
    throw EConvertError("'" + std::string(s) + "' is not a valid date and time");
  return v;
}

}  // namespace vcl
