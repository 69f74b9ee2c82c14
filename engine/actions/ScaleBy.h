#pragma once

#include "actions/ScaleTo.h"

namespace engine {

// Multiplies its target's scale at the start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool initWithDuration(float duration, float factorX, float factorY) override;

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Scales by the inverse factors; null, with a log line, when a factor is zero.
    ScaleBy* reverse() const override;

protected:
    ScaleBy() = default;

private:
    float _factorX = 1;
    float _factorY = 1;
};

}  // namespace engine
