// The runtime library: format settings, integer texts, strings and the ANSI code page.
#include "vcl/sysutils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

namespace vcl {

// The one shared settings object that routines without a TFormatSettings argument read; it starts
// with the defaults the struct's member initializers give.
TFormatSettings FormatSettings;

// ---------------------------------------------------------------------------------------------
// Integers

namespace detail {

// std::to_chars writes no terminator, so the string is built from the written range up to r.ptr;
// 24 bytes hold the longest 64-bit decimal, the 20 characters of the minimum value.
std::string SignedToStr(int64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string UnsignedToStr(uint64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// std::to_chars emits lower-case hex digits, so they are upper-cased afterwards. Zero padding only
// ever lengthens the text, and requests above 4096 digits are ignored. Example: 255 with 4 digits
// gives "ff", then "FF", then "00FF".
std::string HexOf(uint64_t value, int digits) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
  std::string text(buf, r.ptr);
  for (char& c : text) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  if (digits > static_cast<int>(text.size()) && digits <= 4096)
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

}  // namespace detail

namespace {

// Reads an integer text into a 64-bit pattern. `bits` is the width of the result type: decimal
// values must fit it as signed numbers, hexadecimal ones as unsigned patterns.
bool ParseInteger(std::string_view s, int bits, int64_t& out) {
  // Only leading blanks are skipped; a trailing blank makes the from_chars end check below fail.
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  // The sign is recorded as a flag and applied to the magnitude later, so "-" followed by "$" or
  // "0x" is accepted.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t magnitude = 0;
  const char* first = s.data() + i;
  const char* last = s.data() + s.size();
  auto r = std::from_chars(first, last, magnitude, base);
  // The whole rest must be digits of the base; a partial parse or an out-of-range magnitude is
  // refused.
  if (r.ec != std::errc() || r.ptr != last) return false;
  // from_chars accepts no sign itself, so a second sign or a blank after the sign fails above.
  const uint64_t signedLimit = bits == 64 ? uint64_t(INT64_MAX) : uint64_t(INT32_MAX);
  const uint64_t patternLimit = bits == 64 ? UINT64_MAX : uint64_t(UINT32_MAX);
  if (base == 10) {
    // Negative decimals may reach one past the signed maximum. For example, "-2147483648" at 32
    // bits has magnitude 2147483648, which equals INT32_MAX + 1 and is allowed.
    if (magnitude > signedLimit + (negative ? 1 : 0)) return false;
  } else if (magnitude > patternLimit) {
    return false;
  }
  // Negation in unsigned arithmetic gives the two's-complement pattern. At 32 bits only the low 32
  // bits are kept and sign-extended, so "$FFFFFFFF" becomes -1 and "-2147483648" becomes
  // INT32_MIN.
  uint64_t pattern = negative ? (0 - magnitude) : magnitude;
  if (bits == 32)
    out = static_cast<int32_t>(static_cast<uint32_t>(pattern));
  else
    out = static_cast<int64_t>(pattern);
  return true;
}

[[noreturn]] void RaiseNotInteger(std::string_view s) {
  throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

}  // namespace

// ParseInteger with 32 bits has already sign-extended a 32-bit value, so narrowing to int keeps it
// unchanged.
bool TryStrToInt(std::string_view s, int& value) {
  int64_t v;
  if (!ParseInteger(s, 32, v)) return false;
  value = static_cast<int>(v);
  return true;
}

bool TryStrToInt64(std::string_view s, int64_t& value) { return ParseInteger(s, 64, value); }

// The raising forms report the text exactly as given, untrimmed, in the message.
int StrToInt(std::string_view s) {
  int v;
  if (!TryStrToInt(s, v)) RaiseNotInteger(s);
  return v;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) RaiseNotInteger(s);
  return v;
}

int StrToIntDef(std::string_view s, int defaultValue) {
  int v;
  return TryStrToInt(s, v) ? v : defaultValue;
}

int64_t StrToInt64Def(std::string_view s, int64_t defaultValue) {
  int64_t v;
  return TryStrToInt64(s, v) ? v : defaultValue;
}

// The product is formed in 128 bits so that no pair of ints overflows. Rounding adds half the
// divisor: (2·num + den) / (2·den). For example, MulDiv(5, 1, 2) gives (10 + 2) / 4 = 3, and
// MulDiv(-5, 1, 2) gives -3.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  __int128 product = static_cast<__int128>(a) * b;
  bool negative = (product < 0) != (c < 0);
  unsigned __int128 num = product < 0 ? -product : product;
  unsigned __int128 den = c < 0 ? -static_cast<__int128>(c) : c;
  unsigned __int128 q = (2 * num + den) / (2 * den);
  // A negative result may reach 2147483648, which maps to INT32_MIN.
  if (q > static_cast<unsigned __int128>(INT32_MAX) + (negative ? 1 : 0)) return -1;
  return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

// ---------------------------------------------------------------------------------------------
// UTF-8 and the ANSI code page

namespace {

// Windows-1252 bytes 0x80..0x9F; the five undefined ones map to the C1 control of that number.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr uint32_t kInvalid = 0xFFFFFFFF;

// Decodes one well-formed UTF-8 sequence at s[i]; returns kInvalid (and length 1) otherwise.
uint32_t DecodeUtf8(std::string_view s, std::size_t i, std::size_t& length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  length = 1;
  if (b0 < 0x80) return b0;
  int extra;
  uint32_t cp;
  uint32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
    minimum = 0x10000;
  } else {
    return kInvalid;
  }
  // The last continuation byte sits at i + extra, which must lie inside s.
  if (i + extra >= s.size()) return kInvalid;
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  length = static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Standard UTF-8 encoding with no validation: callers pass only decoded or table values. Example:
// 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The ANSI byte of a code point, or '?' when the code page lacks it.
char AnsiOf(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int k = 0; k < 32; ++k)
    if (kHighControls[k] == cp) return static_cast<char>(0x80 + k);
  return '?';
}

uint32_t CodePointOfAnsi(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : b;
}

// Case partners within the ANSI code page's repertoire.
uint32_t UpperOf(uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
  switch (cp) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    default: return cp;
  }
}

uint32_t LowerOf(uint32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  switch (cp) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return cp;
  }
}

template <typename Map>
std::string MapUtf8(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(map(b));
      ++i;
      continue;
    }
    std::size_t len;
    uint32_t cp = DecodeUtf8(s, i, len);
    if (cp == kInvalid)
      out += s[i];  // malformed bytes pass through untouched
    else
      AppendUtf8(out, map(cp));
    i += len;
  }
  return out;
}

