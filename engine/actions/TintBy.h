#pragma once

#include <cstdint>

#include "actions/ActionInterval.h"
#include "base/Color3B.h"

namespace engine {

// Shifts each channel of its target's colour at the start by a signed amount; a channel stops
// at 0 or 255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    virtual bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

protected:
    TintBy() = default;

private:
    int16_t _deltaRed = 0;
    int16_t _deltaGreen = 0;
    int16_t _deltaBlue = 0;
    Color3B _fromColor;
};

}  // namespace engine
