/*
 * Checks the arithmetic and the random draw behind a grid of scattered cells. The first test runs
 * fitsWindow and cellCount over sizes that pass 32 bits, miss the window by one, or are zero or
 * negative. The other two fix the srand48 seed, then examine what drawCells returns: how many
 * cells, in what range, without repeats, and with an even spread of the first one.
 */
#include "mechanisms/ScatterGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

namespace {

const engine::Size kWindow(2048, 1536);

}  // namespace

TEST(ScatterGridTest, SizesAreCountedInSixtyFourBitsAndBoundedByTheWindow) {
    struct Case {
        int rows;
        int columns;
        bool fits;
        int64_t cells;
    };
    // Rows are held against the window's height and columns against its width, so 1537 x 1 and 1 x
    // 2049 each miss by one. 46341 squared is 2147488281, just over the 32-bit maximum of
    // 2147483647. A zero or negative side counts 0 cells and still fits.
    const Case cases[] = {
        {65536, 65536, false, 4294967296LL},
        {46341, 46341, false, 2147488281LL},
        {1536, 2048, true, 3145728},
        {1537, 1, false, 1537},
        {1, 2049, false, 2049},
        {2, 3, true, 6},
        {0, 5, true, 0},
        {-1, 3, true, 0},
        {3, -2147483647 - 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        EXPECT_EQ(ScatterGrid::fitsWindow(c.rows, c.columns, kWindow), c.fits);
        EXPECT_EQ(ScatterGrid::cellCount(c.rows, c.columns), c.cells);
    }
}

TEST(ScatterGridTest, DrawsDistinctCellsInsideTheGridUpToAFullOne) {
    struct Case {
        int count;
        int rows;
        int columns;
        size_t drawn;
    };
    // A count above the six cells of a 2 x 3 grid is cut to six.
    const Case cases[] = {
        {2000, 40, 50, 2000}, {5, 2, 3, 5},  {6, 2, 3, 6}, {9, 2, 3, 6},
        {0, 2, 3, 0},         {-1, 2, 3, 0}, {3, 0, 3, 0}, {1, 1, 1, 1},
    };
    srand48(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " on " << c.rows << " x " << c.columns);
        const std::vector<Index> cells = ScatterGrid::drawCells(c.count, c.rows, c.columns);
        ASSERT_EQ(cells.size(), c.drawn);
        std::set<std::pair<int, int>> seen;
        for (const Index& cell : cells) {
            EXPECT_GE(cell.i, 0);
            EXPECT_LT(cell.i, c.columns);
            EXPECT_GE(cell.j, 0);
            EXPECT_LT(cell.j, c.rows);
            EXPECT_TRUE(seen.insert({cell.i, cell.j}).second) << cell.i << ", " << cell.j;
        }
    }
}

// Every cell of a small grid comes first about as often as any other.
TEST(ScatterGridTest, EveryCellIsAsLikelyFirst) {
    constexpr int kDraws = 6000;
    int first[6] = {};
    srand48(11);
    for (int draw = 0; draw < kDraws; ++draw) {
        const Index cell = ScatterGrid::drawCells(6, 2, 3).front();
        // i is the column and j the row, so j * 3 + i numbers the six cells 0 to 5.
        ++first[cell.j * 3 + cell.i];
    }
    for (int count : first) {
        // The mean is 6000 / 6 = 1000 per cell, and the two bounds accept 801 to 1199.
        EXPECT_GT(count, kDraws / 6 * 8 / 10);
        EXPECT_LT(count, kDraws / 6 * 12 / 10);
    }
}
