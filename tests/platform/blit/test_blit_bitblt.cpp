// BitBlt against a per-pixel reference: every raster operation, clipping by the clip, the destination
// and the source, and overlapping source and destination in every direction.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "blit_test_image.h"
#include "vcl/detail/blit.h"
#include "vcl/sysutils.h"

using namespace vcl;
using namespace vcl::detail;
using blittest::Image;
using blittest::SamePixels;
using blittest::Uniform;

namespace {

const uint32_t kNamedOps[] = {SRCCOPY,  SRCAND,      SRCPAINT,  SRCINVERT,  NOTSRCCOPY, DSTINVERT,
                              PATCOPY,  BLACKNESS,   WHITENESS, SRCERASE,   NOTSRCERASE, MERGECOPY,
                              MERGEPAINT, PATPAINT,  PATINVERT};

struct Blit {
  int Dx, Dy, W, H, Sx, Sy;
  TRect Clip;
  uint32_t Pattern, Rop3;
};

// The obvious reading of BitBlt: every destination pixel of the block inside clip and surface whose
// source pixel exists gets the operation of pattern, source (as it was before the call) and itself.
void Reference(Image& dest, const Image* src, const Blit& b) {
  const Image* before = src;
  Image snapshot(1, 1);
  if (src) {
    snapshot = *src;
    before = &snapshot;
  }
  for (int64_t y = b.Dy; y < int64_t{b.Dy} + b.H; ++y)
    for (int64_t x = b.Dx; x < int64_t{b.Dx} + b.W; ++x) {
      if (!b.Clip.Contains({int(x), int(y)}) || x < 0 || y < 0 || x >= dest.Width() || y >= dest.Height()) continue;
      uint32_t s = 0;
      if (Rop3UsesSource(b.Rop3)) {
        const int64_t ssx = x - b.Dx + b.Sx, ssy = y - b.Dy + b.Sy;
        if (ssx < 0 || ssy < 0 || ssx >= before->Width() || ssy >= before->Height()) continue;
        s = before->At(int(ssx), int(ssy));
      }
      dest.At(int(x), int(y)) = EvalRop3(b.Rop3, b.Pattern, s, dest.At(int(x), int(y)));
    }
}

void DoBlit(Image& dest, const Image* src, const Blit& b) {
  BitBlt(dest.View, b.Clip, b.Dx, b.Dy, b.W, b.H, src ? &src->View : nullptr, b.Sx, b.Sy, b.Pattern, b.Rop3);
}

uint32_t RandomOp(std::mt19937& rng) {
  // Mostly the named operations with their own paths; the rest any of the 256 tables.
  if (rng() % 3 != 0) return kNamedOps[rng() % std::size(kNamedOps)];
  return (rng() & 0xFF) << 16;
}

TEST(BitBlt, MatchesReferenceOnRandomBlocks) {
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    Image dest(Uniform(rng, 1, 48), Uniform(rng, 1, 7)), src(Uniform(rng, 1, 48), Uniform(rng, 1, 7));
    dest.Randomize(rng);
    src.Randomize(rng);
    Blit b{Uniform(rng, -6, dest.Width()), Uniform(rng, -3, dest.Height()), Uniform(rng, -2, 50), Uniform(rng, -1, 8),
           Uniform(rng, -6, src.Width()),  Uniform(rng, -3, src.Height()),
           TRect(Uniform(rng, -2, 10), Uniform(rng, -2, 3), Uniform(rng, 20, 60), Uniform(rng, 3, 9)),
           blittest::RandomRgb(rng), RandomOp(rng)};
    Image want = dest;
    Reference(want, &src, b);
    DoBlit(dest, &src, b);
    ASSERT_TRUE(SamePixels(dest, want)) << "rop3 " << std::hex << b.Rop3;
  }
}

TEST(BitBlt, ClipsToClipDestinationAndSource) {
  struct Case {
    const char* What;
    Blit B;
    TRect Painted;  // in the 10 x 8 destination; the source is 6 x 5
  };
  const TRect all(0, 0, 10, 8);
  const Case kCases[] = {
      {"inside", {2, 1, 3, 2, 0, 0, all, 0, SRCCOPY}, {2, 1, 5, 3}},
      {"clip", {0, 0, 10, 8, 0, 0, TRect(3, 2, 5, 7), 0, SRCCOPY}, {3, 2, 5, 5}},
      {"destination edges", {-2, -1, 20, 20, 0, 0, TRect(-50, -50, 50, 50), 0, SRCCOPY}, {0, 0, 4, 4}},
      {"source left and top", {3, 3, 4, 4, -2, -1, all, 0, SRCCOPY}, {5, 4, 7, 7}},
      {"source right and bottom", {0, 0, 10, 8, 4, 3, all, 0, SRCCOPY}, {0, 0, 2, 2}},
      {"source not read", {3, 3, 20, 20, 90, 90, all, 0x123456, PATCOPY}, {3, 3, 10, 8}},
      {"far coordinates", {INT_MAX - 2, 0, 100, 100, 0, 0, all, 0, SRCCOPY}, {}},
      {"far source", {0, 0, 5, 5, INT_MIN, INT_MAX, all, 0, SRCCOPY}, {}},
      {"zero width", {1, 1, 0, 5, 0, 0, all, 0, WHITENESS}, {}},
      {"negative height", {1, 1, 5, -3, 0, 0, all, 0, WHITENESS}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.What);
    Image dest(10, 8, 0x111111), src(6, 5, 0xEEEEEE);
    DoBlit(dest, &src, c.B);
    Image want(10, 8, 0x111111);
    const uint32_t v = c.B.Rop3 == PATCOPY ? 0x123456 : c.B.Rop3 == WHITENESS ? 0xFFFFFF : 0xEEEEEE;
    for (int y = c.Painted.Top; y < c.Painted.Bottom; ++y)
      for (int x = c.Painted.Left; x < c.Painted.Right; ++x) want.At(x, y) = v;
    EXPECT_TRUE(SamePixels(dest, want));
  }
}

