#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Turns its target to an angle (degrees, clockwise) the shorter way round from the angle it
// has at the start; it ends at the start plus that turn, which is the angle modulo 360.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    virtual bool initWithDuration(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    // A turn to an angle has no inverse.
    RotateTo* reverse() const override { return nullptr; }

protected:
    RotateTo() = default;

private:
    float _endAngle = 0;
    float _startAngle = 0;
    float _turn = 0;
};

}  // namespace engine
