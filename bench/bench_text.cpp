// Text drawing through the glyph cache, against FreeType loading and rendering the same glyphs
// without a cache, measured in the same run.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/detail/fontengine.h"

using namespace vcl::detail;

namespace {

const std::string kText = "Hamburgefonstiv 0189";  // 20 characters
constexpr int kGlyphs = 20;

// Quality 0 draws monochrome glyphs, 4 grey levels; the baseline uses the engine's matching FreeType
// load and render modes.
FontRequest Request(bool antialiased) {
  FontRequest r;
  r.Name = "Tahoma";
  r.Height = -11;  // 8 pt at 96 pixels per inch
  r.Quality = antialiased ? 4 : 0;
  return r;
}

// Uncached FreeType: load and render every glyph of the text, as a renderer without a cache would.
class Uncached {
 public:
  explicit Uncached(bool antialiased) : FAntialiased(antialiased) {
    FT_Init_FreeType(&FLibrary);
    const std::string file = FaceInfo(GetFont(Request(antialiased))).File;
    FT_New_Face(FLibrary, file.c_str(), 0, &FFace);
    FT_Set_Pixel_Sizes(FFace, 0, 11);
  }
  ~Uncached() {
    FT_Done_Face(FFace);
    FT_Done_FreeType(FLibrary);
  }
  Uncached(const Uncached&) = delete;
  Uncached& operator=(const Uncached&) = delete;

  // Returns a checksum so the work cannot be dropped.
  unsigned DrawOnce() {
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (FAntialiased ? FT_LOAD_TARGET_LIGHT
                                                             : FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT);
    unsigned sum = 0;
    for (char c : kText) {
      FT_Load_Char(FFace, static_cast<unsigned char>(c), flags);
      FT_Render_Glyph(FFace->glyph, FAntialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO);
      sum += FFace->glyph->bitmap.rows + FFace->glyph->bitmap.width;
    }
    return sum;
  }

  // Glyphs per second over about a quarter of a second, for the ratio counters.
  double Rate() {
    using Clock = std::chrono::steady_clock;
    DrawOnce();
    long glyphs = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    while (elapsed.count() < 0.25) {
      for (int i = 0; i < 50; ++i) benchmark::DoNotOptimize(DrawOnce());
      glyphs += 50 * kGlyphs;
      elapsed = Clock::now() - start;
    }
    return glyphs / elapsed.count();
  }

 private:
  bool FAntialiased;
  FT_Library FLibrary = nullptr;
  FT_Face FFace = nullptr;
};

double BaselineRate(bool antialiased) {
  static double rates[2] = {0, 0};
  double& rate = rates[antialiased];
  if (rate == 0) rate = Uncached(antialiased).Rate();
  return rate;
}

void BM_FreeTypeUncached(benchmark::State& state) {
  Uncached freetype(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(freetype.DrawOnce());
  state.SetItemsProcessed(state.iterations() * kGlyphs);
  state.counters["glyphs/s"] =
      benchmark::Counter(double(state.iterations()) * kGlyphs, benchmark::Counter::kIsRate);
}

void BM_DrawTextCached(benchmark::State& state) {
  const bool antialiased = state.range(0) != 0;
  const double baseline = BaselineRate(antialiased);
  const Font& font = GetFont(Request(antialiased));
  std::vector<uint32_t> pixels(200 * 20, 0xFFFFFF);
  const Surface surface{pixels.data(), 200, 20, 200};
  const vcl::TRect clip(0, 0, 200, 20);
  DrawText(surface, clip, 2, 2, kText, font, 0);  // warm-up: every glyph in the cache
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawText(surface, clip, 2, 2, kText, font, 0));
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double glyphs = double(state.iterations()) * kGlyphs;
  state.SetItemsProcessed(static_cast<int64_t>(glyphs));
  state.counters["glyphs/s"] = benchmark::Counter(glyphs, benchmark::Counter::kIsRate);
  state.counters["uncached_glyphs/s"] = baseline;
  state.counters["ratio"] = glyphs / elapsed.count() / baseline;
}

BENCHMARK(BM_FreeTypeUncached)->ArgName("antialiased")->Arg(0)->Arg(1);
BENCHMARK(BM_DrawTextCached)->ArgName("antialiased")->Arg(0)->Arg(1);

}  // namespace
