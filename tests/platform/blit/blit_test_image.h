// Owned pixel storage for the blit tests: a surface with a guard margin inside its stride, seeded
// random content, and comparison that names the first differing pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "vcl/detail/surface.h"

namespace blittest {

using vcl::detail::Surface;

// A random 24-bit pixel; the top byte stays 0 as on every surface.
inline uint32_t RandomRgb(std::mt19937& rng) { return static_cast<uint32_t>(rng()) & 0xFFFFFF; }

// A width x height surface whose stride leaves a guard margin right of every row (filled with a
// marker that no operation may touch); margin 0 gives a gapless surface.
struct Image {
  static constexpr uint32_t kGuard = 0xA5C3E1F7;
  static constexpr int kMargin = 5;

  std::vector<uint32_t> Store;
  Surface View;

  Image(int width, int height, uint32_t fill = 0, int margin = kMargin)
      : Store(static_cast<size_t>(width + margin) * height, kGuard),
        View{Store.data(), width, height, width + margin} {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) At(x, y) = fill;
  }
  Image(const Image& o) : Store(o.Store), View{Store.data(), o.View.Width, o.View.Height, o.View.Stride} {}
  Image& operator=(const Image& o) {
    Store = o.Store;
    View = {Store.data(), o.View.Width, o.View.Height, o.View.Stride};
    return *this;
  }

  uint32_t& At(int x, int y) { return View.Row(y)[x]; }
  uint32_t At(int x, int y) const { return View.Row(y)[x]; }
  int Width() const { return View.Width; }
  int Height() const { return View.Height; }

  // Random 24-bit pixels; the top byte stays 0 as on every surface.
  void Randomize(std::mt19937& rng) {
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) At(x, y) = RandomRgb(rng);
  }

  bool GuardIntact() const {
    for (int y = 0; y < Height(); ++y)
      for (int x = Width(); x < View.Stride; ++x)
        if (View.Row(y)[x] != kGuard) return false;
    return true;
  }
};

inline std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", v);
  return buf;
}

// Equal pixels everywhere, and the guard margins untouched; a failure names the first differing
// pixel.
inline ::testing::AssertionResult SamePixels(const Image& got, const Image& want) {
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x)
      if (got.At(x, y) != want.At(x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << Hex(got.At(x, y))
                                             << ", expected " << Hex(want.At(x, y));
  if (!got.GuardIntact()) return ::testing::AssertionFailure() << "a write went past the end of a row";
  return ::testing::AssertionSuccess();
}

inline int Uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

}  // namespace blittest
