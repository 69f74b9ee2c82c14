#pragma once

namespace engine {

// Surface properties of a shape. Where two shapes touch, the contact's restitution and
// friction are the products of theirs unless a pre-solve handler sets them.
struct PhysicsMaterial {
    static constexpr float kDefaultDensity = 0.1f;
    static constexpr float kDefaultRestitution = 0.5f;
    static constexpr float kDefaultFriction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float densityValue, float restitutionValue, float frictionValue)
        : density(densityValue), restitution(restitutionValue), friction(frictionValue) {}

    float density = kDefaultDensity;
    float restitution = kDefaultRestitution;
    float friction = kDefaultFriction;
};

}  // namespace engine