// The code points of a UTF-8 text one by one; a malformed byte reads as a value above Unicode.
struct CodePointReader {
  std::string_view s;
  std::size_t i = 0;
  bool Done() const { return i >= s.size(); }
  uint32_t Next() {
    std::size_t len;
    uint32_t cp = DecodeUtf8(s, i, len);
    // Offsetting above 0x10FFFF keeps different malformed bytes distinct from each other and
    // orders them after every real code point.
    if (cp == kInvalid) cp = 0x110000 + static_cast<unsigned char>(s[i]);
    i += len;
    return cp;
  }
};

template <typename Fold>
int CompareCodePoints(std::string_view a, std::string_view b, Fold fold) {
  CodePointReader ra{a}, rb{b};
  while (!ra.Done() && !rb.Done()) {
    uint32_t x = fold(ra.Next());
    uint32_t y = fold(rb.Next());
    if (x != y) return x < y ? -1 : 1;
  }
  if (ra.Done() && rb.Done()) return 0;
  return ra.Done() ? -1 : 1;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

// Each malformed byte becomes its own '?', because DecodeUtf8 consumes one byte on failure.
std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t len;
    uint32_t cp = DecodeUtf8(utf8, i, len);
    out += cp == kInvalid ? '?' : AnsiOf(cp);
    i += len;
  }
  return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  // The reserve is only a starting capacity; bytes from 0x80 upward grow to two or three UTF-8
  // bytes.
  out.reserve(ansi.size() + ansi.size() / 4);
  for (char c : ansi) AppendUtf8(out, CodePointOfAnsi(static_cast<unsigned char>(c)));
  return out;
}

// The text is converted first and cut afterwards, so the limit counts ANSI bytes. For example, 200
// "é" characters take 400 UTF-8 bytes but only 200 ANSI bytes, so nothing is cut.
std::string ToShortString(std::string_view utf8) {
  std::string ansi = Utf8ToAnsi(utf8);
  if (ansi.size() > ShortStringMaxLength) ansi.resize(ShortStringMaxLength);
  return ansi;
}

std::string FromShortString(std::string_view ansi) {
  return AnsiToUtf8(ansi.substr(0, std::min(ansi.size(), ShortStringMaxLength)));
}

// ---------------------------------------------------------------------------------------------
// Case and comparison

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AnsiUpperCase(std::string_view s) { return MapUtf8(s, UpperOf); }
std::string AnsiLowerCase(std::string_view s) { return MapUtf8(s, LowerOf); }

