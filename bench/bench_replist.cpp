// The report list's sorting, filtering and exchange formats on a million rows of ten short cells,
// each against a baseline measured in the same run: std::stable_sort of the same keys, a plain
// std::string::find loop over the same cells, getline plus splitting of the same CSV file, and
// pugixml parsing the same XML text alone. Subject and baseline alternate; the figure is the
// median of the ratios of the pairs.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "measure.h"
#include "replist/orv_replist_view.h"
#include "vcl/sysutils_paths.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;
constexpr int kPairs = 5;

std::string CellText(std::mt19937& rng, int col) {
  static const char* words[] = {"alpha", "Bravo", "charlie", "Delta", "echo", "Foxtrot", "golf",
                                "Hotel", "india", "Juliett", "kilo",  "Lima",  "mike", "oscar"};
  if (col == 1) return std::to_string(rng() % 100000);
  if (col == 2) return std::string(words[rng() % 14]) + words[rng() % 14];
  return std::string(words[rng() % 14]).substr(0, 1 + rng() % 5) + std::to_string(rng() % 1000);
}

orv::TReportListView& View() {
  static orv::TReportListView* v = [] {
    auto* view = new orv::TReportListView(nullptr);
    view->SetNrOfColumns(kCols);
    view->SetNrOfRows(kRows);
    std::mt19937 rng(7);
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) view->FRLData->Strings->SetString(c, r, CellText(rng, c));
    return view;
  }();
  return *v;
}

// Drive C: in a temporary folder, for the file formats.
const std::filesystem::path& Drive() {
  static const std::filesystem::path root = [] {
    auto p = std::filesystem::temp_directory_path() / ("orv-bench-replist-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    vcl::detail::SetDriveRoot(p);
    return p;
  }();
  return root;
}

// Runs baseline and subject alternately kPairs times; reports both medians and the median ratio.
template <class Baseline, class Subject>
void MedianOfPairs(benchmark::State& state, Baseline baseline, Subject subject) {
  std::vector<double> base, subj, ratio;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      const double t0 = benchsupport::ThreadMicros();
      baseline();
      const double t1 = benchsupport::ThreadMicros();
      subject();
      const double t2 = benchsupport::ThreadMicros();
      base.push_back(t1 - t0);
      subj.push_back(t2 - t1);
      ratio.push_back((t2 - t1) / (t1 - t0));
    }
  }
  const auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["baseline_ms"] = median(base) / 1000;
  state.counters["subject_ms"] = median(subj) / 1000;
  state.counters["ratio"] = median(ratio);
}

// Sort by column 1 (numbers) then column 2 (words) against std::stable_sort of the same keys,
// already parsed.
void BM_SortTwoColumns(benchmark::State& state) {
  orv::TReportListView& v = View();
  struct TKey {
    double Num;
    std::string_view Text;
  };
  std::vector<std::string> texts(kRows);
  std::vector<TKey> keys(kRows);
  for (int r = 1; r <= kRows; ++r) {
    texts[r - 1] = v.FRLData->Strings->GetString(2, r);
    const std::string num = v.FRLData->Strings->GetString(1, r);
    double x = 0;
    std::from_chars(num.data(), num.data() + num.size(), x);
    keys[r - 1] = TKey{x, texts[r - 1]};
  }
  std::vector<TKey> work;
  MedianOfPairs(
      state,
      [&] {
        work = keys;
        std::stable_sort(work.begin(), work.end(), [](const TKey& a, const TKey& b) {
          return a.Num < b.Num || (a.Num == b.Num && a.Text < b.Text);
        });
      },
      [&] {
        v.FRLData->UnSort();
        v.Sort(1, 2, true);
      });
}
BENCHMARK(BM_SortTwoColumns)->Unit(benchmark::kMillisecond)->Iterations(1);

