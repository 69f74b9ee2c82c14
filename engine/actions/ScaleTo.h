#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Scales its target from the scale it has at the start to the given one; negative (mirrored)
// and zero scales are allowed. Stopped midway, the scale stays where it got to.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    virtual bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // A scale to a value has no inverse.
    ScaleTo* reverse() const override { return nullptr; }

protected:
    ScaleTo() = default;

    float _startX = 1;
    float _startY = 1;
    float _endX = 1;
    float _endY = 1;
};

}  // namespace engine
