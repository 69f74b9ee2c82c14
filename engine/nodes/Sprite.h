#pragma once

#include "scene/Node.h"

namespace engine {

// A picture node. It is centred on its position and passes its opacity and colour on to
// its children.
class Sprite : public Node {
public:
    // An empty sprite of size 0.
    static Sprite* create();
    bool init() override;

protected:
    Sprite();
};

}  // namespace engine
