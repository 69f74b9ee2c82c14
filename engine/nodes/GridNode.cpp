/*
 * Records the tile counts and progress of a grid effect; setGrid overwrites both and hasGrid stays
 * true from then on.
 */
#include "nodes/GridNode.h"

namespace engine {

GridNode::GridNode() = default;

GridNode* GridNode::create() {
    auto* node = new GridNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void GridNode::setGrid(const Size& gridSize, float progress) {
    _hasGrid = true;
    _gridSize = gridSize;
    _gridProgress = progress;
}

}  // namespace engine
