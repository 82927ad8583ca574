// Speed of the draw grid against itself with few rows, timed side by side: painting 800 x 600 with a
// million rows against the same grid with ten (row height 59, so ten rows fill the height and both
// paints draw the same cells), and TopRow jumps in a million rows against jumps in a thousand.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "measure.h"
#include "vcl/forms.h"
#include "vcl/grids.h"

using namespace vcl;

namespace {

// A draw grid whose Paint can be called from here. Its cells show a label of the same length in
// both grids (from the row's last two digits), so neither paint draws more glyphs than the other.
class TBenchGrid : public TDrawGrid {
 public:
  using TDrawGrid::Paint;
  explicit TBenchGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
    SetOnDrawCell([this](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
      const int tail = ARow % 1000;
      std::string text = "r" + std::to_string(100 + tail / 10 % 10 * 10 + tail % 10) + ":" + std::to_string(ACol);
      Canvas()->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, text);
    });
  }
};

struct Scene {
  std::unique_ptr<TForm> Form;
  TBenchGrid* Many = nullptr;
  TBenchGrid* Few = nullptr;
  Scene(int manyRows, int fewRows, int rowHeight) {
    Application->UseVirtualClock(true);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 1600, 600);
    Many = Make(manyRows, rowHeight, 0);
    Few = Make(fewRows, rowHeight, 800);
    Form->Show();
    Application->ProcessMessages();
  }
  TBenchGrid* Make(int rows, int rowHeight, int left) {
    auto* g = new TBenchGrid(Form.get());
    g->SetParent(Form.get());
    g->SetBorderStyle(bsNone);
    g->SetBounds(left, 0, 800, 600);
    g->SetColCount(10);
    g->SetRowCount(rows);
    g->SetDefaultRowHeight(rowHeight);
    return g;
  }
};

void BM_PaintMillionRowsAgainstTen(benchmark::State& state) {
  Scene scene(1000000, 10, 59);
  scene.Many->SetTopRow(500000);
  benchsupport::SideBySide(state, [&] { scene.Few->Paint(); }, [&] { scene.Many->Paint(); }, 1);
  state.counters["cells_drawn"] = 10.0 * (scene.Many->VisibleRowCount() + 1);
}
BENCHMARK(BM_PaintMillionRowsAgainstTen)->Unit(benchmark::kMicrosecond);

// Jumps to spread-out rows; the same sequence scaled to each grid.
void Jumps(benchmark::State& state, bool withOverrides) {
  Scene scene(1000000, 1000, 24);
  if (withOverrides) {
    // Every hundredth row has its own height: 10,000 and 10 overrides.
    for (TBenchGrid* g : {scene.Many, scene.Few})
      for (int r = 1; r < g->RowCount(); r += 100) g->SetRowHeights(r, 30 + r % 7);
  }
  std::mt19937 rng(7);
  std::vector<double> spots(256);
  for (double& s : spots) s = std::uniform_real_distribution<double>(0, 1)(rng);
  auto jump = [&](TBenchGrid* g) {
    for (double s : spots) g->SetTopRow(1 + static_cast<int>(s * (g->RowCount() - 2)));
  };
  benchsupport::SideBySide(state, [&] { jump(scene.Few); }, [&] { jump(scene.Many); },
                           static_cast<int>(spots.size()));
}

void BM_TopRowJumpMillionAgainstThousand(benchmark::State& state) { Jumps(state, false); }
BENCHMARK(BM_TopRowJumpMillionAgainstThousand);

void BM_TopRowJumpMillionAgainstThousandWithHeightOverrides(benchmark::State& state) { Jumps(state, true); }
BENCHMARK(BM_TopRowJumpMillionAgainstThousandWithHeightOverrides);

}  // namespace
