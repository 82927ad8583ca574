// StretchBlt: the sampling rule of each mode at named pixels, mirroring, clipping, and every mode
// against a slow per-pixel reference that reads the documented rules directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "blit_test_image.h"
#include "vcl/detail/blit.h"
#include "vcl/sysutils.h"

using namespace vcl;
using namespace vcl::detail;
using blittest::Hex;
using blittest::Image;
using blittest::SamePixels;
using blittest::Uniform;

namespace {

// One StretchBlt call as data: destination block Dx, Dy, Dw, Dh and source block Sx, Sy, Sw, Sh,
// where a negative size mirrors that axis; Clip limits which destination pixels may change, and
// Pattern and Rop3 go to the raster operation.
struct Stretch {
  int Dx, Dy, Dw, Dh, Sx, Sy, Sw, Sh;
  TRect Clip;
  uint32_t Pattern, Rop3;
  StretchMode Mode;
};

// Passes the fields in StretchBlt's argument order, so the random tests can hand one Stretch to
// both this and Reference.
void DoStretch(Image& dest, const Image& src, const Stretch& s) {
  StretchBlt(dest.View, s.Clip, s.Dx, s.Dy, s.Dw, s.Dh, src.View, s.Sx, s.Sy, s.Sw, s.Sh, s.Pattern, s.Rop3, s.Mode);
}

// The source pixels (absolute coordinate, weight) one destination coordinate reads along one axis,
// straight from the rules in blit.h; nothing when the coordinate is outside the block.
std::optional<std::vector<std::pair<int64_t, int64_t>>> Taps(StretchMode mode, int64_t x, int64_t d, int64_t n,
                                                             int64_t s, int64_t m) {
  // Mirroring comes from the signs differing, so two negative sizes cancel out.
  const bool mirror = (n < 0) != (m < 0);
  // A negative size covers the pixels just before its corner: d = 4, n = -4 becomes d = 0, n = 4,
  // pixels 0 to 3.
  if (n < 0) d += n, n = -n;
  if (m < 0) s += m, m = -m;
  // Outside the destination block on this axis: the caller leaves the pixel alone.
  if (x < d || x >= d + n) return std::nullopt;
  // u is the pixel's index within the block, counted from the far end when mirrored: with n = 4,
  // the first pixel gets u = 3.
  const int64_t u = mirror ? n - 1 - (x - d) : x - d;
  std::vector<std::pair<int64_t, int64_t>> taps;
  // The AND and OR modes combine several source pixels only when shrinking (m > n); enlarging or
  // keeping the size uses the single-sample rule.
  const bool group = (mode == smBlackOnWhite || mode == smWhiteOnBlack) && m > n;
  // A window around the exact span u*m/n to (u+1)*m/n, widened by 2 on each side and clamped to
  // 0..m; the loops below keep only the exact taps.
  const int64_t from = std::max<int64_t>(0, u * m / n - 2), to = std::min<int64_t>(m, (u + 1) * m / n + 2);
  if (mode == smHalftone) {
    for (int64_t j = from; j < to; ++j) {
      // Overlap of destination pixel [u*m, (u+1)*m) with source pixel [j*n, (j+1)*n), both scaled
      // by m*n: for 3 to 2, u = 0 overlaps j = 0 by 2 and j = 1 by 1, weights 2/3 and 1/3.
      const int64_t w = std::min((u + 1) * m, (j + 1) * n) - std::max(u * m, j * n);
      if (w > 0) taps.push_back({s + j, w});
    }
  } else if (group) {
    // Each source pixel belongs to exactly one destination pixel, the one its centre falls in, so
    // none is skipped: with m = 6 and n = 3, j = 0 and 1 go to u = 0, and j = 2 to u = 1.
    for (int64_t j = from; j < to; ++j)
      if ((2 * j + 1) * n / (2 * m) == u) taps.push_back({s + j, 1});
  } else {
    // Takes the source pixel under the destination pixel's centre, rounded down: halving 8 to 4
    // maps u = 0 to 1 and u = 3 to 7, the odd pixels.
    taps.push_back({s + (2 * u + 1) * m / (2 * n), 1});
  }
  // Taps are absolute source coordinates and may lie outside the source; Reference checks that.
  return taps;
}

// Slow model of StretchBlt: for every destination pixel it finds the taps on each axis, combines
// them by mode and applies the raster operation to the pixel's current value.
void Reference(Image& dest, const Image& srcNow, const Stretch& st) {
  const Image src = srcNow;  // the source as it was before any write
  for (int y = 0; y < dest.Height(); ++y)
    for (int x = 0; x < dest.Width(); ++x) {
      if (!st.Clip.Contains({x, y})) continue;
      auto tx = Taps(st.Mode, x, st.Dx, st.Dw, st.Sx, st.Sw);
      auto ty = Taps(st.Mode, y, st.Dy, st.Dh, st.Sy, st.Sh);
      if (!tx || !ty) continue;
      uint32_t v = 0;
      // The source is only located and read when the code uses it; for PATCOPY every pixel of the
      // clipped block is written, even where the source would be outside.
      if (Rop3UsesSource(st.Rop3)) {
        bool inside = true;
        for (auto [j, w] : *tx) inside &= j >= 0 && j < src.Width();
        for (auto [j, w] : *ty) inside &= j >= 0 && j < src.Height();
        // Any tap outside the source leaves the pixel untouched, including a halftone pixel that
        // only partly covers the edge.
        if (!inside) continue;
        if (st.Mode == smHalftone) {
          int64_t sum[3] = {}, norm = 0;
          for (auto [jy, wy] : *ty)
            for (auto [jx, wx] : *tx) {
              // On each axis the weights of an in-block pixel add up to the source length m, so
              // norm ends up as |Sw| * |Sh|.
              norm += wx * wy;
              for (int c = 0; c < 3; ++c) sum[c] += wx * wy * ((src.At(int(jx), int(jy)) >> (8 * c)) & 0xFF);
            }
          // Rounds halves up in each channel: 2x2 black and white gives sum 510 over norm 4, and
          // (1020 + 4) / 8 = 128.
          for (int c = 0; c < 3; ++c) v |= uint32_t((2 * sum[c] + norm) / (2 * norm)) << (8 * c);
        } else {
          // Starts from the identity of the combining operation, 0 for OR and white for AND;
          // colour-on-colour has one tap, so ANDing it with white gives that pixel's low 24 bits.
          v = st.Mode == smWhiteOnBlack ? 0 : 0xFFFFFF;
          for (auto [jy, wy] : *ty)
            for (auto [jx, wx] : *tx)
              v = st.Mode == smWhiteOnBlack ? v | src.At(int(jx), int(jy)) : v & src.At(int(jx), int(jy));
        }
      }
      // v stays 0 when the code reads no source, so only pattern and destination decide the
      // result.
      dest.At(x, y) = EvalRop3(st.Rop3, st.Pattern, v, dest.At(x, y));
    }
}

// Distinct pixel values that name their own coordinates: 0x00XXYY.
Image Numbered(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.At(x, y) = uint32_t(x) << 8 | uint32_t(y);
  return img;
}

// 3 to 9 across is a factor of 3 and 4 to 8 down a factor of 2; the centre rule (2u+1)m/(2n)
// reduces to u/3 across, e.g. u = 3 gives 7*3/18 = 1.
TEST(StretchBlt, ColorOnColorRepeatsPixelsOnWholeFactorEnlarging) {
  const Image src = Numbered(3, 4);
  Image dest(9, 8);
  StretchBlt(dest.View, TRect(0, 0, 9, 8), 0, 0, 9, 8, src.View, 0, 0, 3, 4, 0, SRCCOPY, smColorOnColor);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(dest.At(x, y), src.At(x / 3, y / 2)) << x << "," << y;
}

// At exactly half the centre rule gives (2u+1)*8/8 = 2u+1, so destination column 3 reads column 7
// and row 2 reads row 5.
TEST(StretchBlt, ColorOnColorHalvingKeepsTheOddPixels) {
  const Image src = Numbered(8, 6);
  Image dest(4, 3);
  StretchBlt(dest.View, TRect(0, 0, 4, 3), 0, 0, 4, 3, src.View, 0, 0, 8, 6, 0, SRCCOPY, smColorOnColor);
  EXPECT_EQ(dest.At(0, 0), src.At(1, 1));
  EXPECT_EQ(dest.At(3, 0), src.At(7, 1));
  EXPECT_EQ(dest.At(2, 2), src.At(5, 5));
}

TEST(StretchBlt, HalftoneAveragesCoveredAreaExactly) {
  struct Case {
    const char* What;
    std::vector<uint32_t> Src;
    int Sw, Sh, Dw, Dh;
    std::vector<uint32_t> Want;
  };
  // Traced: 3 to 2 gives (510 + 3) / 6 = 85 = 0x55; 4x1 sums 163 over 4, and 40.75 rounds to 41 =
  // 0x29; in 2 to 3 the middle pixel takes weight 1 from each source, and 127.5 rounds up to 0x80.
  const Case kCases[] = {
      {"2x2 black and white, half up", {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}, 2, 2, 1, 1, {0x808080}},
      {"3 to 2: weights 2/3 and 1/3", {0x000000, 0xFFFFFF, 0x000000}, 3, 1, 2, 1, {0x555555, 0x555555}},
      {"per channel, halves up", {0x010203, 0x000000}, 2, 1, 1, 1, {0x010102}},
      {"4x1 to 1x1", {0x000010, 0x000020, 0x000030, 0x000043}, 4, 1, 1, 1, {0x000029}},
      {"enlarging blends only across pixel edges", {0x000000, 0x0000FF}, 2, 1, 3, 1, {0x000000, 0x000080, 0x0000FF}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.What);
    // The destination starts as 0x123456, so a pixel left undrawn shows as a mismatch.
    Image src(c.Sw, c.Sh), dest(c.Dw, c.Dh, 0x123456);
    for (int i = 0; i < c.Sw * c.Sh; ++i) src.At(i % c.Sw, i / c.Sw) = c.Src[i];
    StretchBlt(dest.View, TRect(0, 0, c.Dw, c.Dh), 0, 0, c.Dw, c.Dh, src.View, 0, 0, c.Sw, c.Sh, 0, SRCCOPY, smHalftone);
    for (int i = 0; i < c.Dw * c.Dh; ++i)
      EXPECT_EQ(Hex(dest.At(i % c.Dw, i / c.Dw)), Hex(c.Want[i])) << "pixel " << i;
  }
}

TEST(StretchBlt, MirrorsWhereTheSignsDiffer) {
  // The source row A B C D (or column, for heights) lands reversed when exactly one size is negative;
  // a negative size covers the pixels just before its corner.
  struct Case {
    const char* What;
    int Dx, Dw, Sx, Sw;
    const char* Want;
  };
  const Case kCases[] = {
      {"plain", 0, 4, 0, 4, "ABCD"},
      {"destination negative", 4, -4, 0, 4, "DCBA"},
      {"source negative", 0, 4, 4, -4, "DCBA"},
      {"both negative", 4, -4, 4, -4, "ABCD"},
      {"mirrored and doubled", 8, -8, 0, 4, "DDCCBBAA"},
  };
  // At factor 2 each halftone destination pixel lies inside one source pixel, so blending leaves
  // the letters intact and the same expectations hold in all three modes.
  for (StretchMode mode : {smColorOnColor, smHalftone, smBlackOnWhite})
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.What) + " mode " + std::to_string(mode));
      const int n = int(std::strlen(c.Want));
      Image row(4, 1), col(1, 4), destRow(n, 1), destCol(1, n);
      // Pixels hold letter codes, so the result reads back as a string.
      for (int i = 0; i < 4; ++i) row.At(i, 0) = col.At(0, i) = 'A' + i;
      StretchBlt(destRow.View, TRect(0, 0, n, 1), c.Dx, 0, c.Dw, 1, row.View, c.Sx, 0, c.Sw, 1, 0, SRCCOPY, mode);
      // The same case run down a column checks the vertical axis.
      StretchBlt(destCol.View, TRect(0, 0, 1, n), 0, c.Dx, 1, c.Dw, col.View, 0, c.Sx, 1, c.Sw, 0, SRCCOPY, mode);
      std::string gotRow, gotCol;
      for (int i = 0; i < n; ++i) gotRow += char(destRow.At(i, 0)), gotCol += char(destCol.At(0, i));
      EXPECT_EQ(gotRow, c.Want);
      EXPECT_EQ(gotCol, c.Want);
    }
}

