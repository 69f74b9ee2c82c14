/*
 * Builds a contact as a PHYSICS_CONTACT event around two borrowed shape pointers.
 */
#include "physics/PhysicsContact.h"

namespace engine {

PhysicsContact::PhysicsContact(PhysicsShape* shapeA, PhysicsShape* shapeB)
    : Event(Type::PHYSICS_CONTACT), _shapeA(shapeA), _shapeB(shapeB) {}

}  // namespace engine
