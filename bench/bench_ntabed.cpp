// Speed of the numeric table editor's paint, timed as alternating pairs in the same run (the
// figure is the median of the pairs' ratios):
//   - an 800 x 600 editor over 1,000,000 rows x 10 columns against the same editor over 20 rows
//     (row height 28, so both show the same cells): at most 1.05, since only visible cells are
//     formatted and drawn;
//   - an editor over 1,000 columns x 10,000 rows scrolled to its far corner, against the same
//     20-row baseline: the width of a table costs no more than its length;
//   - the editor against a plain draw grid of the same layout whose OnDrawCell draws the same
//     texts, prepared beforehand: the ratio is the editor's own work per cell (formatting, marks,
//     colours, the render hook's frame, the fixed cells' headings);
//   - Extract from Clipboard of a 10 MB text of numbers (100 per line) into a 100 x 10,000 table,
//     against strtod reading the same numbers from the same text: the issue asks for strtod's time
//     to be at least half the extract's, so this ratio (extract / strtod) must stay at most 2;
//   - Copy of a 1,000 x 1,000 block at full precision (text and internal buffer), against snprintf
//     of the same values in the same form.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "measure.h"
#include "ntabed/orv_ntabed.h"
#include "vcl/clipbrd.h"
#include "vcl/forms.h"
#include "vcl/grids.h"

using namespace vcl;
using namespace orv;

namespace {

constexpr int Columns = 10;
constexpr int RowHeight = 28;
constexpr int ColWidth = 64;

// Values that repeat every 20 rows, so every window shows texts of the same lengths.
double Value(int Col, int Row) { return Col * 1.25 + (Row % 20) * 10.5; }

TNTabEd* MakeEditor(TForm* Form, int Left, int Cols, int Rows) {
  auto* e = new TNTabEd(Form);
  e->SetParent(Form);
  e->SetBorderStyle(bsNone);
  e->SetDrawingStyle(gdsClassic);
  e->SetBounds(Left, 0, 800, 600);
  e->SetSuppressPaint(true);
  e->Redimension(Cols, Rows);
  e->SetDefaultColWidth(ColWidth);
  e->SetDefaultRowHeight(RowHeight);
  TMatrix& m = e->Data->Matrix();
  for (int r = 1; r <= Rows; ++r)
    for (int c = 1; c <= Cols; ++c) m.SetElem(c, r, Value(c, r));
  for (int c = 1; c <= Cols; ++c) e->SetColName(c, "Col " + std::to_string(c % 100));
  for (int r = 1; r <= Rows; ++r)
    if (r % 20 == 3) e->SetElemMarkedA(1 + r % Cols, r, true);
  e->SetSuppressPaint(false);
  return e;
}

// A draw grid of the editor's layout that draws prepared texts: what any grid over these values
// must do at least.
class TPlainGrid : public TDrawGrid {
 public:
  using TDrawGrid::Paint;
  explicit TPlainGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
    for (int c = 0; c <= Columns + 1; ++c)
      for (int r = 0; r < 20; ++r) FTexts.push_back(NTabEdValueText(Value(c - 1, r), 3, 1));
    SetOnDrawCell([this](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
      const std::string& text = FTexts[size_t(ACol) * 20 + size_t(ARow % 20)];
      Canvas()->TextRect(Rect, Rect.Left + 2, Rect.Top + 1, text);
    });
  }

 private:
  std::vector<std::string> FTexts;
};

struct Scene {
  std::unique_ptr<TForm> Form;
  TNTabEd* Long = nullptr;
  TNTabEd* Wide = nullptr;
  TNTabEd* Few = nullptr;
  TPlainGrid* Plain = nullptr;
  Scene() {
    Application->UseVirtualClock(true);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 3200, 600);
    Form->Show();
    Long = MakeEditor(Form.get(), 0, Columns, 1000000);
    Wide = MakeEditor(Form.get(), 800, 1000, 10000);
    Few = MakeEditor(Form.get(), 1600, Columns, 20);
    Plain = new TPlainGrid(Form.get());
    Plain->SetParent(Form.get());
    Plain->SetBorderStyle(bsNone);
    Plain->SetDrawingStyle(gdsClassic);
    Plain->SetBounds(2400, 0, 800, 600);
    Plain->SetColCount(Columns + 2);
    Plain->SetRowCount(1000001);
    Plain->SetFixedCols(2);
    Plain->SetDefaultColWidth(ColWidth);
    Plain->SetDefaultRowHeight(RowHeight);
    Plain->SetColWidths(0, TNTabEd::RowNameColWidth);
    Plain->SetColWidths(1, 32);
    Application->ProcessMessages();
  }
};

Scene& TheScene() {
  static Scene scene;  // the large tables are filled once for all benchmarks
  return scene;
}