// A 1-pixel line through white, shrunk 2:1 and 3:1: AND keeps a black line wherever it lies, OR keeps
// a white line on black, plain selection drops a black line on a pixel it skips.
TEST(StretchBlt, AndOrModesKeepThinLinesWhenShrinking) {
  for (int factor : {2, 3})
    for (int at = 0; at < 3 * factor; ++at) {
      SCOPED_TRACE("factor " + std::to_string(factor) + " line at " + std::to_string(at));
      // The source is 3*factor pixels square, so it shrinks to 3x3 by a whole factor.
      const int sw = 3 * factor;
      Image blackLine(sw, sw, 0xFFFFFF), whiteLine(sw, sw, 0x000000);
      for (int i = 0; i < sw; ++i) {
        blackLine.At(at, i) = 0x000000;  // vertical
        whiteLine.At(i, at) = 0xFFFFFF;  // horizontal
      }
      Image a(3, 3), o(3, 3), c(3, 3);
      StretchBlt(a.View, TRect(0, 0, 3, 3), 0, 0, 3, 3, blackLine.View, 0, 0, sw, sw, 0, SRCCOPY, smBlackOnWhite);
      StretchBlt(o.View, TRect(0, 0, 3, 3), 0, 0, 3, 3, whiteLine.View, 0, 0, sw, sw, 0, SRCCOPY, smWhiteOnBlack);
      StretchBlt(c.View, TRect(0, 0, 3, 3), 0, 0, 3, 3, blackLine.View, 0, 0, sw, sw, 0, SRCCOPY, smColorOnColor);
      // Under the grouping rule source column at goes to (2*at+1)*3/(2*sw), which equals at /
      // factor; e.g. factor 3, at 5: 11/6 = 1.
      const int lands = at / factor;
      for (int i = 0; i < 3; ++i) {
        // In the middle row of the AND result, only the column the black line lands in is black.
        EXPECT_EQ(a.At(i, 1), i == lands ? 0x000000u : 0xFFFFFFu) << "column " << i;
        EXPECT_EQ(o.At(1, i), i == lands ? 0xFFFFFFu : 0x000000u) << "row " << i;
      }
      // Colour-on-colour reads source column (2*lands+1)*factor/2 for destination column lands;
      // with factor 2 and at = 2 that is column 3, so the line is lost and the pixel stays white.
      const bool sampled = (2 * lands + 1) * factor / 2 == at;
      EXPECT_EQ(c.At(lands, 1), sampled ? 0x000000u : 0xFFFFFFu);
    }
}

