// Flood fill: the 4-connected area around a point, found by scanlines with an explicit stack.
#include <vector>

#include "vcl/detail/raster.h"

namespace vcl::detail {

// Returns false when the surface is invalid, the point lies outside clip or the start pixel does
// not qualify; otherwise adds each reached pixel to out as row spans.
bool FloodArea(const Surface& s, const TRect& clip, int x, int y, uint32_t rgb, bool surfaceMode,
               SpanSet& out) {
  if (!s.Valid() || !clip.Contains({x, y})) return false;
  rgb &= 0xFFFFFF;
  // With surfaceMode a pixel qualifies when its low 24 bits equal rgb, otherwise when they differ.
  auto qualifies = [&](int px, int py) { return ((s.Row(py)[px] & 0xFFFFFF) == rgb) == surfaceMode; };
  if (!qualifies(x, y)) return false;

  const int w = clip.Width(), h = clip.Height();
  // One bit per clip pixel, rounded up to whole 64-bit words: a 10x10 clip needs 100 bits, so two
  // words.
  std::vector<uint64_t> visited((static_cast<size_t>(w) * h + 63) / 64, 0);
  auto bit = [&](int px, int py) { return static_cast<size_t>(py - clip.Top) * w + (px - clip.Left); };
  auto seen = [&](int px, int py) { size_t b = bit(px, py); return (visited[b >> 6] >> (b & 63)) & 1u; };
  auto mark = [&](int px, int py) { size_t b = bit(px, py); visited[b >> 6] |= uint64_t(1) << (b & 63); };
  auto open = [&](int px, int py) { return !seen(px, py) && qualifies(px, py); };

  std::vector<TPoint> stack{{x, y}};
  while (!stack.empty()) {
    const TPoint seed = stack.back();
    stack.pop_back();
    // A seed can be pushed more than once or be covered by an earlier span, so it is checked again
    // here.
    if (!open(seed.X, seed.Y)) continue;
    int left = seed.X, right = seed.X;
    while (left > clip.Left && open(left - 1, seed.Y)) --left;
    while (right + 1 < clip.Right && open(right + 1, seed.Y)) ++right;
    for (int px = left; px <= right; ++px) mark(px, seed.Y);
    out.Add(seed.Y, left, right + 1);
    // One seed per open stretch of the rows above and below.
    for (int ny : {seed.Y - 1, seed.Y + 1}) {
      if (ny < clip.Top || ny >= clip.Bottom) continue;
      bool inside = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        // Only the left end of each open stretch is pushed: open pixels at 3, 4, 5 and 8 give
        // seeds at 3 and 8.
        if (o && !inside) stack.push_back({px, ny});
        inside = o;
      }
    }
  }
  return true;
}

}  // namespace vcl::detail
