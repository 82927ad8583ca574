// The runtime library: exceptions, number and date formatting, strings, files and folders.
//
// Sections: exceptions; format settings; integers; floating-point numbers and Format; dates and
// times; strings and the ANSI code page; file names; files and folders; text files.
//
// Text is UTF-8 throughout. Positions and counts in the string helpers (Pos, Copy, Delete ...) are
// byte positions, 1-based as in Delphi: for ANSI short strings and ASCII text they are characters.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Exceptions

// The root of every failure the platform and the components raise.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

class EConvertError : public Exception { using Exception::Exception; };
class EReadError : public Exception { using Exception::Exception; };
class EResNotFound : public Exception { using Exception::Exception; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
class EInvalidOperation : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
// Round and Trunc of a value outside the 64-bit range (or NaN): "Invalid floating point operation".
class EInvalidOp : public Exception { using Exception::Exception; };

// A failed input or output operation; ErrorCode holds the system's error number when there is one.
class EInOutError : public Exception {
 public:
  explicit EInOutError(std::string message, int errorCode = 0)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};

// ---------------------------------------------------------------------------------------------
// Format settings

// The separators, formats and names that number and date routines use. The defaults are fixed
// English (United States) settings, not read from the host, so that every machine gives the same
// texts:
//   DecimalSeparator '.', ThousandSeparator ',', DateSeparator '/', TimeSeparator ':';
//   ShortDateFormat "m/d/yyyy", LongDateFormat "dddd, mmmm d, yyyy",
//   ShortTimeFormat "h:nn AMPM", LongTimeFormat "h:nn:ss AMPM", TimeAMString "AM", TimePMString "PM";
//   CurrencyString "$", CurrencyFormat 0 ("$1"), NegCurrFormat 0 ("($1)"), CurrencyDecimals 2;
//   TwoDigitYearCenturyWindow 50.
// The name arrays are indexed as in Delphi: months 1..12, days 1..7 with Sunday = 1; element 0 is
// empty. A separator set to '\0' is left out where it would be inserted (ThousandSeparator).
struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';
  std::string CurrencyString = "$";
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  uint8_t CurrencyFormat = 0;
  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1",
  // 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
  uint8_t NegCurrFormat = 0;
  uint8_t CurrencyDecimals = 2;
  std::string ShortDateFormat = "m/d/yyyy";
  std::string LongDateFormat = "dddd, mmmm d, yyyy";
  std::string ShortTimeFormat = "h:nn AMPM";
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  // Two-digit years: 0 means the current century; otherwise the years from (this year - window)
  // on, as the StrToDate notes below explain.
  uint16_t TwoDigitYearCenturyWindow = 50;
  std::array<std::string, 13> ShortMonthNames{"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 13> LongMonthNames{"",     "January", "February", "March",
                                             "April", "May",    "June",     "July",
                                             "August", "September", "October", "November",
                                             "December"};
  std::array<std::string, 8> ShortDayNames{"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 8> LongDayNames{"",          "Sunday",   "Monday", "Tuesday",
                                          "Wednesday", "Thursday", "Friday", "Saturday"};

  // The defaults above; assigning it to FormatSettings restores the initial state.
  static TFormatSettings Create() { return TFormatSettings(); }
};

// The settings every routine without an explicit TFormatSettings argument uses.
extern TFormatSettings FormatSettings;

// ---------------------------------------------------------------------------------------------
// Integers

namespace detail {
std::string SignedToStr(int64_t value);
std::string UnsignedToStr(uint64_t value);
std::string HexOf(uint64_t value, int digits);
}  // namespace detail

// Decimal text of any integer type.
template <std::integral T>
std::string IntToStr(T value) {
  if constexpr (std::is_signed_v<T>)
    return detail::SignedToStr(value);
  else
    return detail::UnsignedToStr(value);
}
inline std::string UIntToStr(uint64_t value) { return detail::UnsignedToStr(value); }

// Upper-case hexadecimal digits, at least `digits` of them. A negative value of a type up to 32
// bits is written as its 32-bit pattern (IntToHex(-1, 2) = "FFFFFFFF"), a wider one as 64 bits.
template <std::integral T>
std::string IntToHex(T value, int digits) {
  if constexpr (sizeof(T) <= 4)
    return detail::HexOf(static_cast<uint32_t>(value), digits);
  else
    return detail::HexOf(static_cast<uint64_t>(value), digits);
}