int CompareStr(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Bytes are compared as unsigned after ASCII upper-casing, so bytes from 0x80 upward sort after
// letters. For example, "ab" against "ABC" gives -1.
int CompareText(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(AsciiUpper(a[i]));
    unsigned char y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameStr(std::string_view a, std::string_view b) { return a == b; }
bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

int AnsiCompareStr(std::string_view a, std::string_view b) {
  return CompareCodePoints(a, b, [](uint32_t cp) { return cp; });
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  return CompareCodePoints(a, b, UpperOf);
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

// ---------------------------------------------------------------------------------------------
// Editing

namespace {
// The comparison is unsigned, so UTF-8 bytes from 0x80 upward are never trimmed.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string Trim(std::string_view s) {
  std::size_t first = 0, last = s.size();
  while (first < last && IsTrimmed(s[first])) ++first;
  while (last > first && IsTrimmed(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}

std::string TrimLeft(std::string_view s) {
  std::size_t first = 0;
  while (first < s.size() && IsTrimmed(s[first])) ++first;
  return std::string(s.substr(first));
}

std::string TrimRight(std::string_view s) {
  std::size_t last = s.size();
  while (last > 0 && IsTrimmed(s[last - 1])) --last;
  return std::string(s.substr(0, last));
}

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

int PosEx(std::string_view sub, std::string_view s, int offset) {
  // offset is 1-based; an offset equal to the length still searches the last byte. Example:
  // PosEx("b", "abc", 2) searches from index 1 and returns 2.
  if (sub.empty() || offset < 1 || static_cast<std::size_t>(offset) > s.size()) return 0;
  std::size_t at = s.find(sub, static_cast<std::size_t>(offset) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Only index is clamped to 1; count is then cut at the end. For example, Copy("hello", 4, 10)
// gives "lo", and Copy("hello", 0, 2) gives "he".
std::string Copy(std::string_view s, int index, int count) {
  if (index < 1) index = 1;
  if (count < 1 || static_cast<std::size_t>(index) > s.size()) return std::string();
  std::size_t start = static_cast<std::size_t>(index) - 1;
  std::size_t n = std::min(static_cast<std::size_t>(count), s.size() - start);
  return std::string(s.substr(start, n));
}

void Delete(std::string& s, int index, int count) {
  // Unlike Copy, an index below 1 deletes nothing.
  if (index < 1 || count < 1 || static_cast<std::size_t>(index) > s.size()) return;
  std::size_t start = static_cast<std::size_t>(index) - 1;
  s.erase(start, std::min(static_cast<std::size_t>(count), s.size() - start));
}

void Insert(std::string_view source, std::string& s, int index) {
  if (index < 1) index = 1;
  // After clamping, index - 1 is at least 0; an index beyond the end appends.
  std::size_t at = std::min(static_cast<std::size_t>(index) - 1, s.size());
  s.insert(at, source);
}

std::string StringOfChar(char c, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, TReplaceFlags flags) {
  // An empty pattern would match at every position without advancing i, so the loop below would
  // never end.
  if (oldPattern.empty()) return std::string(s);
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  auto matchesAt = [&](std::size_t at) {
    if (at + oldPattern.size() > s.size()) return false;
    for (std::size_t k = 0; k < oldPattern.size(); ++k) {
      char a = s[at + k], b = oldPattern[k];
      if (ignoreCase ? AsciiUpper(a) != AsciiUpper(b) : a != b) return false;
    }
    return true;
  };
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  bool replaced = false;
  // The scan runs left to right, and after a replacement it skips the whole match, so matches
  // never overlap and inserted text is never scanned again. Example: "aaa" with "aa" replaced by
  // "b" under rfReplaceAll gives "ba".
  while (i < s.size()) {
    if ((!replaced || flags.Contains(rfReplaceAll)) && matchesAt(i)) {
      out += newPattern;
      i += oldPattern.size();
      replaced = true;
    } else {
      out += s[i++];
    }
  }
  return out;
}

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

std::string AnsiQuotedStr(std::string_view s, char quote) {
  std::string out;
  out.reserve(s.size() + 2);
  out += quote;
  for (char c : s) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
  return out;
}

// Everything after the closing quote is dropped: "'a''b'c" gives "a'b". A single quote with
// nothing after it gives an empty result.
std::string AnsiDequotedStr(std::string_view s, char quote) {
  if (s.empty() || s[0] != quote) return std::string(s);
  std::string out;
  std::size_t i = 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        out += quote;
        i += 2;
        continue;
      }
      break;
    }
    out += s[i++];
  }
  return out;
}

int LastDelimiter(std::string_view delimiters, std::string_view s) {
  // An empty delimiters set matches nothing, so the result is 0.
  std::size_t at = s.find_last_of(delimiters);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool IsDelimiter(std::string_view delimiters, std::string_view s, int index) {
  if (index < 1 || static_cast<std::size_t>(index) > s.size()) return false;
  return delimiters.find(s[static_cast<std::size_t>(index) - 1]) != std::string_view::npos;
}

}  // namespace vcl
