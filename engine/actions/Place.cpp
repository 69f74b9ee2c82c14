/*
 * Writes a fixed position to the target in one update.
 */
#include "actions/Place.h"

#include "scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    if (action->initWithPosition(position)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool Place::initWithPosition(const Vec2& position) {
    _position = position;
    return true;
}

// An absolute write: unlike MoveBy's increments, it overrides what other moves did to the position
// before it.
void Place::update(float) { _target->setPosition(_position); }

}  // namespace engine
