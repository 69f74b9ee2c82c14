#pragma once

#include "scene/Node.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// The NPC of a level, a child of the tile map: it stands while the hero is far and talks
// while the hero is near; it never walks.
class Greedy : public engine::Node {
public:
    enum STATUS {
        STATUS_OFF_SCREEN = 0,
        STATUS_STAND = 1,
        STATUS_TALK = 2,
    };

    static Greedy* create();
    bool init() override;

    void update(float dt) override;
    void setStatus(STATUS status);
    STATUS getStatus() const { return status; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }

protected:
    Greedy() = default;

private:
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_OFF_SCREEN;
};
