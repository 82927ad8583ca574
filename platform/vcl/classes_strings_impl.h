// What the string-list sources share: their comparisons and the stable sort of positions.
#pragma once

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

namespace vcl {

int CompareFolded(std::string_view a, std::string_view b);
int CompareBytes(std::string_view a, std::string_view b);

// A stable merge sort of the positions 0..n-1 by compare. Whatever compare answers, the sort stays
// within bounds and ends, so a faulty user comparison cannot corrupt memory.
template <class Compare>
std::vector<int> StableOrder(size_t n, Compare compare) {
  std::vector<int> a(n);
  std::iota(a.begin(), a.end(), 0);
  std::vector<int> tmp(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n);
      size_t hi = std::min(lo + 2 * width, n);
      size_t i = lo;
      size_t j = mid;
      size_t k = lo;
      if (mid < hi && compare(a[mid - 1], a[mid]) <= 0) {
        std::copy(a.begin() + lo, a.begin() + hi, tmp.begin() + lo);
        continue;
      }
      while (i < mid && j < hi) tmp[k++] = compare(a[j], a[i]) < 0 ? a[j++] : a[i++];
      while (i < mid) tmp[k++] = a[i++];
      while (j < hi) tmp[k++] = a[j++];
    }
    a.swap(tmp);
  }
  return a;
}

}  // namespace vcl
