#pragma once

#include "base/Vector.h"
#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

class EnemyBullet;

// A boss tree that stands in place: it introduces itself once, then every 4 s slams the ground
// to raise a wave under the hero or summons two small tree spirits; stars only shake it.
class N05BigTreeSpirit : public Enemy {
public:
    enum STATUS {
        // Off the screen.
        STATUS_WAIT = 0,
        // Speaking its introduction, out of reach.
        STATUS_INTRO = 1,
        // Standing between attacks; the attack timer runs.
        STATUS_BATTLE = 2,
        // Raising its hand to summon.
        STATUS_HAND = 3,
        // Slamming the ground.
        STATUS_FIRE = 4,
        // Beaten: it pays, may speak, and fades out.
        STATUS_BEATEN = 5,
    };

    static N05BigTreeSpirit* create();
    bool init() override;

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 460 by 670, centred on its feet.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    const engine::Vector<EnemyBullet*>& getWaves() const { return waves; }
    // The fade-out ending, also after its defeat line.
    void dead();
    void beatGround();
    void addSmallTreeSpirit();

protected:
    N05BigTreeSpirit() = default;

    engine::Vec2 hpBarPosition() const override;
    void becomeDead() override { setStatus(STATUS_BEATEN); }

private:
    void wakeUp();
    void introduce();
    void fight(float dt);
    void onAnimationEnd(int track);
    void onEvent(const std::string& name);
    void testWaves(Cat* cat);
    void endWave(EnemyBullet* wave);

    STATUS status = STATUS_WAIT;
    // Frames of unbroken contact between a wave and the hero since the last wave hit, for all
    // waves; a wave hurts when it reaches wavePeriod.
    int waveCount = 500;
    int wavePeriod = 500;
    engine::SkeletonNode* skeleton = nullptr;
    // Seconds in battle since the last attack.
    float attackTimer = 2;
    engine::Vector<EnemyBullet*> waves;
    // The introduction has been shown, or is skipped once the spirit was beaten before.
    bool introDone = false;
};
