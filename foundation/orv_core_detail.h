// What the foundation units share inside: ANSI case folding and the number reading of sort keys.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orv::detail {

// Maps each byte of the Windows-1252 code page to its lower-case letter, other bytes to themselves.
extern const std::array<uint8_t, 256> kAnsiFold;

// Compares a and b with letters folded to lower case: < 0, 0 or > 0.
inline int CompareFolded(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t x = kAnsiFold[static_cast<uint8_t>(a[i])];
    uint8_t y = kAnsiFold[static_cast<uint8_t>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Reads s as a number for sorting: without leading and trailing blanks, an optional sign, digits
// with at most one "." or "," and an optional exponent. Values beyond the Double range read as
// infinities, values below it as zero. False when s is no such number.
bool ReadSortNumber(std::string_view s, double& value);

}  // namespace orv::detail
