// Buttons and selectors against the plain work they stand on, measured side by side in one run:
// - an on/off button's paint (100 x 50: background, a caption, the glyph with its key colour, the
//   frame; argument 1 transparent, through a mask) against a BitBlt of its 30 x 18 glyph;
// - the colour selector drawing every item of its standard palette (47 entries, the most it holds:
//   bar, outline and name) against FillRects of the same 47 colour bars.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/measure.h"
#include "buttons/orv_colsel.h"
#include "buttons/orv_onoffbut.h"
#include "vcl/forms.h"

using namespace vcl;

namespace {

class TOpenOnOffBut : public orv::TOnOffBut {
 public:
  using orv::TOnOffBut::Paint;
  using orv::TOnOffBut::TOnOffBut;
};

class TOpenColSel : public orv::TColSel {
 public:
  using orv::TColSel::DrawItem;
  using orv::TColSel::TColSel;
};

std::unique_ptr<TForm> MakeForm(int W, int H) {
  Application->UseVirtualClock(true);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, W, H);
  form->Show();
  Application->ProcessMessages();
  return form;
}

void BM_OnOffPaintAgainstGlyphBitBlt(benchmark::State& state) {
  auto form = MakeForm(200, 100);
  auto* button = new TOpenOnOffBut(form.get());
  button->SetBounds(20, 20, 100, 50);
  button->SetParent(form.get());
  button->SetRightText("Pump");
  button->SetTransparent(state.range(0) != 0);
  Application->ProcessMessages();
  TBitmap* glyph = button->Glyph(true, true);
  HDC source = glyph->Canvas()->Handle();
  TCanvas* target = form->Canvas();
  const int gw = glyph->Width(), gh = glyph->Height();
  benchsupport::SideBySide(
      state, [&] { BitBlt(target->Handle(), 56, 39, gw, gh, source, 0, 0, SRCCOPY); }, [&] { button->Paint(); });
}
BENCHMARK(BM_OnOffPaintAgainstGlyphBitBlt)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ColourListAgainstFillRects(benchmark::State& state) {
  auto form = MakeForm(200, 60);
  auto* sel = new TOpenColSel(form.get());
  sel->SetBounds(10, 10, 180, 21);
  sel->SetParent(form.get());
  sel->LoadStandardPalette();
  Application->ProcessMessages();
  TCanvas* c = sel->Canvas();
  const TRect item = sel->FieldRect();
  const int n = sel->NumColors();
  benchsupport::SideBySide(
      state,
      [&] {
        for (int i = 1; i <= n; ++i) {
          c->Brush()->SetColor(sel->Colors(i));
          c->FillRect(TRect(item.Left + 3, item.Top + 2, item.Left + 33, item.Bottom - 2));
        }
      },
      [&] {
        for (int i = 0; i < n; ++i) {
          c->Font()->Assign(sel->Font());
          c->Brush()->SetColor(sel->Color());
          sel->DrawItem(i, item, {});
        }
      });
}
BENCHMARK(BM_ColourListAgainstFillRects)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
