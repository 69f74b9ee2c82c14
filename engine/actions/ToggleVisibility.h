#pragma once

#include "actions/ActionInstant.h"

namespace engine {

// Flips its target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    void update(float t) override;
    ToggleVisibility* clone() const override { return create(); }
    // Flipping twice restores, so the inverse is another flip.
    ToggleVisibility* reverse() const override { return create(); }

protected:
    ToggleVisibility() = default;
};

}  // namespace engine
