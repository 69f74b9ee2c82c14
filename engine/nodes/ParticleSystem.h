#pragma once

#include <string>

#include "base/Value.h"
#include "scene/Node.h"

namespace engine {

class Texture;

// An emitter read from a particle property list. Particles themselves are not modelled:
// the system runs for its duration (or endlessly), then is finished and, when asked,
// removes itself from its parent.
class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static constexpr float kDurationInfinity = -1;

    // Null when the property list is missing or unreadable; a missing texture does not fail.
    static ParticleSystem* create(const std::string& plistFile);
    ~ParticleSystem() override;

    virtual bool initWithFile(const std::string& plistFile);
    // Texture names are looked up in textureFolder first.
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& textureFolder);

    // Advances the elapsed time of an active system and finishes it at its duration.
    void update(float dt) override;

    // Stops emitting; the system is finished at once.
    void stopSystem();
    // Starts again from elapsed time 0.
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFinished() const { return !_active; }
    float getElapsed() const { return _elapsed; }
    // A negative duration never ends.
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }

    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    int getTotalParticles() const { return _totalParticles; }
    void setTotalParticles(int count) { _totalParticles = count; }
    const std::string& getTextureFileName() const { return _textureFileName; }
    // Null when the picture was not found.
    Texture* getTexture() const { return _texture; }

protected:
    ParticleSystem();

private:
    void loadTexture(const std::string& textureFolder);
    bool isEndless() const { return _duration < 0; }

    bool _active = true;
    float _elapsed = 0;
    float _duration = kDurationInfinity;
    PositionType _positionType = PositionType::FREE;
    bool _autoRemoveOnFinish = false;
    int _totalParticles = 0;
    std::string _textureFileName;
    Texture* _texture = nullptr;
};

}  // namespace engine