// Integer texts: optional leading blanks, an optional sign, then decimal digits, or "$", "0x" or
// "0X" and hexadecimal digits; nothing may follow. Decimal values must fit the result type; a
// hexadecimal text may use the full unsigned width and is read as its two's-complement pattern
// ("$FFFFFFFF" is -1 for StrToInt). Failures raise EConvertError "'abc' is not a valid integer
// value".
int StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int defaultValue);
int64_t StrToInt64Def(std::string_view s, int64_t defaultValue);
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, int64_t& value);

// (a * b) / c with a 64-bit product, rounded to the nearest integer with halves away from zero;
// -1 when c is 0 or the result does not fit 32 bits.
int MulDiv(int a, int b, int c);

// ---------------------------------------------------------------------------------------------
// Floating-point numbers

// Rounding as Delphi's: Round goes to the nearest integer with halves to the even one
// (Round(2.5) = 2, Round(-3.5) = -4); Trunc cuts toward zero. Both raise EInvalidOp outside the
// 64-bit range and for NaN. Int is the integral part and Frac the rest, with the sign of the value.
int64_t Round(double value);
int64_t Trunc(double value);
double Int(double value);
double Frac(double value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Float to text with the decimal digits of the exact binary value, rounded at the last digit
// shown with halves away from zero (so 0.125 with two decimals is "0.13", 2.5 with none is "3").
//   ffGeneral  Precision significant digits, trailing zeros removed; fixed notation when the
//              rounded value has at most Precision integer digits and is at least 0.00001,
//              otherwise d.dddE[-]x with at least Digits (0..4) exponent digits and no "+".
//   ffExponent d.ddd...E+x: Precision digits in all (at least 2), a sign and at least Digits
//              (0..4) exponent digits always.
//   ffFixed    Digits decimals (0..18); ffNumber adds ThousandSeparator; ffCurrency uses
//              CurrencyString, CurrencyFormat and NegCurrFormat with Digits decimals. A value
//              with more than Precision integer digits is written as ffGeneral instead.
// Precision is limited to 1..18; digits beyond the first Precision significant ones are zeros.
// Infinities and NaN give "INF", "-INF" and "NAN"; a result whose digits are all zero carries no
// minus sign.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);
// ffGeneral with 15 digits: 0.1 gives "0.1", 1e20 gives "1E20", 1e-7 gives "1E-7".
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& settings);

// Float texts: optional blanks, an optional sign, digits with at most one DecimalSeparator (at
// least one digit in all), an optional exponent (E or e, optional sign, digits), optional blanks.
// Nothing else: no thousand separators, no "INF" or "NAN", no other separator. The value is the
// correctly rounded Double; a value too large for a Double is refused, one too small becomes 0.
// Failures raise EConvertError "'x' is not a valid floating point value".
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& settings);
double StrToFloatDef(std::string_view s, double defaultValue);
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& settings);

// One argument of Format. It is built implicitly from integers, bool, char, floating-point values,
// strings and pointers, so a call reads Format("%d of %s", {count, name}). A string argument that
// is an lvalue is referred to, not copied (like std::string_view): keep it alive while the TVarRec
// is used; a temporary std::string is moved in and owned.
class TVarRec {
 public:
  // vtUInt64 carries unsigned 64-bit values above the Int64 range.
  enum TVarType { vtInteger, vtBoolean, vtChar, vtExtended, vtString, vtPointer, vtInt64, vtUInt64 };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  TVarRec(T value) {  // implicit, so that argument lists read as plain values
    if constexpr (std::is_signed_v<T>) {
      VType = sizeof(T) <= 4 ? vtInteger : vtInt64;
      FInt = value;
    } else if constexpr (sizeof(T) < 8) {
      VType = sizeof(T) < 4 ? vtInteger : vtInt64;
      FInt = static_cast<int64_t>(value);
    } else {
      VType = value > static_cast<uint64_t>(INT64_MAX) ? vtUInt64 : vtInt64;
      FInt = static_cast<int64_t>(value);
    }
  }
  template <typename E>
    requires std::is_enum_v<E>
  TVarRec(E value) : TVarRec(static_cast<std::underlying_type_t<E>>(value)) {}
  TVarRec(bool value) : VType(vtBoolean), FInt(value) {}
  TVarRec(char value) : VType(vtChar), FInt(static_cast<unsigned char>(value)) {}
  TVarRec(float value) : VType(vtExtended), FFloat(value) {}
  TVarRec(double value) : VType(vtExtended), FFloat(value) {}
  TVarRec(long double value) : VType(vtExtended), FFloat(static_cast<double>(value)) {}
  TVarRec(const char* value) : VType(vtString), FText(value ? value : "") {}
  TVarRec(std::string_view value) : VType(vtString), FText(value) {}
  TVarRec(const std::string& value) : VType(vtString), FText(value) {}
  TVarRec(std::string&& value) : VType(vtString), FOwned(std::move(value)), FOwns(true) {
    FText = FOwned;
  }
  TVarRec(const void* value) : VType(vtPointer), FInt(static_cast<int64_t>(reinterpret_cast<uintptr_t>(value))) {}
  TVarRec(std::nullptr_t) : VType(vtPointer) {}

