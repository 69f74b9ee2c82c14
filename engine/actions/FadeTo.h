#pragma once

#include <cstdint>

#include "actions/ActionInterval.h"

namespace engine {

// Changes its target's opacity from the one it has at the start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    virtual bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    // A fade to a value has no inverse.
    FadeTo* reverse() const override { return nullptr; }

protected:
    FadeTo() = default;

private:
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

}  // namespace engine
