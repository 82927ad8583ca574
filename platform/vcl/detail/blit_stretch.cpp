// StretchBlt: per-axis tables of which source pixels each destination pixel reads (and with what
// weight), then nearest sampling, AND/OR combining or exact area averaging row by row, and the
// raster operation with the destination.
//
// Sections: axis tables (Footprint, BuildAxis) - halftone (SSE2 and exact wide fallback) - StretchBlt.
#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "vcl/detail/blit.h"
#include "vcl/sysutils.h"

namespace vcl::detail {

namespace {

using i128 = __int128;

enum AxisRule { arSample, arGroup, arArea };

// floor(a / b) and ceil(a / b) for b > 0 and any sign of a.
template <class T>
T FloorDiv(T a, T b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
template <class T>
T CeilDiv(T a, T b) {
  return -FloorDiv<T>(-a, b);
}

// The source pixels [First, Last) that destination pixel u of n reads from m source pixels, computed
// in T: int64_t while n and m stay below 2^30, 128 bits beyond.
struct Span {
  int64_t First;
  int64_t Last;
};

template <class T>
Span Footprint(AxisRule rule, T u, T n, T m) {
  switch (rule) {
    case arSample: {
      auto j = static_cast<int64_t>(FloorDiv<T>((2 * u + 1) * m, 2 * n));
      return {j, j + 1};
    }
    case arGroup:  // j with floor((j + 0.5) * n / m) == u
      return {static_cast<int64_t>(CeilDiv<T>(2 * u * m - n, 2 * n)),
              static_cast<int64_t>(CeilDiv<T>(2 * (u + 1) * m - n, 2 * n))};
    case arArea:
      return {static_cast<int64_t>(FloorDiv<T>(u * m, n)), static_cast<int64_t>(CeilDiv<T>((u + 1) * m, n))};
  }
  return {0, 0};
}

// The length destination pixel u shares with source pixel j, in units of 1 / n source pixels.
template <class T>
T Overlap(T u, T j, T n, T m) {
  return std::min((u + 1) * m, (j + 1) * n) - std::max(u * m, j * n);
}

// One axis of a stretch, for the destination pixels that are drawn: where they start, and for each
// the source pixels it reads, relative to SrcLo (the lowest source coordinate any of them reads).
struct Axis {
  int DestStart = 0;
  int Count = 0;
  int SrcLo = 0;
  int SrcHi = 0;
  std::vector<int> First;
  std::vector<int> Len;
  // arArea only: one weight per source pixel read, in units where a destination pixel is Norm long.
  std::vector<int> WeightAt;
  std::vector<uint32_t> Weights;
  uint64_t Norm = 1;
  uint32_t MaxWeight = 0;
};

// d, n: destination corner and signed size; s, m: the same for the source. lo, hi: the destination
// range allowed by the clip and the surface; srcSize: the source surface's extent on this axis.
Axis BuildAxis(AxisRule rule, int64_t d, int64_t n, int64_t s, int64_t m, int64_t lo, int64_t hi,
               int64_t srcSize) {
  Axis a;
  const bool mirror = (n < 0) != (m < 0);
  if (n < 0) d += n, n = -n;
  if (m < 0) s += m, m = -m;
  lo = std::max(lo, d);
  hi = std::min(hi, d + n);
  if (hi <= lo) return a;
  const bool wide = n > (int64_t{1} << 30) || m > (int64_t{1} << 30);
  // Footprints move monotonically with u, so the destination pixels whose footprint lies inside the
  // source surface form one run.
  std::vector<Span> spans(static_cast<size_t>(hi - lo));
  int64_t first = -1, last = -1;
  for (int64_t i = lo; i < hi; ++i) {
    const int64_t u = mirror ? d + n - 1 - i : i - d;
    Span f = wide ? Footprint<i128>(rule, u, n, m) : Footprint<int64_t>(rule, u, n, m);
    f.First += s;
    f.Last += s;
    spans[i - lo] = f;
    if (f.First >= 0 && f.Last <= srcSize) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return a;
  a.DestStart = static_cast<int>(first);
  a.Count = static_cast<int>(last - first + 1);
  a.First.resize(a.Count);
  a.Len.resize(a.Count);
  const int64_t g = std::gcd(n, m);
  if (rule == arArea) {
    a.Norm = static_cast<uint64_t>(m / g);
    a.WeightAt.resize(a.Count);
  }
  for (int k = 0; k < a.Count; ++k) {
    const Span f = spans[first - lo + k];
    a.First[k] = static_cast<int>(f.First);
    a.Len[k] = static_cast<int>(f.Last - f.First);
    if (rule == arArea) {
      // Destination pixel u covers [u * m, (u + 1) * m) and source pixel j covers [j * n, (j + 1) * n).
      const int64_t u = mirror ? d + n - 1 - (first + k) : first + k - d;
      a.WeightAt[k] = static_cast<int>(a.Weights.size());
      for (int64_t j = f.First - s; j < f.Last - s; ++j) {
        const auto wg = static_cast<uint32_t>(wide ? Overlap<i128>(u, j, n, m) / g : Overlap<int64_t>(u, j, n, m) / g);
        a.Weights.push_back(wg);
        a.MaxWeight = std::max(a.MaxWeight, wg);
      }
    }
  }
  // The run's footprints are monotone too, so its ends bound every source pixel it reads.
  a.SrcLo = std::min(a.First.front(), a.First.back());
  a.SrcHi = std::max(a.First.front() + a.Len.front(), a.First.back() + a.Len.back());
  for (int& f : a.First) f -= a.SrcLo;
  return a;
}

// The source block the tables read: pixel (x, y) relative to (Axis::SrcLo of each axis).
struct SourceBlock {
  const uint32_t* Base;
  std::ptrdiff_t Stride;
  const uint32_t* Row(int y) const { return Base + y * Stride; }
};

// Rounds the exact average sum / norm to nearest, halves up.
inline uint32_t RoundedAverage(unsigned __int128 sum, unsigned __int128 norm) {
  return static_cast<uint32_t>((2 * sum + norm) / (2 * norm));
}

// The SSE2 path keeps the column sums of the vertical pass in int32 (madd of 16-bit pairs) and the
// horizontal sums in doubles, both exact while these bounds hold; beyond them the wide path runs.
bool HalftoneFitsSse2(const Axis& x, const Axis& y) {
  return y.MaxWeight <= 32767 && y.Norm <= (uint64_t{1} << 23) && x.Norm * y.Norm <= (uint64_t{1} << 40);
}

// Vertical pass for one destination row: column sums of the weighted source rows over the block's
// width, two rows per step interleaved so one madd weighs both; then the horizontal pass in doubles
// and the rounded division.
class HalftoneSse2 {
 public:
  HalftoneSse2(const Axis& x, const Axis& y, const SourceBlock& src)
      : X(x), Y(y), Src(src), Columns(4 * static_cast<size_t>(x.SrcHi - x.SrcLo)), XWeights(x.Weights.begin(), x.Weights.end()) {}

  void Row(int yi, uint32_t* out) {
    VerticalSums(yi);
    // floor((2 * sum + norm) / (2 * norm)) as (2 * sum + norm) * (1 / (2 * norm)) + 1 / (4 * norm): the
    // true quotient is a whole number or at least 1 / (2 * norm) above one and as far below the next,
    // so the quarter step outweighs the rounding of the product (below 2^-44 for norm <= 2^40) and
    // truncation lands on the exact floor.
    const double norm = static_cast<double>(X.Norm * Y.Norm);
    const __m128d vNorm = _mm_set1_pd(norm), vInv = _mm_set1_pd(1.0 / (2.0 * norm)), vNudge = _mm_set1_pd(0.25 / norm);
    for (int xi = 0; xi < X.Count; ++xi) {
      __m128d lo = _mm_setzero_pd(), hi = _mm_setzero_pd();
      const double* v = Columns.data() + 4 * X.First[xi];
      const double* w = XWeights.data() + X.WeightAt[xi];
      for (int k = 0, n = X.Len[xi]; k < n; ++k) {
        const __m128d wk = _mm_set1_pd(w[k]);
        lo = _mm_add_pd(lo, _mm_mul_pd(_mm_loadu_pd(v + 4 * k), wk));
        hi = _mm_add_pd(hi, _mm_mul_pd(_mm_loadu_pd(v + 4 * k + 2), wk));
      }
      lo = _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_add_pd(lo, lo), vNorm), vInv), vNudge);
      hi = _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_add_pd(hi, hi), vNorm), vInv), vNudge);
      const __m128i qlo = _mm_cvttpd_epi32(lo), qhi = _mm_cvttpd_epi32(hi);
      const auto b = static_cast<uint32_t>(_mm_cvtsi128_si32(qlo));
      const auto g = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(qlo, 4)));
      const auto r = static_cast<uint32_t>(_mm_cvtsi128_si32(qhi));
      out[xi] = b | g << 8 | r << 16;
    }
  }

 private:
  void VerticalSums(int yi) {
    const int first = Y.First[yi], len = Y.Len[yi];
    const uint32_t* w = Y.Weights.data() + Y.WeightAt[yi];
    Pairs.clear();
    for (int k = 0; k < len; k += 2) {
      const uint32_t* a = Src.Row(first + k);
      // An odd last row pairs with itself at weight 0.
      const bool odd = k + 1 == len;
      const uint32_t wb = odd ? 0 : w[k + 1];
      Pairs.push_back({a, odd ? a : Src.Row(first + k + 1), _mm_set1_epi32(static_cast<int>(w[k] | wb << 16))});
    }
    const __m128i zero = _mm_setzero_si128();
    const int width = static_cast<int>(Columns.size() / 4);
    int c = 0;
    for (; c + 4 <= width; c += 4) {
      __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
      for (const Pair& p : Pairs) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.A + c));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.B + c));
        // Bytes a0 b0 per channel side by side, widened to 16 bits: one madd gives wa*a + wb*b.
        const __m128i l = _mm_unpacklo_epi8(a, b), h = _mm_unpackhi_epi8(a, b);
        s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi8(l, zero), p.W));
        s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi8(l, zero), p.W));
        s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi8(h, zero), p.W));
        s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi8(h, zero), p.W));
      }
      Store(c, s0);
      Store(c + 1, s1);
      Store(c + 2, s2);
      Store(c + 3, s3);
    }
    for (; c < width; ++c) {
      __m128i s = zero;
      for (const Pair& p : Pairs) {
        const __m128i a = _mm_cvtsi32_si128(static_cast<int>(p.A[c]));
        const __m128i b = _mm_cvtsi32_si128(static_cast<int>(p.B[c]));
        s = _mm_add_epi32(s, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), zero), p.W));
      }
      Store(c, s);
    }
  }

  // Column sums go to doubles once here rather than once per horizontal tap.
  void Store(int c, __m128i v) {
    _mm_storeu_pd(Columns.data() + 4 * c, _mm_cvtepi32_pd(v));
    _mm_storeu_pd(Columns.data() + 4 * c + 2, _mm_cvtepi32_pd(_mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2))));
  }

  struct Pair {
    const uint32_t* A;
    const uint32_t* B;
    __m128i W;          // weight of A in the low, of B in the high 16 bits of each 32-bit lane
  };
  const Axis& X;
  const Axis& Y;
  SourceBlock Src;
  std::vector<double> Columns;  // four channel sums (B, G, R, top byte) per source column
  std::vector<double> XWeights;
  std::vector<Pair> Pairs;
};