  TVarRec(const TVarRec& other) { *this = other; }
  TVarRec& operator=(const TVarRec& other) {
    if (this != &other) {
      VType = other.VType;
      FInt = other.FInt;
      FFloat = other.FFloat;
      FOwns = other.FOwns;
      FOwned = other.FOwned;
      FText = FOwns ? std::string_view(FOwned) : other.FText;
    }
    return *this;
  }

  TVarRec(TVarRec&& other) noexcept { *this = std::move(other); }
  TVarRec& operator=(TVarRec&& other) noexcept {
    if (this != &other) {
      VType = other.VType;
      FInt = other.FInt;
      FFloat = other.FFloat;
      FOwns = other.FOwns;
      FOwned = std::move(other.FOwned);
      FText = FOwns ? std::string_view(FOwned) : other.FText;
    }
    return *this;
  }

  TVarType VType = vtInteger;
  int64_t AsInt64() const { return FInt; }
  double AsExtended() const { return FFloat; }
  std::string_view AsString() const { return FText; }

 private:
  int64_t FInt = 0;
  double FFloat = 0;
  std::string_view FText;
  std::string FOwned;
  bool FOwns = false;
};

// Delphi's Format: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and
// precision may be "*" (taken from the next argument, which must be an integer). An index moves
// the argument pointer; later specifiers continue after it. Types, case-insensitive:
//   d  integer; precision = minimum digits, zero-padded after the sign ("%.3d" of -5 is "-005")
//   u  integer read as unsigned (a negative 32-bit Integer gives its 32-bit pattern)
//   x  upper-case hexadecimal; precision = minimum digits
//   e  FloatToStrF ffExponent, precision digits (default 15, at least 2), three exponent digits:
//      "%.2e" of 12.0 is "1.2E+001"
//   f  ffFixed with precision decimals (default 2); g ffGeneral, precision digits (default 15)
//      and at least three exponent digits ("%.2g" of 123456789 is "1.2E008"); n ffNumber (default
//      2); m ffCurrency (default CurrencyDecimals); floats use 18 as their precision limit
//   s  string or char; precision = maximum characters (UTF-8 code points)
//   p  pointer as 16 upper-case hexadecimal digits
//   %% a percent sign
// Width pads with blanks on the left, or on the right after "-"; a width taken from a negative
// argument justifies left. There is no zero flag: "%05d" is "%5d". Width and precision above
// 1048576 are format errors. An argument of the wrong kind or an unknown type raises EConvertError
// "Format '...' invalid or incompatible with argument"; a missing argument raises "No argument
// for format '...'". Floats require a floating-point argument, as in Delphi.
std::string Format(std::string_view format, std::initializer_list<TVarRec> args);
std::string Format(std::string_view format, std::initializer_list<TVarRec> args,
                   const TFormatSettings& settings);
std::string Format(std::string_view format, std::span<const TVarRec> args);
std::string Format(std::string_view format, std::span<const TVarRec> args,
                   const TFormatSettings& settings);

// ---------------------------------------------------------------------------------------------
// Dates and times

