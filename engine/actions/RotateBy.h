#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Turns its target by an angle (degrees, clockwise) from the angle it has at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    virtual bool initWithDuration(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

    float getAngle() const { return _angle; }

protected:
    RotateBy() = default;

private:
    float _angle = 0;
    float _startAngle = 0;
};

}  // namespace engine
