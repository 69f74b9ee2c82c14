#pragma once

#include "base/Ref.h"
#include "base/Vector.h"
#include "resources/SpriteFrame.h"

namespace engine {

// Frames shown one after another, each for one delay, the whole run repeated loops times.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);
    virtual bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops);

    Animation* clone() const;

    void addSpriteFrame(SpriteFrame* frame) { _frames.pushBack(frame); }
    const Vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<SpriteFrame*>& frames) { _frames = frames; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }
    // Every frame counts one delay unit.
    float getTotalDelayUnits() const { return static_cast<float>(_frames.size()); }
    // frames x delay x loops.
    float getDuration() const;

protected:
    Animation() = default;

    Vector<SpriteFrame*> _frames;
    float _delayPerUnit = 0;
    unsigned int _loops = 1;
};

}  // namespace engine