TEST(StretchBlt, LeavesPixelsWhoseSourceIsOutsideUntouched) {
  // Doubling a 4x4 source from (-2, 0): destination columns 0..3 would read source columns -2 and -1.
  const Image src = Numbered(4, 4);
  // Filled with 0xABCDEF so untouched pixels can be recognised.
  Image dest(8, 8, 0xABCDEF);
  StretchBlt(dest.View, TRect(0, 0, 8, 8), 0, 0, 8, 8, src.View, -2, 0, 4, 4, 0, SRCCOPY, smColorOnColor);
  // Column 3 reads -2 + 7*4/16 = -1, outside the source; column 4 reads -2 + 9*4/16 = 0, the first
  // column.
  EXPECT_EQ(dest.At(3, 0), 0xABCDEFu);
  EXPECT_EQ(dest.At(4, 0), src.At(0, 0));
  // (7, 7) reads -2 + 15*4/16 = 1 across and 15*4/16 = 3 down.
  EXPECT_EQ(dest.At(7, 7), src.At(1, 3));
  // A halftone pixel straddling the source edge is not drawn either: 4 -> 3 from x = 1 reads
  // source columns 1..4, and the last destination pixel needs column 4, which does not exist.
  Image half(3, 1, 0xABCDEF);
  StretchBlt(half.View, TRect(0, 0, 3, 1), 0, 0, 3, 1, src.View, 1, 0, 4, 1, 0, SRCCOPY, smHalftone);
  // The middle pixel's taps are source columns 2 and 3, both present, so it is drawn.
  EXPECT_NE(half.At(1, 0), 0xABCDEFu);
  EXPECT_EQ(half.At(2, 0), 0xABCDEFu);
}

