#pragma once

#include <cstdint>
#include <vector>

#include "base/Size.h"
#include "core/Index.h"

// The grid of cells a jigsaw's pieces are scattered over, rows by columns across the window.
class ScatterGrid {
public:
    ScatterGrid() = delete;

    // Whether every cell is at least a pixel of the window each way; a finer grid is no board.
    static bool fitsWindow(int rows, int columns, const engine::Size& window);
    // Rows x columns without overflow; 0 when either is not positive.
    static int64_t cellCount(int rows, int columns);
    // count distinct cells in the order drawn, every ordering of distinct cells equally likely,
    // in time and memory linear in count however full the grid; at most the grid's cells. The
    // grid must fit the window.
    static std::vector<Index> drawCells(int count, int rows, int columns);
};
