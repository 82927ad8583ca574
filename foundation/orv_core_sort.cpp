// Base services: the sort of TStringArray. Keys are read once per row; rows are ordered by a stable
// radix sort on a 64-bit key (the number, or the first eight case-folded bytes of the text) and runs
// of equal keys are then settled by the full comparison, secondary column included.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/orv_core.h"
#include "foundation/orv_core_detail.h"

namespace orv {

namespace detail {

bool ReadSortNumber(std::string_view s, double& value) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  if (b == e) return false;

  char small[288];
  std::string large;
  char* buf = small;
  if (e - b + 1 > sizeof small) {
    large.resize(e - b + 1);
    buf = large.data();
  }
  size_t n = 0, i = b;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';

  // The decimal magnitude tells an overflow from an underflow when the conversion gives up.
  long magnitude = 0;
  bool nonZero = false, point = false;
  size_t digits = 0;
  for (; i < e; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (!point) {
        if (nonZero) ++magnitude;
        else if (c != '0') nonZero = true, magnitude = 1;
      } else if (!nonZero) {
        if (c == '0') --magnitude;
        else nonZero = true;
      }
      buf[n++] = c;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
      buf[n++] = '.';
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < e) {
    if (s[i] != 'e' && s[i] != 'E') return false;
    buf[n++] = 'e';
    ++i;
    bool expNegative = false;
    if (i < e && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      buf[n++] = s[i++];
    }
    long exponent = 0;
    size_t expDigits = 0;
    for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) {
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000L);
      buf[n++] = s[i];
    }
    if (expDigits == 0 || i < e) return false;
    magnitude += expNegative ? -exponent : exponent;
  }
  auto r = std::from_chars(buf, buf + n, value);
  if (r.ec == std::errc::result_out_of_range) value = magnitude > 0 ? HUGE_VAL : 0.0;
  else if (r.ec != std::errc() || r.ptr != buf + n) return false;
  if (negative) value = -value;
  return true;
}

}  // namespace detail

namespace {

enum : uint8_t { kEmpty, kNumber, kText };

struct TSortKey {
  double Num;
  const char* Text;
  uint32_t Len;
  uint8_t Cls;
};

struct TEntry {
  uint64_t Key;
  uint32_t Row;
};

void MakeKey(std::string_view t, TSortKey& k) {
  k.Text = t.data();
  k.Len = static_cast<uint32_t>(t.size());
  k.Num = 0;
  if (t.empty()) k.Cls = kEmpty;
  else k.Cls = detail::ReadSortNumber(t, k.Num) ? kNumber : kText;
}

// Maps a Double onto an unsigned integer of the same order (-0 and +0 alike).
uint64_t NumberKey(double d) {
  if (d == 0) d = 0;
  auto u = std::bit_cast<uint64_t>(d);
  return (u >> 63) ? ~u : (u | (uint64_t{1} << 63));
}

uint64_t TextKey(const TSortKey& k) {
  uint64_t key = 0;
  for (uint32_t i = 0; i < 8; ++i)
    key = (key << 8) | (i < k.Len ? detail::kAnsiFold[static_cast<uint8_t>(k.Text[i])] : 0);
  return key;
}

int CompareKeys(const TSortKey& a, const TSortKey& b) {
  if (a.Cls != b.Cls) return a.Cls < b.Cls ? -1 : 1;
  if (a.Cls == kNumber) return a.Num < b.Num ? -1 : (a.Num > b.Num ? 1 : 0);
  if (a.Cls == kText) {
    std::string_view x(a.Text, a.Len), y(b.Text, b.Len);
    int c = detail::CompareFolded(x, y);
    if (c != 0) return c;
    c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return 0;
}

// Stable LSD radix sort on Key, eight bits per pass; passes in which every key has the same byte
// are skipped.
void RadixSort(TEntry* a, TEntry* tmp, size_t n) {
  if (n < 64) {
    std::stable_sort(a, a + n, [](const TEntry& x, const TEntry& y) { return x.Key < y.Key; });
    return;
  }
  static thread_local size_t count[8][256];
  std::memset(count, 0, sizeof count);
  for (size_t i = 0; i < n; ++i)
    for (int b = 0; b < 8; ++b) ++count[b][(a[i].Key >> (8 * b)) & 0xFF];
  TEntry* src = a;
  TEntry* dst = tmp;
  for (int b = 0; b < 8; ++b) {
    size_t* c = count[b];
    if (c[(src[0].Key >> (8 * b)) & 0xFF] == n) continue;
    size_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      size_t k = c[v];
      c[v] = sum;
      sum += k;
    }
    for (size_t i = 0; i < n; ++i) dst[c[(src[i].Key >> (8 * b)) & 0xFF]++] = src[i];
    std::swap(src, dst);
  }
  if (src != a) std::copy(src, src + n, a);
}

template <class Less>
void InsertionSort(TEntry* a, size_t n, Less less) {
  for (size_t i = 1; i < n; ++i) {
    TEntry v = a[i];
    size_t j = i;
    for (; j > 0 && less(v, a[j - 1]); --j) a[j] = a[j - 1];
    a[j] = v;
  }
}

}  // namespace

