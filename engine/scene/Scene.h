#pragma once

#include <memory>

#include "scene/Node.h"

namespace engine {

class PhysicsWorld;

// The root of a running tree. It has the window size and is placed by its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    // A scene that owns a physics world.
    static Scene* createWithPhysics();
    ~Scene() override;
    bool init() override;
    virtual bool initWithPhysics();
    // Null for a scene made without physics.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld.get(); }

protected:
    Scene();

private:
    std::unique_ptr<PhysicsWorld> _physicsWorld;
};

}  // namespace engine
