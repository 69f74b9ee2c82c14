/*
 * Hides the target in a single update.
 */
#include "actions/Hide.h"

#include "actions/Show.h"
#include "scene/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) { _target->setVisible(false); }

// Shows the target even if it was already hidden before this action ran.
ActionInstant* Hide::reverse() const { return Show::create(); }

}  // namespace engine
