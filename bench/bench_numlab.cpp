// TNumLab painting at its default size (160 x 28, a left and a right text, a value) against a
// FillRect of the same area on the same form, measured in the same run. Argument 1 paints the
// transparent label, which also fills its box on the form and ANDs the picture onto it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "numeric/orv_numlab.h"
#include "vcl/forms.h"

using namespace vcl;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class TOpenNumLab : public orv::TNumLab {
 public:
  using orv::TNumLab::TNumLab;
  using orv::TNumLab::Paint;
};

void BM_NumLabPaintAgainstFillRect(benchmark::State& state) {
  constexpr int kBatch = 100;
  const bool transparent = state.range(0) != 0;
  Application->UseVirtualClock(true);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 60);
  auto* lab = new TOpenNumLab(form.get());
  lab->SetBounds(20, 16, 160, 28);
  lab->SetLeftText("Uin");
  lab->SetRightText("mV");
  lab->SetValue(3.14159);
  lab->SetTransparent(transparent);
  lab->SetParent(form.get());
  form->Show();
  Application->ProcessMessages();

  TCanvas* canvas = form->Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  const TRect area = lab->BoundsRect();
  lab->Paint();  // warm the bitmap and the glyph cache before timing
  canvas->FillRect(area);

  double paintTime = 0, fillTime = 0;
  double value = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) canvas->FillRect(area);
    auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      // A new text every time, painted at once (a transparent label only invalidates).
      lab->SetValue(value += 0.01);
      if (transparent) lab->Paint();
    }
    auto t2 = Clock::now();
    fillTime += Seconds(t1 - t0);
    paintTime += Seconds(t2 - t1);
    if (transparent) Application->ProcessMessages();
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["paint_us"] = paintTime / n * 1e6;
  state.counters["fillrect_us"] = fillTime / n * 1e6;
  state.counters["ratio"] = paintTime / fillTime;
}
BENCHMARK(BM_NumLabPaintAgainstFillRect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