// Exact for any block size: 128-bit sums per pixel. Only blocks tens of thousands of pixels long on
// both sides of the ratio come here.
void HalftoneWideRow(const Axis& x, const Axis& y, const SourceBlock& src, int yi, uint32_t* out) {
  using u128 = unsigned __int128;
  const u128 norm = u128(x.Norm) * y.Norm;
  const uint32_t* wy = y.Weights.data() + y.WeightAt[yi];
  for (int xi = 0; xi < x.Count; ++xi) {
    const uint32_t* wx = x.Weights.data() + x.WeightAt[xi];
    u128 sum[3] = {0, 0, 0};
    for (int ky = 0; ky < y.Len[yi]; ++ky) {
      const uint32_t* row = src.Row(y.First[yi] + ky) + x.First[xi];
      for (int kx = 0; kx < x.Len[xi]; ++kx) {
        const u128 w = u128(wy[ky]) * wx[kx];
        for (int c = 0; c < 3; ++c) sum[c] += w * ((row[kx] >> (8 * c)) & 0xFF);
      }
    }
    out[xi] = RoundedAverage(sum[0], norm) | RoundedAverage(sum[1], norm) << 8 | RoundedAverage(sum[2], norm) << 16;
  }
}

// AND (smBlackOnWhite) or OR (smWhiteOnBlack) of the rows of a group, over the block's width.
void CombineRows(uint32_t* acc, const uint32_t* row, int n, bool useAnd) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i));
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + i), useAnd ? _mm_and_si128(a, r) : _mm_or_si128(a, r));
  }
  for (; i < n; ++i) acc[i] = useAnd ? acc[i] & row[i] : acc[i] | row[i];
}

