#pragma once

#include "base/Ref.h"
#include "physics/PhysicsMaterial.h"

struct cpShape;

namespace engine {

class PhysicsBody;

// One collision shape of a body. The body makes and owns its shapes; a shape lives in the
// world exactly while its body does.
class PhysicsShape : public Ref {
public:
    ~PhysicsShape() override;

    // Null once the body is gone.
    PhysicsBody* getBody() const { return _body; }
    const PhysicsMaterial& getMaterial() const { return _material; }
    float getArea() const { return _area; }
    // Mass and moment the shape gives its body: density × area, about the body's origin.
    float getMass() const { return _mass; }
    float getMoment() const { return _moment; }

    cpShape* getChipmunkShape() const { return _shape; }

private:
    friend class PhysicsBody;

    // Takes ownership of the chipmunk shape, made on the body's cpBody. The moment is that of the
    // shape at density 1.
    PhysicsShape(PhysicsBody* body, cpShape* shape, const PhysicsMaterial& material, float area,
                 float momentPerDensity);

    PhysicsBody* _body;
    cpShape* _shape;
    PhysicsMaterial _material;
    float _area;
    float _mass;
    float _moment;
};

}  // namespace engine
