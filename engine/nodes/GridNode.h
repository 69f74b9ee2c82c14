#pragma once

#include "base/Size.h"
#include "scene/Node.h"

namespace engine {

// A node whose subtree a grid action (such as TilesFadeOut) cuts into tiles. Nothing is
// drawn, so the grid is only its state: the tile counts and how far the effect has gone.
class GridNode : public Node {
public:
    static GridNode* create();

    bool hasGrid() const { return _hasGrid; }
    const Size& getGridSize() const { return _gridSize; }
    // From 0 to 1; it stays where the last grid action left it.
    float getGridProgress() const { return _gridProgress; }
    void setGrid(const Size& gridSize, float progress);

protected:
    GridNode();

private:
    bool _hasGrid = false;
    Size _gridSize;
    float _gridProgress = 0;
};

}  // namespace engine
