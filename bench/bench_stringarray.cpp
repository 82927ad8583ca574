// TStringArray with a million rows of ten cells: filling, sorting against std::stable_sort of the
// same keys, unsorting, and the bytes each cell costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <random>
#include <string>

#include "measure.h"
#include "foundation/orv_core.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 9;  // columns 0..9: ten cells per row

// Column 1: integers 0..99999 (about ten rows per value); column 2: words of mixed case;
// column 3: numbers with two decimals; the others short texts.
std::string CellText(std::mt19937& rng, int col, int row) {
  static const char* words[] = {"alpha", "Bravo", "charlie", "Delta", "echo", "Foxtrot", "golf",
                                "Hotel", "india", "Juliett", "kilo", "Lima", "mike", "November"};
  switch (col) {
    case 0: return std::to_string(row);
    case 1: return std::to_string(rng() % 100000);
    case 2: return std::string(words[rng() % 14]) + words[rng() % 14];
    case 3: return std::to_string(rng() % 100000) + "." + std::to_string(10 + rng() % 90);
    default:
      return std::string(words[rng() % 14]).substr(0, 1 + rng() % 5) + std::to_string(rng() % 1000);
  }
}

// Every call seeds the generator with 42, so each filled array holds the same cells. Rows run
// 1..kRows and columns 0..kCols, which is ten million cells, the divisor used in BM_Fill.
std::unique_ptr<orv::TStringArray> Filled() {
  auto a = std::make_unique<orv::TStringArray>();
  a->Resize(kCols, kRows);
  std::mt19937 rng(42);
  for (int r = 1; r <= kRows; ++r)
    for (int c = 0; c <= kCols; ++c) a->SetString(c, r, CellText(rng, c, r));
  return a;
}

// Built on the first call and kept for the rest of the run, so the sort benchmarks share one
// filled array and do not pay for filling it.
orv::TStringArray& Shared() {
  static std::unique_ptr<orv::TStringArray> a = Filled();
  return *a;
}

void BM_Fill(benchmark::State& state) {
  double bytesPerCell = 0, rssPerCell = 0;
  for (auto _ : state) {
    // Resident memory is read just around Filled, so the difference is the pages the new array
    // took. The counters keep the values of the last iteration.
    long before = benchsupport::ResidentBytes();
    auto a = Filled();
    long after = benchsupport::ResidentBytes();
    bytesPerCell = static_cast<double>(a->MemoryUsed()) / (double(kRows) * (kCols + 1));
    rssPerCell = static_cast<double>(after - before) / (double(kRows) * (kCols + 1));
    benchmark::DoNotOptimize(a.get());
  }
  state.counters["bytes_per_cell"] = bytesPerCell;
  state.counters["rss_bytes_per_cell"] = rssPerCell;
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond)->Iterations(2);

struct TNumTextKey {
  double Num;
  std::string_view Text;
};
struct TTextNumKey {
  std::string_view Text;
  double Num;
};

// If the text does not start with a number, from_chars leaves v untouched, so such a cell sorts as
// 0.
double Parse(const std::string& s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// Sorts by `col` with `sec` as secondary column and compares the time with std::stable_sort of
// the same keys, already parsed, with plain comparisons.
template <class Key>
void SortAgainstStableSort(benchmark::State& state, int col, int sec,
                           std::vector<std::string>& texts) {
  orv::TStringArray& a = Shared();
  // The keys hold string_views into texts. texts is owned by the caller and sized once before any
  // view is taken, so it never reallocates and the views stay valid for the whole benchmark.
  std::vector<Key> keys(kRows);
  texts.resize(kRows);
  for (int r = 1; r <= kRows; ++r) {
    // TNumTextKey takes its number from col and its text from sec, and TTextNumKey takes them the
    // other way round. For example, BM_SortNumbersThenText (col 1, sec 2) pairs the parsed integer
    // of column 1 with the words of column 2.
    texts[r - 1] = a.GetString(std::is_same_v<Key, TNumTextKey> ? sec : col, r);
    double num = Parse(a.GetString(std::is_same_v<Key, TNumTextKey> ? col : sec, r));
    keys[r - 1] = Key{};
    if constexpr (std::is_same_v<Key, TNumTextKey>) keys[r - 1] = Key{num, texts[r - 1]};
    else keys[r - 1] = Key{texts[r - 1], num};
  }
  auto less = [](const Key& x, const Key& y) {
    if constexpr (std::is_same_v<Key, TNumTextKey>)
      return x.Num < y.Num || (x.Num == y.Num && x.Text < y.Text);
    else return x.Text < y.Text || (x.Text == y.Text && x.Num < y.Num);
  };
  double ours = 0, base = 0;
  std::vector<Key> work;
  for (auto _ : state) {
    double t0 = benchsupport::ThreadSeconds();
    a.Sort(col, sec, true);
    double t1 = benchsupport::ThreadSeconds();
    // The copy of the keys runs outside both timed windows, so only the sorting itself is
    // compared.
    work = keys;
    double t2 = benchsupport::ThreadSeconds();
    std::stable_sort(work.begin(), work.end(), less);
    double t3 = benchsupport::ThreadSeconds();
    ours += t1 - t0;
    base += t3 - t2;
    // With UseManualTime, the reported time is only the array's own Sort. stable_sort appears only
    // in the counters.
    state.SetIterationTime(t1 - t0);
    // Restores the original row order, so every iteration sorts the same unsorted input.
    a.UnSort();
  }
  state.counters["sort_ms"] = ours * 1000 / static_cast<double>(state.iterations());
  state.counters["stable_sort_ms"] = base * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / base;
}

void BM_SortNumbersThenText(benchmark::State& state) {
  std::vector<std::string> texts;
  SortAgainstStableSort<TNumTextKey>(state, 1, 2, texts);
}
BENCHMARK(BM_SortNumbersThenText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_SortTextThenNumbers(benchmark::State& state) {
  std::vector<std::string> texts;
  SortAgainstStableSort<TTextNumKey>(state, 2, 3, texts);
}
BENCHMARK(BM_SortTextThenNumbers)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_UnSortAndCommit(benchmark::State& state) {
  orv::TStringArray& a = Shared();
  double unsort = 0, commit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The sort runs with timing paused and outside the thread-clock window, so unsort_ms and
    // commit_ms cover only UnSort and CommitSorting. A fresh sort before each step gives both of
    // them a sorted array to work on.
    a.Sort(3, -1, false);
    state.ResumeTiming();
    double t0 = benchsupport::ThreadSeconds();
    a.UnSort();
    double t1 = benchsupport::ThreadSeconds();
    state.PauseTiming();
    a.Sort(3, -1, false);
    state.ResumeTiming();
    double t2 = benchsupport::ThreadSeconds();
    a.CommitSorting();
    double t3 = benchsupport::ThreadSeconds();
    unsort += t1 - t0;
    commit += t3 - t2;
  }
  state.counters["unsort_ms"] = unsort * 1000 / static_cast<double>(state.iterations());
  state.counters["commit_ms"] = commit * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnSortAndCommit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
