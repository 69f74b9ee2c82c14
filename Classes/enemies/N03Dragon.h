#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A small dragon that drifts left at a fixed height and spits a falling bolt on every third
// flight loop.
class N03Dragon : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        STATUS_FLY = 1,
        // Held by a star vortex; it keeps flapping and spitting.
        STATUS_ABSORBED = 2,
        STATUS_DEAD = 3,
    };

    // Null, with a log line, for a type without stats.
    static N03Dragon* create(int type);
    virtual bool init(int type);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // From the head, 452 wide and as high as the skeleton.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    int getLoopCount() const { return loopCount; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    void addBullet();

protected:
    N03Dragon() = default;

    engine::Vec2 hpBarPosition() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void onLoopComplete(int track);
    void onEvent(const std::string& name);

    int type = 0;
    STATUS status = STATUS_WAIT;
    engine::SkeletonNode* skeleton = nullptr;
    // Finished flight loops, counted round from 0 to 2.
    int loopCount = 0;
};
