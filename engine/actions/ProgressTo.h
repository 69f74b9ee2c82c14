#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class ProgressTimer;

// Moves a progress timer's percentage from its value at start to a target value.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    virtual bool initWithDuration(float duration, float percentage);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;
    // Absolute: there is none.
    ProgressTo* reverse() const override { return nullptr; }

    float getTargetPercentage() const { return _to; }

protected:
    ProgressTo() = default;

private:
    ProgressTimer* _timer = nullptr;
    float _from = 0;
    float _to = 0;
};

}  // namespace engine