void TStringArray::Sort(int Col, int ColSec, bool Ascending) {
  const int cols = NrOfColumns();
  if (Col < 0 || Col > cols) return;
  const bool useSec = ColSec >= 0 && ColSec <= cols && ColSec != Col;
  const auto m = static_cast<size_t>(FNrRows);
  const bool substitute = static_cast<bool>(FOnBeforeSortExchange);

  std::vector<TSortKey> k1, k2;
  std::vector<std::string> sub1, sub2;
  std::vector<TEntry> ent, tmp;
  std::vector<int> order;
  try {
    k1.resize(m);
    if (useSec) k2.resize(m);
    if (substitute) {
      sub1.resize(m);
      if (useSec) sub2.resize(m);
    }
    ent.resize(m);
    tmp.resize(m);
    order.reserve(std::max(m, static_cast<size_t>(FCapacity)));
  } catch (const std::exception&) {
    throw EORVDStructError("Class TStringArray: cannot sort " + std::to_string(m) + " rows (out of memory)");
  }

  int lastPercent = -1;
  auto progress = [&](int percent) {
    if (FOnPercentDone && percent != lastPercent) {
      lastPercent = percent;
      FOnPercentDone(this, percent);
    }
  };

  // Keys, in stored order. A handler's key lives in sub1/sub2, which are never resized from here on.
  const TColumnStore& c1 = FCols[static_cast<size_t>(Col)];
  const TColumnStore* c2 = useSec ? &FCols[static_cast<size_t>(ColSec)] : nullptr;
  for (size_t s = 0; s < m; ++s) {
    std::string_view t1 = Cell(c1, static_cast<int>(s));
    std::string_view t2 = c2 ? Cell(*c2, static_cast<int>(s)) : std::string_view();
    if (substitute) {
      std::string text(t1);
      sub1[s] = text;
      FOnBeforeSortExchange(this, text, sub1[s]);
      t1 = sub1[s];
      if (c2) {
        text.assign(t2);
        sub2[s] = text;
        FOnBeforeSortExchange(this, text, sub2[s]);
        t2 = sub2[s];
      }
    }
    MakeKey(t1, k1[s]);
    if (c2) MakeKey(t2, k2[s]);
    if (FOnPercentDone) progress(static_cast<int>(s * 90 / m));
  }

  // Group by class (empty, numbers, text; reversed when descending), keeping stored order.
  size_t groupStart[3], groupSize[3] = {0, 0, 0};
  for (const TSortKey& k : k1) ++groupSize[k.Cls];
  const uint8_t classOrder[3] = {Ascending ? kEmpty : kText, kNumber, Ascending ? kText : kEmpty};
  size_t pos = 0;
  for (uint8_t cls : classOrder) {
    groupStart[cls] = pos;
    pos += groupSize[cls];
  }
  size_t fill[3] = {groupStart[0], groupStart[1], groupStart[2]};
  const uint64_t flip = Ascending ? 0 : ~uint64_t{0};
  for (size_t s = 0; s < m; ++s) {
    const TSortKey& k = k1[s];
    uint64_t key = k.Cls == kNumber ? NumberKey(k.Num) : (k.Cls == kText ? TextKey(k) : 0);
    ent[fill[k.Cls]++] = TEntry{key ^ flip, static_cast<uint32_t>(s)};
  }

  auto less = [&](const TEntry& a, const TEntry& b) {
    int c = CompareKeys(k1[a.Row], k1[b.Row]);
    if (c == 0 && useSec) c = CompareKeys(k2[a.Row], k2[b.Row]);
    return Ascending ? c < 0 : c > 0;
  };
  for (uint8_t cls : classOrder) {
    TEntry* g = ent.data() + groupStart[cls];
    const size_t n = groupSize[cls];
    RadixSort(g, tmp.data(), n);
    // Equal keys settle on the full texts and the secondary column.
    if (cls != kText && !useSec) continue;
    for (size_t i = 0; i < n;) {
      size_t j = i + 1;
      while (j < n && g[j].Key == g[i].Key) ++j;
      if (j - i > 16) std::stable_sort(g + i, g + j, less);
      else if (j - i > 1) InsertionSort(g + i, j - i, less);
      i = j;
    }
  }

  for (const TEntry& e : ent) order.push_back(static_cast<int>(e.Row));
  FOrder.swap(order);
  FOrderChecked = true;
  progress(100);
}

}  // namespace orv