// Days since 30 December 1899 in the integral part, the time of day in the fraction. Before that
// day the integral part is negative and the fraction still counts forward from midnight:
// 1 January 1899 12:00 is -363.5, and no value lies strictly between -1 and 0.
using TDateTime = double;

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = MinsPerDay * 60;
constexpr int MSecsPerDay = SecsPerDay * 1000;
// Days from 1 January 0001 to 30 December 1899, and from there to 1 January 1970.
constexpr int DateDelta = 693594;
constexpr int UnixDateDelta = 25569;
// The first and the last moment that dates cover: 1 January 0001 and 31 December 9999 23:59:59.999.
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958465.99999999;

// Years 1..9999, months 1..12, days 1..DaysInAMonth; hours 0..23, minutes and seconds 0..59,
// milliseconds 0..999. Anything else: the Try forms return false, the others raise EConvertError
// "Invalid argument to date encode" or "Invalid argument to time encode".
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& value);

// The time of day is rounded to the nearest millisecond (a value a hair before midnight decodes
// as the next day's 00:00:00.000). Values outside MinDateTime..MaxDateTime, infinities and NaN
// raise EConvertError "Invalid date".
void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day);
void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec);
void DecodeDateTime(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& min, uint16_t& sec, uint16_t& msec);

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int DaysInAYear(int year);
// 1..7 with Sunday = 1 (DayOfWeek) or Monday = 1 (DayOfTheWeek, ISO 8601).
int DayOfWeek(TDateTime date);
int DayOfTheWeek(TDateTime date);
// ISO 8601 week 1..53: weeks run Monday to Sunday, week 1 holds the year's first Thursday. The
// second form also gives the year the week belongs to (1 January 2021 is in week 53 of 2020).
int WeekOfTheYear(TDateTime date);
int WeekOfTheYear(TDateTime date, int& year);
inline int WeekOf(TDateTime date) { return WeekOfTheYear(date); }

int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
// The date at midnight and the time of day alone.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
TDateTime StartOfTheMonth(TDateTime value);
// The month's last day at 23:59:59.999.
TDateTime EndOfTheMonth(TDateTime value);
// Adds months keeping the day, reduced to the last day of a shorter month; the time is kept.
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime IncDay(TDateTime value, int days = 1);

// The clock. Now reads the provider when one is set (tests set a fixed or stepped clock), else
// the host's local time with milliseconds. An empty function restores the system clock.
using TNowProvider = std::function<TDateTime()>;
void SetNowProvider(TNowProvider provider);
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Delphi's date-time format letters, case-insensitive:
//   c       ShortDateFormat, then a blank and LongTimeFormat unless the time is exactly midnight
//   d dd    day; ddd dddd short and long day name; ddddd ShortDateFormat; dddddd LongDateFormat
//   m mm    month, or the minute when the last letter group before it was h or hh (separators
//           and quoted text in between do not count: "hh:mm"); mmm mmmm month names
//   yy yyyy year in two or four digits (a run of one or two y is yy, longer is yyyy)
//   h hh    hour, 12-hour when an am/pm letter group follows anywhere later in the format
//   n nn    minute; s ss second; z zzz millisecond
//   t tt    ShortTimeFormat, LongTimeFormat
//   am/pm a/p  "am"/"pm" or "a"/"p" in the letter case written; ampm TimeAMString/TimePMString
//   /       DateSeparator; :  TimeSeparator
//   '...' "..."  literal text; every other character is copied as it is
// Formats nested through c, ddddd, dddddd, t and tt are expanded two levels deep at most. An
// empty format gives the "c" text. The value is decoded as DecodeDateTime does (and raises as it).
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string FormatDateTime(std::string_view format, TDateTime value,
                           const TFormatSettings& settings);
std::string DateToStr(TDateTime value);
std::string TimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value);

