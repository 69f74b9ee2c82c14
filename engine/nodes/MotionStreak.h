#pragma once

#include <string>

#include "base/Color3B.h"
#include "scene/Node.h"

namespace engine {

class Texture;

// A fading trail behind a moving node. The trail itself is not modelled; the streak keeps
// the parameters it was made with and shows its colour as the node colour.
class MotionStreak : public Node {
public:
    // Null when the texture is neither registered nor on disk.
    static MotionStreak* create(float fadeTime, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile);
    // Null for a null texture.
    static MotionStreak* create(float fadeTime, float minSegment, float stroke, const Color3B& color, Texture* texture);
    ~MotionStreak() override;

    virtual bool initWithFade(float fadeTime, float minSegment, float stroke, const Color3B& color,
                              const std::string& textureFile);
    virtual bool initWithFade(float fadeTime, float minSegment, float stroke, const Color3B& color, Texture* texture);

    float getFadeTime() const { return _fadeTime; }
    float getMinSegment() const { return _minSegment; }
    float getStroke() const { return _stroke; }
    void setStroke(float stroke) { _stroke = stroke; }
    Texture* getTexture() const { return _texture; }
    void setFastMode(bool fastMode) { _fastMode = fastMode; }
    bool isFastMode() const { return _fastMode; }

protected:
    MotionStreak();

private:
    float _fadeTime = 0;
    float _minSegment = 0;
    float _stroke = 0;
    Texture* _texture = nullptr;
    bool _fastMode = false;
};

}  // namespace engine
