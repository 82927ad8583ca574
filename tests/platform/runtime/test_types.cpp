// Rectangle semantics every drawing and hit test relies on.
#include <gtest/gtest.h>

#include "vcl/types.h"

using namespace vcl;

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
  EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {10, 0, 20, 10}), TRect());
  EXPECT_EQ(UnionRect({0, 0, 2, 2}, {5, 5, 6, 8}), TRect(0, 0, 6, 8));
  EXPECT_EQ(UnionRect({}, {5, 5, 6, 8}), TRect(5, 5, 6, 8));
}
