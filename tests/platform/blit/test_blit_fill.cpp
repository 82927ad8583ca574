// FillRect under every binary raster operation: the pixels a rectangle covers, clipping, and the
// SSE2 spans against the per-pixel evaluation.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "blit_test_image.h"
#include "vcl/detail/blit.h"
#include "vcl/sysutils.h"

using namespace vcl;
using namespace vcl::detail;
using blittest::Hex;
using blittest::Image;
using blittest::SamePixels;

namespace {

// Background and pen are fixed so Expected can compute the single inside value with EvalRop2 once
// per code.
constexpr uint32_t kBackground = 0x5A3C96;
constexpr uint32_t kPen = 0x0FF0C3;

// What a fill of r (already inside the surface) must leave: op applied inside, background outside.
Image Expected(int w, int h, const TRect& r, int rop2) {
  // The default guard margin lets SamePixels also catch writes past a row's end.
  Image want(w, h, kBackground);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) want.At(x, y) = EvalRop2(rop2, kPen, kBackground);
  return want;
}

// The rectangle is half-open: (3,2,9,7) covers columns 3 to 8 and rows 2 to 6, so the loop checks
// each corner and the pixel just past each edge.
TEST(FillRect, EveryCodeCoversLeftTopButNotRightBottom) {
  const TRect r(3, 2, 9, 7);
  for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
    SCOPED_TRACE("rop2 " + std::to_string(rop2));
    Image img(12, 10, kBackground);
    FillRect(img.View, TRect(0, 0, 12, 10), r, kPen, rop2);
    const uint32_t in = EvalRop2(rop2, kPen, kBackground);
    EXPECT_EQ(img.At(3, 2), in);  // left/top corner is inside
    EXPECT_EQ(img.At(8, 6), in);  // last column and row inside
    EXPECT_EQ(img.At(9, 2), kBackground);  // right edge outside
    EXPECT_EQ(img.At(3, 7), kBackground);  // bottom edge outside
    EXPECT_EQ(img.At(2, 4), kBackground);
    EXPECT_EQ(img.At(5, 1), kBackground);
    EXPECT_TRUE(SamePixels(img, Expected(12, 10, r, rop2)));
  }
}

// Painted is the intersection of R, Clip and the 10 x 8 surface. For "clip cuts", (1,1,9,7) and
// (3,2,6,5) give (3,2,6,5). An inverted rectangle paints nothing rather than being swapped, and
// extents spanning the whole int range reduce to the full surface.
TEST(FillRect, ClipsToClipAndSurface) {
  struct Case {
    const char* What;
    TRect R, Clip, Painted;
  };
  const Case kCases[] = {
      {"inside", {2, 2, 5, 4}, {0, 0, 10, 8}, {2, 2, 5, 4}},
      {"clip cuts", {1, 1, 9, 7}, {3, 2, 6, 5}, {3, 2, 6, 5}},
      {"over every surface edge", {-4, -3, 20, 30}, {-100, -100, 100, 100}, {0, 0, 10, 8}},
      {"far coordinates", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 10, 8}},
      {"empty width", {4, 2, 4, 6}, {0, 0, 10, 8}, {}},
      {"inverted", {6, 5, 2, 1}, {0, 0, 10, 8}, {}},
      {"empty clip", {0, 0, 10, 8}, {5, 5, 5, 9}, {}},
      {"disjoint from clip", {0, 0, 4, 4}, {5, 5, 9, 8}, {}},
      {"beyond the surface", {12, 0, 20, 8}, {0, 0, 30, 30}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.What);
    Image img(10, 8, kBackground);
    FillRect(img.View, c.Clip, c.R, kPen, R2_COPYPEN);
    EXPECT_TRUE(SamePixels(img, Expected(10, 8, c.Painted, R2_COPYPEN)));
  }
}

// Codes 0, 17 and -1 lie outside R2_BLACK to R2_WHITE; each throws EInvalidOperation with every
// pixel unchanged.
TEST(FillRect, RefusesAnUnknownCodeAndDrawsNothing) {
  for (int bad : {0, 17, -1}) {
    Image img(6, 6, kBackground);
    EXPECT_THROW(FillRect(img.View, TRect(0, 0, 6, 6), TRect(0, 0, 6, 6), kPen, bad), EInvalidOperation);
    EXPECT_TRUE(SamePixels(img, Image(6, 6, kBackground)));
  }
}

// Widths up to 70 with random starts give both long and short spans. Every pixel has its own
// random old value, unlike in Expected.
TEST(FillRect, MatchesPerPixelEvaluationOnRandomRects) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const int w = blittest::Uniform(rng, 1, 70), h = blittest::Uniform(rng, 1, 6);
    Image img(w, h);
    img.Randomize(rng);
    const TRect r(blittest::Uniform(rng, -3, w), blittest::Uniform(rng, -2, h), blittest::Uniform(rng, -3, w + 3),
                  blittest::Uniform(rng, -2, h + 2));
    const TRect clip(blittest::Uniform(rng, -3, w / 2), 0, blittest::Uniform(rng, w / 2, w + 3), h);
    const int rop2 = blittest::Uniform(rng, R2_BLACK, R2_WHITE);
    const uint32_t pen = blittest::RandomRgb(rng);
    Image want = img;
    // The expected area is r clipped by clip and then by the surface, the reduction
    // ClipsToClipAndSurface lists by hand.
    const TRect a = IntersectRect(IntersectRect(r, clip), TRect(0, 0, w, h));
    for (int y = a.Top; y < a.Bottom; ++y)
      for (int x = a.Left; x < a.Right; ++x) want.At(x, y) = EvalRop2(rop2, pen, want.At(x, y));
    FillRect(img.View, clip, r, pen, rop2);
    ASSERT_TRUE(SamePixels(img, want)) << "rop2 " << rop2 << " pen " << Hex(pen);
  }
}

}  // namespace
