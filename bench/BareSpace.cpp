/*
 * Steps a plain chipmunk space and records each body and shape added through it, because freeing a
 * chipmunk space does not free what it contains.
 */
#include "BareSpace.h"

namespace bench {

BareSpace::BareSpace(float gravityY) : _space(cpSpaceNew()) { cpSpaceSetGravity(_space, cpv(0, gravityY)); }

BareSpace::~BareSpace() {
    // The space still reaches its bodies while it is being freed, so it goes first; the shapes
    // follow, before the bodies they are attached to.
    cpSpaceFree(_space);
    for (cpShape* shape : _shapes) {
        cpShapeFree(shape);
    }
    for (cpBody* body : _bodies) {
        cpBodyFree(body);
    }
}

cpBody* BareSpace::addBody(cpBody* body) {
    _bodies.push_back(body);
    return cpSpaceAddBody(_space, body);
}

cpShape* BareSpace::addShape(cpShape* shape, const engine::PhysicsMaterial& material) {
    cpShapeSetFriction(shape, material.friction);
    cpShapeSetElasticity(shape, material.restitution);
    _shapes.push_back(shape);
    return cpSpaceAddShape(_space, shape);
}

cpBody* BareSpace::addEdgeBox(const engine::Size& size, const engine::Vec2& position,
                              const engine::PhysicsMaterial& material, float border) {
    cpBody* body = addBody(cpBodyNewStatic());
    cpBodySetPosition(body, cpv(position.x, position.y));
    const cpFloat w = size.width / 2;
    const cpFloat h = size.height / 2;
    const cpVect corners[] = {cpv(-w, -h), cpv(w, -h), cpv(w, h), cpv(-w, h)};
    constexpr int kCorners = 4;
    // The remainder closes the outline: side 3 runs from corner 3 back to corner 0.
    for (int i = 0; i < kCorners; ++i) {
        addShape(cpSegmentShapeNew(body, corners[i], corners[(i + 1) % kCorners], border), material);
    }
    return body;
}

void BareSpace::step(float dt, int subSteps) {
    for (int i = 0; i < subSteps; ++i) {
        // Each sub-step advances the full dt, so a call covers dt times subSteps.
        cpSpaceStep(_space, dt);
    }
}

}  // namespace bench
