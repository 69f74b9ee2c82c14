/*
 * Tracks an action's target; stop() clears it but keeps the original target.
 */
#include "actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
    ++_generation;
}

void Action::stop() {
    _target = nullptr;
    ++_generation;
}

}  // namespace engine
