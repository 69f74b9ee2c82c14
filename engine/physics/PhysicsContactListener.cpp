/*
 * Makes autoreleased listeners of the PHYSICS_CONTACT type; a caller who keeps one unregistered
 * must retain it.
 */
#include "physics/PhysicsContactListener.h"

namespace engine {

PhysicsContactListener::PhysicsContactListener() : EventListener(Type::PHYSICS_CONTACT) {}

PhysicsContactListener* PhysicsContactListener::create() {
    auto* listener = new PhysicsContactListener();
    listener->autorelease();
    return listener;
}

}  // namespace engine
