// Rectangle semantics every drawing and hit test relies on.
#include <gtest/gtest.h>

#include <cstdint>

#include "vcl/types.h"

using namespace vcl;

// The rectangle is half-open: TRect(2, 2, 6, 5) is 6 - 2 = 4 wide and 5 - 2 = 3 tall, and it
// contains its left and top edges but not its right or bottom edges. A rectangle is empty when
// Right is not past Left, whether the width is zero or negative.
TEST(Rect, EdgesFollowTheHalfOpenRule) {
  TRect r(2, 2, 6, 5);
  EXPECT_EQ(r.Width(), 4);
  EXPECT_EQ(r.Height(), 3);
  EXPECT_TRUE(r.Contains({2, 2}));
  EXPECT_TRUE(r.Contains({5, 4}));
  EXPECT_FALSE(r.Contains({6, 4}));
  EXPECT_FALSE(r.Contains({5, 5}));
  EXPECT_TRUE(TRect(3, 3, 3, 9).IsEmpty());
  EXPECT_TRUE(TRect(5, 5, 1, 9).IsEmpty());
}

TEST(Rect, IntersectAndUnion) {
  EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {5, 5, 20, 20}), TRect(5, 5, 10, 10));
  // The two rectangles share only the edge x = 10, which neither half-open rectangle owns, so the
  // intersection is the default TRect().
  EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {10, 0, 20, 10}), TRect());
  EXPECT_EQ(UnionRect({0, 0, 2, 2}, {5, 5, 6, 8}), TRect(0, 0, 6, 8));
  // An empty operand adds nothing: the union is not stretched back to the origin.
  EXPECT_EQ(UnionRect({}, {5, 5, 6, 8}), TRect(5, 5, 6, 8));
}

// Arithmetic near the ends of int stops there instead of wrapping (the sanitizer build checks that
// nothing overflows on the way).
TEST(Rect, ArithmeticSaturatesAtTheEndsOfInt) {
  constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    const char* name;
    TRect got, want;
  };
  // Each lambda takes its rectangle by value, so mutating Offset and Inflate can build the
  // expected values inside the const table.
  auto offset = [](TRect r, int dx, int dy) { r.Offset(dx, dy); return r; };
  auto inflate = [](TRect r, int dx, int dy) { r.Inflate(dx, dy); return r; };
  // For example, Bounds(2147483000, 0, 2000, 10) would end at 2147485000, so Right stops at kMax.
  // Offsetting (0, 0, 10, 10) by (kMax, kMin) gives Right 10 + kMax, which stops at kMax, and
  // Bottom 10 + kMin = -2147483638, which fits.
  const Case cases[] = {
      {"bounds past the right", Bounds(2147483000, 0, 2000, 10), TRect(2147483000, 0, kMax, 10)},
      {"bounds past the left", Bounds(-2147483000, -5, -2000, 10), TRect(-2147483000, -5, kMin, 5)},
      {"offset", offset(TRect(0, 0, 10, 10), kMax, kMin), TRect(kMax, kMin, kMax, -2147483638)},
      {"inflate", inflate(TRect(-10, -10, 10, 10), kMax, 1000000000), TRect(kMin, -1000000010, kMax, 1000000010)},
      {"deflate by a huge width", inflate(TRect(0, 0, 100, 50), -1000000000, -kMax), TRect(1000000000, kMax, -999999900, -2147483597)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
  // kMax - kMin cannot be held in an int, so Width stops at kMax; the inverted rectangle's Height,
  // kMin - kMax, stops at kMin.
  EXPECT_EQ(TRect(kMin, kMin, kMax, kMax).Width(), kMax);
  EXPECT_EQ(TRect(kMax, kMax, kMin, kMin).Height(), kMin);
  // Taking 1000000000 from each side of a 100 x 50 rectangle leaves Left past Right, so it counts
  // as empty.
  EXPECT_TRUE(inflate(TRect(0, 0, 100, 50), -1000000000, -1000000000).IsEmpty());
}
