/*
 * Sets its target visible on update, whatever the progress, and gives a Hide as its reverse.
 */
#include "actions/Show.h"

#include "actions/Hide.h"
#include "scene/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) { _target->setVisible(true); }

ActionInstant* Show::reverse() const { return Hide::create(); }

}  // namespace engine
