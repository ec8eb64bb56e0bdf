// The practice exercises' figures, on data chosen to show what matters: products past 32 bits,
// columns that sum to zero, selections too small to form.
#include <gtest/gtest.h>

#include "game/menu/practice_routines.h"

namespace hb::practice {
namespace {

TEST(Practice, ProductOfColumnSumsIsWhole64Bit) {
    // Five columns of ten 14s: each even sum is 140, and 140^5 is far past 32 bits.
    Matrix m(10, std::vector<int>(5, 14));
    auto sums = columnSums(m, [](int v) { return v % 2 == 0; });
    ASSERT_EQ(sums.size(), 5u);
    EXPECT_EQ(productOf(sums), int64_t{140} * 140 * 140 * 140 * 140);
}

TEST(Practice, ColumnsSummingToZeroAreLeftOut) {
    Matrix m = {{2, 1, -3}, {4, 3, 3}};
    auto positive = columnSums(m, [](int v) { return v > 0; });
    EXPECT_EQ(positive, (std::vector<int64_t>{6, 4, 3}));
    auto evens = columnSums(m, [](int v) { return v % 2 == 0; });
    EXPECT_EQ(evens, (std::vector<int64_t>{6}));
    EXPECT_EQ(productOf({}), 1);
}

TEST(Practice, ThreeLargestNeedThreeValues) {
    EXPECT_FALSE(sumOfThreeLargest({5, 7}).has_value());
    EXPECT_EQ(sumOfThreeLargest({1, 9, 3, 7}), 19);
    EXPECT_EQ(productOfThreeLargest({-9, 49, 47, 45}), int64_t{49} * 47 * 45);
    std::vector<int> v = {3, 9, 1, 9, 4};
    sortDescending(v);
    EXPECT_EQ(v, (std::vector<int>{9, 9, 4, 3, 1}));
}

TEST(Practice, DiagonalRowAndColumnFigures) {
    Matrix m = {{-4, 1, 1}, {1, 6, 1}, {1, 1, 3}};
    EXPECT_EQ(diagonalNegativeMinusPositive(m), -4 - 9);
    EXPECT_EQ(diagonalPositiveEvenCount(m), 1);
    EXPECT_EQ(columnNegativeMinusPositive({{5, -2}, {5, 7}}, 1), -2 - 7);
    EXPECT_EQ(rowPositiveEvenCount({{1}, {2}, {2, 4, -6, 0, 3}}, 2), 2);
}

}  // namespace
}  // namespace hb::practice
