// The numeric text rules: the decimal state machine, the integer readers and the formatters.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "numeric/orv_numio_text.h"
#include "vcl/sysutils.h"

namespace orv {

namespace {

// ---- The decimal state machine -------------------------------------------------------------------

enum CharClass : uint8_t { cSep, cBlank, cSign, cDigit, cExp, cOther };

// S1 start, S2 after a leading sign, S3 integer digits, S4 just after the separator, S5 decimals,
// S6 just after E, S7 after the exponent sign, S8 exponent digits, S9 accepted, R rejected.
enum State : uint8_t { S1, S2, S3, S4, S5, S6, S7, S8, S9, R };

// The largest exponent a text may carry.
constexpr uint32_t kExponentLimit = 4200;

// kNext[allowExp][state][class]. With the exponent not allowed the letter E ends the number.
constexpr auto MakeTransitions(bool allowExp) {
  const uint8_t e = allowExp ? S6 : S9;
  return std::array<std::array<uint8_t, 6>, 8>{{
      //  SEP  BLANK SIGN DIGIT E   OTHER
      {{S4, S1, S2, S3, R, R}},     // S1
      {{S4, R, R, S3, R, R}},       // S2
      {{S4, S9, S9, S3, e, S9}},    // S3
      {{R, S9, S9, S5, e, S9}},     // S4
      {{R, S9, S9, S5, e, S9}},     // S5
      {{R, R, S7, S8, R, S9}},      // S6
      {{R, R, R, S8, R, S9}},       // S7
      {{S9, S9, S9, S8, S9, S9}},   // S8
  }};
}
constexpr std::array<std::array<std::array<uint8_t, 6>, 8>, 2> kNext{MakeTransitions(false),
                                                                      MakeTransitions(true)};

enum SepSet { kSepPoint, kSepComma, kSepEither };

// Character classes per separator set, tested in the order SEP, BLANK, SIGN, DIGIT, E.
constexpr std::array<uint8_t, 256> MakeClasses(SepSet sep) {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t k = cOther;
    if ((c == '.' && sep != kSepComma) || (c == ',' && sep != kSepPoint))
      k = cSep;
    else if (c == ' ')
      k = cBlank;
    else if (c == '+' || c == '-')
      k = cSign;
    else if (c >= '0' && c <= '9')
      k = cDigit;
    else if (c == 'E' || c == 'e')
      k = cExp;
    t[c] = k;
  }
  return t;
}
constexpr std::array<std::array<uint8_t, 256>, 3> kClasses{
    MakeClasses(kSepPoint), MakeClasses(kSepComma), MakeClasses(kSepEither)};

SepSet Resolve(TDecPSep mode) {
  switch (mode) {
    case sepComma:
      return kSepComma;
    case sepEither:
      return kSepEither;
    case sepSystem:
      return vcl::FormatSettings.DecimalSeparator == ',' ? kSepComma : kSepPoint;
    default:
      return kSepPoint;
  }
}

// What one run of the machine found. The characters it collected are always one piece of the text,
// [Begin, CollectEnd): leading blanks, sign, digits, separator, E, exponent sign and exponent digits
// up to the limit. Only exponent digits past the limit are read without being collected, and they
// come last.
struct MachineRun {
  size_t Stop;        // index of the character that stopped the machine; the length for the end
  size_t CollectEnd;  // one past the last collected character
  uint8_t Last;       // the state before the final step
  bool Accepted;      // stopped in S9
};

enum class LimitRule { Reject, StopCollecting };

template <LimitRule rule>
MachineRun RunMachine(std::string_view text, size_t begin, bool allowExp, SepSet sep) {
  const auto& classes = kClasses[sep];
  const auto& next = kNext[allowExp];
  const size_t n = text.size();
  const char* p = text.data();
  uint8_t state = S1;
  uint8_t last = S1;
  uint32_t exponent = 0;
  size_t collectEnd = begin;
  size_t i = begin;
  for (;; ++i) {
    const uint8_t c = i < n ? classes[static_cast<unsigned char>(p[i])] : uint8_t(cOther);
    const uint8_t to = next[state][c];
    if (to >= S9) {
      last = state;
      state = to;
      break;
    }
    if (to == S8) {
      // The exponent digit string, without its sign; saturated well above the limit.
      const uint32_t d = static_cast<uint32_t>(p[i] - '0');
      exponent = state == S8 ? std::min<uint32_t>(exponent * 10 + d, 100000) : d;
    }
    state = to;
    if (exponent > kExponentLimit) {
      if constexpr (rule == LimitRule::Reject) {
        last = state;
        state = R;
        break;
      } else {
        continue;
      }
    }
    collectEnd = i + 1;
  }
  return MachineRun{i, collectEnd, last, state == S9};
}

// The value of a collected text whose conversion reported a range error: the digits are not all
// zero, so the decimal position of the first significant digit tells overflow from underflow.
double OutOfRangeValue(std::string_view mantissa, long exponent) {
  long lead = 0;  // power of ten of the first significant digit, before the exponent
  size_t point = mantissa.find_first_of(".,");
  if (point == std::string_view::npos) point = mantissa.size();
  for (size_t k = 0; k < mantissa.size(); ++k) {
    const char ch = mantissa[k];
    if (ch >= '1' && ch <= '9') {
      lead = k < point ? static_cast<long>(point - k - 1) : -static_cast<long>(k - point);
      break;
    }
  }
  return lead + exponent >= 0 ? uc_MaxDouble : 0.0;
}

// Reads [digits][sep digits][E[sign]digits] exactly; a comma separator is read as a point.
double ConvertUnsigned(std::string_view num) {
  char local[128];
  std::string heap;
  const char* first = num.data();
  const char* last = first + num.size();
  if (const void* comma = std::memchr(first, ',', num.size())) {
    char* copy = local;
    if (num.size() > sizeof(local)) {
      heap.assign(num);
      copy = heap.data();
    } else {
      std::memcpy(local, first, num.size());
    }
    copy[static_cast<const char*>(comma) - first] = '.';
    first = copy;
    last = copy + num.size();
  }
  double value = 0.0;
  const std::errc ec = std::from_chars(first, last, value).ec;
  if (ec == std::errc::invalid_argument) return 0.0;  // a separator without digits reads as zero
  if (ec == std::errc::result_out_of_range) {
    const std::string_view all(first, static_cast<size_t>(last - first));
    const size_t e = all.find_first_of("Ee");
    long exponent = 0;
    if (e != std::string_view::npos) {
      size_t k = e + 1;
      const bool negative = k < all.size() && all[k] == '-';
      if (k < all.size() && (all[k] == '-' || all[k] == '+')) ++k;
      for (; k < all.size(); ++k) exponent = std::min(exponent * 10 + (all[k] - '0'), 100000L);
      if (negative) exponent = -exponent;
    }
    return OutOfRangeValue(all.substr(0, e), exponent);
  }
  return value;
}

// ---- Small helpers of the integer readers and writers ---------------------------------------------

size_t StartIndex(int& pos) {
  if (pos < 1) pos = 1;
  return static_cast<size_t>(pos) - 1;
}

// Skips blanks while the index is before the last character.
size_t SkipBlanks(std::string_view text, size_t i) {
  while (i + 1 < text.size() && text[i] == ' ') ++i;
  return i;
}

int DigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return 99;
}

