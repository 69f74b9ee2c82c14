/*
 * Does all its work in one update(1); a restart makes it ready again.
 */
#include "actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update(), so code called from there already sees the action as done.
    _done = true;
    update(1);
}

}  // namespace engine
