/*
 * Ties a chipmunk shape to its engine shape through the user data, which the world's callbacks
 * read back, and scales mass and moment by density: 0.1 × area 200 gives mass 20.
 */
#include "physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>

namespace engine {

PhysicsShape::PhysicsShape(PhysicsBody* body, cpShape* shape, const PhysicsMaterial& material, float area,
                           float momentPerDensity)
    : _body(body),
      _shape(shape),
      _material(material),
      _area(area),
      _mass(material.density * area),
      _moment(material.density * momentPerDensity) {
    cpShapeSetElasticity(_shape, material.restitution);
    cpShapeSetFriction(_shape, material.friction);
    cpShapeSetUserData(_shape, this);
}

PhysicsShape::~PhysicsShape() { cpShapeFree(_shape); }

}  // namespace engine
