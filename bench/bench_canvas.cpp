// Canvas drawing against baselines measured in the same run: fills against memset of the same bytes,
// figures against filling their bounding box, lines against filling as many pixels, and off-screen
// bitmaps on recycled storage against fresh storage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "measure.h"
#include "vcl/detail/raster_pool.h"
#include "vcl/graphics.h"

using namespace vcl;

namespace {

constexpr int kSide = 512;

// Calls per second of f over about a fifth of a second.
double Rate(const std::function<void()>& f) {
  using Clock = std::chrono::steady_clock;
  f();
  long calls = 0;
  const auto start = Clock::now();
  std::chrono::duration<double> elapsed{};
  while (elapsed.count() < 0.2) {
    for (int i = 0; i < 10; ++i) f();
    calls += 10;
    elapsed = Clock::now() - start;
  }
  return calls / elapsed.count();
}

// A warm bitmap to draw on.
TBitmap& Board() {
  static TBitmap* b = [] {
    auto* bmp = new TBitmap(kSide, kSide);
    bmp->Canvas()->Brush()->SetColor(clRed);
    bmp->Canvas()->FillRect(TRect(0, 0, kSide, kSide));
    return bmp;
  }();
  return *b;
}

void Report(benchmark::State& state, double rate, double baselineRate, const char* name) {
  state.counters[name] = rate / baselineRate;
}

void BM_FillRect(benchmark::State& state) {
  TCanvas* c = Board().Canvas();
  c->Brush()->SetColor(clBlue);
  std::vector<uint32_t> plain(size_t(kSide) * kSide);
  const double baseline = Rate([&] {
    std::memset(plain.data(), 0x5A, plain.size() * 4);
    benchmark::ClobberMemory();
  });
  for (auto _ : state) c->FillRect(TRect(0, 0, kSide, kSide));
  Report(state, Rate([&] { c->FillRect(TRect(0, 0, kSide, kSide)); }), baseline, "speed_vs_memset");
}
BENCHMARK(BM_FillRect);

// A solid FillRect of a full-HD bitmap through the canvas, against memset of as many bytes.
void BM_FillRectFullHD(benchmark::State& state) {
  TBitmap bmp(1920, 1080);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clBlue);
  std::vector<uint32_t> plain(size_t(1920) * 1080);
  benchsupport::SideBySide(
      state,
      [&] {
        std::memset(plain.data(), 0x5A, plain.size() * 4);
        benchmark::ClobberMemory();
      },
      [&] { c->FillRect(TRect(0, 0, 1920, 1080)); });
  state.counters["speed_vs_memset"] = 1 / state.counters["ratio"].value;
}
BENCHMARK(BM_FillRectFullHD);

// FillRect of 60 x 20 pixels (a button's face), where the cost of a call shows: 1000 calls at
// changing places, against memset of the same rows.
void BM_FillRectSmall(benchmark::State& state) {
  TBitmap bmp(1920, 1080);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clBlue);
  std::vector<uint32_t> plain(size_t(1920) * 1080);
  constexpr int kCalls = 1000;
  benchsupport::SideBySide(
      state,
      [&] {
        for (int i = 0; i < kCalls; ++i) {
          uint32_t* at = plain.data() + size_t(i % 50) * 20 * 1920 + size_t(i % 31) * 60;
          for (int y = 0; y < 20; ++y) std::memset(at + size_t(y) * 1920, 0x5A, 60 * 4);
        }
        benchmark::ClobberMemory();
      },
      [&] {
        for (int i = 0; i < kCalls; ++i) {
          const int x = (i % 31) * 60, y = (i % 50) * 20;
          c->FillRect(TRect(x, y, x + 60, y + 20));
        }
      },
      kCalls);
  state.counters["speed_vs_memset"] = 1 / state.counters["ratio"].value;
}
BENCHMARK(BM_FillRectSmall);

// A figure filling most of the board, against FillRect of its box.
void Figure(benchmark::State& state, const std::function<void(TCanvas*)>& draw) {
  TCanvas* c = Board().Canvas();
  c->Brush()->SetColor(clBlue);
  c->Pen()->SetColor(clBlack);
  const double baseline = Rate([&] { c->FillRect(TRect(0, 0, kSide, kSide)); });
  for (auto _ : state) draw(c);
  Report(state, Rate([&] { draw(c); }), baseline, "speed_vs_fillrect");
}

void BM_Rectangle(benchmark::State& state) { Figure(state, [](TCanvas* c) { c->Rectangle(0, 0, kSide, kSide); }); }
BENCHMARK(BM_Rectangle);

void BM_Ellipse(benchmark::State& state) { Figure(state, [](TCanvas* c) { c->Ellipse(0, 0, kSide, kSide); }); }
BENCHMARK(BM_Ellipse);

void BM_Pie(benchmark::State& state) {
  Figure(state, [](TCanvas* c) { c->Pie(0, 0, kSide, kSide, kSide, 0, 0, kSide); });
}
BENCHMARK(BM_Pie);

void BM_WideEllipse(benchmark::State& state) {
  Board().Canvas()->Pen()->SetWidth(9);
  Figure(state, [](TCanvas* c) { c->Ellipse(0, 0, kSide, kSide); });
  Board().Canvas()->Pen()->SetWidth(1);
}
BENCHMARK(BM_WideEllipse);

void BM_PolygonStar(benchmark::State& state) {
  std::vector<TPoint> star;
  for (int i = 0; i < 64; ++i) {
    const double a = i * 3.14159265358979 * 2 / 64, r = (i % 2) ? kSide / 2.0 : kSide / 5.0;
    star.push_back({int(kSide / 2 + r * std::cos(a)), int(kSide / 2 + r * std::sin(a))});
  }
  Figure(state, [&](TCanvas* c) { c->Polygon(star); });
}
BENCHMARK(BM_PolygonStar);

// 256 lines of 256 pixels in every direction, against filling 256 spans of 256 pixels.
void BM_Lines(benchmark::State& state) {
  TCanvas* c = Board().Canvas();
  c->Brush()->SetColor(clBlue);
  auto lines = [c] {
    for (int i = 0; i < 256; ++i) {
      const double a = i * 3.14159265358979 * 2 / 256;
      c->MoveTo(kSide / 2, kSide / 2);
      c->LineTo(kSide / 2 + int(255 * std::cos(a)), kSide / 2 + int(255 * std::sin(a)));
    }
  };
  const double baseline = Rate([c] {
    for (int i = 0; i < 256; ++i) c->FillRect(TRect(0, i, 256, i + 1));
  });
  for (auto _ : state) lines();
  Report(state, Rate(lines), baseline, "speed_vs_spans");
}
BENCHMARK(BM_Lines);

// A component's paint: a fresh 640 x 480 off-screen bitmap, filled and dropped, on recycled storage
// against the same with the pool turned off.
void BM_OffscreenBitmap(benchmark::State& state) {
  auto paint = [] {
    TBitmap b(640, 480);
    b.Canvas()->Brush()->SetColor(clGreen);
    b.Canvas()->FillRect(TRect(0, 0, 640, 480));
    benchmark::DoNotOptimize(b.Canvas()->Pixels(1, 1));
  };
  const size_t limit = detail::PixelPoolState().Limit;
  detail::SetPixelPoolLimit(0);
  const double fresh = Rate(paint);
  detail::SetPixelPoolLimit(limit);
  for (auto _ : state) paint();
  Report(state, Rate(paint), fresh, "speed_vs_fresh_storage");
}
BENCHMARK(BM_OffscreenBitmap);

}  // namespace
