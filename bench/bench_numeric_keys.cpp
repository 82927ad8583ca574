// Keystroke to repaint of a drawn numeric field (TNumIO2, 120x24) against the platform's TEdit of
// the same size doing the same keys in the same run: both take the whole input road, and each key
// is followed by the paint cycle, so the edit's invalidated area is drawn as well. Pairs alternate
// edit and field; the figure is the median of the pairs' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "measure.h"
#include "numeric/orv_numio2.h"
#include "vcl/automation.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

using namespace vcl;

namespace {

// "12.5" typed and taken back again: every key changes the text.
const WORD kKeys[] = {'1', '2', VK_OEM_PERIOD, '5', VK_BACK, VK_BACK, VK_BACK, VK_BACK};
constexpr int kRounds = 200;  // 1600 keys a side per pair

struct Bench {
  std::unique_ptr<TForm> Form;
  TEdit* Edit = nullptr;
  orv::TNumIO2* Field = nullptr;
  Bench() {
    Application->UseVirtualClock(true);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 300, 80);
    Form->Show();
    Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 120, 24);
    Field = new orv::TNumIO2(Form.get());
    Field->SetParent(Form.get());
    Field->SetBounds(10, 44, 120, 24);
    Field->SetLeftSpace(0);
    Field->SetTextBoxWidth(116);
    Application->ProcessMessages();
  }
  // Microseconds of kRounds rounds of the keys into Target.
  double Type(TWinControl* Target) {
    Target->SetFocus();
    Application->ProcessMessages();
    const double t0 = benchsupport::ThreadMicros();
    for (int r = 0; r < kRounds; ++r)
      for (WORD k : kKeys) {
        Automation::Key(Target, k);
        Application->ProcessMessages();
      }
    return benchsupport::ThreadMicros() - t0;
  }
};

void BM_NumIO2KeystrokeVsEdit(benchmark::State& state) {
  Bench b;
  b.Type(b.Edit);  // warm both
  b.Type(b.Field);
  std::vector<double> ratios;
  double editUs = 0, fieldUs = 0;
  for (auto _ : state) {
    const double e = b.Type(b.Edit);
    const double f = b.Type(b.Field);
    editUs += e;
    fieldUs += f;
    ratios.push_back(f / e);
  }
  if (!b.Edit->Text().empty() || !b.Field->Text().empty()) state.SkipWithError("a key was lost");
  std::sort(ratios.begin(), ratios.end());
  const double keys = static_cast<double>(state.iterations()) * kRounds * std::size(kKeys);
  state.counters["edit_us_per_key"] = editUs / keys;
  state.counters["numio2_us_per_key"] = fieldUs / keys;
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_NumIO2KeystrokeVsEdit)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

