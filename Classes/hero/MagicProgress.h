#pragma once

#include "scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

// A running spell cooldown on the HUD: the spell's icon over a radial timer that empties, after
// which the cooldown leaves the level's list and the HUD.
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

    // The icon's size; the node's own size plays no part.
    const engine::Size& getContentSize() const override;
    ProgressType getType() const { return type; }
    // The end of the countdown.
    void remove(engine::Node* timer);

protected:
    MagicProgress() = default;

private:
    ProgressType type = PROGRESS_STAR;
    engine::Sprite* icon = nullptr;
};
