// Fuzz target for the numeric text rules: checkers and readers agree, readers stay inside the text,
// read values are finite and within ±uc_MaxDouble, the writers' texts read back, and the fields'
// whole-text check (ConvertNumString) agrees with the checker and reads what the field writes.
//
// Input: byte 0 chooses AllowExp (bit 0) and the separator mode (bits 1-2), byte 1 the start
// position (its value - 3), byte 2 the decimals and width of the writers; the rest is the text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numeric/orv_numio_text.h"

using namespace orv;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz_numio_text: %s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

void Require(bool ok, const char* what, std::string_view text) {
  if (!ok) Fail(what, text);
}

// A reader's Pos: from a start inside the text it moves forward at most to Length + 1; from a start
// past the end it stays.
void CheckPos(int start, int pos, std::string_view text, const char* who) {
  const int length = static_cast<int>(text.size());
  const int from = start < 1 ? 1 : start;
  if (from > length)
    Require(pos == from, who, text);
  else
    Require(pos >= from && pos <= length + 1, who, text);
}

bool IsDigitOf(char ch, int base) {
  int d = 99;
  if (ch >= '0' && ch <= '9') d = ch - '0';
  else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
  else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
  return d < base;
}

// The value of a text of digits of the base, saturated above 32 bits.
uint64_t DigitsValue(std::string_view digits, int base) {
  uint64_t v = 0;
  for (const char ch : digits) {
    const int d = ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
    v = v * base + d;
    if (v > 0xFFFFFFFFull) return 0x100000000ull;
  }
  return v;
}

void FloatRules(std::string_view text, bool allowExp, TDecPSep sep, int start, int form) {
  const bool valid = CheckFloatText(text, allowExp, sep);

  int pos = start;
  const long double any = ScanFloatText(text, allowExp, sep, pos);
  CheckPos(start, pos, text, "ScanFloatText Pos out of the text");
  Require(std::isfinite(any) && std::fabs(any) <= uc_MaxDouble, "ScanFloatText value out of range", text);

  pos = 1;
  const long double v = ScanFloatText(text, allowExp, sep, pos);
  CheckPos(1, pos, text, "ScanFloatText Pos out of the text");
  if (!valid) return;

  // What the checker accepts, the reader reads; the number ends where the reader stopped, so the
  // text cut there reads the same.
  Require(std::isfinite(v) && std::fabs(v) <= uc_MaxDouble, "accepted text reads out of range", text);
  int cutPos = 1;
  const std::string cut(text.substr(0, static_cast<size_t>(pos - 1)));
  Require(ScanFloatText(cut, allowExp, sep, cutPos) == v && cutPos == pos, "cut text reads differently", text);

  const double d = static_cast<double>(v);
  const std::string fixed = FormatFixed(d, form % 20);
  Require(CheckPlainDecimal(fixed, sepPoint), "FormatFixed text is not a plain decimal", fixed);
  int fixedPos = 1;
  const long double back = ScanFloatText(fixed, false, sepPoint, fixedPos);
  Require(fixedPos == static_cast<int>(fixed.size()) + 1, "FormatFixed text not wholly read", fixed);
  const long double tolerance = 0.5L * std::pow(10.0L, -(form % 20)) + std::fabs(v) * 0x1p-50L;
  Require(std::fabs(back - v) <= tolerance, "FormatFixed text reads back too far off", fixed);

  const int width = form % 32 - 2;
  const std::string sci = FormatScientific(d, width);
  Require(sci.size() == static_cast<size_t>(width < 7 ? 6 : width), "FormatScientific width", sci);
  if (sci[0] != '*') Require(CheckFloatText(sci, true, sepPoint), "FormatScientific text rejected", sci);
  const std::string exact = FormatScientific(d, 23);
  int exactPos = 1;
  if (exact[0] != '*')
    Require(ScanFloatText(exact, true, sepPoint, exactPos) == d, "17 digits do not read back", exact);
}

// A plain decimal with a digit or a separator is a decimal number that the reader reads whole.
void PlainRules(std::string_view text, TDecPSep sep) {
  if (!CheckPlainDecimal(text, sep) || text == "+" || text == "-") return;
  for (const bool allowExp : {false, true}) {
    Require(CheckFloatText(text, allowExp, sep), "plain decimal rejected by CheckFloatText", text);
    int pos = 1;
    ScanFloatText(text, allowExp, sep, pos);
    Require(pos == static_cast<int>(text.size()) + 1, "plain decimal not wholly read", text);
  }
}

void IntRules(std::string_view text, int start) {
  int pos = start;
  ScanIntText(text, pos);
  CheckPos(start, pos, text, "ScanIntText Pos out of the text");

  if (!CheckIntText(text)) return;
  // Exact value with saturation, then: in range it is read whole, out of range it is not.
  const bool negative = text[0] == '-';
  const std::string_view digits = text.substr(text[0] == '-' || text[0] == '+' ? 1 : 0);
  int64_t magnitude = 0;
  for (const char ch : digits) magnitude = std::min<int64_t>(magnitude * 10 + (ch - '0'), int64_t(1) << 40);
  const int64_t want = negative ? -magnitude : magnitude;
  pos = 1;
  const int got = ScanIntText(text, pos);
  if (want >= INT32_MIN && want <= INT32_MAX)
    Require(got == want && pos == static_cast<int>(text.size()) + 1, "ScanIntText misreads", text);
  else
    Require(pos <= static_cast<int>(text.size()), "ScanIntText read an out-of-range text whole", text);
}

