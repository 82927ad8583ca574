// Raster operation codes against their truth tables, and the reduced forms the span kernels run
// against the plain per-pixel evaluation.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "blit_test_image.h"
#include "vcl/detail/rop.h"

using namespace vcl::detail;
using blittest::Hex;

namespace {

// Pairs a named raster code with a reference formula on packed pixels and the operands the code
// should read; a formula may set bits above the low 24 (any ~ does), so every caller masks its
// result.
struct NamedRop3 {
  const char* Name;
  uint32_t Code;
  std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)> Formula;
  // Expected answers of Rop3UsesSource, Rop3UsesDest and Rop3UsesPattern, in the order S, D, P,
  // which differs from the formula's argument order p, s, d.
  bool UsesS, UsesD, UsesP;
};

// Fifteen named codes; BLACKNESS and WHITENESS give a constant and read no operand, so all three
// flags are false for them.
const NamedRop3 kNamedRop3[] = {
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }, false, false, false},
    {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }, true, true, false},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }, true, false, false},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }, true, true, false},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }, false, true, false},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }, false, true, true},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }, true, true, false},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }, true, true, false},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }, true, true, false},
    {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }, true, false, true},
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }, true, false, false},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }, true, true, false},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }, false, false, true},
    {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }, true, true, true},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }, false, false, false},
};

TEST(Rop3, NamedOperationsFollowTheirFormulas) {
  // A fixed seed gives the same random operands on every run, so a failure can be reproduced.
  std::mt19937 rng(7);
  for (const NamedRop3& op : kNamedRop3) {
    // Each bit position of F0, CC and AA together holds one of the eight operand combinations, so
    // the formula's low byte is the truth table: SRCCOPY gives 0xCC, and SRCAND gives 0xCC & 0xAA
    // = 0x88.
    SCOPED_TRACE(op.Name);
    // The code's table is the formula applied to the operand patterns P = F0, S = CC, D = AA.
    EXPECT_EQ(Rop3Table(op.Code), op.Formula(0xF0, 0xCC, 0xAA) & 0xFF);
    EXPECT_EQ(Rop3UsesSource(op.Code), op.UsesS);
    EXPECT_EQ(Rop3UsesDest(op.Code), op.UsesD);
    EXPECT_EQ(Rop3UsesPattern(op.Code), op.UsesP);
    for (int i = 0; i < 200; ++i) {
      uint32_t p = blittest::RandomRgb(rng), s = blittest::RandomRgb(rng), d = blittest::RandomRgb(rng);
      // Masking with kRgbMask drops the top byte the formula may set; ASSERT stops at the first
      // mismatch and prints the three operands in hex.
      ASSERT_EQ(EvalRop3(op.Code, p, s, d), op.Formula(p, s, d) & kRgbMask) << Hex(p) << " " << Hex(s) << " " << Hex(d);
    }
  }
  EXPECT_EQ(SRCCOPY, 13369376u);  // the VCL's cmSrcCopy
}

TEST(Rop2, EachCodeFollowsItsFormula) {
  using F = std::function<uint32_t(uint32_t, uint32_t)>;
  // The sixteen binary codes, with their formulas over pen p and destination d.
  const std::pair<int, F> kCodes[] = {
      {R2_BLACK, [](uint32_t, uint32_t) { return 0u; }},
      {R2_NOTMERGEPEN, [](uint32_t p, uint32_t d) { return ~(p | d); }},
      {R2_MASKNOTPEN, [](uint32_t p, uint32_t d) { return d & ~p; }},
      {R2_NOTCOPYPEN, [](uint32_t p, uint32_t) { return ~p; }},
      {R2_MASKPENNOT, [](uint32_t p, uint32_t d) { return p & ~d; }},
      {R2_NOT, [](uint32_t, uint32_t d) { return ~d; }},
      {R2_XORPEN, [](uint32_t p, uint32_t d) { return p ^ d; }},
      {R2_NOTMASKPEN, [](uint32_t p, uint32_t d) { return ~(p & d); }},
      {R2_MASKPEN, [](uint32_t p, uint32_t d) { return p & d; }},
      {R2_NOTXORPEN, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
      {R2_NOP, [](uint32_t, uint32_t d) { return d; }},
      {R2_MERGENOTPEN, [](uint32_t p, uint32_t d) { return d | ~p; }},
      {R2_COPYPEN, [](uint32_t p, uint32_t) { return p; }},
      {R2_MERGEPENNOT, [](uint32_t p, uint32_t d) { return p | ~d; }},
      {R2_MERGEPEN, [](uint32_t p, uint32_t d) { return p | d; }},
      {R2_WHITE, [](uint32_t, uint32_t) { return ~0u; }},
  };
  std::mt19937 rng(11);
  // SCOPED_TRACE labels failures with the numeric code, since these entries carry no name.
  for (const auto& [code, formula] : kCodes) {
    SCOPED_TRACE(code);
    for (int i = 0; i < 200; ++i) {
      uint32_t p = blittest::RandomRgb(rng), d = blittest::RandomRgb(rng);
      ASSERT_EQ(EvalRop2(code, p, d), formula(p, d) & kRgbMask);
      // Make takes the code and pen once, and Apply then takes only the destination; this form
      // must match the same formula as EvalRop2 for every pair.
      ASSERT_EQ(Rop2Mix::Make(code, p).Apply(d), formula(p, d) & kRgbMask);
    }
  }
  // A white pen XORed onto blue gives yellow.
  EXPECT_EQ(EvalRop2(R2_XORPEN, 0xFFFFFF, 0x0000FF), 0xFFFF00u);
  // Codes outside 1..16 change nothing.
  EXPECT_EQ(EvalRop2(0, 0xFFFFFF, 0x123456), 0x123456u);
  // 17 is one past the last code and, like 0, returns the destination unchanged.
  EXPECT_EQ(EvalRop2(17, 0xFFFFFF, 0x123456), 0x123456u);
  // An out-of-range code builds a mix that reports itself as a no-op, matching the unchanged
  // result from EvalRop2.
  EXPECT_TRUE(Rop2Mix::Make(17, 0xFFFFFF).IsNop());
}

// The reduced form behind every BitBlt kernel agrees with the truth table for all 256 operations.
TEST(Rop3, ReducedFormMatchesTheTableForEveryOperation) {
  const uint32_t seed = 20240611;
  // The seed goes into every failure message so a failing case can be replayed.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  for (uint32_t t = 0; t < 256; ++t) {
    // Shifting puts the table byte into bits 16 to 23 and leaves the low 16 bits zero, e.g. t =
    // 0x88 gives 0x00880000.
    const uint32_t rop3 = t << 16;
    for (int i = 0; i < 64; ++i) {
      uint32_t p = blittest::RandomRgb(rng), s = blittest::RandomRgb(rng), d = blittest::RandomRgb(rng);
      // The mix fixes the pattern when it is built, and Apply then takes only source and
      // destination.
      const Rop3Mix mix = Rop3Mix::Make(rop3, p);
      ASSERT_EQ(mix.Apply(s, d), EvalRop3(rop3, p, s, d)) << "table " << t;
      // A mask that says an operand is unread must be right, or the kernels would skip a load wrongly.
      if (!Rop3UsesSource(rop3)) {
        // Only this direction is checked here; a mix that skipped an operand the code does need
        // would be expected to show up as a wrong Apply result above.
        ASSERT_FALSE(mix.ReadsSource()) << "table " << t;
      }
      if (!Rop3UsesDest(rop3)) {
        ASSERT_FALSE(mix.ReadsDest()) << "table " << t;
      }
    }
  }
}

}  // namespace
