// TBitFld: the selection set of the thumbnail viewer.
#include <gtest/gtest.h>

#include "foundation/orv_core.h"

using namespace orv;

TEST(BitFld, SetsReadsCountsAndFindsBitsAcrossWords) {
  TBitFld f;
  EXPECT_EQ(f.FirstTrueBit(), -1);
  f.SetSize(200);
  // The bits are set out of order, so FirstTrueBit has to report the lowest index, 63, not the
  // first one written.
  for (int i : {150, 64, 63, 199}) f.SetBit(i, true);
  EXPECT_EQ(f.CountTrueBits(), 4);
  EXPECT_EQ(f.FirstTrueBit(), 63);
  EXPECT_TRUE(f.GetBit(64));
  EXPECT_FALSE(f.GetBit(65));
  f.SetBit(63, false);
  EXPECT_EQ(f.FirstTrueBit(), 64);
  f.Clear();
  EXPECT_EQ(f.CountTrueBits(), 0);
  EXPECT_EQ(f.FirstTrueBit(), -1);
  EXPECT_EQ(f.Size(), 200);
}

TEST(BitFld, OutsideTheSizeReadsFalseAndIgnoresWrites) {
  TBitFld f;
  f.SetSize(10);
  // Index 10 is one past the last valid index 9, so none of these three writes may land.
  f.SetBit(10, true);
  f.SetBit(-1, true);
  f.SetBit(1000000, true);
  EXPECT_EQ(f.CountTrueBits(), 0);
  EXPECT_EQ(f.Size(), 10);
  EXPECT_FALSE(f.GetBit(-1));
  EXPECT_FALSE(f.GetBit(10));
  // A negative size is treated as zero.
  f.SetSize(-5);
  EXPECT_EQ(f.Size(), 0);
}

TEST(BitFld, ResizingKeepsRemainingBitsAndDropsTheRest) {
  TBitFld f;
  f.SetSize(100);
  f.SetBit(3, true);
  f.SetBit(70, true);
  f.SetBit(99, true);
  f.SetSize(71);  // 99 goes, 70 stays
  EXPECT_EQ(f.CountTrueBits(), 2);
  f.SetSize(100);  // a dropped bit does not come back
  EXPECT_FALSE(f.GetBit(99));
  EXPECT_TRUE(f.GetBit(70));
  // Size 3 keeps only indexes 0 to 2, so bit 3 is dropped and growing back to 64 leaves every bit
  // false.
  f.SetSize(3);  // cut inside the first word
  f.SetSize(64);
  EXPECT_EQ(f.CountTrueBits(), 0);
  EXPECT_EQ(f.FirstTrueBit(), -1);
}