TEST(StretchBlt, ZeroSizesDrawNothingAndBadModesAreRefused) {
  const Image src = Numbered(4, 4);
  Image dest(6, 6, 0x010101);
  // A zero in any one of the four sizes must draw nothing.
  for (auto [dw, dh, sw, sh] : {std::array{0, 5, 4, 4}, {5, 0, 4, 4}, {5, 5, 0, 4}, {5, 5, 4, 0}})
    StretchBlt(dest.View, TRect(0, 0, 6, 6), 0, 0, dw, dh, src.View, 0, 0, sw, sh, 0, SRCCOPY, smHalftone);
  // StretchMode(0) lies outside the modes 1 to 4 the random tests draw from.
  EXPECT_THROW(StretchBlt(dest.View, TRect(0, 0, 6, 6), 0, 0, 5, 5, src.View, 0, 0, 4, 4, 0, SRCCOPY, StretchMode(0)),
               EInvalidOperation);
  // Still uniform after all five calls, so neither the zero sizes nor the refused mode wrote
  // anything.
  EXPECT_TRUE(SamePixels(dest, Image(6, 6, 0x010101)));
}

TEST(StretchBlt, MatchesReferenceOnRandomStretches) {
  // SRCCOPY is listed twice, so it is picked for about a quarter of the seeds.
  const uint32_t kOps[] = {SRCCOPY, SRCCOPY, SRCINVERT, SRCAND, NOTSRCCOPY, MERGEPAINT, PATCOPY, 0x00B80000};
  for (uint32_t seed = 1; seed <= 800; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // A size of 1 to 30, negated about one time in four to cover mirroring.
    auto size = [&rng] {
      int v = Uniform(rng, 1, 30);
      return rng() % 4 == 0 ? -v : v;
    };
    Image dest(Uniform(rng, 1, 30), Uniform(rng, 1, 24)), src(Uniform(rng, 1, 30), Uniform(rng, 1, 24));
    dest.Randomize(rng);
    src.Randomize(rng);
    // Block corners may start up to 8 pixels outside the destination and 6 outside the source, and
    // the clip rectangle is random too, so clipping and the skipping of pixels with outside taps
    // are both covered.
    Stretch st{Uniform(rng, -8, dest.Width() + 8), Uniform(rng, -8, dest.Height() + 8), size(), size(),
               Uniform(rng, -6, src.Width() + 6), Uniform(rng, -6, src.Height() + 6), size(), size(),
               TRect(Uniform(rng, -2, 6), Uniform(rng, -2, 6), Uniform(rng, 10, 40), Uniform(rng, 8, 30)),
               blittest::RandomRgb(rng), kOps[rng() % std::size(kOps)], StretchMode(Uniform(rng, 1, 4))};
    // want starts as a copy of dest, so pixels the blit must leave alone keep their old values in
    // both.
    Image want = dest;
    Reference(want, src, st);
    DoStretch(dest, src, st);
    ASSERT_TRUE(SamePixels(dest, want)) << "mode " << st.Mode << " rop3 " << std::hex << st.Rop3;
  }
}

