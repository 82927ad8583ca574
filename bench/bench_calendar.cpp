// Speed of the calendar and the folder tree, timed side by side: repainting a mini calendar
// against a draw grid of the same size and cells that draws a number in each; expanding a folder
// of 10,000 subfolders in the folder tree against listing it with std::filesystem, once for the
// folder alone and once for the folder and each subfolder (the tree looks into each one to know
// whether it gets an expand button).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "calendar/orv_foldertree.h"
#include "calendar/orv_minical.h"
#include "measure.h"
#include "vcl/sysutils_paths.h"
#include "vcl/forms.h"
#include "vcl/grids.h"

using namespace orv;
using namespace vcl;
namespace fs = std::filesystem;

namespace {

class TBenchCal : public TMiniCal {
 public:
  using TMiniCal::Paint;
  using TMiniCal::TMiniCal;
};

class TBenchGrid : public TDrawGrid {
 public:
  using TDrawGrid::Paint;
  using TDrawGrid::TDrawGrid;
};

void BM_CalendarPaintAgainstDrawGrid(benchmark::State& state) {
  Application->UseVirtualClock(true);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 620, 200);
  auto* cal = new TBenchCal(form.get());
  cal->SetParent(form.get());
  cal->SetDate(EncodeDate(2024, 12, 25));  // a holiday selected, grey days on both sides
  auto* grid = new TBenchGrid(form.get());
  grid->SetParent(form.get());
  grid->SetBounds(310, 0, cal->Width(), cal->Height());
  grid->SetScrollBars(ssNone);
  grid->SetColCount(8);
  grid->SetRowCount(8);
  grid->SetFixedRows(2);
  grid->SetDefaultColWidth(cal->DefaultColWidth());
  grid->SetDefaultRowHeight(cal->DefaultRowHeight());
  grid->SetColWidths(0, cal->ColWidths(0));
  grid->SetRowHeights(0, cal->RowHeights(0));
  grid->SetOnDrawCell([grid](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    TCanvas* c = grid->Canvas();
    const std::string text = std::to_string(ACol + 8 * ARow);
    c->TextRect(Rect, Rect.Left + (Rect.Width() - c->TextWidth(text)) / 2, Rect.Top + 2, text);
  });
  form->Show();
  Application->ProcessMessages();
  benchsupport::SideBySide(state, [&] { grid->Paint(); }, [&] { cal->Paint(); });
}
BENCHMARK(BM_CalendarPaintAgainstDrawGrid)->Unit(benchmark::kMicrosecond);

// A drive of its own with one folder of 10,000 subfolders, every tenth with a subfolder itself.
struct Drive {
  fs::path Root;
  fs::path Previous;
  fs::path Big;
  Drive() : Previous(detail::DriveRoot()) {
    std::random_device rd;
    Root = fs::temp_directory_path() / ("orv-bench-drive-" + std::to_string(rd()));
    Big = Root / "big";
    for (int i = 0; i < 10000; ++i) {
      const fs::path sub = Big / ("folder" + std::to_string(i));
      fs::create_directories(i % 10 == 0 ? sub / "inner" : sub);
    }
    detail::SetDriveRoot(Root);
  }
  ~Drive() {
    detail::SetDriveRoot(Previous);
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
};

struct TreeScene {
  Drive D;
  std::unique_ptr<TForm> Form;
  TFolderTree* Tree = nullptr;
  TreeScene() {
    Application->UseVirtualClock(true);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 400);
    Tree = new TFolderTree(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetAlign(alClient);
    Form->Show();
    Application->ProcessMessages();
  }
  // Reads the big folder anew: the tree is built again and the node expanded.
  void Expand() {
    Tree->SelectPath("C:\\big");
    benchmark::DoNotOptimize(Tree->Items()->Count());
  }
};

void BM_ExpandTenThousandFoldersAgainstListing(benchmark::State& state) {
  TreeScene scene;
  size_t names = 0;
  benchsupport::SideBySide(
      state,
      [&] {
        names = 0;
        for (const auto& e : fs::directory_iterator(scene.D.Big))
          if (e.is_directory()) ++names;
        benchmark::DoNotOptimize(names);
      },
      [&] { scene.Expand(); });
  state.counters["nodes"] = scene.Tree->Items()->Count();
}
BENCHMARK(BM_ExpandTenThousandFoldersAgainstListing)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExpandTenThousandFoldersAgainstTwoLevelListing(benchmark::State& state) {
  TreeScene scene;
  size_t names = 0;
  benchsupport::SideBySide(
      state,
      [&] {
        names = 0;
        for (const auto& e : fs::directory_iterator(scene.D.Big)) {
          if (!e.is_directory()) continue;
          ++names;
          for (const auto& inner : fs::directory_iterator(e.path()))
            if (inner.is_directory()) {
              ++names;
              break;
            }
        }
        benchmark::DoNotOptimize(names);
      },
      [&] { scene.Expand(); });
}
BENCHMARK(BM_ExpandTenThousandFoldersAgainstTwoLevelListing)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
