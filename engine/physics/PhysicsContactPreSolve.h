#pragma once

#include "base/Vec2.h"

struct cpArbiter;

namespace engine {

// What a pre-solve handler may change about a contact for the coming solve.
class PhysicsContactPreSolve {
public:
    explicit PhysicsContactPreSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}

    float getFriction() const;
    void setFriction(float friction);
    float getRestitution() const;
    void setRestitution(float restitution);
    // Drives the surfaces past each other: friction moves shape A at this velocity relative to
    // shape B, as a conveyor belt does what lies on it.
    Vec2 getSurfaceVelocity() const;
    void setSurfaceVelocity(const Vec2& velocity);
    // Ignores the pair until it separates; returning false from the handler skips this step only.
    void ignore();

private:
    cpArbiter* _arbiter;
};

}  // namespace engine
