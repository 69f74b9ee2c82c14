/*
 * Each update negates the target's current visibility instead of setting a fixed value, so a
 * second update undoes the first.
 */
#include "actions/ToggleVisibility.h"

#include "scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

void ToggleVisibility::update(float) { _target->setVisible(!_target->isVisible()); }

}  // namespace engine
