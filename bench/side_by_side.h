// Measuring a subject against a baseline in the same run: both run one after the other in every
// iteration, timed by this thread's CPU clock so other processes on a shared machine do not count.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

namespace benchsupport {

inline double ThreadMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Reports baseline_us and subject_us per operation (an iteration runs perIteration operations of
// each) and their ratio.
template <class Baseline, class Subject>
void SideBySide(benchmark::State& state, Baseline baseline, Subject subject, int perIteration = 1) {
  baseline();
  subject();
  double base = 0, subj = 0;
  for (auto _ : state) {
    const double t0 = ThreadMicros();
    baseline();
    const double t1 = ThreadMicros();
    subject();
    const double t2 = ThreadMicros();
    base += t1 - t0;
    subj += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations()) * perIteration;
  state.counters["baseline_us"] = base / n;
  state.counters["subject_us"] = subj / n;
  state.counters["ratio"] = subj / base;
}

}  // namespace benchsupport
