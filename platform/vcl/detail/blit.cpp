// Solid fills and block transfers: the SSE2 span kernels, FillRect and BitBlt with their clipping and
// overlap handling. Stretching lives in blit_stretch.cpp.
#include "vcl/detail/blit.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl::detail {

namespace {

inline __m128i LoadU(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i LoadA(const uint32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline void StoreA(uint32_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Splat(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline bool Aligned16(const uint32_t* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// Stores v into n pixels. The scalar head brings p to a 16-byte boundary so the body uses aligned
// stores, four vectors per step.
void FillSolid(uint32_t* p, int n, uint32_t v) {
  if (v == 0) {  // black: every byte zero, which memset does best
    std::memset(p, 0, static_cast<size_t>(n) * 4);
    return;
  }
  for (; n > 0 && !Aligned16(p); --n) *p++ = v;
  const __m128i x = Splat(v);
  for (; n >= 16; n -= 16, p += 16) {
    StoreA(p, x);
    StoreA(p + 4, x);
    StoreA(p + 8, x);
    StoreA(p + 12, x);
  }
  for (; n >= 4; n -= 4, p += 4) StoreA(p, x);
  for (; n > 0; --n) *p++ = v;
}

// p = (p & a) ^ x over n pixels.
void MixInPlace(uint32_t* p, int n, uint32_t a, uint32_t x) {
  for (; n > 0 && !Aligned16(p); --n, ++p) *p = (*p & a) ^ x;
  const __m128i va = Splat(a), vx = Splat(x);
  for (; n >= 8; n -= 8, p += 8) {
    __m128i d0 = LoadA(p), d1 = LoadA(p + 4);
    StoreA(p, _mm_xor_si128(_mm_and_si128(d0, va), vx));
    StoreA(p + 4, _mm_xor_si128(_mm_and_si128(d1, va), vx));
  }
  for (; n >= 4; n -= 4, p += 4) StoreA(p, _mm_xor_si128(_mm_and_si128(LoadA(p), va), vx));
  for (; n > 0; --n, ++p) *p = (*p & a) ^ x;
}

// d = c ^ (s & m): operations of the source and pattern alone (NOTSRCCOPY, MERGECOPY ...); the
// destination is never read.
void MixSource(uint32_t* d, const uint32_t* s, int n, uint32_t c, uint32_t m) {
  for (; n > 0 && !Aligned16(d); --n) *d++ = c ^ (*s++ & m);
  const __m128i vc = Splat(c), vm = Splat(m);
  for (; n >= 8; n -= 8, d += 8, s += 8) {
    __m128i s0 = LoadU(s), s1 = LoadU(s + 4);
    StoreA(d, _mm_xor_si128(vc, _mm_and_si128(s0, vm)));
    StoreA(d + 4, _mm_xor_si128(vc, _mm_and_si128(s1, vm)));
  }
  for (; n >= 4; n -= 4, d += 4, s += 4) StoreA(d, _mm_xor_si128(vc, _mm_and_si128(LoadU(s), vm)));
  for (; n > 0; --n) *d++ = c ^ (*s++ & m);
}

// The general case: d = C ^ (s & S) ^ (d & D) ^ (s & d & SD).
void MixSourceDest(uint32_t* d, const uint32_t* s, int n, const Rop3Mix& k) {
  for (; n > 0 && !Aligned16(d); --n) *d = k.Apply(*s++, *d), ++d;
  const __m128i vc = Splat(k.Const), vs = Splat(k.S), vd = Splat(k.D), vsd = Splat(k.SD);
  for (; n >= 4; n -= 4, d += 4, s += 4) {
    __m128i sv = LoadU(s), dv = LoadA(d);
    __m128i r = _mm_xor_si128(vc, _mm_and_si128(sv, vs));
    r = _mm_xor_si128(r, _mm_and_si128(dv, vd));
    r = _mm_xor_si128(r, _mm_and_si128(_mm_and_si128(sv, dv), vsd));
    StoreA(d, r);
  }
  for (; n > 0; --n) *d = k.Apply(*s++, *d), ++d;
}

// Whether [a, a + an) and [b, b + bn) share any pixel, compared as addresses since the two blocks
// may come from unrelated views.
bool MemoryOverlaps(const uint32_t* a, std::ptrdiff_t an, const uint32_t* b, std::ptrdiff_t bn) {
  auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  return pa < pb + static_cast<uintptr_t>(bn) * 4 && pb < pa + static_cast<uintptr_t>(an) * 4;
}

}  // namespace

void FillSpan(uint32_t* p, int n, const Rop2Mix& mix) {
  if (n <= 0 || mix.IsNop()) return;
  if (mix.And == 0)
    FillSolid(p, n, mix.Xor);
  else
    MixInPlace(p, n, mix.And, mix.Xor);
}

void CombineSpan(uint32_t* d, const uint32_t* s, int n, const Rop3Mix& mix) {
  if (n <= 0) return;
  if (!mix.ReadsSource())
    FillSpan(d, n, Rop2Mix{mix.D, mix.Const});
  else if (mix.IsSourceCopy())
    std::memmove(d, s, static_cast<size_t>(n) * 4);
  else if (!mix.ReadsDest())
    MixSource(d, s, n, mix.Const, mix.S);
  else
    MixSourceDest(d, s, n, mix);
}

void FillRect(const Surface& s, const TRect& clip, const TRect& r, uint32_t rgb, int rop2) {
  if (!IsValidRop2(rop2))
    throw EInvalidOperation("Invalid binary raster operation " + std::to_string(rop2));
  if (!s.Valid()) return;
  TRect a = IntersectRect(IntersectRect(r, clip), TRect(0, 0, s.Width, s.Height));
  if (a.IsEmpty()) return;
  Rop2Mix mix = Rop2Mix::Make(rop2, rgb & kRgbMask);
  if (mix.IsNop()) return;
  for (int y = a.Top; y < a.Bottom; ++y) FillSpan(s.Row(y) + a.Left, a.Width(), mix);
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
    Rop2Mix fill{mix.D, mix.Const};
    for (int y = top; y < top + ch; ++y) FillSpan(dest.Row(y) + left, cw, fill);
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

  const bool plainCopy = mix.IsSourceCopy();
  if (plainCopy && cw == dStride && cw == sStride) {
    // Whole rows of two gapless surfaces: one block, one memmove.
    std::memmove(dBase, sBase, static_cast<size_t>(cw) * ch * 4);
    return;
  }
  // With equal strides the source is the destination moved by a fixed distance, so walking rows
  // away from the direction of travel reads every row before it is overwritten. Only a row that
  // overlaps itself needs its source saved first (memmove does that for plain copies).
  const bool backwards = overlap && reinterpret_cast<uintptr_t>(dBase) > reinterpret_cast<uintptr_t>(sBase);
  std::vector<uint32_t> rowCopy;
  for (int i = 0; i < ch; ++i) {
    const int y = backwards ? ch - 1 - i : i;
    uint32_t* d = dBase + y * dStride;
    const uint32_t* s = sBase + y * sStride;
    if (overlap && !plainCopy && d != s && MemoryOverlaps(d, cw, s, cw)) {
      rowCopy.assign(s, s + cw);
      s = rowCopy.data();
    }
    CombineSpan(d, s, cw, mix);
  }
}

}  // namespace vcl::detail
