// The fast-path table against the general kernel: every entry, on random pixels, random raster
// operations and patterns, at every start alignment and many lengths, must write what the general
// kernel writes and nothing outside its span. Seeds are printed so a failure can be replayed.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "vcl/detail/blit.h"
#include "vcl/winapi.h"

using namespace vcl;
using namespace vcl::detail;

namespace {

constexpr uint32_t kGuard = 0xAB000000;  // outside the span: a value no kernel writes

TEST(FastPaths, EveryPathWritesWhatTheGeneralKernelWrites) {
  std::set<std::string> seen;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Half of the cases are binary operations (fills), half ternary ones.
    const bool fill = rng() & 1;
    const uint32_t pattern = rng() & kRgbMask;
    const Rop3Mix mix = fill ? Rop3Mix::Fill(Rop2Mix::Make(static_cast<int>(rng() % 16) + 1, pattern))
                             : Rop3Mix::Make((rng() % 256) << 16, pattern);
    const uint32_t flags = PathFlags(mix);
    const RowKernel kernel = KernelFor(flags);
    for (const FastPath* p = FastPathsBegin(); p != FastPathsEnd(); ++p)
      if (p->Kernel == kernel) seen.insert(p->Name);

    const int n = static_cast<int>(rng() % 70), head = static_cast<int>(rng() % 4);
    std::vector<uint32_t> src(static_cast<size_t>(n) + 8), a(static_cast<size_t>(n) + 8, kGuard);
    for (uint32_t& v : src) v = rng() & kRgbMask;
    for (int i = 0; i < n; ++i) a[static_cast<size_t>(head + i)] = rng() & kRgbMask;
    std::vector<uint32_t> b = a;
    const uint32_t* s = (flags & pfReadsSource) ? src.data() + (rng() % 4) : nullptr;
    kernel(a.data() + head, s, n, mix);
    GeneralKernel(b.data() + head, s, n, mix);
    ASSERT_EQ(a, b) << "path flags " << flags << ", " << n << " pixels from " << head;
  }
  // The random operations reached every entry of the table.
  for (const FastPath* p = FastPathsBegin(); p != FastPathsEnd(); ++p) EXPECT_TRUE(seen.count(p->Name)) << p->Name;
}

TEST(FastPaths, TheTableChoosesByWhatAnOperationReads) {
  struct Case {
    const char* Name;
    Rop3Mix Mix;
    const char* Path;  // nullptr: the general kernel
  };
  const Case cases[] = {
      {"R2_NOP", Rop3Mix::Fill(Rop2Mix::Make(R2_NOP, 0x123456)), "nothing"},
      {"R2_COPYPEN", Rop3Mix::Fill(Rop2Mix::Make(R2_COPYPEN, 0x123456)), "constant"},
      {"R2_BLACK", Rop3Mix::Fill(Rop2Mix::Make(R2_BLACK, 0)), "constant"},
      {"R2_XORPEN", Rop3Mix::Fill(Rop2Mix::Make(R2_XORPEN, 0x123456)), "destination only"},
      {"SRCCOPY", Rop3Mix::Make(SRCCOPY, 0x123456), "copy"},
      {"NOTSRCCOPY", Rop3Mix::Make(NOTSRCCOPY, 0), "source only"},
      {"SRCINVERT", Rop3Mix::Make(SRCINVERT, 0), nullptr},
      {"SRCAND", Rop3Mix::Make(SRCAND, 0), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const RowKernel kernel = KernelFor(PathFlags(c.Mix));
    const char* path = nullptr;
    for (const FastPath* p = FastPathsBegin(); p != FastPathsEnd() && path == nullptr; ++p)
      if (p->Kernel == kernel) path = p->Name;
    if (c.Path == nullptr) {
      EXPECT_EQ(kernel, &GeneralKernel);
    } else {
      ASSERT_NE(path, nullptr);
      EXPECT_STREQ(path, c.Path);
    }
  }
}

// A block whose rows join up goes as one run; one with gaps row by row. Both must leave the gaps.
TEST(FastPaths, BlocksWithAndWithoutGapsBetweenRows) {
  for (int stride : {7, 10}) {
    SCOPED_TRACE("stride " + std::to_string(stride));
    std::vector<uint32_t> dest(static_cast<size_t>(stride) * 5, kGuard), src(static_cast<size_t>(stride) * 5);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint32_t>(i * 2654435761u) & kRgbMask;
    RunBlock({dest.data(), stride, src.data(), stride, 7, 5}, Rop3Mix::Make(SRCCOPY, 0));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < stride; ++x) {
        const size_t i = static_cast<size_t>(y * stride + x);
        EXPECT_EQ(dest[i], x < 7 ? src[i] : kGuard) << x << "," << y;
      }
  }
}

}  // namespace
