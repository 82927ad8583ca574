// Speed of the pixel-transfer core against the C library on the same bytes, timed side by side in
// each iteration: fills against memset, blits against memcpy, the seven-segment cache build (21
// halftone shrinks) against one memcpy of its source.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "vcl/detail/blit.h"

using namespace vcl;
using namespace vcl::detail;

namespace {

// A w x h surface; a stride wider than w leaves a gap after every row, as in a bitmap cut from a
// larger one.
struct Pixels {
  std::vector<uint32_t> Store;
  Surface View;
  Pixels(int w, int h, int stride = 0)
      : Store(static_cast<size_t>(std::max(w, stride)) * h), View{Store.data(), w, h, std::max(w, stride)} {
    std::mt19937 rng(1);
    for (uint32_t& p : Store) p = static_cast<uint32_t>(rng()) & kRgbMask;  // touches every page
  }
  size_t Bytes() const { return static_cast<size_t>(View.Width) * View.Height * 4; }
};

// Runs baseline and subject one after the other in every iteration and reports both times and
// speed = baseline time / subject time (1 = as fast as the baseline), which it also returns.
template <class Baseline, class Subject>
double SideBySide(benchmark::State& state, Baseline baseline, Subject subject, const char* speedName) {
  using Clock = std::chrono::steady_clock;
  baseline();  // warm caches and pages for both
  subject();
  Clock::duration base{}, subj{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    baseline();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    subject();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    base += t1 - t0;
    subj += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double baseUs = std::chrono::duration<double, std::micro>(base).count() / n;
  const double subjUs = std::chrono::duration<double, std::micro>(subj).count() / n;
  state.counters["baseline_us"] = baseUs;
  state.counters["subject_us"] = subjUs;
  state.counters[speedName] = baseUs / subjUs;
  return baseUs / subjUs;
}

void BM_FillRectSolid(benchmark::State& state) {
  Pixels dest(1920, 1080);
  const TRect all(0, 0, 1920, 1080);
  SideBySide(
      state, [&] { std::memset(dest.Store.data(), 0x5A, dest.Bytes()); },
      [&] { FillRect(dest.View, all, all, 0x336699, R2_COPYPEN); }, "speed_vs_memset");
}

void BM_FillRectXor(benchmark::State& state) {
  Pixels dest(1920, 1080);
  const TRect all(0, 0, 1920, 1080);
  SideBySide(
      state, [&] { std::memset(dest.Store.data(), 0x5A, dest.Bytes()); },
      [&] { FillRect(dest.View, all, all, 0x336699, R2_XORPEN); }, "speed_vs_memset");
}

void BM_BitBltSrcCopy(benchmark::State& state) {
  Pixels src(1920, 1080), dest(1920, 1080);
  const TRect all(0, 0, 1920, 1080);
  SideBySide(
      state, [&] { std::memcpy(dest.Store.data(), src.Store.data(), dest.Bytes()); },
      [&] { BitBlt(dest.View, all, 0, 0, 1920, 1080, &src.View, 0, 0, 0, SRCCOPY); }, "speed_vs_memcpy");
}

// The same copy between surfaces with gaps after their rows goes row by row.
void BM_BitBltSrcCopyRows(benchmark::State& state) {
  Pixels src(1920, 1080, 2048), dest(1920, 1080, 2048);
  const TRect all(0, 0, 1920, 1080);
  SideBySide(
      state, [&] { std::memcpy(dest.Store.data(), src.Store.data(), dest.Bytes()); },
      [&] { BitBlt(dest.View, all, 0, 0, 1920, 1080, &src.View, 0, 0, 0, SRCCOPY); }, "speed_vs_memcpy");
}

void BM_BitBltSrcInvert(benchmark::State& state) {
  Pixels src(1920, 1080), dest(1920, 1080);
  const TRect all(0, 0, 1920, 1080);
  SideBySide(
      state, [&] { std::memcpy(dest.Store.data(), src.Store.data(), dest.Bytes()); },
      [&] { BitBlt(dest.View, all, 0, 0, 1920, 1080, &src.View, 0, 0, 0, SRCINVERT); }, "speed_vs_memcpy");
}

// A seven-segment display builds its cache by shrinking a 312 x 432 picture to 52 x 70, 21 times.
void BM_StretchHalftoneSevenSegmentCache(benchmark::State& state) {
  Pixels src(312, 432), copy(312, 432), dest(52 * 21, 70);
  const TRect all(0, 0, dest.View.Width, 70);
  const double speed = SideBySide(
      state, [&] { std::memcpy(copy.Store.data(), src.Store.data(), src.Bytes()); },
      [&] {
        for (int i = 0; i < 21; ++i)
          StretchBlt(dest.View, all, 52 * i, 0, 52, 70, src.View, 0, 0, 312, 432, 0, SRCCOPY, smHalftone);
      },
      "speed_vs_one_memcpy");
  state.counters["cost_in_memcpys"] = 1 / speed;
}

}  // namespace

BENCHMARK(BM_FillRectSolid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRectXor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcCopyRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcInvert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchHalftoneSevenSegmentCache)->Unit(benchmark::kMicrosecond);
