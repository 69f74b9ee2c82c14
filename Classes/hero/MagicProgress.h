#pragma once

#include "scene/Node.h"

// A running spell cooldown on the HUD.
class MagicProgress : public engine::Node {
public:
    enum ProgressType {
        PROGRESS_STAR = 0,
        PROGRESS_MOON = 1,
        PROGRESS_LIGHTNING = 2,
        PROGRESS_HOURGLASS = 3,
    };

    static MagicProgress* create(ProgressType type);
    virtual bool init(ProgressType type);

    ProgressType getType() const { return type; }

protected:
    MagicProgress() = default;

private:
    ProgressType type = PROGRESS_STAR;
};
