// The analog meter's paint against a FillRect of the same area on the same form, in the same run:
// a 300 x 300 dial with 51 labelled ticks (and short ticks between) and two needles, repainted by
// a change of Value as a timer tick makes it. Subject and baseline alternate; the figures are the
// medians of the pairs, and paints_per_change counts the repaints one change costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "indicators/orv_meter.h"
#include "measure.h"
#include "vcl/forms.h"

using namespace vcl;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : (n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void BM_MeterPaint(benchmark::State& state) {
  Application->UseVirtualClock(true);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 320, 320);
  form->Show();
  Application->ProcessMessages();

  auto* meter = new orv::TMeter(form.get());
  meter->SetBounds(8, 8, 300, 300);
  meter->SetMeterLayout(static_cast<orv::TMeterLayout>(state.range(0)));
  meter->SetMeterMaxValue(100);
  meter->SetMeterNrTicks(21);  // step 2: 51 labelled ticks, short ticks every 0.5
  meter->SetMeterDecPlaces(0);
  meter->NeedleLayoutSec()->SetVisible(true);
  meter->NeedleLayout()->SetShadowDx(3);
  meter->NeedleLayout()->SetShadowDy(3);
  meter->SetValueSec(70);
  meter->SetParent(form.get());
  Application->ProcessMessages();
  int paints = 0;
  meter->SetOnMeterRendered([&](TObject*, TCanvas*) { ++paints; });

  TCanvas* canvas = form->Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  const TRect area = meter->BoundsRect();
  double v = 0;
  const auto subject = [&] { meter->SetValue(v = v >= 100 ? 0 : v + 1.5); };
  const auto baseline = [&] { canvas->FillRect(area); };
  subject();  // warm up: pixel storage, glyph cache
  baseline();
  paints = 0;
  std::vector<double> base, subj;
  int changes = 0;
  for (auto _ : state) {
    const double t0 = benchsupport::ThreadMicros();
    baseline();
    const double t1 = benchsupport::ThreadMicros();
    subject();
    const double t2 = benchsupport::ThreadMicros();
    ++changes;
    base.push_back(t1 - t0);
    subj.push_back(t2 - t1);
  }
  std::vector<double> ratios(base.size());
  for (size_t i = 0; i < base.size(); ++i) ratios[i] = subj[i] / std::max(base[i], 1e-3);
  state.counters["baseline_us"] = Median(base);
  state.counters["subject_us"] = Median(subj);
  state.counters["ratio"] = Median(ratios);
  state.counters["paints_per_change"] = changes == 0 ? 0 : static_cast<double>(paints) / changes;
}
BENCHMARK(BM_MeterPaint)->Arg(orv::mlCirc90)->Arg(orv::mlCirc300)->Unit(benchmark::kMicrosecond);

}  // namespace
