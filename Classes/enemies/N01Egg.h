#pragma once

#include <string>

#include "core/Global.h"
#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// An egg that jumps in place once the camera nears and hurts only by contact. Beaten on map 9
// it hatches a bat or a fly dragon; on map 1 it teaches the first tips and drops spell cards.
class N01Egg : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_IDLE = 0,
        // Jumping in place with the animation chosen on waking.
        STATUS_JUMP = 1,
        // Held by a star vortex.
        STATUS_ABSORBED = 2,
        // Beaten: flung away, or hatching on map 9.
        STATUS_DEAD = 3,
    };

    // Null, with a log line, for a type without stats. The skeleton is read from its files.
    static N01Egg* create(int type, const std::string& jumpType);
    // The same from the skeleton cache, with the tutorial role of map 1 level 1.
    static N01Egg* create(int type, const std::string& jumpType, int appear);
    virtual bool init(int type, const std::string& jumpType, int appear, bool cached);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // The skeleton's box, following the jumping egg.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    void addBat();
    void addFlyDragon();
    void fallMagicCard(Global::MAGIC_TYPE magic);

protected:
    N01Egg() = default;

    engine::Vec2 hpBarPosition() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void startJumping();
    void dropDoorCard();
    void die();
    void teach();
    void hatch(Enemy* young, bool* hatching, const engine::Vec2& from, const engine::Vec2& to, float speed);

    int type = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_IDLE;
    std::string jumpType;
    // On map 1 level 1: 1 starts tip 4 when beaten, 2 drops the seed card.
    int appear = 0;
};
