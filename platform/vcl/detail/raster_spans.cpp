// Span sets and their painting: the one place where the rasterizer's pixels reach a surface.
#include <algorithm>

#include "vcl/detail/blit.h"
#include "vcl/detail/raster.h"
#include "vcl/winapi.h"

namespace vcl::detail {

void SpanSet::Normalize() {
  if (FNormal) return;
  // Primitives mostly add spans in order, or in reverse order (lines drawn upward).
  auto before = [](const Span& a, const Span& b) { return a.Y != b.Y ? a.Y < b.Y : a.X0 < b.X0; };
  if (!std::is_sorted(FSpans.begin(), FSpans.end(), before)) {
    if (std::is_sorted(FSpans.rbegin(), FSpans.rend(), before)) {
      std::reverse(FSpans.begin(), FSpans.end());
    } else if (FSpans.size() < 64) {
      std::sort(FSpans.begin(), FSpans.end(), before);
    } else {
      // Outlines give many spans in no order: bucket them by row (every row lies in the clip), then
      // order the few of each row.
      const size_t rows = size_t(FClip.Bottom - FClip.Top);
      std::vector<uint32_t> start(rows + 1, 0);
      for (const Span& sp : FSpans) ++start[size_t(sp.Y - FClip.Top) + 1];
      for (size_t r = 0; r < rows; ++r) start[r + 1] += start[r];
      std::vector<Span> sorted(FSpans.size());
      std::vector<uint32_t> next(start.begin(), start.end() - 1);
      for (const Span& sp : FSpans) sorted[next[size_t(sp.Y - FClip.Top)]++] = sp;
      for (size_t r = 0; r < rows; ++r)
        if (start[r + 1] - start[r] > 1) std::sort(sorted.begin() + start[r], sorted.begin() + start[r + 1], before);
      FSpans.swap(sorted);
    }
  }
  size_t out = 0;
  for (size_t i = 0; i < FSpans.size(); ++i) {
    const Span& s = FSpans[i];
    if (out > 0 && FSpans[out - 1].Y == s.Y && s.X0 <= FSpans[out - 1].X1) {
      FSpans[out - 1].X1 = std::max(FSpans[out - 1].X1, s.X1);
    } else {
      FSpans[out++] = s;
    }
  }
  FSpans.resize(out);
  FNormal = true;
}

void SpanSet::Subtract(SpanSet& other) {
  Normalize();
  other.Normalize();
  if (FSpans.empty() || other.FSpans.empty()) return;
  std::vector<Span> result;
  result.reserve(FSpans.size());
  const std::vector<Span>& cut = other.FSpans;
  size_t j = 0;
  for (const Span& s : FSpans) {
    while (j < cut.size() && (cut[j].Y < s.Y || (cut[j].Y == s.Y && cut[j].X1 <= s.X0))) ++j;
    int x = s.X0;
    size_t k = j;
    while (k < cut.size() && cut[k].Y == s.Y && cut[k].X0 < s.X1) {
      if (cut[k].X0 > x) result.push_back({s.Y, x, cut[k].X0});
      x = std::max(x, cut[k].X1);
      ++k;
    }
    if (x < s.X1) result.push_back({s.Y, x, s.X1});
  }
  FSpans.swap(result);
}

bool SpanSet::Contains(int x, int y) {
  Normalize();
  auto it = std::lower_bound(FSpans.begin(), FSpans.end(), Span{y, x, x}, [](const Span& a, const Span& b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X1 <= b.X0;
  });
  return it != FSpans.end() && it->Y == y && it->X0 <= x && x < it->X1;
}

int64_t SpanSet::PixelCount() {
  Normalize();
  int64_t n = 0;
  for (const Span& s : FSpans) n += s.X1 - s.X0;
  return n;
}

bool HatchBit(int hatch, int px, int py) {
  switch (hatch) {
    case HS_HORIZONTAL: return py == 7;
    case HS_VERTICAL: return px == 7;
    case HS_FDIAGONAL: return px == py;
    case HS_BDIAGONAL: return px + py == 7;
    case HS_CROSS: return px == 7 || py == 7;
    case HS_DIAGCROSS: return px == py || px + py == 7;
    default: return true;
  }
}

namespace {

// The hatch row as a bit mask over pattern columns 0..7 (bit i = column i).
unsigned HatchRowMask(int hatch, int py) {
  unsigned m = 0;
  for (int px = 0; px < 8; ++px)
    if (HatchBit(hatch, px, py)) m |= 1u << px;
  return m;
}

// Mixes the pixels of [x0, x1) on row p whose pattern column bit is set in mask (want == true) or
// clear (want == false), run by run.
void PaintMasked(uint32_t* row, int x0, int x1, int orgX, unsigned mask, bool want, RowKernel kernel,
                 const Rop3Mix& mix) {
  int x = x0;
  while (x < x1) {
    auto bit = [&](int px) { return (((mask >> (((px - orgX) % 8 + 8) % 8)) & 1u) != 0) == want; };
    if (!bit(x)) {
      ++x;
      continue;
    }
    int start = x;
    while (x < x1 && bit(x)) ++x;
    kernel(row + start, nullptr, x - start, mix);
  }
}

}  // namespace

void PaintSpans(const Surface& s, SpanSet& spans, const FillStyle& style) {
  const std::vector<Span>& list = spans.Spans();
  if (list.empty() || !s.Valid()) return;
  const Rop2Mix mix = Rop2Mix::Make(style.Rop2, style.Rgb & 0xFFFFFF);
  if (mix.IsNop()) return;
  const Rop3Mix fill = Rop3Mix::Fill(mix);
  const RowKernel kernel = KernelFor(PathFlags(fill));
  if (style.Hatch < 0) {
    for (const Span& sp : list) {
      uint32_t* p = s.Row(sp.Y) + sp.X0;
      const int n = sp.X1 - sp.X0;
      // The pixels of steep lines come one by one: mix those in place.
      if (n <= 2) {
        for (int i = 0; i < n; ++i) p[i] = mix.Apply(p[i]);
      } else {
        kernel(p, nullptr, n, fill);
      }
    }
    return;
  }
  const Rop3Mix bkFill = Rop3Mix::Fill(Rop2Mix::Make(style.Rop2, style.BkRgb & 0xFFFFFF));
  const RowKernel bkKernel = KernelFor(PathFlags(bkFill));
  for (const Span& sp : list) {
    int py = ((sp.Y - style.OrgY) % 8 + 8) % 8;
    unsigned mask = HatchRowMask(style.Hatch, py);
    uint32_t* row = s.Row(sp.Y);
    PaintMasked(row, sp.X0, sp.X1, style.OrgX, mask, true, kernel, fill);
    if (style.OpaqueBk) PaintMasked(row, sp.X0, sp.X1, style.OrgX, mask, false, bkKernel, bkFill);
  }
}

}  // namespace vcl::detail
