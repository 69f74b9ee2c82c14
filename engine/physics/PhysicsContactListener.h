#pragma once

#include <functional>

#include "input/EventListener.h"

namespace engine {

class PhysicsContact;
class PhysicsContactPreSolve;

// Hears the contacts of the running scene's world. Registered with the event dispatcher like a
// touch listener; a node's listener is silent while the node is paused or not running. Any
// handler may be empty. With several listeners every one is called, and one false decides.
//  - onContactBegin, once when a pair whose masks ask for notification first touches; false
//    lets the pair pass through each other until they separate.
//  - onContactPreSolve, each step the pair touches after a true begin; false skips that step.
//  - onContactPostSolve, after each step the pair was solved.
//  - onContactSeparate, when a notified pair stops touching or one of them leaves the world.
class PhysicsContactListener : public EventListener {
public:
    static PhysicsContactListener* create();

    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<bool(PhysicsContact&, PhysicsContactPreSolve&)> onContactPreSolve;
    std::function<void(PhysicsContact&)> onContactPostSolve;
    std::function<void(PhysicsContact&)> onContactSeparate;

protected:
    PhysicsContactListener();
};

}  // namespace engine