int ScanBase(std::string_view text, int& pos, uint32_t base, bool dollar) {
  size_t i = SkipBlanks(text, StartIndex(pos));
  if (dollar && i == 0 && !text.empty() && text[0] == '$') i = 1;
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i]);
    if (d >= static_cast<int>(base)) break;
    if (value > (UINT32_MAX - static_cast<uint32_t>(d)) / base) break;  // would pass 32 bits
    value = value * base + static_cast<uint32_t>(d);
  }
  pos = static_cast<int>(i + 1);
  return static_cast<int>(value);
}

bool AllDigitsOf(std::string_view text, int base) {
  if (text.empty()) return false;
  for (const char ch : text)
    if (DigitValue(ch) >= base) return false;
  return true;
}

// Round to the nearest integer, halves to the even one, whatever the rounding mode.
double RoundHalfEven(double v) {
  const double r = std::round(v);  // halves away from zero
  if (std::fabs(v - std::trunc(v)) == 0.5 && std::fmod(r, 2.0) != 0.0) return r - std::copysign(1.0, v);
  return r;
}

std::string BitsToText(double value, int count, int maxCount, int bitsPerDigit) {
  if (!std::isfinite(value)) throw vcl::EInvalidOp("Invalid floating point operation");
  count = std::clamp(count, 1, maxCount);
  const double r = RoundHalfEven(value);
  uint32_t low;
  if (std::fabs(r) < 9.2e18) {
    low = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(r)));
  } else {
    double m = std::fmod(r, 4294967296.0);  // exact
    if (m < 0) m += 4294967296.0;
    low = static_cast<uint32_t>(m);
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint32_t mask = (1u << bitsPerDigit) - 1;
  std::string out(static_cast<size_t>(count), '0');
  for (int k = 0; k < count; ++k)  // the caps keep every shift below 32
    out[static_cast<size_t>(count - 1 - k)] = kDigits[(low >> (k * bitsPerDigit)) & mask];
  return out;
}

}  // namespace

