#pragma once

#include "actions/ActionInterval.h"

// In [min, max), from the platform's standard pseudo-random integers.
float fgRangeRand(float min, float max);

// Jitters its target around where it stood when the action started, never above it, and
// puts it back there when the action ends.
class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration, float strength);
    static Shake* create(float duration, float strengthX, float strengthY);
    virtual bool initWithDuration(float duration, float strengthX, float strengthY);

    Shake* clone() const override;
    Shake* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Shake() = default;

private:
    float initialX = 0;
    float initialY = 0;
    float strengthX = 0;
    float strengthY = 0;
};
