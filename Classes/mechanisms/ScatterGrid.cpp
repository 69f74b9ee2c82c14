#include "mechanisms/ScatterGrid.h"

#include <algorithm>
#include <unordered_map>

#include "core/Global.h"

bool ScatterGrid::fitsWindow(int rows, int columns, const engine::Size& window) {
    return static_cast<float>(rows) <= window.height && static_cast<float>(columns) <= window.width;
}

int64_t ScatterGrid::cellCount(int rows, int columns) {
    return rows > 0 && columns > 0 ? static_cast<int64_t>(rows) * columns : 0;
}

// A shuffle of the cell numbers that is only ever carried out as far as count: each draw takes
// one of the cells not drawn yet, and only the places the draws have swapped are remembered.
std::vector<Index> ScatterGrid::drawCells(int count, int rows, int columns) {
    const int cells = static_cast<int>(cellCount(rows, columns));
    const int drawing = std::clamp(count, 0, cells);
    std::unordered_map<int, int> swapped;
    swapped.reserve(static_cast<size_t>(drawing));
    const auto cellAt = [&swapped](int place) {
        const auto found = swapped.find(place);
        return found == swapped.end() ? place : found->second;
    };
    std::vector<Index> drawn;
    drawn.reserve(static_cast<size_t>(drawing));
    for (int k = 0; k < drawing; ++k) {
        const int place = Global::randInt(k, cells);
        const int cell = cellAt(place);
        swapped[place] = cellAt(k);
        drawn.emplace_back(cell % columns, cell / columns);
    }
    return drawn;
}
