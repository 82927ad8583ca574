// The edit's character steps over UTF-8 text, shared by its editing and its layout sources.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "vcl/sysutils.h"

namespace vcl::editsteps {

constexpr int kMarginX = 2;

// ---------------------------------------------------------------------------------------------
// Character steps

inline bool IsCont(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Decodes the character at Pos exactly as the font engine steps through text: a malformed byte, or
// a lead byte with the valid part of its sequence, stands for U+FFFD. Len gets the bytes taken.
inline char32_t DecodeAt(std::string_view s, int pos, int& len) {
  auto at = [&](int i) { return static_cast<unsigned char>(s[static_cast<size_t>(i)]); };
  const int n = static_cast<int>(s.size());
  const unsigned char b0 = at(pos);
  len = 1;
  if (b0 < 0x80) return b0;
  int need;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < need; ++k, lo = 0x80, hi = 0xBF) {
    if (pos + len >= n) return 0xFFFD;
    unsigned char b = at(pos + len);
    if (b < lo || b > hi) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++len;
  }
  return cp;
}

inline char32_t CharAt(std::string_view s, int pos) {
  int len;
  return DecodeAt(s, pos, len);
}

inline int NextChar(std::string_view s, int pos) {
  if (pos >= static_cast<int>(s.size())) return static_cast<int>(s.size());
  int len;
  DecodeAt(s, pos, len);
  return pos + len;
}

// Every byte that is not a continuation byte starts a character, and a sequence holds at most
// three continuation bytes, so the start of the character before Pos lies at most four bytes back.
inline int PrevChar(std::string_view s, int pos) {
  if (pos <= 0) return 0;
  int c = pos - 1;
  int steps = 0;
  while (c > 0 && IsCont(s[static_cast<size_t>(c)]) && steps < 3) --c, ++steps;
  if (IsCont(s[static_cast<size_t>(c)])) return pos - 1;
  int prev = c;
  for (int p = c; p < pos; p = NextChar(s, p)) prev = p;
  return prev;
}

inline bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }
inline bool IsBreakChar(char32_t c) { return c == U'\r' || c == U'\n'; }
inline bool IsSpaceLike(char32_t c) { return IsBlank(c) || IsBreakChar(c); }

// Length of the line break at Pos: 2 for "\r\n", 1 for a lone "\r" or "\n", else 0.
inline int BreakLength(std::string_view s, int pos) {
  const int n = static_cast<int>(s.size());
  if (pos >= n) return 0;
  if (s[static_cast<size_t>(pos)] == '\r') return pos + 1 < n && s[static_cast<size_t>(pos) + 1] == '\n' ? 2 : 1;
  return s[static_cast<size_t>(pos)] == '\n' ? 1 : 0;
}

// Caret steps treat "\r\n" as one.
inline int NextCaret(std::string_view s, int pos) { return BreakLength(s, pos) == 2 ? pos + 2 : NextChar(s, pos); }

inline int PrevCaret(std::string_view s, int pos) {
  if (pos >= 2 && s[static_cast<size_t>(pos) - 1] == '\n' && s[static_cast<size_t>(pos) - 2] == '\r') return pos - 2;
  return PrevChar(s, pos);
}

inline std::string Repeat(char32_t Ch, int Count) {
  std::string one = Utf8FromChar(Ch), s;
  s.reserve(one.size() * static_cast<size_t>(std::max(Count, 0)));
  for (int i = 0; i < Count; ++i) s += one;
  return s;
}

}  // namespace vcl::editsteps
