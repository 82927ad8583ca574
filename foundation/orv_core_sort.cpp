// Base services: the sort of TStringArray. Keys are read once per row, then rows are ordered by
// stable radix sorts, one 64-bit digit of the keys at a time.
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

// Head orders the key as far as 64 bits can: the number itself, or the first eight case-folded
// bytes of a text.
struct TSortKey {
  uint64_t Head;
  const char* Text;
  uint32_t Len;
  uint8_t Cls;
};

struct TEntry {
  uint64_t Key;
  uint32_t Row;
};

// Maps a Double onto an unsigned integer of the same order (-0 and +0 alike).
uint64_t NumberKey(double d) {
  if (d == 0) d = 0;
  auto u = std::bit_cast<uint64_t>(d);
  return (u >> 63) ? ~u : (u | (uint64_t{1} << 63));
}

// Eight bytes of t from byte `from` on, big-endian, zero-padded; folded to lower case when asked.
uint64_t Chunk(const TSortKey& k, uint32_t from, bool fold) {
  uint64_t key = 0;
  for (uint32_t i = from; i < from + 8; ++i) {
    uint8_t b = i < k.Len ? static_cast<uint8_t>(k.Text[i]) : 0;
    key = (key << 8) | (fold ? detail::kAnsiFold[b] : b);
  }
  return key;
}

void MakeKey(std::string_view t, TSortKey& k) {
  k.Text = t.data();
  k.Len = static_cast<uint32_t>(t.size());
  double num = 0;
  if (t.empty()) {
    k.Cls = kEmpty;
    k.Head = 0;
  } else if (detail::ReadSortNumber(t, num)) {
    k.Cls = kNumber;
    k.Head = NumberKey(num);
  } else {
    k.Cls = kText;
    k.Head = Chunk(k, 0, true);
  }
}

int CompareKeys(const TSortKey& a, const TSortKey& b) {
  if (a.Cls != b.Cls) return a.Cls < b.Cls ? -1 : 1;
  if (a.Head != b.Head) return a.Head < b.Head ? -1 : 1;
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
    for (size_t i = 1; i < n; ++i) {
      TEntry v = a[i];
      size_t j = i;
      for (; j > 0 && v.Key < a[j - 1].Key; --j) a[j] = a[j - 1];
      a[j] = v;
    }
    return;
  }
  size_t count[8][256] = {};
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

// The order of two rows is the lexicographic order of a sequence of 64-bit digits per sort column:
// its class; then the number, or the text as 32 case-folded chunks of eight bytes, its length and
// 32 chunks of its bytes. Zero padding plus the length digit give the same order as comparing the
// texts. Rows are radix-sorted by one digit at a time, and each run of equal digits by the next.
// Since the rows of a run agree on every earlier digit, they agree on the class of the column being
// read, so a digit means the same for all of them.
class TRunSorter {
 public:
  TRunSorter(const std::vector<TSortKey>& k1, const std::vector<TSortKey>& k2, bool ascending,
             TEntry* tmp)
      : FKeys{&k1, k2.empty() ? nullptr : &k2}, FFlip(ascending ? 0 : ~uint64_t{0}), FTmp(tmp) {}

  // Digits of one column: 0 class; 1 number or folded chunk 0 ... 32 folded chunk 31; 33 length;
  // 34 ... 65 byte chunks. kDone ends the column.
  static constexpr int kLength = 33, kRaw = 34, kDone = 66;

