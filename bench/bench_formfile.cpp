// Reading a form of 1,000 components against parsing the same text without creating anything,
// timed side by side in every iteration: components per second for both and their ratio, which is
// what creating the components and streaming their properties costs over reading the text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "vcl/buttons.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kComponents = 1000;

// 1,000 components: 100 panels, each holding a label, an edit, a combo box with items, a button,
// two speed buttons, a memo with lines and a check of a disabled edit, written by the writer.
std::string MakeText() {
  TForm form(nullptr);
  form.SetName("Big");
  form.SetCaption("A thousand components");
  int made = 0;
  for (int p = 0; made < kComponents; ++p) {
    auto* panel = new TPanel(&form);
    panel->SetName("Panel" + std::to_string(p));
    panel->SetParent(&form);
    panel->SetBounds(0, p * 40, 600, 40);
    panel->SetCaption("Group " + std::to_string(p));
    ++made;
    for (int i = 0; i < 9 && made < kComponents; ++i, ++made) {
      const std::string n = std::to_string(p) + "_" + std::to_string(i);
      TControl* c = nullptr;
      switch (i) {
        case 0: {
          auto* l = new TLabel(&form);
          l->SetCaption("Label " + n);
          l->SetFocusControl(nullptr);
          c = l;
          break;
        }
        case 1:
        case 8: {
          auto* e = new TEdit(&form);
          e->SetText("Text of " + n);
          e->SetMaxLength(40);
          e->SetEnabled(i == 1);
          c = e;
          break;
        }
        case 2: {
          auto* cb = new TComboBox(&form);
          cb->Items()->SetText("one\r\ntwo\r\nthree\r\n");
          cb->SetItemIndex(1);
          c = cb;
          break;
        }
        case 3: {
          auto* b = new TButton(&form);
          b->SetCaption("Button " + n);
          c = b;
          break;
        }
        case 4:
        case 5: {
          auto* s = new TSpeedButton(&form);
          s->SetGroupIndex(p + 1);
          s->SetDown(i == 4);
          s->SetCaption(i == 4 ? "A" : "B");
          c = s;
          break;
        }
        case 6: {
          auto* m = new TMemo(&form);
          m->Lines()->SetText("first line\r\nsecond line\r\n");
          c = m;
          break;
        }
        default: {
          auto* l = new TLabel(&form);
          l->SetCaption("Note " + n);
          l->Font()->SetStyle({fsBold});
          c = l;
          break;
        }
      }
      c->SetName("C" + n);
      c->SetParent(panel);
      c->SetBounds(4 + i * 60, 4, 56, 24);
    }
  }
  return WriteFormText(&form);
}

void BM_ReadFormVsParse(benchmark::State& state) {
  Application->UseVirtualClock(true);
  const std::string text = MakeText();
  Clock::duration parse{}, read{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    TFormObject tree = ParseFormText(text);
    benchmark::DoNotOptimize(tree.Children.size());
    auto t1 = Clock::now();
    auto form = std::make_unique<TForm>(nullptr);
    ReadFormText(form.get(), text);
    auto t2 = Clock::now();
    if (form->ComponentCount() != kComponents) state.SkipWithError("wrong component count");
    form.reset();  // freeing is not timed
    parse += t1 - t0;
    read += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double parseS = std::chrono::duration<double>(parse).count() / n;
  const double readS = std::chrono::duration<double>(read).count() / n;
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["parse_ms"] = parseS * 1e3;
  state.counters["read_ms"] = readS * 1e3;
  state.counters["parse_comp/s"] = kComponents / parseS;
  state.counters["read_comp/s"] = kComponents / readS;
  state.counters["ratio"] = readS / parseS;
}
BENCHMARK(BM_ReadFormVsParse)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
