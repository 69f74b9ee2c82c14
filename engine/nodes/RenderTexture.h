#pragma once

#include "scene/Node.h"

namespace engine {

class Sprite;

// An off-screen target of a given pixel size. Nothing is rasterised: what is visited
// between begin() and end() only gets its transforms, and the target's picture is a sprite
// of a texture of that size. The sprite is retained, not a child.
class RenderTexture : public Node {
public:
    // Null for a negative size.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    virtual bool initWithWidthAndHeight(int width, int height);

    // An unbalanced call is logged and ignored.
    void begin();
    void end();
    bool isRendering() const { return _rendering; }

    Sprite* getSprite() const { return _sprite; }

protected:
    RenderTexture();

private:
    Sprite* _sprite = nullptr;
    bool _rendering = false;
};

}  // namespace engine