  void Sort(TEntry* a, size_t n, int col, int digit) {
    for (;;) {
      if (n < 2) return;
      const uint8_t cls = Class(a, col);
      if (digit == kDone || (digit > 0 && cls == kEmpty) || (digit > 1 && cls == kNumber)) {
        if (col == 0 && FKeys[1]) {
          col = 1;
          digit = 0;
          continue;
        }
        return;  // equal in every digit: stored order stays
      }
      if (n <= 16) {
        InsertionSort(a, n, col);
        return;
      }
      if (Class(a, col) == kText && digit > 0) digit = SkipPadding(a, n, col, digit);
      if (digit == kDone) continue;
      for (size_t i = 0; i < n; ++i) a[i].Key = Digit(a[i].Row, col, digit) ^ FFlip;
      RadixSort(a, FTmp, n);
      for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && a[j].Key == a[i].Key) ++j;
        if (j - i > 1) Sort(a + i, j - i, col, digit + 1);
        i = j;
      }
      return;
    }
  }

 private:
  uint8_t Class(const TEntry* a, int col) const { return (*FKeys[col])[a->Row].Cls; }

  uint64_t Digit(uint32_t row, int col, int digit) const {
    const TSortKey& k = (*FKeys[col])[row];
    if (digit == 0) return k.Cls;
    if (digit == 1) return k.Head;
    if (digit < kLength) return Chunk(k, 8 * static_cast<uint32_t>(digit - 1), true);
    if (digit == kLength) return k.Len;
    return Chunk(k, 8 * static_cast<uint32_t>(digit - kRaw), false);
  }

  // Chunks past the longest text of the run are zero for every row: jump over them.
  int SkipPadding(const TEntry* a, size_t n, int col, int digit) const {
    uint32_t longest = 0;
    for (size_t i = 0; i < n; ++i) longest = std::max(longest, (*FKeys[col])[a[i].Row].Len);
    if (digit < kLength && 8 * static_cast<uint32_t>(digit - 1) >= longest) return kLength;
    if (digit >= kRaw && 8 * static_cast<uint32_t>(digit - kRaw) >= longest) return kDone;
    return digit;
  }

  // Small runs: insertion sort with the full comparison from column `col` on (the rows agree on
  // everything before it).
  void InsertionSort(TEntry* a, size_t n, int col) const {
    auto less = [&](const TEntry& x, const TEntry& y) {
      int c = 0;
      if (col == 0) c = CompareKeys((*FKeys[0])[x.Row], (*FKeys[0])[y.Row]);
      if (c == 0 && FKeys[1]) c = CompareKeys((*FKeys[1])[x.Row], (*FKeys[1])[y.Row]);
      return FFlip ? c > 0 : c < 0;
    };
    for (size_t i = 1; i < n; ++i) {
      TEntry v = a[i];
      size_t j = i;
      for (; j > 0 && less(v, a[j - 1]); --j) a[j] = a[j - 1];
      a[j] = v;
    }
  }

  const std::vector<TSortKey>* FKeys[2];
  uint64_t FFlip;
  TEntry* FTmp;
};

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
    throw EORVDStructError("Class TStringArray: cannot sort " + std::to_string(m) +
                           " rows (out of memory)");
  }

  // Keys may point into the columns' arenas, so a handler that changes cells or rows ends the sort.
  const uint64_t stamp = FStamp;
  int lastPercent = -1;
  auto progress = [&](int percent) {
    if (FOnPercentDone && percent != lastPercent) {
      lastPercent = percent;
      FOnPercentDone(this, percent);
      CheckUnchanged(stamp);
    }
  };

  // Keys, in stored order. A handler's key lives in sub1/sub2, which are not resized from here on.
  const TColumnStore& c1 = FCols[static_cast<size_t>(Col)];
  const TColumnStore* c2 = useSec ? &FCols[static_cast<size_t>(ColSec)] : nullptr;
  for (size_t s = 0; s < m; ++s) {
    std::string_view t1 = Cell(c1, static_cast<int>(s));
    std::string_view t2 = c2 ? Cell(*c2, static_cast<int>(s)) : std::string_view();
    if (substitute) {
      std::string text1(t1), text2(t2);
      sub1[s] = text1;
      FOnBeforeSortExchange(this, text1, sub1[s]);
      CheckUnchanged(stamp);
      if (sub1[s].size() > 255) sub1[s].resize(255);
      t1 = sub1[s];
      if (c2) {
        sub2[s] = text2;
        FOnBeforeSortExchange(this, text2, sub2[s]);
        CheckUnchanged(stamp);
        if (sub2[s].size() > 255) sub2[s].resize(255);
        t2 = sub2[s];
      }
    }
    MakeKey(t1, k1[s]);
    if (c2) MakeKey(t2, k2[s]);
    if (FOnPercentDone) progress(static_cast<int>(s * 90 / m));
  }

  for (size_t s = 0; s < m; ++s) ent[s] = TEntry{0, static_cast<uint32_t>(s)};
  TRunSorter(k1, k2, Ascending, tmp.data()).Sort(ent.data(), m, 0, 0);

  for (const TEntry& e : ent) order.push_back(static_cast<int>(e.Row));
  FOrder.swap(order);
  FOrderChecked = true;
  progress(100);
}

}  // namespace orv
