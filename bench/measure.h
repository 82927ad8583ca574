// What the benchmarks measure with: this thread's CPU clock (other processes on a shared machine
// do not count), the resident memory, and a subject timed against a baseline in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

namespace benchsupport {

inline double ThreadMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

inline double ThreadSeconds() { return ThreadMicros() * 1e-6; }

inline long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Runs baseline and subject one after the other in every iteration and reports baseline_us and
// subject_us per operation (an iteration runs perIteration operations of each) and their ratio.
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
