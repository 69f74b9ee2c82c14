/*
 * Reads and overrides one contact's friction, restitution and surface velocity directly on
 * chipmunk's arbiter. Chipmunk computes friction and restitution afresh each step, so an override
 * has to be set again in every pre-solve call that needs it. The arbiter is borrowed from the
 * running callback.
 */
#include "physics/PhysicsContactPreSolve.h"

#include <chipmunk/chipmunk.h>

namespace engine {

float PhysicsContactPreSolve::getFriction() const { return static_cast<float>(cpArbiterGetFriction(_arbiter)); }

void PhysicsContactPreSolve::setFriction(float friction) { cpArbiterSetFriction(_arbiter, friction); }

float PhysicsContactPreSolve::getRestitution() const { return static_cast<float>(cpArbiterGetRestitution(_arbiter)); }

void PhysicsContactPreSolve::setRestitution(float restitution) { cpArbiterSetRestitution(_arbiter, restitution); }

Vec2 PhysicsContactPreSolve::getSurfaceVelocity() const {
    const cpVect v = cpArbiterGetSurfaceVelocity(_arbiter);
    return Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

void PhysicsContactPreSolve::setSurfaceVelocity(const Vec2& velocity) {
    cpArbiterSetSurfaceVelocity(_arbiter, cpv(velocity.x, velocity.y));
}

void PhysicsContactPreSolve::ignore() { cpArbiterIgnore(_arbiter); }

}  // namespace engine
