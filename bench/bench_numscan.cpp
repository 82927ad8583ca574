// Speed of ScanFloatText against the C library's strtod on the same ten million numeric texts, timed
// side by side in each iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/orv_numio_text.h"

namespace {

// Ten million texts of the kinds the fields hold: fixed decimals, field-written scientific texts,
// integers and full-precision values; packed with a terminating NUL each, as strtod needs.
struct Texts {
  std::string Store;
  std::vector<uint32_t> Starts;
  std::vector<uint32_t> Lengths;

  Texts() {
    constexpr size_t kCount = 10'000'000;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Store.reserve(kCount * 16);
    Starts.reserve(kCount);
    Lengths.reserve(kCount);
    char buf[64];
    for (size_t n = 0; n < kCount; ++n) {
      const int kind = pick(0, 19);
      const double sign = pick(0, 1) ? -1.0 : 1.0;
      int len;
      if (kind < 8) {  // fixed decimals: -123.4567
        const double v = sign * unit(rng) * std::pow(10.0, pick(0, 6));
        len = std::snprintf(buf, sizeof buf, "%.*f", pick(0, 6), v);
      } else if (kind < 13) {  // as a field writes it: " 1.23450E+03"
        const double v = sign * unit(rng) * std::pow(10.0, pick(-30, 30));
        const std::string t = orv::FormatScientific(v, pick(9, 21));
        len = static_cast<int>(t.copy(buf, sizeof buf - 1));
      } else if (kind < 17) {  // integers
        len = std::snprintf(buf, sizeof buf, "%d", static_cast<int>(sign * pick(0, 1000000)));
      } else {  // full precision
        const double v = sign * unit(rng) * std::pow(10.0, pick(-300, 300));
        len = std::snprintf(buf, sizeof buf, "%.17g", v);
      }
      Starts.push_back(static_cast<uint32_t>(Store.size()));
      Lengths.push_back(static_cast<uint32_t>(len));
      Store.append(buf, static_cast<size_t>(len));
      Store.push_back('\0');
    }
  }
};

const Texts& AllTexts() {
  static const Texts texts;
  return texts;
}

double SumStrtod(const Texts& t) {
  double sum = 0;
  const char* base = t.Store.data();
  for (size_t i = 0; i < t.Starts.size(); ++i) sum += std::strtod(base + t.Starts[i], nullptr);
  return sum;
}

double SumScan(const Texts& t) {
  double sum = 0;
  const char* base = t.Store.data();
  for (size_t i = 0; i < t.Starts.size(); ++i) {
    int pos = 1;
    sum += static_cast<double>(
        orv::ScanFloatText(std::string_view(base + t.Starts[i], t.Lengths[i]), true, orv::sepPoint, pos));
  }
  return sum;
}

// Reports both times per text and speed = strtod time / ScanFloatText time (1 = as fast).
void BM_ScanFloatText(benchmark::State& state) {
  const Texts& t = AllTexts();
  using Clock = std::chrono::steady_clock;
  benchmark::DoNotOptimize(SumStrtod(t));  // warm both
  benchmark::DoNotOptimize(SumScan(t));
  Clock::duration base{}, subj{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(SumStrtod(t));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(SumScan(t));
    const auto t2 = Clock::now();
    base += t1 - t0;
    subj += t2 - t1;
  }
  const double per = static_cast<double>(state.iterations()) * static_cast<double>(t.Starts.size());
  const double baseNs = std::chrono::duration<double, std::nano>(base).count() / per;
  const double subjNs = std::chrono::duration<double, std::nano>(subj).count() / per;
  state.counters["strtod_ns"] = baseNs;
  state.counters["scan_ns"] = subjNs;
  state.counters["speed_vs_strtod"] = baseNs / subjNs;
}

}  // namespace

BENCHMARK(BM_ScanFloatText)->Unit(benchmark::kMillisecond)->Iterations(3);
