// Labels, fills and images against baselines in the same run: a thumbnail viewer of 10,000 slides
// scrolled by one row against the same viewer over 20 slides, and a full-window gradient against
// a FillRect of the same bitmap. Each iteration times one baseline and one subject run; the ratio
// reported is the median of the iterations' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "graphics/orv_gradfill.h"
#include "graphics/orv_thumbnails.h"
#include "measure.h"
#include "vcl/forms.h"

using namespace vcl;

namespace {

template <class Baseline, class Subject>
void MedianOfPairs(benchmark::State& state, Baseline baseline, Subject subject) {
  baseline();
  subject();
  std::vector<double> ratios;
  double base = 0, subj = 0;
  for (auto _ : state) {
    const double t0 = benchsupport::ThreadMicros();
    baseline();
    const double t1 = benchsupport::ThreadMicros();
    subject();
    const double t2 = benchsupport::ThreadMicros();
    base += t1 - t0;
    subj += t2 - t1;
    if (t1 > t0) ratios.push_back((t2 - t1) / (t1 - t0));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["baseline_us"] = base / n;
  state.counters["subject_us"] = subj / n;
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
  }
}

std::unique_ptr<TForm> BenchForm() {
  Application->UseVirtualClock(true);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 720, 460);
  form->Show();
  Application->ProcessMessages();
  return form;
}

// A viewer of 15 slides in view, each showing the same small picture: the application hands it
// over once a paint, so its cost is the same whatever the number of slides.
orv::TThumbnails* Viewer(TForm* Form, int Left, int Max, const TBitmap* Picture) {
  auto* v = new orv::TThumbnails(Form);
  v->SetBounds(Left, 10, 340, 430);
  v->SetSlideSize(90);
  v->SetMax(Max);
  v->SetParent(Form);
  v->SetOnImageRequest([Picture](TObject*, int, orv::TImageRequestProcessing& how, int& mark,
                                 std::unique_ptr<TBitmap>& img) {
    how = orv::irpShowSlide;
    mark = 4;
    if (img->Width() == 0) img->Assign(const_cast<TBitmap*>(Picture));
  });
  return v;
}

void BM_ThumbnailsScrollOneRow10000vs20(benchmark::State& state) {
  auto form = BenchForm();
  TBitmap picture(160, 100);
  picture.Canvas()->Brush()->SetColor(clTeal);
  picture.Canvas()->FillRect(TRect(0, 0, 160, 100));
  orv::TThumbnails* few = Viewer(form.get(), 10, 20, &picture);
  orv::TThumbnails* many = Viewer(form.get(), 370, 10000, &picture);
  // Rows of three: 1 and 4 are the first two rows of 20, 4999 and 5002 two rows amid 10,000.
  bool down = false;
  MedianOfPairs(
      state,
      [&] {
        few->SetFirstThumbIdx(down ? 4 : 1);
        few->Paint();
      },
      [&] {
        many->SetFirstThumbIdx(down ? 5002 : 4999);
        many->Paint();
        down = !down;
      });
}
BENCHMARK(BM_ThumbnailsScrollOneRow10000vs20)->Unit(benchmark::kMicrosecond);

// A gradient of 255 bands over a 1920 x 1080 bitmap against one FillRect of it.
void BM_GradientFullWindowVsFillRect(benchmark::State& state) {
  orv::TGradFill fill(nullptr);
  fill.SetBounds(0, 0, 1920, 1080);
  fill.SetFillType(static_cast<orv::TGradType>(state.range(0)));
  fill.SetNrColors(255);
  TBitmap gradient(1920, 1080), plain(1920, 1080);
  TCanvas* c = plain.Canvas();
  c->Brush()->SetColor(clSkyBlue);
  MedianOfPairs(state, [&] { c->FillRect(TRect(0, 0, 1920, 1080)); }, [&] { fill.DrawGradient(&gradient); });
}
BENCHMARK(BM_GradientFullWindowVsFillRect)->Arg(orv::gtHoriz)->Arg(orv::gtVert)->Unit(benchmark::kMicrosecond);

}  // namespace