// ---- Decimal texts --------------------------------------------------------------------------------

bool CheckFloatText(std::string_view Text, bool AllowExp, TDecPSep SepMode) {
  if (Text.empty()) return false;
  return RunMachine<LimitRule::Reject>(Text, 0, AllowExp, Resolve(SepMode)).Accepted;
}

// The common texts read in one pass: [blanks][sign]digits[.digits][E[sign]digits] with "." as the
// separator, an exponent within the limit, ended by the end of the text or a character that ends
// the number in every state the machine can be in there. The conversion finds the number's end
// itself, so the machine does not run. Anything else (a comma, a separator or letter E that would
// go on, a lone sign or point, an exponent past the limit, an out-of-range value) gives false and
// the machine decides.
bool ScanCommon(std::string_view Text, size_t Begin, bool AllowExp, SepSet Sep, int& Pos, double& Value) {
  if (Sep == kSepComma) return false;  // "." is no separator there, but the conversion would take it
  const char* p = Text.data();
  const char* const end = p + Text.size();
  const char* s = p + Begin;
  while (s < end && *s == ' ') ++s;
  bool negative = false;
  if (s < end && (*s == '+' || *s == '-')) negative = *s++ == '-';
  if (s == end || !((*s >= '0' && *s <= '9') || (*s == '.' && s + 1 < end && s[1] >= '0' && s[1] <= '9')))
    return false;
  double v = 0;
  const auto r = std::from_chars(s, end, v, AllowExp ? std::chars_format::general : std::chars_format::fixed);
  if (r.ec != std::errc()) return false;
  const char* stop = r.ptr;
  // The exponent, when one was read, must lie within the limit.
  const char* e = stop;
  while (e > s && e[-1] >= '0' && e[-1] <= '9') --e;
  const bool hasExponent = e > s && (e[-1] == '+' || e[-1] == '-' || e[-1] == 'e' || e[-1] == 'E');
  if (hasExponent) {
    if (stop - e > 4) return false;
    uint32_t x = 0;
    for (const char* k = e; k < stop; ++k) x = x * 10 + static_cast<uint32_t>(*k - '0');
    if (x > kExponentLimit) return false;
  } else if (stop < end) {
    // After mantissa digits a separator, or the letter E when exponents are read, goes on.
    const char c = *stop;
    if (c == '.' || c == ',' || (AllowExp && (c == 'e' || c == 'E'))) return false;
  }
  Pos = static_cast<int>(stop - p) + 1;
  Value = negative ? -v : v;
  return true;
}

