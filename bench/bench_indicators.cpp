// The indicators' painting against a FillRect of the same area on the same form, in the same run:
// one scroll step of a 400 x 40 dot-matrix label, a repaint of an 8-digit seven-segment display,
// and a progress bar drawing its colour gradient.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "measure.h"
#include "indicators/orv_progbar.h"
#include "indicators/orv_rasterlab.h"
#include "indicators/orv_sevenseg.h"
#include "vcl/forms.h"

using namespace vcl;

namespace {

class TOpenRasterLab : public orv::TRasterLab {
 public:
  using orv::TRasterLab::DoTimer;
  using orv::TRasterLab::TRasterLab;
};

std::unique_ptr<TForm> BenchForm() {
  Application->UseVirtualClock(true);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 640, 200);
  form->Show();
  Application->ProcessMessages();
  return form;
}

// Baseline and subject both draw on the form's surface over the control's area.
template <class Subject>
void AgainstFillRect(benchmark::State& state, TForm* form, TControl* control, Subject subject) {
  TCanvas* canvas = form->Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  const TRect area = control->BoundsRect();
  benchsupport::SideBySide(state, [&] { canvas->FillRect(area); }, subject);
}

void BM_RasterLabScrollStep(benchmark::State& state) {
  auto form = BenchForm();
  auto* lab = new TOpenRasterLab(form.get());
  lab->SetBounds(8, 8, 400, 40);
  lab->SetDotSize(2);
  lab->SetText("A message scrolling through the dot-matrix label, longer than the label is wide");
  lab->SetParent(form.get());
  lab->SetScrollMode(orv::rdsmLeft);
  AgainstFillRect(state, form.get(), lab, [&] { lab->DoTimer(); });
  lab->SetScrollMode(orv::rdsmOff);
}
BENCHMARK(BM_RasterLabScrollStep)->Unit(benchmark::kMicrosecond);

void BM_SevenSegRepaint8Digits(benchmark::State& state) {
  auto form = BenchForm();
  auto* seg = new orv::TSevenSeg(form.get());
  seg->SetBounds(8, 8, 400, 76);
  seg->SetNumDigits(8);
  seg->SetParent(form.get());
  int n = 0;
  const char* const captions[] = {"12:34.56", "-98.7654", "ABCDEF01", "3.1415926"};
  AgainstFillRect(state, form.get(), seg, [&] { seg->SetCaption(captions[n++ & 3]); });
}
BENCHMARK(BM_SevenSegRepaint8Digits)->Unit(benchmark::kMicrosecond);

void BM_ProgBarGradient(benchmark::State& state) {
  auto form = BenchForm();
  auto* bar = new orv::TProgBar(form.get());
  bar->SetBounds(8, 8, 600, 32);
  bar->SetShowColorGradient(true);
  bar->SetColorMapMode(static_cast<orv::TColorMapping>(state.range(0)));
  bar->SetTextVisible(false);
  bar->SetParent(form.get());
  double v = 0;
  // A full bar most of the time: the gradient covers up to the whole inner length.
  AgainstFillRect(state, form.get(), bar, [&] { bar->SetValue(v = v >= 100 ? 50 : v + 1); });
}
BENCHMARK(BM_ProgBarGradient)->Arg(orv::cgmCover)->Arg(orv::cgmStretch)->Arg(orv::cgmMove)->Unit(benchmark::kMicrosecond);

}  // namespace