// Alternates baseline and subject, one pair per iteration, and reports the medians of their
// times and of the pairs' ratios.
template <class Baseline, class Subject>
void Pairs(benchmark::State& state, Baseline baseline, Subject subject) {
  baseline();
  subject();
  std::vector<double> base, subj, ratio;
  for (auto _ : state) {
    const double t0 = benchsupport::ThreadMicros();
    baseline();
    const double t1 = benchsupport::ThreadMicros();
    subject();
    const double t2 = benchsupport::ThreadMicros();
    base.push_back(t1 - t0);
    subj.push_back(t2 - t1);
    ratio.push_back((t2 - t1) / std::max(t1 - t0, 1e-3));
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  state.counters["baseline_us"] = median(base);
  state.counters["subject_us"] = median(subj);
  state.counters["ratio"] = median(ratio);
}

void BM_NTabEdPaintMillionRowsAgainstTwenty(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.Long->SetTopRow(500001);  // the same 20-row phase as the baseline's first row
  Pairs(state, [&] { scene.Few->Paint(); }, [&] { scene.Long->Paint(); });
}
BENCHMARK(BM_NTabEdPaintMillionRowsAgainstTwenty)->Unit(benchmark::kMicrosecond);

void BM_NTabEdPaintThousandColumnsAgainstTen(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.Wide->SetTopRow(9961);
  scene.Wide->SetLeftCol(991);
  Pairs(state, [&] { scene.Few->Paint(); }, [&] { scene.Wide->Paint(); });
}
BENCHMARK(BM_NTabEdPaintThousandColumnsAgainstTen)->Unit(benchmark::kMicrosecond);

void BM_NTabEdPaintAgainstPlainDrawGrid(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.Long->SetTopRow(500001);
  scene.Plain->SetTopRow(500001);
  Pairs(state, [&] { scene.Plain->Paint(); }, [&] { scene.Long->Paint(); });
}
BENCHMARK(BM_NTabEdPaintAgainstPlainDrawGrid)->Unit(benchmark::kMicrosecond);

// ---- clipboard ---------------------------------------------------------------------------------

struct ClipScene {
  std::unique_ptr<TForm> Form;
  TNTabEd* Target = nullptr;  // 100 x 10,000
  TNTabEd* Source = nullptr;  // 1,000 x 1,000
  std::string Text;           // about 10 MB of numbers
  ClipScene() {
    Application->UseVirtualClock(true);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 800, 600);
    Target = new TNTabEd(Form.get());
    Target->Redimension(100, 10000);
    Source = new TNTabEd(Form.get());
    Source->Redimension(1000, 1000);
    TMatrix& m = Source->Data->Matrix();
    for (int r = 1; r <= 1000; ++r)
      for (int c = 1; c <= 1000; ++c) m.SetElem(c, r, (r * 7919 % 100003) * 0.0137 - c * 1.5);
    Source->SetSelection(TGridRect(2, 1, 1001, 1000));
    char buf[32];
    Text.reserve(10500000);
    for (int r = 0; Text.size() < 10000000; ++r) {
      for (int c = 0; c < 100; ++c) {
        std::snprintf(buf, sizeof buf, c == 0 ? "%.3f" : "\t%.3f", (r * 131 + c * 17) % 100000 * 0.125);
        Text += buf;
      }
      Text += "\r\n";
    }
  }
};

ClipScene& TheClipScene() {
  static ClipScene scene;
  return scene;
}

void BM_NTabEdExtractAgainstStrtod(benchmark::State& state) {
  ClipScene& scene = TheClipScene();
  Clipboard()->SetAsText(scene.Text);
  double sink = 0;
  Pairs(
      state,
      [&] {
        const char* p = scene.Text.c_str();
        const char* end = p + scene.Text.size();
        while (p < end) {
          char* next = nullptr;
          const double x = std::strtod(p, &next);
          if (next == p) {
            ++p;
          } else {
            sink += x;
            p = next;
          }
        }
      },
      [&] {
        scene.Target->SetSelection(TGridRect(2, 1, 2, 1));
        scene.Target->PopupMenuClickExtClip(nullptr);
      });
  benchmark::DoNotOptimize(sink);
  state.counters["MB"] = double(scene.Text.size()) / 1e6;
}
BENCHMARK(BM_NTabEdExtractAgainstStrtod)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_NTabEdCopyAgainstSnprintf(benchmark::State& state) {
  ClipScene& scene = TheClipScene();
  std::string out;
  Pairs(
      state,
      [&] {
        out.clear();
        char buf[64];
        const TMatrix& m = scene.Source->Data->Matrix();
        for (int r = 1; r <= 1000; ++r) {
          for (int c = 1; c <= 1000; ++c) {
            const int n = std::snprintf(buf, sizeof buf, "%c% .13E", c == 1 ? ' ' : '\t', m.Elem(c, r));
            out.append(buf, size_t(n));
          }
          out += "\r\n";
        }
      },
      [&] { scene.Source->PopupMenuClickCopy(nullptr); });
  benchmark::DoNotOptimize(out.data());
}
BENCHMARK(BM_NTabEdCopyAgainstSnprintf)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
