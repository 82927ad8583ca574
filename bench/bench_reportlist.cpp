// Speed of the report list view's paint, timed side by side in the same run:
//   - an 800 x 600 view over 1,000,000 rows x 10 columns against the same view over 10 rows (row
//     height 57, so both show the same number of cells): the ratio must stay at most 1.2, since
//     painting visits only the visible cells;
//   - the view against a plain draw grid of the same layout whose OnDrawCell fills each cell and
//     draws the same text read from the same store: the ratio is the view's own work per cell
//     (colours, truncation measure, header frames, the common header drawn per head cell).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "measure.h"
#include "replist/orv_replist_view.h"
#include "vcl/forms.h"
#include "vcl/grids.h"

using namespace vcl;
using namespace orv;

namespace {

constexpr int Columns = 10;
constexpr int RowHeight = 57;
constexpr int ColWidth = 80;

// Cells of one length in every row, so no paint draws more glyphs than another.
std::string CellText(int Col, int Row) {
  const int tail = Row % 1000;
  return "r" + std::to_string(100 + tail / 10 % 10 * 10 + tail % 10) + ":" + std::to_string(Col % 10);
}

TReportListView* MakeView(TForm* Form, int Left, int Rows) {
  auto* v = new TReportListView(Form);
  v->SetParent(Form);
  v->SetBorderStyle(bsNone);
  v->SetBounds(Left, 0, 800, 600);
  v->SetSuppressPaint(true);
  v->SetNrOfColumns(Columns);
  v->SetNrOfRows(Rows);
  v->SetDefaultColWidth(ColWidth);
  v->SetDefaultRowHeight(RowHeight);
  TStringArray* s = v->FRLData->Strings;
  for (int r = 1; r <= Rows; ++r)
    for (int c = 1; c <= Columns; ++c) s->SetString(c, r, CellText(c, r));
  v->SetColumnCheckMode(3, cmBox);
  v->SetSuppressPaint(false);
  return v;
}

// A draw grid of the view's layout that fills each cell and draws the text of the view's store.
class TPlainGrid : public TDrawGrid {
 public:
  using TDrawGrid::Paint;
  TPlainGrid(TComponent* AOwner, TStringArray* Store) : TDrawGrid(AOwner) {
    SetOnDrawCell([this, Store](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
      const std::string text = ARow == 0 ? "C-" + std::to_string(ACol + 1) : Store->GetString(ACol + 1, ARow);
      Canvas()->TextRect(Rect, Rect.Left + 4, Rect.Top + 1, text);
    });
  }
};

struct Scene {
  std::unique_ptr<TForm> Form;
  TReportListView* Many = nullptr;
  TReportListView* Few = nullptr;
  TPlainGrid* Plain = nullptr;
  Scene() {
    Application->UseVirtualClock(true);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 2400, 600);
    Form->Show();
    Many = MakeView(Form.get(), 0, 1000000);
    Few = MakeView(Form.get(), 800, 10);
    Plain = new TPlainGrid(Form.get(), Many->FRLData->Strings);
    Plain->SetParent(Form.get());
    Plain->SetBorderStyle(bsNone);
    Plain->SetBounds(1600, 0, 800, 600);
    Plain->SetColCount(Columns);
    Plain->SetRowCount(1000001);
    Plain->SetFixedCols(0);
    Plain->SetDefaultColWidth(ColWidth);
    Plain->SetDefaultRowHeight(RowHeight);
    Plain->SetRowHeights(0, 20);
    Application->ProcessMessages();
  }
};

Scene& TheScene() {
  static Scene scene;  // a million rows are filled once for all benchmarks
  return scene;
}

void BM_ReportListPaintMillionRowsAgainstTen(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.Many->SetTopRow(500000);
  benchsupport::SideBySide(state, [&] { scene.Few->Paint(); }, [&] { scene.Many->Paint(); });
  state.counters["rows_shown"] = scene.Many->VisibleRowCount() + 1;
}
BENCHMARK(BM_ReportListPaintMillionRowsAgainstTen)->Unit(benchmark::kMicrosecond);

void BM_ReportListPaintAgainstPlainDrawGrid(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.Many->SetTopRow(500000);
  scene.Plain->SetTopRow(500000);
  benchsupport::SideBySide(state, [&] { scene.Plain->Paint(); }, [&] { scene.Many->Paint(); });
}
BENCHMARK(BM_ReportListPaintAgainstPlainDrawGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
