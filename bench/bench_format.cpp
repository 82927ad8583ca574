// Float texts against the C library: FloatToStrF and Format against snprintf, StrToFloat against
// strtod, each pair timed on the same values in the same iteration; "ratio_vs_..." is our time
// divided by the baseline's (below 1 is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "vcl/sysutils.h"

using namespace vcl;

namespace {

// Values of every size the components show: fractions, measurements, large and tiny numbers.
const std::vector<double>& Values() {
  // The vector is built once, on the first call, from the fixed seed 12345, so every benchmark and
  // every run formats the same 1024 values.
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-6, 9);
    std::vector<double> v;
    for (int i = 0; i < 1024; ++i) {
      // A mantissa in [1, 10) times a power of ten from 1e-6 to 1e9; for example, 3.7 with
      // exponent -4 gives 0.00037.
      double x = mantissa(rng) * std::pow(10.0, exponent(rng));
      // Indices 0, 3, 6 and so on are negated, so 342 of the 1024 values are negative.
      v.push_back(i % 3 == 0 ? -x : x);
    }
    return v;
  }();
  return values;
}

using Clock = std::chrono::steady_clock;

// Runs `ours` and `baseline` over all values once per iteration and reports both per value.
template <typename Ours, typename Baseline>
void Compare(benchmark::State& state, Ours ours, Baseline baseline, const char* baselineName) {
  const auto& values = Values();
  double oursNs = 0, baseNs = 0;
  // Both loops run inside each iteration, so a change in machine speed affects ours and the
  // baseline alike. DoNotOptimize keeps each returned string from being dropped as unused.
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (double v : values) benchmark::DoNotOptimize(ours(v));
    auto t1 = Clock::now();
    for (double v : values) benchmark::DoNotOptimize(baseline(v));
    auto t2 = Clock::now();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    baseNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  // The counters are per value: 10 iterations over 1024 values give n = 10240. The ratio divides
  // the two sums directly, so n cancels out of it.
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(values.size());
  state.counters["ns_per_value"] = oursNs / n;
  state.counters[std::string(baselineName) + "_ns"] = baseNs / n;
  state.counters[std::string("ratio_vs_") + baselineName] = oursNs / baseNs;
}

std::string Snprintf(const char* format, int precision, double v) {
  char buf[512];
  // The '*' in the format takes the int precision before the double is read.
  int len = std::snprintf(buf, sizeof buf, format, precision, v);
  return std::string(buf, static_cast<std::size_t>(len));
}

void BM_FloatToStrF_Fixed(benchmark::State& state) {
  // Each Arg registers its own run: 2 and 6 decimals.
  const int decimals = static_cast<int>(state.range(0));
  Compare(
      state, [&](double v) { return FloatToStrF(v, ffFixed, 15, decimals); },
      [&](double v) { return Snprintf("%.*f", decimals, v); }, "snprintf");
}
BENCHMARK(BM_FloatToStrF_Fixed)->Arg(2)->Arg(6);

void BM_FloatToStrF_Exponent(benchmark::State& state) {
  const int precision = static_cast<int>(state.range(0));
  // printf's %.*e counts digits after the point, so precision - 1 is passed. Arg 4 becomes %.3e,
  // which gives four significant digits, as in 1.234e+05.
  Compare(
      state, [&](double v) { return FloatToStrF(v, ffExponent, precision, 3); },
      [&](double v) { return Snprintf("%.*e", precision - 1, v); }, "snprintf");
}
BENCHMARK(BM_FloatToStrF_Exponent)->Arg(4)->Arg(15);

void BM_Format_Fixed(benchmark::State& state) {
  Compare(
      state, [](double v) { return Format("%.*f", {2, v}); },
      [](double v) { return Snprintf("%.*f", 2, v); }, "snprintf");
}
BENCHMARK(BM_Format_Fixed);

void BM_Format_Exponent(benchmark::State& state) {
  // %.*e with 14 prints 15 significant digits, as in 1.23456789012345e+05.
  Compare(
      state, [](double v) { return Format("%e", {v}); },
      [](double v) { return Snprintf("%.*e", 14, v); }, "snprintf");
}
BENCHMARK(BM_Format_Exponent);

void BM_StrToFloat(benchmark::State& state) {
  // The texts are made once, outside the timed loop, in ffGeneral with 15 digits, so each
  // iteration times only parsing.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (double v : Values()) t.push_back(FloatToStrF(v, ffGeneral, 15, 0));
    return t;
  }();
  const auto& values = Values();
  double oursNs = 0, baseNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const auto& s : texts) benchmark::DoNotOptimize(StrToFloat(s));
    auto t1 = Clock::now();
    for (const auto& s : texts) benchmark::DoNotOptimize(std::strtod(s.c_str(), nullptr));
    auto t2 = Clock::now();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    baseNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  // values.size() equals texts.size(), since one text is made per value.
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(values.size());
  state.counters["ns_per_value"] = oursNs / n;
  state.counters["strtod_ns"] = baseNs / n;
  state.counters["ratio_vs_strtod"] = oursNs / baseNs;
}
BENCHMARK(BM_StrToFloat);

}  // namespace