// Date texts follow the order of day, month and year in ShortDateFormat (the first of the letters
// d, m, y decides: d day-month-year, m month-day-year, y year-month-day): two or three numbers
// separated by DateSeparator, blanks allowed around them. Two numbers are day and month of the
// current year. A year written with one or two digits is placed by TwoDigitYearCenturyWindow:
// with the current year Y and the window W > 0, it falls in [Y - W, Y - W + 99]; with W = 0 in
// the current century. Time texts: hour, TimeSeparator, minute, optionally TimeSeparator and
// second, optionally DecimalSeparator and one to three digits of a second; then optionally
// TimeAMString, TimePMString, "AM", "PM", "A" or "P" in any case (12-hour: hours 1..12); an hour
// alone is accepted with such a marker. A date-time text is a date, optionally followed by blanks
// and a time, or a time alone. Failures raise EConvertError "'x' is not a valid date" (time,
// date and time).
TDateTime StrToDate(std::string_view s);
TDateTime StrToTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s);
bool TryStrToDate(std::string_view s, TDateTime& value);
bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& settings);
bool TryStrToTime(std::string_view s, TDateTime& value);
bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& settings);
bool TryStrToDateTime(std::string_view s, TDateTime& value);
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& settings);

// ---------------------------------------------------------------------------------------------
// Strings and the ANSI code page

// UTF-8 and the ANSI code page (Windows-1252). The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number and back, so
// every byte survives the round trip. Characters the code page lacks, and every byte that is not
// part of a well-formed UTF-8 sequence, become '?'.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);
// A short string: the ANSI bytes of a UTF-8 text, cut to at most 255 bytes; and back to UTF-8.
constexpr std::size_t ShortStringMaxLength = 255;
std::string ToShortString(std::string_view utf8);
std::string FromShortString(std::string_view ansi);

// UpperCase and LowerCase change ASCII letters only. The Ansi forms take UTF-8 text and change
// every letter of the ANSI code page's repertoire (A..Z, À..Þ, Š, Œ, Ž, Ÿ and their lower-case
// partners); other characters stay as they are.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// Comparisons return < 0, 0 or > 0. CompareStr compares bytes; CompareText ignores the case of
// ASCII letters. AnsiCompareStr and AnsiCompareText compare code points (after AnsiUpperCase for
// the Text form): an ordinal order, the same on every machine, not a linguistic one.
int CompareStr(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
bool SameStr(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Trimming removes blanks and control characters (bytes up to 0x20) at the ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// 1-based position of sub in s, 0 when absent or sub is empty. PosEx starts at offset (1 = the
// start); an offset below 1 or beyond the end finds nothing.
int Pos(std::string_view sub, std::string_view s);
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
inline int AnsiPos(std::string_view sub, std::string_view s) { return Pos(sub, s); }
// Clamped like Delphi's: an index below 1 counts from 1, a count running past the end stops there,
// a count below 1 gives nothing.
std::string Copy(std::string_view s, int index, int count = INT32_MAX);
void Delete(std::string& s, int index, int count);
// Inserts source before position index (clamped to 1..length + 1).
void Insert(std::string_view source, std::string& s, int index);
std::string StringOfChar(char c, int count);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
// A set of TReplaceFlag.
class TReplaceFlags {
 public:
  TReplaceFlags() = default;
  TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
    for (TReplaceFlag f : flags) Include(f);
  }
  bool Contains(TReplaceFlag f) const { return (FBits >> f) & 1u; }
  void Include(TReplaceFlag f) { FBits |= 1u << f; }
  void Exclude(TReplaceFlag f) { FBits &= ~(1u << f); }
  friend bool operator==(TReplaceFlags, TReplaceFlags) = default;

 private:
  unsigned FBits = 0;
};
// rfIgnoreCase compares ASCII letters without case.
std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, TReplaceFlags flags);

// s between quote characters, each quote inside doubled: QuotedStr("it's") is 'it''s'.
std::string QuotedStr(std::string_view s);
std::string AnsiQuotedStr(std::string_view s, char quote);
// The reverse of AnsiQuotedStr; a text that does not start with the quote is returned unchanged,
// a missing closing quote ends the text.
std::string AnsiDequotedStr(std::string_view s, char quote);
// 1-based position of the last byte of s that occurs in delimiters, 0 when none.
int LastDelimiter(std::string_view delimiters, std::string_view s);
// Whether the byte at 1-based index is one of delimiters.
bool IsDelimiter(std::string_view delimiters, std::string_view s, int index);

// ---------------------------------------------------------------------------------------------
// File names (Windows paths, text only; nothing is read from the disk)

constexpr char PathDelim = '\\';
constexpr char DriveDelim = ':';