void BaseRules(std::string_view text, int start, int base, bool (*check)(std::string_view),
               int (*scan)(std::string_view, int&), std::string (*write)(double, int), int count) {
  int pos = start;
  scan(text, pos);
  CheckPos(start, pos, text, "base scanner Pos out of the text");

  bool allDigits = !text.empty();
  for (const char ch : text) allDigits = allDigits && IsDigitOf(ch, base);
  Require(check(text) == allDigits, "base checker disagrees", text);
  if (!allDigits) return;
  const uint64_t want = DigitsValue(text, base);
  pos = 1;
  const int got = scan(text, pos);
  if (want <= 0xFFFFFFFFull) {
    Require(got == static_cast<int32_t>(static_cast<uint32_t>(want)) && pos == static_cast<int>(text.size()) + 1,
            "base scanner misreads", text);
    const std::string written = write(got, count);
    int writtenPos = 1;
    Require(scan(written, writtenPos) == got, "written digits read back differently", written);
  } else {
    Require(pos <= static_cast<int>(text.size()), "base scanner read past 32 bits", text);
  }
}

// The exponent digits of a decimal text, saturated; 0 without an exponent.
long ExponentDigits(std::string_view text) {
  const size_t e = text.find_first_of("eE");
  if (e == std::string_view::npos) return 0;
  long v = 0;
  for (size_t k = e + 1; k < text.size(); ++k)
    if (text[k] >= '0' && text[k] <= '9') v = std::min(v * 10 + (text[k] - '0'), 100000L);
  return v;
}

// What a field reads from the text it shows: its first comma as a point, in point mode.
bool FieldRead(std::string text, TInFormat format, double& value) {
  const size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  if (!text.empty() && text.back() == '.') text += '0';
  return ConvertNumString(text, format, sepPoint, value);
}

void ConvertRules(std::string_view text, TDecPSep sep, int form) {
  static constexpr TInFormat kFormats[] = {itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic};
  const size_t first = text.find_first_not_of(' ');
  const std::string_view rest = first == std::string_view::npos ? std::string_view() : text.substr(first);
  for (const TInFormat format : kFormats) {
    double v = -1;
    const bool ok = ConvertNumString(text, format, sep, v);
    if (text.empty()) {
      Require(!ok && v == -1, "an empty text converted", text);
      continue;
    }
    if (!ok) continue;
    Require(std::isfinite(v) && std::fabs(v) <= uc_MaxDouble, "converted value out of range", text);
    // A field showing this text reads the same value from it.
    double shown = -1;
    Require(FieldRead(std::string(text), format, shown) && shown == v, "the field reads its text differently", text);

    TInFormat f = format;
    if (f == itDynamic && !rest.empty())
      f = rest[0] == '$' ? itHex : rest[0] == '%' ? itBin : rest[0] == '&' ? itOct : itExp;
    if (f == itHex || f == itOct || f == itBin) {
      Require(v >= 0 && v <= 4294967295.0 && v == std::floor(v), "base value not an unsigned 32-bit number", text);
    } else if (f == itInt) {
      Require(v >= INT32_MIN && v <= INT32_MAX && v == std::floor(v), "itInt value not a 32-bit integer", text);
    } else {
      // A converted decimal text is one that the checker accepts, except for a start that is still
      // being typed (nothing but a sign, perhaps with an exponent letter and sign after it) and
      // exponent digits past the limit, which the reader reads without using.
      const bool exp = f == itExp;
      std::string_view number = rest;
      if (exp) {
        const size_t e = number.find_first_of("eE");
        if (e != std::string_view::npos && (e + 1 == number.size() || (e + 2 == number.size() &&
                                                                       (number[e + 1] == '+' || number[e + 1] == '-'))))
          number = number.substr(0, e);
      }
      const bool typingStart = number.empty() || number == "+" || number == "-";
      Require(typingStart || CheckFloatText(rest, exp, sep) || (exp && ExponentDigits(rest) > 4200),
              "ConvertNumString took a text CheckFloatText refuses", text);
    }
  }

  // The texts a field writes for a value, read back in their own format.
  int pos = 1;
  const double d = static_cast<double>(ScanFloatText(text, true, sepPoint, pos));
  const std::string written[] = {FormatFixed(d, form % 9), FormatScientific(d, 12), IntToHexText(d, 8),
                                 IntToOctText(d, 8), IntToBinText(d, 8)};
  const TInFormat formats[] = {itFloat, itExp, itHex, itOct, itBin};
  for (size_t k = 0; k < 5; ++k) {
    if (written[k][0] == '*') continue;
    double back = 0;
    Require(ConvertNumString(written[k], formats[k], sepPoint, back), "a written text is refused", written[k]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t mode = size > 0 ? data[0] : 0;
  const int start = size > 1 ? data[1] - 3 : 1;
  const int form = size > 2 ? data[2] : 8;
  // A view of exactly the input bytes, so that a read past the end is an out-of-bounds read.
  const std::string_view text =
      size > 3 ? std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3) : std::string_view();

  const bool allowExp = (mode & 1) != 0;
  const TDecPSep sep = static_cast<TDecPSep>((mode >> 1) & 3);
  FloatRules(text, allowExp, sep, start, form);
  PlainRules(text, sep);
  IntRules(text, start);
  BaseRules(text, start, 16, CheckHexText, ScanHexText, IntToHexText, 8);
  BaseRules(text, start, 8, CheckOctText, ScanOctText, IntToOctText, 11);
  BaseRules(text, start, 2, CheckBinText, ScanBinText, IntToBinText, 32);
  ConvertRules(text, sep, form);
  return 0;
}
