// How loading grows with the size of what is loaded: a form file of 100,000 sibling components
// against a form of 100 read 1,000 times, and a memo of 100,000 lines against a memo of 100 lines
// read 1,000 times. Both sides handle the same number of components or lines, so a ratio near 1
// means the cost per item does not grow with the count (log2 of 1,000 is about 10: O(n log n)
// would stay well below it, O(n^2) would be near 1,000). Reading and freeing are both timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "measure.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

constexpr int kSmall = 100;
constexpr int kLarge = 100000;
constexpr int kRepeats = kLarge / kSmall;

// N labels and timers side by side on one form, each named, placed and captioned.
std::string ComponentsForm(int N) {
  std::string text = "object Big: TForm\n  ClientWidth = 800\n  ClientHeight = 600\n";
  for (int i = 0; i < N; ++i) {
    const std::string n = std::to_string(i);
    if (i % 4 == 3) {
      text += "  object Timer" + n + ": TTimer\n    Interval = 250\n  end\n";
    } else {
      text += "  object Label" + n + ": TLabel\n    Left = " + std::to_string(i % 700) + "\n    Top = " +
              std::to_string(i % 580) + "\n    Caption = 'Label " + n + "'\n  end\n";
    }
  }
  return text + "end\n";
}

// One memo holding N lines.
std::string MemoForm(int N) {
  std::string text = "object Big: TForm\n  object Notes: TMemo\n    Lines.Strings = (\n";
  for (int i = 0; i < N; ++i) text += "      'Line " + std::to_string(i) + " of the notes'\n";
  return text + "    )\n  end\nend\n";
}

void ReadAndFree(const std::string& Text) {
  auto form = std::make_unique<TForm>(nullptr);
  ReadFormText(form.get(), Text);
  benchmark::DoNotOptimize(form->ComponentCount());
}

void Compare(benchmark::State& state, const std::string& small, const std::string& large) {
  Application->UseVirtualClock(true);
  benchsupport::SideBySide(
      state,
      [&] {
        for (int r = 0; r < kRepeats; ++r) ReadAndFree(small);
      },
      [&] { ReadAndFree(large); });
}

void BM_Components100kVs100(benchmark::State& state) {
  Compare(state, ComponentsForm(kSmall), ComponentsForm(kLarge));
}
BENCHMARK(BM_Components100kVs100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MemoLines100kVs100(benchmark::State& state) { Compare(state, MemoForm(kSmall), MemoForm(kLarge)); }
BENCHMARK(BM_MemoLines100kVs100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
