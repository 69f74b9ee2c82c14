#pragma once

#include "scene/Node.h"

namespace engine {

class PhysicsWorld;

// The root of a running tree. It has the window size and is placed by its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
