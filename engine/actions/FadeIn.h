#pragma once

#include "actions/FadeTo.h"

namespace engine {

// Fades its target from the opacity it has at the start to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut of the same length.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

}  // namespace engine