// A trailing "\" added unless present (an empty name gives "\"); one removed when present
// ("C:\" gives "C:").
std::string IncludeTrailingPathDelimiter(std::string_view s);
std::string ExcludeTrailingPathDelimiter(std::string_view s);
// Path parts split at the last "\" or ":": "C:\a\b.txt" gives the path "C:\a\", the directory
// "C:\a" (a root keeps its "\": "C:\"), the name "b.txt", the extension ".txt" (with its dot,
// empty when the name has none) and the drive "C:".
std::string ExtractFilePath(std::string_view fileName);
std::string ExtractFileDir(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);
std::string ExtractFileDrive(std::string_view fileName);
// Replaces (or adds, or with an empty extension removes) the extension of the name.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);
// The full Windows path: relative to C:\, with "/" turned into "\" and "." and ".." resolved
// ("C:\a\..\b" gives "C:\b"; ".." above a root stays at the root, as Windows does).
std::string ExpandFileName(std::string_view fileName);
// The current folder, which is always the root of drive C: ("C:\").
std::string GetCurrentDir();

// ---------------------------------------------------------------------------------------------
// Files and folders on drive C: (mapped onto a host folder, see sysutils_paths.h)
//
// Every path is a Windows path on drive C:. Folder and file names match without regard to case,
// as on Windows. A path the mapping refuses (another drive, ".." above C:\, a host path, a
// symbolic link leading out of the drive's folder) is treated as not existing: queries answer
// false and nothing is created, changed or followed there.

// File attributes. faHidden marks names starting with "."; faSysFile marks host entries that are
// neither files nor folders (devices, pipes, sockets); faReadOnly marks entries the owner may not
// write; faArchive marks every file.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faNormal = 0x80;
constexpr int faAnyFile = 0x1FF;

// Windows error codes that FindFirst and FindNext return.
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_NO_MORE_FILES = 18;

bool FileExists(std::string_view fileName);
bool DirectoryExists(std::string_view directory);
// Creates every missing folder of the path; true when the folder exists afterwards.
bool ForceDirectories(std::string_view directory);
// Creates one folder whose parent exists; false when it exists already.
bool CreateDir(std::string_view directory);
// Removes an empty folder (never the root).
bool RemoveDir(std::string_view directory);
// Removes a file (not a folder); a read-only file stays, as on Windows.
bool DeleteFile(std::string_view fileName);
// Renames or moves a file or folder; fails when the new name exists already, as on Windows.
bool RenameFile(std::string_view oldName, std::string_view newName);
// The attributes of a file or folder, -1 when it does not exist.
int FileGetAttr(std::string_view fileName);
// The last-write time of a file (not a folder) in local time; false when there is no such file.
bool FileAge(std::string_view fileName, TDateTime& fileDateTime);
// The same as a DOS date-time value, -1 when there is no such file.
int FileAge(std::string_view fileName);
// DOS date-time values (local time, two-second steps, years 1980..2107; times outside are clamped).
TDateTime FileDateToDateTime(int fileDate);
int DateTimeToFileDate(TDateTime value);

namespace detail {
struct TFindState;
}

// One entry found by FindFirst or FindNext. Time is the last-write time as a DOS date-time value,
// TimeStamp the same with milliseconds. Size is 0 for folders.
struct TSearchRec {
  int Time = 0;
  int64_t Size = 0;
  int Attr = 0;
  std::string Name;
  int ExcludeAttr = 0;
  std::shared_ptr<detail::TFindState> FindHandle;
  TDateTime TimeStamp() const { return FTimeStamp; }

 private:
  friend struct detail::TFindState;
  TDateTime FTimeStamp = 0;
};

// Lists the entries of a folder that match the name mask of path ("C:\Temp\*.txt"). The mask
// matches whole names without regard to case: "*" any run of characters, "?" exactly one; "*.*"
// matches every name, a mask ending in ".*" also matches names without an extension, one ending
// in "." only names without one. Ordinary files always qualify; hidden entries, system entries and
// folders only when attr includes faHidden, faSysFile or faDirectory. Like Windows, a folder other
// than the root also lists "." and ".." first. The others follow sorted by their upper-case form,
// then by their bytes, so listings do not depend on the host's order. Host names that Windows
// cannot hold (containing \ / : * ? " < > | or control characters) and symbolic links that dangle
// or lead out of the drive are left out. Returns 0 and fills sr with the first entry, or
// ERROR_PATH_NOT_FOUND when the folder does not exist, or ERROR_FILE_NOT_FOUND when nothing
// matches. FindNext returns 0 with the next entry or ERROR_NO_MORE_FILES. FindClose releases the
// listing (dropping the record does too).
int FindFirst(std::string_view path, int attr, TSearchRec& sr);
int FindNext(TSearchRec& sr);
void FindClose(TSearchRec& sr);

