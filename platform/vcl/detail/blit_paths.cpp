// The span kernels (SSE2) and the fast-path table in front of the general kernel.
//
// A transfer's flags (PathFlags) say what its mix reads and whether it reduces to something
// simpler than the general formula; KernelFor walks the table below and takes the first entry whose
// Need flags the transfer has and whose Refuse flags it lacks. Adding a fast path is adding a row
// here; tests/platform/blit checks every entry against the general kernel on random pixels.
#include <emmintrin.h>

#include <cstring>
#include <iterator>

#include "vcl/detail/blit.h"

namespace vcl::detail {

namespace {

inline __m128i LoadU(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i LoadA(const uint32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline void StoreA(uint32_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
inline void StoreU(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Splat(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline bool Aligned16(const uint32_t* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

void Nothing(uint32_t*, const uint32_t*, std::ptrdiff_t, const Rop3Mix&) {}

// Stores Const into n pixels. Black, every byte zero, is memset's. Otherwise an unaligned vector
// covers the head up to the first 16-byte boundary, aligned vectors the body, and an unaligned one
// ending at the last pixel the tail, so a short span costs a few stores, not a pixel loop.
void StoreConstant(uint32_t* d, const uint32_t*, std::ptrdiff_t n, const Rop3Mix& mix) {
  const uint32_t v = mix.Const;
  if (v == 0) {
    std::memset(d, 0, static_cast<size_t>(n) * 4);
    return;
  }
  if (n < 4) {
    for (; n > 0; --n) *d++ = v;
    return;
  }
  const __m128i x = Splat(v);
  uint32_t* const end = d + n;
  StoreU(d, x);
  uint32_t* p = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(d) + 16) & ~uintptr_t{15});
  for (; end - p >= 16; p += 16) {
    StoreA(p, x);
    StoreA(p + 4, x);
    StoreA(p + 8, x);
    StoreA(p + 12, x);
  }
  for (; end - p >= 4; p += 4) StoreA(p, x);
  StoreU(end - 4, x);
}

// d = (d & D) ^ Const: binary operations on the destination alone.
void MixDest(uint32_t* d, const uint32_t*, std::ptrdiff_t n, const Rop3Mix& mix) {
  const uint32_t a = mix.D, x = mix.Const;
  for (; n > 0 && !Aligned16(d); --n, ++d) *d = (*d & a) ^ x;
  const __m128i va = Splat(a), vx = Splat(x);
  for (; n >= 8; n -= 8, d += 8) {
    __m128i d0 = LoadA(d), d1 = LoadA(d + 4);
    StoreA(d, _mm_xor_si128(_mm_and_si128(d0, va), vx));
    StoreA(d + 4, _mm_xor_si128(_mm_and_si128(d1, va), vx));
  }
  for (; n >= 4; n -= 4, d += 4) StoreA(d, _mm_xor_si128(_mm_and_si128(LoadA(d), va), vx));
  for (; n > 0; --n, ++d) *d = (*d & a) ^ x;
}

void Copy(uint32_t* d, const uint32_t* s, std::ptrdiff_t n, const Rop3Mix&) {
  std::memmove(d, s, static_cast<size_t>(n) * 4);
}

// d = Const ^ (s & S): operations of the source and pattern alone (NOTSRCCOPY, MERGECOPY ...); the
// destination is never read.
void MixSource(uint32_t* d, const uint32_t* s, std::ptrdiff_t n, const Rop3Mix& mix) {
  const uint32_t c = mix.Const, m = mix.S;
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

constexpr FastPath kPaths[] = {
    {"nothing", pfNothing, 0, Nothing},
    {"constant", pfConstant, 0, StoreConstant},
    {"copy", pfCopy, 0, Copy},
    {"destination only", 0, pfReadsSource, MixDest},
    {"source only", pfReadsSource, pfReadsDest, MixSource},
};

}  // namespace

// d = Const ^ (s & S) ^ (d & D) ^ (s & d & SD); without a source, s is not touched.
void GeneralKernel(uint32_t* d, const uint32_t* s, std::ptrdiff_t n, const Rop3Mix& k) {
  if (s == nullptr) {
    const Rop3Mix dest{k.Const, 0, k.D, 0};
    for (; n > 0; --n, ++d) *d = dest.Apply(0, *d);
    return;
  }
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

uint32_t PathFlags(const Rop3Mix& mix) {
  uint32_t f = 0;
  if (mix.ReadsSource()) f |= pfReadsSource;
  if (mix.ReadsDest()) f |= pfReadsDest;
  if (mix.IsSourceCopy()) f |= pfCopy;
  if (!mix.ReadsSource() && !mix.ReadsDest()) f |= pfConstant;
  if (!mix.ReadsSource() && mix.D == kRgbMask && mix.Const == 0) f |= pfNothing;
  return f;
}

const FastPath* FastPathsBegin() { return std::begin(kPaths); }
const FastPath* FastPathsEnd() { return std::end(kPaths); }

RowKernel KernelFor(uint32_t flags) {
  for (const FastPath& p : kPaths)
    if ((flags & p.Need) == p.Need && (flags & p.Refuse) == 0) return p.Kernel;
  return GeneralKernel;
}

void RunBlock(const Block& b, const Rop3Mix& mix) {
  if (b.W <= 0 || b.H <= 0) return;
  const uint32_t flags = PathFlags(mix);
  const RowKernel kernel = KernelFor(flags);
  const bool source = (flags & pfReadsSource) != 0;
  if (b.DStride == b.W && (!source || b.SStride == b.W)) {
    kernel(b.D, source ? b.S : nullptr, static_cast<std::ptrdiff_t>(b.W) * b.H, mix);
    return;
  }
  for (int y = 0; y < b.H; ++y)
    kernel(b.D + y * b.DStride, source ? b.S + y * b.SStride : nullptr, b.W, mix);
}

}  // namespace vcl::detail
