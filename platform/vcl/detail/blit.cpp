// Solid fills and block transfers: FillRect and BitBlt with their clipping and overlap handling. The
// kernels and the fast-path table live in blit_paths.cpp, stretching in blit_stretch.cpp.
#include "vcl/detail/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl::detail {

namespace {

// Whether [a, a + an) and [b, b + bn) share any pixel, compared as addresses since the two blocks
// may come from unrelated views.
bool MemoryOverlaps(const uint32_t* a, std::ptrdiff_t an, const uint32_t* b, std::ptrdiff_t bn) {
  auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  return pa < pb + static_cast<uintptr_t>(bn) * 4 && pb < pa + static_cast<uintptr_t>(an) * 4;
}

}  // namespace

void FillRect(const Surface& s, const TRect& clip, const TRect& r, uint32_t rgb, int rop2) {
  if (!IsValidRop2(rop2))
    throw EInvalidOperation("Invalid binary raster operation " + std::to_string(rop2));
  if (!s.Valid()) return;
  TRect a = IntersectRect(IntersectRect(r, clip), TRect(0, 0, s.Width, s.Height));
  if (a.IsEmpty()) return;
  const Rop3Mix mix = Rop3Mix::Fill(Rop2Mix::Make(rop2, rgb & kRgbMask));
  RunBlock({s.Row(a.Top) + a.Left, s.Stride, nullptr, 0, a.Width(), a.Height()}, mix);
}

void BitBlt(const Surface& dest, const TRect& clip, int dx, int dy, int w, int h, const Surface* src,
            int sx, int sy, uint32_t patternRgb, uint32_t rop3) {
  const bool usesSource = Rop3UsesSource(rop3);
  if (usesSource && src == nullptr)
    throw EInvalidOperation("BitBlt: the raster operation reads a source but none was given");
  if (!dest.Valid() || w <= 0 || h <= 0) return;
  if (usesSource && !src->Valid()) return;

  // Clip in 64 bits: dx + w may leave the int range.
  int64_t x0 = std::max<int64_t>({dx, clip.Left, 0});
  int64_t y0 = std::max<int64_t>({dy, clip.Top, 0});
  int64_t x1 = std::min<int64_t>({int64_t{dx} + w, clip.Right, dest.Width});
  int64_t y1 = std::min<int64_t>({int64_t{dy} + h, clip.Bottom, dest.Height});
  const int64_t ox = int64_t{sx} - dx, oy = int64_t{sy} - dy;  // source = destination + offset
  if (usesSource) {
    x0 = std::max(x0, -ox);
    y0 = std::max(y0, -oy);
    x1 = std::min(x1, src->Width - ox);
    y1 = std::min(y1, src->Height - oy);
  }
  if (x1 <= x0 || y1 <= y0) return;
  const int cw = static_cast<int>(x1 - x0), ch = static_cast<int>(y1 - y0);
  const int left = static_cast<int>(x0), top = static_cast<int>(y0);

  const Rop3Mix mix = Rop3Mix::Make(rop3, patternRgb & kRgbMask);
  if (!usesSource) {
    RunBlock({dest.Row(top) + left, dest.Stride, nullptr, 0, cw, ch}, mix);
    return;
  }

  const int sLeft = static_cast<int>(left + ox), sTop = static_cast<int>(top + oy);
  const uint32_t* sBase = src->Row(sTop) + sLeft;
  std::ptrdiff_t sStride = src->Stride;
  uint32_t* dBase = dest.Row(top) + left;
  const std::ptrdiff_t dStride = dest.Stride;
  const std::ptrdiff_t blockLen = static_cast<std::ptrdiff_t>(ch - 1) * dStride + cw;
  const std::ptrdiff_t sBlockLen = static_cast<std::ptrdiff_t>(ch - 1) * sStride + cw;

  std::vector<uint32_t> copy;
  bool overlap = MemoryOverlaps(dBase, blockLen, sBase, sBlockLen);
  if (overlap && sStride != dStride) {
    // Views with different strides over shared memory have no safe order; read from a copy.
    copy.resize(static_cast<size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y)
      std::memcpy(copy.data() + static_cast<size_t>(y) * cw, sBase + y * sStride, static_cast<size_t>(cw) * 4);
    sBase = copy.data();
    sStride = cw;
    overlap = false;
  }

  if (!overlap) {
    RunBlock({dBase, dStride, sBase, sStride, cw, ch}, mix);
    return;
  }
  // With equal strides the source is the destination moved by a fixed distance, so walking rows
  // away from the direction of travel reads every row before it is overwritten. Only a row that
  // overlaps itself needs its source saved first (memmove does that for plain copies).
  const uint32_t flags = PathFlags(mix);
  const RowKernel kernel = KernelFor(flags);
  const bool backwards = reinterpret_cast<uintptr_t>(dBase) > reinterpret_cast<uintptr_t>(sBase);
  std::vector<uint32_t> rowCopy;
  for (int i = 0; i < ch; ++i) {
    const int y = backwards ? ch - 1 - i : i;
    uint32_t* d = dBase + y * dStride;
    const uint32_t* s = sBase + y * sStride;
    if (!(flags & pfCopy) && d != s && MemoryOverlaps(d, cw, s, cw)) {
      rowCopy.assign(s, s + cw);
      s = rowCopy.data();
    }
    kernel(d, s, cw, mix);
  }
}

}  // namespace vcl::detail
