// Costs of the control layer against baselines measured in the same run: sending a message with
// Perform against a plain virtual call, and repainting a form of 100 graphic controls against
// filling the same areas on a canvas.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "vcl/forms.h"

using namespace vcl;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The baseline of a message: one virtual call through a base pointer.
struct Handler {
  virtual ~Handler() = default;
  virtual void Handle(unsigned Msg) = 0;
};
struct Counter final : Handler {
  long Count = 0;
  void Handle(unsigned Msg) override { Count += Msg == WM_USER + 1; }
};

// A control that counts one private message in its WndProc and passes the rest on.
class TCounting : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  long Count = 0;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_USER + 1) {
      ++Count;
      return;
    }
    TGraphicControl::WndProc(M);
  }
};

// Sends one million messages per iteration; the counters give the time per message and the ratio
// to a virtual call.
void BM_PerformAgainstVirtualCall(benchmark::State& state) {
  constexpr int kMessages = 1000000;
  TCounting control(nullptr);
  Counter counter;
  Handler* handler = &counter;
  benchmark::DoNotOptimize(handler);
  double performTime = 0, virtualTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kMessages; ++i) handler->Handle(WM_USER + 1);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    for (int i = 0; i < kMessages; ++i) control.Perform(WM_USER + 1);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    virtualTime += Seconds(t1 - t0);
    performTime += Seconds(t2 - t1);
  }
  benchmark::DoNotOptimize(counter.Count);
  benchmark::DoNotOptimize(control.Count);
  double n = static_cast<double>(state.iterations()) * kMessages;
  state.counters["perform_ns"] = performTime / n * 1e9;
  state.counters["virtual_ns"] = virtualTime / n * 1e9;
  state.counters["ratio"] = performTime / virtualTime;
}
BENCHMARK(BM_PerformAgainstVirtualCall)->Unit(benchmark::kMillisecond);

// A graphic control that fills itself with its colour.
class TTile : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override { Canvas()->FillRect(ClientRect()); }
};

// Repaints a 640 x 400 form holding 100 tiles of 64 x 40; the baseline fills the same 100 areas on a
// bitmap canvas. The ratio is the cost of one control in the paint cycle (binding its canvas, the
// share of erasing and painting the form) against one plain fill of its area.
void BM_RepaintHundredControlsAgainstFillRect(benchmark::State& state) {
  constexpr int kW = 64, kH = 40;
  Application->UseVirtualClock(true);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 10 * kW, 10 * kH);
  for (int i = 0; i < 100; ++i) {
    auto* tile = new TTile(form.get());
    tile->SetBounds((i % 10) * kW, (i / 10) * kH, kW, kH);
    tile->SetColor(static_cast<TColor>(0x00102030 * (i + 1)) & 0x00FFFFFF);
    tile->SetParent(form.get());
  }
  form->Show();
  Application->ProcessMessages();

  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(10 * kW, 10 * kH);
  TCanvas* canvas = bitmap.Canvas();
  canvas->FillRect(TRect(0, 0, 1, 1));  // bind and touch the pixels before timing

  double repaintTime = 0, fillTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < 100; ++i) {
      canvas->Brush()->SetColor(static_cast<TColor>(0x00102030 * (i + 1)) & 0x00FFFFFF);
      canvas->FillRect(Bounds((i % 10) * kW, (i / 10) * kH, kW, kH));
    }
    auto t1 = Clock::now();
    form->Repaint();
    auto t2 = Clock::now();
    fillTime += Seconds(t1 - t0);
    repaintTime += Seconds(t2 - t1);
  }
  double n = static_cast<double>(state.iterations()) * 100;
  state.counters["per_control_us"] = repaintTime / n * 1e6;
  state.counters["fillrect_us"] = fillTime / n * 1e6;
  state.counters["ratio"] = repaintTime / fillTime;
}
BENCHMARK(BM_RepaintHundredControlsAgainstFillRect)->Unit(benchmark::kMicrosecond);

}  // namespace
