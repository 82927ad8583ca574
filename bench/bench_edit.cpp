// Typing 10,000 characters into an edit, Change running after every keystroke, against appending
// the same characters to a std::string, measured in the same run. One benchmark takes the whole
// input road (key messages, the edit, OnChange and the repaint of every keystroke); the other sends
// the edit its WM_CHAR messages directly, which leaves out the road and the painting.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "vcl/automation.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

using namespace vcl;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kChars = 10000;

// Words of letters with a blank every seventh character.
std::string Characters() {
  std::string s;
  for (int i = 0; i < kChars; ++i) s += i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26);
  return s;
}

// Nanoseconds per character of appending the characters one by one to a fresh string, over about a
// fifth of a second.
double AppendNsPerChar(const std::string& Chars) {
  long reps = 0;
  const auto start = Clock::now();
  std::chrono::duration<double> elapsed{};
  while (elapsed.count() < 0.2) {
    std::string s;
    for (char c : Chars) {
      s.push_back(c);
      benchmark::DoNotOptimize(s.data());
    }
    benchmark::ClobberMemory();
    ++reps;
    elapsed = Clock::now() - start;
  }
  return elapsed.count() * 1e9 / (static_cast<double>(reps) * static_cast<double>(Chars.size()));
}

struct Bench {
  std::unique_ptr<TForm> Form;
  TEdit* Edit = nullptr;
  long Changes = 0;
  Bench() {
    Application->UseVirtualClock(true);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 400, 60);
    Form->Show();
    Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 300, 21);
    Edit->SetOnChange([this](TObject*) { ++Changes; });
    Edit->SetFocus();
    Application->ProcessMessages();
  }
};

void Report(benchmark::State& state, double NsPerKey, double BaselineNs, long Changes, long Keys) {
  state.counters["ns_per_keystroke"] = NsPerKey;
  state.counters["append_ns_per_char"] = BaselineNs;
  state.counters["keystroke_vs_append"] = NsPerKey / BaselineNs;
  if (Changes != Keys) state.SkipWithError("Change did not run once per keystroke");
}

void BM_TypeIntoEdit(benchmark::State& state) {
  const std::string chars = Characters();
  const double baseline = AppendNsPerChar(chars);
  Bench b;
  Clock::duration typing{}, first{}, last{};
  long keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Edit->SetText("");
    b.Changes = 0;
    state.ResumeTiming();
    const auto start = Clock::now();
    for (int i = 0; i < kChars; ++i) {
      const auto t = Clock::now();
      Automation::TypeText(b.Edit, std::string_view(&chars[static_cast<size_t>(i)], 1));
      if (i < 1000) first += Clock::now() - t;
      if (i >= kChars - 1000) last += Clock::now() - t;
    }
    typing += Clock::now() - start;
    keys += kChars;
    if (b.Edit->Text() != chars) state.SkipWithError("the edit lost characters");
  }
  Report(state, std::chrono::duration<double, std::nano>(typing).count() / static_cast<double>(keys), baseline,
         b.Changes * static_cast<long>(state.iterations()), keys);
  // A keystroke at the end of 10,000 characters costs about what one at the start does.
  state.counters["last_vs_first_1000"] =
      std::chrono::duration<double>(last).count() / std::chrono::duration<double>(first).count();
}
BENCHMARK(BM_TypeIntoEdit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CharMessagesToEdit(benchmark::State& state) {
  const std::string chars = Characters();
  const double baseline = AppendNsPerChar(chars);
  Bench b;
  Clock::duration typing{};
  long keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Edit->SetText("");
    b.Changes = 0;
    state.ResumeTiming();
    const auto start = Clock::now();
    for (char c : chars) b.Edit->Perform(WM_CHAR, static_cast<WPARAM>(c), 1);
    typing += Clock::now() - start;
    keys += kChars;
    if (b.Edit->Text() != chars) state.SkipWithError("the edit lost characters");
  }
  Report(state, std::chrono::duration<double, std::nano>(typing).count() / static_cast<double>(keys), baseline,
         b.Changes * static_cast<long>(state.iterations()), keys);
}
BENCHMARK(BM_CharMessagesToEdit)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