// ---------------------------------------------------------------------------------------------
// Text files
//
// A TextFile is Delphi's text file variable: AssignFile names it, Reset opens it for reading,
// Rewrite creates (or empties) it for writing, Append opens it for writing at its end, CloseFile
// writes what is buffered and closes it. Paths are Windows paths on drive C:, as above.
//
// Lines. ReadLn returns the text up to the next line end and moves past it; CR LF, LF and a lone CR
// each end a line, so files from any system read alike (a CR LF split across reads still counts
// once). The last line needs no line end. ReadLn at the end of the file returns an empty string,
// as Delphi does; Eof tells when nothing is left. A line of any length is read whole: the file is
// read in fixed-size blocks and only the line itself grows. Read returns the rest of the current
// line without moving past its end. WriteLn ends lines with CR LF. Text is bytes: UTF-8 passes
// through unchanged.
//
// Errors raise EInOutError with Delphi's message for the code, ErrorCode holding the code:
//   2 "File not found"        Reset or Append of a file that is not there, or of a path the drive
//                              mapping refuses (outside the drive reads as not there)
//   3 "Invalid filename"      Rewrite into a folder that is not there or a refused path
//   4 "Too many open files"   5 "File access denied" (no permission, a folder, not a plain file)
//   101 "Disk full"           the disk refused what was written
//   102 "I/O error 102"       the file was never assigned
//   103 "I/O error 103"       the file is not open
//   104 "I/O error 104"       reading a file opened for writing
//   105 "I/O error 105"       writing a file opened for reading
// Other failures of the host give "I/O error N" with N its error number. A failed open leaves the
// file closed.
class TextFile {
 public:
  TextFile();
  // Writes what is buffered and closes the file, quietly.
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  bool IsOpen() const { return FHandle >= 0; }

 private:
  friend void AssignFile(TextFile& F, std::string_view FileName);
  friend void Reset(TextFile& F);
  friend void Rewrite(TextFile& F);
  friend void Append(TextFile& F);
  friend void CloseFile(TextFile& F);
  friend void Flush(TextFile& F);
  friend bool Eof(TextFile& F);
  friend bool Eoln(TextFile& F);
  friend void Read(TextFile& F, std::string& S);
  friend void ReadLn(TextFile& F, std::string& S);
  friend void ReadLn(TextFile& F);
  friend void Write(TextFile& F, std::string_view S);
  friend void WriteLn(TextFile& F, std::string_view S);

  enum class Mode { Closed, Input, Output };
  void Open(Mode AMode, int Flags, int MissingCode);
  void Close(bool Report);
  void CheckInput();
  void CheckOutput();
  // Refills the buffer when it is used up; false at the end of the file.
  bool Fill();
  void FlushBuffer(bool Report);
  // Reads up to the line end (not past it), appending to S unless it is null.
  void ReadToLineEnd(std::string* S);
  void SkipLineEnd();

  std::string FFileName;
  bool FAssigned = false;
  int FHandle = -1;
  Mode FMode = Mode::Closed;
  std::vector<char> FBuffer;
  size_t FPos = 0;
  size_t FEnd = 0;
};

void AssignFile(TextFile& F, std::string_view FileName);
void Reset(TextFile& F);
void Rewrite(TextFile& F);
void Append(TextFile& F);
void CloseFile(TextFile& F);
// Writes what is buffered to the file now.
void Flush(TextFile& F);
// Whether nothing is left to read.
bool Eof(TextFile& F);
// Whether the next thing to read is a line end or the end of the file.
bool Eoln(TextFile& F);
void Read(TextFile& F, std::string& S);
void ReadLn(TextFile& F, std::string& S);
// Skips the rest of the current line.
void ReadLn(TextFile& F);
void Write(TextFile& F, std::string_view S);
void WriteLn(TextFile& F, std::string_view S = {});

}  // namespace vcl
