// The cell-size axis against a plain vector of sizes: prefix sums and searches after random edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "vcl/grids.h"

namespace {

using vcl::TGridAxis;

// The obvious model: every size stored.
struct Model {
  // Sizes holds one entry per cell; Default only fills new entries when the count grows, matching
  // how the axis treats cells without an override.
  std::vector<int> Sizes;
  int Default = 0;
  int64_t Pos(int i, int line) const {
    int64_t s = 0;
    for (int k = 0; k < i; ++k) s += Sizes[k] + line;
    return s;
  }
  int IndexAtPos(int64_t target, int line) const {
    if (target < 0) return -1;
    int best = 0;
    for (int i = 0; i <= static_cast<int>(Sizes.size()); ++i)
      if (Pos(i, line) <= target) best = i;
    return best;
  }
};

// Checks the count, every size, every start including the end position, and every search target;
// seed and step in each message let a failing run be replayed.
void ExpectSame(const TGridAxis& axis, const Model& model, int line, uint32_t seed, int step) {
  ASSERT_EQ(axis.Count(), static_cast<int>(model.Sizes.size())) << "seed " << seed << " step " << step;
  for (int i = 0; i < axis.Count(); ++i)
    ASSERT_EQ(axis.Size(i), model.Sizes[i]) << "seed " << seed << " step " << step << " index " << i;
  for (int i = 0; i <= axis.Count(); ++i)
    ASSERT_EQ(axis.Pos(i, line), model.Pos(i, line)) << "seed " << seed << " step " << step << " index " << i;
  const int64_t total = model.Pos(axis.Count(), line);
  // Starts at -1 to cover the negative case, and runs three past the end to cover targets beyond
  // the last cell.
  for (int64_t t = -1; t <= total + 3; ++t)
    ASSERT_EQ(axis.IndexAtPos(t, line), model.IndexAtPos(t, line))
        << "seed " << seed << " step " << step << " target " << t;
}

TEST(GridAxis, MatchesPlainSizesUnderRandomEdits) {
  // Forty fixed seeds keep the runs repeatable. Each seed draws a line width of 0 to 2 and makes
  // 60 edits, comparing after every one.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    TGridAxis axis;
    Model model;
    const int line = static_cast<int>(rng() % 3);
    axis.SetDefaultSize(5);
    model.Default = 5;
    for (int step = 0; step < 60; ++step) {
      // Cases 0, 1 and 2 each take one draw in eight; size changes take the other five.
      switch (rng() % 8) {
        case 0: {  // count change
          int n = static_cast<int>(rng() % 40);
          axis.SetCount(n);
          model.Sizes.resize(n, model.Default);
          break;
        }
        case 1: {  // new default drops every override
          int d = static_cast<int>(rng() % 7);
          axis.SetDefaultSize(d);
          model.Default = d;
          std::fill(model.Sizes.begin(), model.Sizes.end(), d);
          break;
        }
        case 2:
          if (!model.Sizes.empty()) {  // move
            // The model erases and then inserts, so to is the cell's final index.
            int from = static_cast<int>(rng() % model.Sizes.size()), to = static_cast<int>(rng() % model.Sizes.size());
            axis.Move(from, to);
            int v = model.Sizes[from];
            model.Sizes.erase(model.Sizes.begin() + from);
            model.Sizes.insert(model.Sizes.begin() + to, v);
          }
          break;
        default:
          if (!model.Sizes.empty()) {  // sizes, zero and back to the default included
            int i = static_cast<int>(rng() % model.Sizes.size());
            // v runs from -1 to 7. The model clamps -1 to 0, so the axis is expected to store
            // negative sizes as zero.
            int v = static_cast<int>(rng() % 9) - 1;
            axis.SetSize(i, v);
            model.Sizes[i] = std::max(v, 0);
          }
          break;
      }
      ExpectSame(axis, model, line, seed, step);
    }
  }
}

TEST(GridAxis, MillionDefaultCellsNeedNoStorageAndOneOverrideShiftsTheRest) {
  TGridAxis axis;
  axis.SetDefaultSize(24);
  axis.SetCount(1000000);
  EXPECT_FALSE(axis.HasOverrides());
  // Each cell takes 24 plus a 1-pixel line, which is 25.
  EXPECT_EQ(axis.Pos(1000000, 1), int64_t{25} * 1000000);
  // The line pixel just after a cell still belongs to that cell.
  EXPECT_EQ(axis.IndexAtPos(int64_t{25} * 777777 + 24, 1), 777777);
  axis.SetSize(10, 124);
  // Cell 10 grows by 100, so every later start shifts by 100.
  EXPECT_EQ(axis.Pos(11, 1), 11 * 25 + 100);
  EXPECT_EQ(axis.Pos(999999, 1), int64_t{25} * 999999 + 100);
  EXPECT_EQ(axis.IndexAtPos(int64_t{25} * 500000 + 100, 1), 500000);
  axis.SetCount(1000002);  // growing keeps the override
  EXPECT_EQ(axis.Size(10), 124);
  EXPECT_EQ(axis.Pos(1000002, 1), int64_t{25} * 1000002 + 100);
  axis.SetCount(5);  // cutting it away leaves the default only
  EXPECT_FALSE(axis.HasOverrides());
}

}  // namespace