bool Overlaps(const uint32_t* a, std::ptrdiff_t an, const uint32_t* b, std::ptrdiff_t bn) {
  auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  return pa < pb + static_cast<uintptr_t>(bn) * 4 && pb < pa + static_cast<uintptr_t>(an) * 4;
}

}  // namespace

void StretchBlt(const Surface& dest, const TRect& clip, int dx, int dy, int dw, int dh,
                const Surface& src, int sx, int sy, int sw, int sh, uint32_t patternRgb, uint32_t rop3,
                StretchMode mode) {
  if (mode < smBlackOnWhite || mode > smHalftone)
    throw EInvalidOperation("StretchBlt: invalid stretch mode " + std::to_string(static_cast<int>(mode)));
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || !dest.Valid()) return;

  const int64_t xlo = std::max(clip.Left, 0), xhi = std::min(clip.Right, dest.Width);
  const int64_t ylo = std::max(clip.Top, 0), yhi = std::min(clip.Bottom, dest.Height);
  const Rop3Mix mix = Rop3Mix::Make(rop3, patternRgb & kRgbMask);
  if (!Rop3UsesSource(rop3)) {
    // Nothing to stretch: the operation covers the destination block.
    const int64_t x0 = std::max<int64_t>(xlo, dw < 0 ? int64_t{dx} + dw : dx);
    const int64_t x1 = std::min<int64_t>(xhi, dw < 0 ? dx : int64_t{dx} + dw);
    const int64_t y0 = std::max<int64_t>(ylo, dh < 0 ? int64_t{dy} + dh : dy);
    const int64_t y1 = std::min<int64_t>(yhi, dh < 0 ? dy : int64_t{dy} + dh);
    if (x1 <= x0 || y1 <= y0) return;
    RunBlock({dest.Row(static_cast<int>(y0)) + x0, dest.Stride, nullptr, 0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)},
             mix);
    return;
  }
  if (!src.Valid()) return;

  auto ruleFor = [mode](int64_t n, int64_t m) {
    if (mode == smHalftone) return arArea;
    if (mode == smColorOnColor) return arSample;
    return std::abs(m) > std::abs(n) ? arGroup : arSample;
  };
  const Axis X = BuildAxis(ruleFor(dw, sw), dx, dw, sx, sw, xlo, xhi, src.Width);
  if (X.Count == 0) return;
  const Axis Y = BuildAxis(ruleFor(dh, sh), dy, dh, sy, sh, ylo, yhi, src.Height);
  if (Y.Count == 0) return;

  // The source block the tables read; copied aside first when the destination shares its memory.
  const int bw = X.SrcHi - X.SrcLo, bh = Y.SrcHi - Y.SrcLo;
  SourceBlock block{src.Row(Y.SrcLo) + X.SrcLo, src.Stride};
  uint32_t* destFirst = dest.Row(Y.DestStart) + X.DestStart;
  std::vector<uint32_t> copy;
  if (Overlaps(destFirst, static_cast<std::ptrdiff_t>(Y.Count - 1) * dest.Stride + X.Count, block.Base,
               static_cast<std::ptrdiff_t>(bh - 1) * block.Stride + bw)) {
    copy.resize(static_cast<size_t>(bw) * bh);
    for (int y = 0; y < bh; ++y)
      std::memcpy(copy.data() + static_cast<size_t>(y) * bw, block.Row(y), static_cast<size_t>(bw) * 4);
    block = {copy.data(), bw};
  }

  const bool plainCopy = mix.IsSourceCopy();
  const RowKernel combine = KernelFor(PathFlags(mix));
  std::vector<uint32_t> line(static_cast<size_t>(X.Count));
  std::vector<uint32_t> acc;
  const bool useAnd = mode == smBlackOnWhite;
  std::unique_ptr<HalftoneSse2> halftone;
  if (mode == smHalftone && HalftoneFitsSse2(X, Y)) halftone = std::make_unique<HalftoneSse2>(X, Y, block);

  for (int yi = 0; yi < Y.Count; ++yi) {
    uint32_t* d = dest.Row(Y.DestStart + yi) + X.DestStart;
    uint32_t* out = plainCopy ? d : line.data();
    if (mode == smHalftone) {
      if (halftone)
        halftone->Row(yi, out);
      else
        HalftoneWideRow(X, Y, block, yi, out);
    } else {
      const uint32_t* row = block.Row(Y.First[yi]);
      if (Y.Len[yi] > 1) {
        acc.assign(row, row + bw);
        for (int k = 1; k < Y.Len[yi]; ++k) CombineRows(acc.data(), block.Row(Y.First[yi] + k), bw, useAnd);
        row = acc.data();
      }
      for (int xi = 0; xi < X.Count; ++xi) {
        const uint32_t* p = row + X.First[xi];
        uint32_t v = p[0];
        for (int k = 1; k < X.Len[xi]; ++k) v = useAnd ? v & p[k] : v | p[k];
        out[xi] = v;
      }
    }
    if (!plainCopy) combine(d, line.data(), X.Count, mix);
  }
}

}  // namespace vcl::detail
