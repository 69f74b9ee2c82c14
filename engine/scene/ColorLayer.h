#pragma once

#include "base/Color4B.h"
#include "scene/Layer.h"

namespace engine {

// A layer filled with one colour; its alpha is its opacity.
class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

protected:
    ColorLayer() = default;
};

}  // namespace engine