// FilterAndSort in each syntax (no sort) against a loop calling std::string::find on the same
// cells of the same columns.
void BM_Filter(benchmark::State& state) {
  orv::TReportListView& v = View();
  const auto mode = static_cast<orv::TFilterMode>(state.range(0));
  const char* expr[] = {"lph", "lph OR ike", "lph|ike"};
  const std::vector<int> cols = {2, 3, 4};
  int shown = 0;
  MedianOfPairs(
      state,
      [&] {
        int n = 0;
        for (int r = 1; r <= kRows; ++r) {
          bool hit = false;
          for (int c : cols) {
            const std::string_view cell = v.FRLData->Strings->GetStringView(c, r);
            hit = hit || cell.find("lph") != std::string_view::npos;
          }
          n += hit ? 1 : 0;
        }
        benchmark::DoNotOptimize(n);
      },
      [&] {
        v.FilterAndSort(expr[mode], cols, false, mode, -1, true);
        shown = v.NrOfShownRows();
      });
  state.counters["shown_rows"] = shown;
  v.FilterAndSort("", {}, false, orv::fmSimple, -1, true);
}
BENCHMARK(BM_Filter)->Arg(orv::fmSimple)->Arg(orv::fmBoolean)->Arg(orv::fmGrep)->Unit(benchmark::kMillisecond)->Iterations(1);

std::vector<std::string> SplitLine(const std::string& line) {
  std::vector<std::string> f;
  size_t i = 0;
  for (;;) {
    const size_t j = line.find(',', i);
    f.emplace_back(line, i, j == std::string::npos ? std::string::npos : j - i);
    if (j == std::string::npos) return f;
    i = j + 1;
  }
}

// CSV export and import against reading the same file with getline and splitting its lines.
void BM_CsvExportImport(benchmark::State& state) {
  Drive();
  orv::TReportListView& v = View();
  orv::TRLData other(nullptr);
  v.ExportCSV("C:\\b.csv", orv::csvdComma, true, false, 1, 1, kCols, kRows);
  const auto baseline = [&] {
    std::ifstream in(Drive() / "b.csv");
    std::string line;
    size_t fields = 0;
    while (std::getline(in, line)) fields += SplitLine(line).size();
    benchmark::DoNotOptimize(fields);
  };
  std::vector<double> exportRatio, importRatio;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      const double t0 = benchsupport::ThreadMicros();
      baseline();
      const double t1 = benchsupport::ThreadMicros();
      v.ExportCSV("C:\\b.csv", orv::csvdComma, true, false, 1, 1, kCols, kRows);
      const double t2 = benchsupport::ThreadMicros();
      baseline();
      const double t3 = benchsupport::ThreadMicros();
      other.ImportCSV("C:\\b.csv", orv::csvdComma, true);
      const double t4 = benchsupport::ThreadMicros();
      exportRatio.push_back((t2 - t1) / (t1 - t0));
      importRatio.push_back((t4 - t3) / (t3 - t2));
    }
  }
  std::sort(exportRatio.begin(), exportRatio.end());
  std::sort(importRatio.begin(), importRatio.end());
  state.counters["export_ratio"] = exportRatio[exportRatio.size() / 2];
  state.counters["import_ratio"] = importRatio[importRatio.size() / 2];
  state.counters["import_speed_of_baseline"] = 1 / importRatio[importRatio.size() / 2];
}
BENCHMARK(BM_CsvExportImport)->Unit(benchmark::kMillisecond)->Iterations(1);

// XML write and read against pugixml parsing the same text alone.
void BM_XmlWriteRead(benchmark::State& state) {
  orv::TReportListView& v = View();
  orv::TRLData other(nullptr);
  std::string text = v.FRLData->XMLText(true, "bench");
  const auto baseline = [&] {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single));
  };
  std::vector<double> writeRatio, readRatio;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      const double t0 = benchsupport::ThreadMicros();
      baseline();
      const double t1 = benchsupport::ThreadMicros();
      text = v.FRLData->XMLText(true, "bench");
      const double t2 = benchsupport::ThreadMicros();
      baseline();
      const double t3 = benchsupport::ThreadMicros();
      other.ReadFromXMLString(text, "bench");
      const double t4 = benchsupport::ThreadMicros();
      writeRatio.push_back((t2 - t1) / (t1 - t0));
      readRatio.push_back((t4 - t3) / (t3 - t2));
    }
  }
  std::sort(writeRatio.begin(), writeRatio.end());
  std::sort(readRatio.begin(), readRatio.end());
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["write_ratio"] = writeRatio[writeRatio.size() / 2];
  state.counters["read_ratio"] = readRatio[readRatio.size() / 2];
  state.counters["read_speed_of_baseline"] = 1 / readRatio[readRatio.size() / 2];
}
BENCHMARK(BM_XmlWriteRead)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