// Source and destination on one surface: the result reads the source as it was.
TEST(StretchBlt, OverlappingBlocksOnOneSurface) {
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // One image serves as both source and destination; Reference copies its source first, so
    // StretchBlt must give the result of reading every source pixel before any write.
    Image img(32, 24);
    img.Randomize(rng);
    Stretch st{Uniform(rng, 0, 12), Uniform(rng, 0, 10), Uniform(rng, 8, 20), Uniform(rng, 8, 14),
               Uniform(rng, 0, 12), Uniform(rng, 0, 10), Uniform(rng, 8, 20), Uniform(rng, 8, 14),
               TRect(0, 0, 32, 24), 0, rng() % 2 ? SRCCOPY : SRCINVERT, StretchMode(Uniform(rng, 1, 4))};
    Image want = img;
    Reference(want, img, st);
    DoStretch(img, img, st);
    ASSERT_TRUE(SamePixels(img, want)) << "mode " << st.Mode;
  }
}

// Blocks so long that the weights no longer fit the 16-bit SSE2 path: the exact wide path takes over
// and must agree with the same rules.
TEST(StretchBlt, HalftoneStaysExactOnVeryLongBlocks) {
  std::mt19937 rng(77);
  // The width stays 2 to 2, so only the vertical ratio of 40000 to 39999 blends, and Reference
  // sums those weights in int64.
  Image src(2, 40000), dest(2, 39999);
  src.Randomize(rng);
  dest.Randomize(rng);
  const Stretch st{0, 0, 2, 39999, 0, 0, 2, 40000, TRect(0, 0, 2, 39999), 0, SRCCOPY, smHalftone};
  Image want = dest;
  Reference(want, src, st);
  DoStretch(dest, src, st);
  EXPECT_TRUE(SamePixels(dest, want));
}

}  // namespace
