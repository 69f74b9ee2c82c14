#pragma once

#include <chipmunk/chipmunk.h>

#include <vector>

#include "engine.h"

namespace bench {

// A chipmunk space built straight, without the engine's world, owning what is added to it: the
// baseline a benchmark sets the world's step against.
class BareSpace {
public:
    explicit BareSpace(float gravityY);
    ~BareSpace();
    BareSpace(const BareSpace&) = delete;
    BareSpace& operator=(const BareSpace&) = delete;

    cpSpace* get() const { return _space; }
    // Adds the body to the space and owns it.
    cpBody* addBody(cpBody* body);
    // Adds the shape to the space with the material's friction and restitution, and owns it.
    cpShape* addShape(cpShape* shape, const engine::PhysicsMaterial& material);
    // A static outline of a box centred on the position, as the world's edge box builds it.
    cpBody* addEdgeBox(const engine::Size& size, const engine::Vec2& position, const engine::PhysicsMaterial& material,
                       float border);
    void step(float dt, int subSteps);

private:
    cpSpace* _space;
    std::vector<cpShape*> _shapes;
    std::vector<cpBody*> _bodies;
};

}  // namespace bench