long double ScanFloatText(std::string_view Text, bool AllowExp, TDecPSep SepMode, int& Pos) {
  const size_t begin = StartIndex(Pos);
  if (begin >= Text.size()) return 0;  // the end marker stops the machine at once, in R
  if (double v; ScanCommon(Text, begin, AllowExp, Resolve(SepMode), Pos, v)) return v;
  const MachineRun run = RunMachine<LimitRule::StopCollecting>(Text, begin, AllowExp, Resolve(SepMode));
  Pos = static_cast<int>(run.Stop + 1);
  if (!run.Accepted) return 0;

  size_t i = begin;
  while (Text[i] == ' ') ++i;  // an accepted text holds a digit or separator after its blanks
  bool negative = false;
  if (Text[i] == '+' || Text[i] == '-') negative = Text[i++] == '-';
  size_t end = run.CollectEnd;
  if (run.Last == S6)
    end -= 1;  // a trailing exponent letter: the mantissa alone
  else if (run.Last == S7)
    end -= 2;  // the letter and its sign
  double value = ConvertUnsigned(Text.substr(i, end - i));
  return negative ? -value : value;
}

bool CheckPlainDecimal(std::string_view Text, TDecPSep SepMode) {
  if (Text.empty()) return false;
  const auto& classes = kClasses[Resolve(SepMode)];
  // P0 start, P1 after sign, P2 after separator, P3 integer digits, P4 decimals; rejection returns.
  enum { P0, P1, P2, P3, P4 } state = P0;
  for (const char ch : Text) {
    const uint8_t c = classes[static_cast<unsigned char>(ch)];
    switch (state) {
      case P0:
        if (c == cSign) state = P1;
        else if (c == cSep) state = P2;
        else if (c == cDigit) state = P3;
        else return false;
        break;
      case P1:
      case P3:
        if (c == cSep) state = P2;
        else if (c == cDigit) state = P3;
        else return false;
        break;
      case P2:
      case P4:
        if (c == cDigit) state = P4;
        else return false;
        break;
    }
  }
  return true;
}

// ---- Integer texts --------------------------------------------------------------------------------

bool CheckIntText(std::string_view Text) {
  if (Text.empty()) return false;
  const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (!digit(Text[0]) && (Text.size() == 1 || (Text[0] != '+' && Text[0] != '-'))) return false;
  for (size_t k = 1; k < Text.size(); ++k)
    if (!digit(Text[k])) return false;
  return true;
}

int ScanIntText(std::string_view Text, int& Pos) {
  size_t i = SkipBlanks(Text, StartIndex(Pos));
  if (i >= Text.size()) return 0;
  bool negative = false;
  if (Text[i] == '-' || Text[i] == '+') negative = Text[i++] == '-';
  const uint32_t limit = negative ? 2147483648u : 2147483647u;
  uint32_t value = 0;
  for (; i < Text.size(); ++i) {
    const char ch = Text[i];
    if (ch < '0' || ch > '9') break;
    const uint32_t d = static_cast<uint32_t>(ch - '0');
    if (value > (limit - d) / 10) break;  // beyond the 32-bit range: not read
    value = value * 10 + d;
  }
  Pos = static_cast<int>(i + 1);
  return static_cast<int>(negative ? 0u - value : value);
}

bool CheckHexText(std::string_view Text) { return AllDigitsOf(Text, 16); }
bool CheckOctText(std::string_view Text) { return AllDigitsOf(Text, 8); }
bool CheckBinText(std::string_view Text) { return AllDigitsOf(Text, 2); }

int ScanHexText(std::string_view Text, int& Pos) { return ScanBase(Text, Pos, 16, true); }
int ScanOctText(std::string_view Text, int& Pos) { return ScanBase(Text, Pos, 8, false); }
int ScanBinText(std::string_view Text, int& Pos) { return ScanBase(Text, Pos, 2, false); }

// ---- Whole texts of the numeric fields --------------------------------------------------------------

