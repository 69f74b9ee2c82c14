#pragma once

#include "actions/FadeTo.h"

namespace engine {

// Fades its target from the opacity it has at the start to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A FadeIn of the same length.
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

}  // namespace engine
