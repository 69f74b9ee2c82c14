#pragma once

#include <cstdint>

#include "actions/ActionInterval.h"
#include "base/Color3B.h"

namespace engine {

// Changes its target's colour from the one it has at the start to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    virtual bool initWithDuration(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    // A tint to a colour has no inverse.
    TintTo* reverse() const override { return nullptr; }

protected:
    TintTo() = default;

private:
    Color3B _toColor;
    Color3B _fromColor;
};

}  // namespace engine
