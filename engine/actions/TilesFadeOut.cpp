/*
 * Passes a grid size and the current progress to a grid node at the start and on each update. The
 * node is looked up anew at each start; for another kind of target the pointer is null and update
 * only records the progress.
 */
#include "actions/TilesFadeOut.h"

#include "base/Log.h"
#include "nodes/GridNode.h"

namespace engine {

TilesFadeOut* TilesFadeOut::create(float duration, const Size& gridSize) {
    auto* action = new TilesFadeOut();
    if (action->initWithDuration(duration, gridSize)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool TilesFadeOut::initWithDuration(float duration, const Size& gridSize) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _gridSize = gridSize;
    return true;
}

void TilesFadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reset before setGrid so that a restarted action does not show the progress of its last run.
    _progress = 0;
    _gridNode = dynamic_cast<GridNode*>(target);
    if (!_gridNode) {
        log("action: TilesFadeOut needs a GridNode target");
        return;
    }
    _gridNode->setGrid(_gridSize, _progress);
}

void TilesFadeOut::update(float t) {
    _progress = t;
    if (_gridNode) {
        _gridNode->setGrid(_gridSize, _progress);
    }
}

TilesFadeOut* TilesFadeOut::clone() const { return create(_duration, _gridSize); }

}  // namespace engine
