#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class ProgressTimer;

// Moves a progress timer's percentage between two given values.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    virtual bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    // The same run backwards: from the target value to the start value.
    ProgressFromTo* reverse() const override;

    float getFromPercentage() const { return _from; }
    float getToPercentage() const { return _to; }

protected:
    ProgressFromTo() = default;

private:
    ProgressTimer* _timer = nullptr;
    float _from = 0;
    float _to = 0;
};

}  // namespace engine