namespace {

// Digits of one base after an optional prefix; at most MaxDigits of them and no more than 32 bits.
bool ConvertBase(std::string_view text, char prefix, size_t maxDigits, bool (*check)(std::string_view),
                 int (*scan)(std::string_view, int&), double& value) {
  if (text[0] == prefix) text.remove_prefix(1);
  if (text.empty()) return true;  // the prefix alone: the user is about to type the digits
  if (text.size() > maxDigits || !check(text)) return false;
  int pos = 1;
  const int bits = scan(text, pos);
  if (pos != static_cast<int>(text.size()) + 1) return false;  // an octal text beyond 32 bits
  value = static_cast<uint32_t>(bits);
  return true;
}

}  // namespace

bool ConvertNumString(std::string_view Text, TInFormat Format, TDecPSep SepMode, double& Value) {
  if (Text.empty()) return false;
  Value = 0;
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  Text.remove_prefix(first);
  if (Text.find(' ') != std::string_view::npos) return false;
  // Lower case by ASCII only: the runtime's locale has no say.
  std::string s(Text);
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');

  if (Format == itDynamic) {
    switch (s[0]) {
      case '$': Format = itHex; break;
      case '%': Format = itBin; break;
      case '&': Format = itOct; break;
      default: Format = itExp; break;
    }
  }
  int pos = 1;
  switch (Format) {
    case itHex: return ConvertBase(s, '$', 8, CheckHexText, ScanHexText, Value);
    case itOct: return ConvertBase(s, '&', 11, CheckOctText, ScanOctText, Value);
    case itBin: return ConvertBase(s, '%', 32, CheckBinText, ScanBinText, Value);
    case itInt: {
      const int v = ScanIntText(s, pos);
      if (pos != static_cast<int>(s.size()) + 1) return false;
      Value = v;
      return true;
    }
    case itExp: {
      // A number that ends in its exponent letter, or the letter and a sign, is still being typed.
      const size_t e = s.find('e');
      if (e != std::string::npos &&
          (e + 1 == s.size() || (e + 2 == s.size() && (s[e + 1] == '+' || s[e + 1] == '-'))))
        s.resize(e);
      [[fallthrough]];
    }
    default: {
      const long double v = ScanFloatText(s, Format == itExp, SepMode, pos);
      if (pos != static_cast<int>(s.size()) + 1) return false;
      Value = static_cast<double>(v);
      return true;
    }
  }
}

// ---- Writing numbers ------------------------------------------------------------------------------

std::string FormatFixed(double Value, int Decimals) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  if (Decimals < 0) Decimals = 0;
  // Sign, 309 integer digits at most, point, decimals.
  std::string out(static_cast<size_t>(Decimals) + 320, '\0');
  const auto r = std::to_chars(out.data(), out.data() + out.size(), Value, std::chars_format::fixed, Decimals);
  out.resize(static_cast<size_t>(r.ptr - out.data()));
  if (out[0] == '-' && out.find_first_of("123456789") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string FormatScientific(double Value, int Width) {
  const bool narrow = Width < 7;
  const size_t length = narrow ? 6 : static_cast<size_t>(Width);
  if (!std::isfinite(Value)) return std::string(length, '*');
  const int decimals = narrow ? 0 : Width - 7;
  // "-d.ddd...e+dddd": sign, digit, point, decimals, letter, sign, up to three digits.
  std::string digits(static_cast<size_t>(decimals) + 16, '\0');
  const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(Value),
                               std::chars_format::scientific, decimals);
  const std::string_view text(digits.data(), static_cast<size_t>(r.ptr - digits.data()));
  const size_t e = text.find('e');
  const std::string_view exponent = text.substr(e + 1);  // sign and at least two digits
  if (exponent.size() > 3) return std::string(length, '*');
  std::string out;
  out.reserve(length);
  out += Value < 0 ? '-' : ' ';
  out += text.substr(0, e);
  if (!narrow && decimals == 0) out += '.';
  out += 'E';
  out += exponent;
  return out;
}

std::string IntToHexText(double Value, int Count) { return BitsToText(Value, Count, 8, 4); }
std::string IntToOctText(double Value, int Count) { return BitsToText(Value, Count, 11, 3); }
std::string IntToBinText(double Value, int Count) { return BitsToText(Value, Count, 32, 1); }

}  // namespace orv
