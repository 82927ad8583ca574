// Speed of the tree view against itself with few nodes, timed side by side: painting 300 x 600
// with 200,000 nodes (2,000 expanded parents of 99 children) against the same view with 100 nodes
// (a parent of 99), both scrolled into the children so that they draw the same rows; and moving
// the selection down a row in each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "measure.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"

using namespace vcl;

namespace {

class TBenchTree : public TTreeView {
 public:
  using TTreeView::Paint;
  using TTreeView::TTreeView;
};

// Labels of one length in both trees, so neither paint draws more glyphs than the other.
std::string Label(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "node %06d", i % 1000000);
  return buf;
}

TBenchTree* MakeTree(TForm* Form, int Parents, int Children, int Left) {
  auto* t = new TBenchTree(Form);
  t->SetParent(Form);
  t->SetBorderStyle(bsNone);
  t->SetBounds(Left, 0, 300, 600);
  TTreeNodes* n = t->Items();
  n->BeginUpdate();
  int k = 0;
  for (int p = 0; p < Parents; ++p) {
    TTreeNode* parent = n->Add(nullptr, Label(k++));
    for (int c = 0; c < Children; ++c) n->AddChild(parent, Label(k++));
    parent->Expand(false);
  }
  n->EndUpdate();
  // Into the middle of the children of the middle parent: full rows with lines passing by.
  TTreeNode* mid = n->Item((Parents / 2) * (Children + 1));
  t->SetTopItem(mid->Item(10));
  return t;
}

struct Scene {
  std::unique_ptr<TForm> Form;
  TBenchTree* Many = nullptr;
  TBenchTree* Few = nullptr;
  Scene() {
    Application->UseVirtualClock(true);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 600, 600);
    Many = MakeTree(Form.get(), 2000, 99, 0);
    Few = MakeTree(Form.get(), 1, 99, 300);
    Form->Show();
    Application->ProcessMessages();
  }
};

void BM_PaintTwoHundredThousandNodesAgainstHundred(benchmark::State& state) {
  Scene scene;
  state.counters["rows_many"] = scene.Many->RowCount();
  state.counters["rows_few"] = scene.Few->RowCount();
  benchsupport::SideBySide(state, [&] { scene.Few->Paint(); }, [&] { scene.Many->Paint(); });
}
BENCHMARK(BM_PaintTwoHundredThousandNodesAgainstHundred)->Unit(benchmark::kMicrosecond);

// The selection walks down and back up over 40 rows in the children of each tree.
void BM_SelectNextRowTwoHundredThousandAgainstHundred(benchmark::State& state) {
  Scene scene;
  auto walk = [](TBenchTree* t) {
    TTreeNode* start = t->TopItem();
    TTreeNode* n = start;
    for (int i = 0; i < 40; ++i) {
      n = n->GetNextVisible();
      t->SetSelected(n);
    }
    t->SetSelected(start);
  };
  benchsupport::SideBySide(state, [&] { walk(scene.Few); }, [&] { walk(scene.Many); });
}
BENCHMARK(BM_SelectNextRowTwoHundredThousandAgainstHundred)->Unit(benchmark::kMicrosecond);

}  // namespace
