#pragma once

#include "base/Rect.h"
#include "scene/Node.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A decorative fairy of the menu popups. Each flight is an animation that starts at its
// skeleton's origin, so two copies of the skeleton relay: when one's flight ends the other is
// shown where it ended and carries on, and the flights chain across the screen.
class SmallFairy : public engine::Node {
public:
    enum STATUS {
        // A flight has just ended.
        STATUS_IDLE = 0,
        // Standing, a flight queued behind it.
        STATUS_STAND = 1,
        STATUS_FLY = 2,
    };
    enum DIR { DIR_LEFT = 0, DIR_RIGHT = 1 };

    static SmallFairy* create();
    // A started fairy at a random place of the window on the popup; null when it cannot be
    // built. The caller re-seeds once before placing a popup's fairies.
    static SmallFairy* placeOn(engine::Node* popup);
    ~SmallFairy() override;
    bool init() override;

    engine::Rect getBoundingBox() const override;
    void update(float dt) override;

    engine::SkeletonNode* getSmallFairy1() const { return first; }
    engine::SkeletonNode* getSmallFairy2() const { return second; }
    // A skeleton that is not the first counts as the second.
    void setStatus(engine::SkeletonNode* skeleton, int status);
    void setDir(engine::SkeletonNode* skeleton, int dir);
    bool isOutOfWindow() const;

    int getStatus(const engine::SkeletonNode* skeleton) const;
    int getDir(const engine::SkeletonNode* skeleton) const;
    int getVisibleFairy() const { return visibleFairy; }

protected:
    SmallFairy() = default;

private:
    struct Copy {
        bool turnBack = false;
        int status = STATUS_IDLE;
        int dir = DIR_RIGHT;
    };

    Copy& copyOf(const engine::SkeletonNode* skeleton);
    const Copy& copyOf(const engine::SkeletonNode* skeleton) const;
    void onEnd(engine::SkeletonNode* self, engine::SkeletonNode* other, int track);
    void relay(engine::SkeletonNode* self, engine::SkeletonNode* other);
    void turnTowardWindow(engine::SkeletonNode* skeleton, int low, int high);

    engine::SkeletonNode* first = nullptr;
    engine::SkeletonNode* second = nullptr;
    Copy firstCopy;
    Copy secondCopy;
    // 1 the first skeleton, 2 the second.
    int visibleFairy = 1;
};