TEST(BitBlt, NeedsASourceOnlyForOperationsThatReadOne) {
  Image dest(4, 4, 0x101010);
  EXPECT_THROW(BitBlt(dest.View, TRect(0, 0, 4, 4), 0, 0, 4, 4, nullptr, 0, 0, 0, SRCCOPY), EInvalidOperation);
  EXPECT_THROW(BitBlt(dest.View, TRect(0, 0, 4, 4), 0, 0, 4, 4, nullptr, 0, 0, 0, MERGEPAINT), EInvalidOperation);
  EXPECT_TRUE(SamePixels(dest, Image(4, 4, 0x101010)));
  BitBlt(dest.View, TRect(0, 0, 4, 4), 1, 1, 2, 2, nullptr, 0, 0, 0, DSTINVERT);
  EXPECT_EQ(dest.At(1, 1), 0xEFEFEFu);
  EXPECT_EQ(dest.At(3, 3), 0x101010u);
}

// Source and destination on one surface, shifted by (ox, oy): the result is as if the whole source
// block had been read before any pixel was written.
TEST(BitBlt, OverlappingBlocksOnOneSurface) {
  const std::pair<int, int> kShifts[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {3, 2}, {-5, -1}, {7, -2}, {-2, 3}, {0, 0}};
  const uint32_t kOps[] = {SRCCOPY, SRCINVERT, SRCAND, NOTSRCCOPY, MERGEPAINT, PATPAINT, 0x00E20000};
  uint32_t seed = 100;
  for (auto [ox, oy] : kShifts)
    for (uint32_t op : kOps) {
      SCOPED_TRACE("shift " + std::to_string(ox) + "," + std::to_string(oy) + " seed " + std::to_string(seed));
      std::mt19937 rng(seed++);
      Image img(40, 9);
      img.Randomize(rng);
      const int sx = Uniform(rng, 0, 8), sy = Uniform(rng, 0, 3);
      Blit b{sx + ox, sy + oy, Uniform(rng, 20, 32), Uniform(rng, 4, 6), sx, sy, TRect(0, 0, 40, 9),
             blittest::RandomRgb(rng), op};
      Image want = img;
      Reference(want, &img, b);
      DoBlit(img, &img, b);
      ASSERT_TRUE(SamePixels(img, want)) << "rop3 " << std::hex << op;
    }
}

// On gapless surfaces a copy of whole rows is one block; shifted up or down it still overlaps.
TEST(BitBlt, WholeRowsOfGaplessSurfaces) {
  for (int shift : {-2, -1, 1, 3}) {
    for (uint32_t op : {SRCCOPY, SRCINVERT}) {
      SCOPED_TRACE("shift " + std::to_string(shift));
      std::mt19937 rng(static_cast<uint32_t>(shift + 10));
      Image img(13, 10, 0, 0), other(13, 10, 0, 0);
      img.Randomize(rng);
      other.Randomize(rng);
      const Blit b{0, 2 + shift, 13, 6, 0, 2, TRect(0, 0, 13, 10), 0, op};
      Image want = img;
      Reference(want, &img, b);
      DoBlit(img, &img, b);
      ASSERT_TRUE(SamePixels(img, want)) << "rop3 " << std::hex << op;
      // And between two gapless surfaces, the whole surface.
      DoBlit(other, &want, {0, 0, 13, 10, 0, 0, TRect(0, 0, 13, 10), 0, SRCCOPY});
      ASSERT_TRUE(SamePixels(other, want));
    }
  }
}

// Two views of one buffer with different strides (one reads every other row) share memory in no
// fixed direction; the result still reads the source as it was.
TEST(BitBlt, OverlappingViewsWithDifferentStrides) {
  std::mt19937 rng(5);
  Image img(16, 12);
  img.Randomize(rng);
  Image before = img;
  const Surface everyOther{img.Store.data() + 1, 14, 6, 2 * img.View.Stride};
  BitBlt(img.View, TRect(0, 0, 16, 12), 2, 1, 14, 6, &everyOther, 0, 0, 0, SRCCOPY);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 14; ++x) ASSERT_EQ(img.At(2 + x, 1 + y), before.At(1 + x, 2 * y)) << x << "," << y;
  EXPECT_EQ(img.At(1, 1), before.At(1, 1));
  EXPECT_EQ(img.At(2, 7), before.At(2, 7));
  EXPECT_TRUE(img.GuardIntact());
}

}  // namespace
