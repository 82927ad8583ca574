// TRLData with a million rows of ten columns: sorting by two columns and unsorting against
// std::stable_sort of the same keys, the tab-separated clipboard text of everything against memcpy
// of the same bytes, and the memory each cell costs.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "measure.h"
#include "replist/orv_replist.h"
#include "vcl/clipbrd.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;

// Column 1: integers 0..99999 (about ten rows per value); column 2: words of mixed case; column
// 3: numbers with two decimals; the others short texts, some with a letter outside ASCII.
std::string CellText(std::mt19937& rng, int col) {
  static const char* words[] = {"alpha",   "Bravo", "charlie", "Delta",         "echo",
                                "Foxtrot", "golf",  "Hotel",   "india",         "Juliett",
                                "kilo",    "Lima",  "mike",    "M\xC3\xBCnchen"};
  switch (col) {
    case 1:
      return std::to_string(rng() % 100000);
    case 2:
      return std::string(words[rng() % 14]) + words[rng() % 14];
    case 3:
      return std::to_string(rng() % 100000) + "." + std::to_string(10 + rng() % 90);
    default:
      return std::string(words[rng() % 14]).substr(0, 1 + rng() % 5) + std::to_string(rng() % 1000);
  }
}

std::unique_ptr<orv::TRLData> Filled() {
  auto d = std::make_unique<orv::TRLData>(nullptr);
  d->SetNrOfColumns(kCols);
  d->SetNrOfRows(kRows);
  std::mt19937 rng(42);
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) d->SetElem(c, r, CellText(rng, c));
  return d;
}

orv::TRLData& Shared() {
  static std::unique_ptr<orv::TRLData> d = Filled();
  return *d;
}

void BM_FillAndMemory(benchmark::State& state) {
  double bytesPerCell = 0, rssPerCell = 0;
  for (auto _ : state) {
    long before = benchsupport::ResidentBytes();
    auto d = Filled();
    long after = benchsupport::ResidentBytes();
    const double cells = double(kRows) * kCols;
    bytesPerCell = static_cast<double>(d->Strings->MemoryUsed()) / cells;
    rssPerCell = static_cast<double>(after - before) / cells;
    benchmark::DoNotOptimize(d.get());
  }
  state.counters["bytes_per_cell"] = bytesPerCell;
  state.counters["rss_bytes_per_cell"] = rssPerCell;
}
BENCHMARK(BM_FillAndMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

struct TKey {
  double Num;
  std::string_view Text;
};

// Sort by column 1 (numbers) with column 2 (words) as secondary column, then UnSort, each against
// std::stable_sort of the same keys, already parsed, with plain comparisons.
void BM_SortTwoColumnsAndUnSort(benchmark::State& state) {
  orv::TRLData& d = Shared();
  std::vector<std::string> texts(kRows);
  std::vector<TKey> keys(kRows);
  for (int r = 1; r <= kRows; ++r) {
    texts[r - 1] = d.Strings->GetString(2, r);
    const std::string num = d.Strings->GetString(1, r);
    double v = 0;
    std::from_chars(num.data(), num.data() + num.size(), v);
    keys[r - 1] = TKey{v, texts[r - 1]};
  }
  auto less = [](const TKey& x, const TKey& y) {
    return x.Num < y.Num || (x.Num == y.Num && x.Text < y.Text);
  };
  double sort = 0, unsort = 0, base = 0;
  std::vector<TKey> work;
  for (auto _ : state) {
    double t0 = benchsupport::ThreadSeconds();
    d.Sort(1, 2, true);
    double t1 = benchsupport::ThreadSeconds();
    d.UnSort();
    double t2 = benchsupport::ThreadSeconds();
    work = keys;
    double t3 = benchsupport::ThreadSeconds();
    std::stable_sort(work.begin(), work.end(), less);
    double t4 = benchsupport::ThreadSeconds();
    sort += t1 - t0;
    unsort += t2 - t1;
    base += t4 - t3;
    state.SetIterationTime(t1 - t0);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["sort_ms"] = sort * 1000 / n;
  state.counters["unsort_ms"] = unsort * 1000 / n;
  state.counters["stable_sort_ms"] = base * 1000 / n;
  state.counters["sort_ratio"] = sort / base;
  state.counters["unsort_ratio"] = unsort / base;
}
BENCHMARK(BM_SortTwoColumnsAndUnSort)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The clipboard text of the whole table, tab-separated, against memcpy of the same bytes: once
// field by field (the same pieces, into one buffer) and once as one block.
void BM_CopyToClipBoardTabs(benchmark::State& state) {
  orv::TRLData& d = Shared();
  d.CopyToClipBoard(1, 1, kCols, kRows, false, true);
  const std::string text = vcl::Clipboard()->AsText();
  std::vector<std::string_view> pieces;  // the fields with their tab or line end
  pieces.reserve(static_cast<size_t>(kRows) * kCols);
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find_first_of("\t\n", i);
    pieces.push_back(std::string_view(text).substr(i, j + 1 - i));
    i = j + 1;
  }
  std::vector<char> buffer(text.size());
  double ours = 0, pieceCopy = 0, blockCopy = 0;
  for (auto _ : state) {
    double t0 = benchsupport::ThreadSeconds();
    d.CopyToClipBoard(1, 1, kCols, kRows, false, true);
    double t1 = benchsupport::ThreadSeconds();
    char* p = buffer.data();
    for (std::string_view piece : pieces) {
      std::memcpy(p, piece.data(), piece.size());
      p += piece.size();
    }
    benchmark::DoNotOptimize(buffer.data());
    double t2 = benchsupport::ThreadSeconds();
    std::memcpy(buffer.data(), text.data(), text.size());
    benchmark::DoNotOptimize(buffer.data());
    double t3 = benchsupport::ThreadSeconds();
    ours += t1 - t0;
    pieceCopy += t2 - t1;
    blockCopy += t3 - t2;
    state.SetIterationTime(t1 - t0);
  }
  const double mb =
      static_cast<double>(text.size()) * static_cast<double>(state.iterations()) / 1e6;
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["copy_MB_per_s"] = mb / ours;
  state.counters["memcpy_fields_MB_per_s"] = mb / pieceCopy;
  state.counters["memcpy_block_MB_per_s"] = mb / blockCopy;
  state.counters["ratio_to_fields"] = ours / pieceCopy;
  state.counters["ratio_to_block"] = ours / blockCopy;
}
BENCHMARK(BM_CopyToClipBoardTabs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
