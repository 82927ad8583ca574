// A view of 32-bit pixel storage: the one pixel layout the rasterizer, the font engine, bitmaps,
// form surfaces and the backends share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vcl::detail {

// Each pixel is a uint32_t 0x00RRGGBB (bytes B, G, R, 0 in memory), row 0 at the top. A TColor is
// 0x00BBGGRR, so crossing between the two swaps red and blue (see RgbFromColor / ColorFromRgb).
// The view does not own its pixels; whoever made it keeps them alive while it is used.
struct Surface {
  uint32_t* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // in pixels, >= Width

  uint32_t* Row(int y) const { return Pixels + static_cast<std::ptrdiff_t>(y) * Stride; }
  bool Valid() const { return Pixels != nullptr && Width > 0 && Height > 0; }
};

constexpr uint32_t RgbFromColor(uint32_t bgr) {
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
constexpr uint32_t ColorFromRgb(uint32_t rgb) { return RgbFromColor(rgb); }

}  // namespace vcl::detail
