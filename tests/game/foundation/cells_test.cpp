/*
 * Checks the cell size that compute writes to its last argument, and the false it returns without
 * columns.
 */
#include <gtest/gtest.h>

#include "game/foundation/cells.h"

namespace hb {
namespace {

TEST(Cells, SharesTheParentOutAmongColumnsAndRows) {
    Vec2 cell;
    ASSERT_TRUE(Cells::compute({300, 400}, 3, 0, 11, false, 50, cell));
    EXPECT_FLOAT_EQ(cell.x, 90);  // 300 / 3 - 11 / 1.1
    EXPECT_FLOAT_EQ(cell.y, 90);  // no rows: square
    ASSERT_TRUE(Cells::compute({300, 400}, 3, 4, 11, false, 50, cell));
    // 400 / 4: the spacing narrows only the width.
    EXPECT_FLOAT_EQ(cell.y, 100);
    ASSERT_TRUE(Cells::compute({300, 400}, 3, 4, 11, true, 50, cell));
    EXPECT_FLOAT_EQ(cell.y, 50);  // keeps the grid's height
    EXPECT_FALSE(Cells::compute({300, 400}, 0, 4, 11, false, 50, cell));
}

}  // namespace
}  // namespace hb
