/*
 * Puts small tree spirits on ledges or near a wall and checks how they walk, shoot, cry, die and
 * turn. A timer counts walking time and starts a shot at 4 s; crying stops the walk and the timer
 * but does not reset it. Since the walk takes over before an animation has fully ended, the waits
 * use the shortened lengths in the fixture. Shots are found in the level's bullet list by tag 5.
 */
#include <cmath>

#include "EnemyTest.h"
#include "enemies/N04SmallTreeSpirit.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

class N04SmallTreeSpiritTest : public EnemyTest {
protected:
    // Awake and walking after one frame.
    N04SmallTreeSpirit* addSpirit(const Vec2& at, int type = 0) {
        N04SmallTreeSpirit* spirit = addEnemy(N04SmallTreeSpirit::create(type), at);
        stepFrames(1);
        return spirit;
    }

    // 350 px per second at 60 frames per second, about 5.83 px a frame.
    static constexpr float kStep = 350.0f / 60;
    // The queued walk takes over one mix time before the end.
    static constexpr float kTearsLast = kSpiritTears - 0.2f;
    static constexpr float kFireLast = kSpiritFire - 0.2f;
    // Ground from x 800 to 2000, in the window.
    const std::vector<int> kLedgeEnds{7, 20};
};

TEST_F(N04SmallTreeSpiritTest, ItShootsAfterEveryFourSecondsOfWalkingStraightOrAimed) {
    struct Case {
        int type;
        N04SmallTreeSpirit::DIR facing;
        int damage;
        bool aimed;
    };
    const Case cases[] = {
        {0, N04SmallTreeSpirit::DIR_LEFT, 30, false},
        {0, N04SmallTreeSpirit::DIR_RIGHT, 30, false},
        {1, N04SmallTreeSpirit::DIR_RIGHT, 40, true},
        {2, N04SmallTreeSpirit::DIR_RIGHT, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // On a ledge within the window, turned as the case asks before the shot.
        startLevel({}, 1, 1, kLedgeEnds);
        N04SmallTreeSpirit* spirit = addSpirit(Vec2(1500, 201), c.type);
        // Stops just short of 4 s, so the facing can be set right before the shot and turns made
        // earlier on the ledge do not matter. The next 0.15 s carry the timer over the limit.
        stepSeconds(3.9f);
        EXPECT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_WALK);
        spirit->setDir(c.facing);
        stepSeconds(0.15f);
        ASSERT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_FIRE);
        const float x = spirit->getPositionX();
        // Aiming spirits turn to the hero, on their left.
        EXPECT_EQ(spirit->getDir(), c.aimed ? N04SmallTreeSpirit::DIR_LEFT : c.facing);
        // The shot leaves half-way through the animation, and the spirit stands still meanwhile.
        stepSeconds(kSpiritFire / 2 + 0.05f);
        EXPECT_FLOAT_EQ(spirit->getPositionX(), x);
        ASSERT_EQ(shotsTagged(5), 1);
        EnemyBullet* shot = level->enemyBullets.back();
        EXPECT_EQ(shot->getEnemyBulletDamage(), c.damage);
        EXPECT_EQ(shot->getLocalZOrder(), 14);
        EXPECT_EQ(playCount("sound/s058.mp3"), 1);
        const Vec2 from = shot->getPosition();
        stepFrames(6);
        const Vec2 way = shot->getPosition() - from;
        if (c.aimed) {
            EXPECT_FLOAT_EQ(shot->getScaleX(), -1);
            const engine::Rect heroBox = hero->getBoundingBox();
            const Vec2 toHero = Vec2(heroBox.getMidX(), heroBox.getMidY()) - from;
            // The cross product of two parallel vectors is zero. Scaling the tolerance by both
            // lengths turns it into a limit on the sine of the angle between them, 0.01 or roughly
            // half a degree, whatever the distance to the hero.
            EXPECT_NEAR(way.x * toHero.y - way.y * toHero.x, 0, 1e-2f * toHero.length() * way.length());
            // atan2 gives anticlockwise radians and the shot is turned in clockwise degrees, hence
            // the minus sign and the factor.
            EXPECT_NEAR(shot->getRotation(), -std::atan2(toHero.y, toHero.x) * 180 / 3.141592f, 0.1f);
        } else {
            const float side = c.facing == N04SmallTreeSpirit::DIR_LEFT ? -1 : 1;
            EXPECT_FLOAT_EQ(from.y, 201 + 128);
            // Two window widths in 2.5 s are about 1638 px per second, so 0.1 s covers about 164
            // px.
            EXPECT_NEAR(way.x, side * 2 * 2048 / 2.5f * 0.1f, 1);
            EXPECT_FLOAT_EQ(way.y, 0);
            // The picture is unmirrored when flying left and mirrored when flying right.
            EXPECT_FLOAT_EQ(shot->getScaleX(), -side);
        }
        // With the 0.05 s and the six frames already stepped, this ends 0.05 s before the
        // animation's full length, by which time the walk has taken over.
        stepSeconds(kFireLast - kSpiritFire / 2);
        EXPECT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_WALK);
        EXPECT_NE(spirit->getPositionX(), x);
    }
}

TEST_F(N04SmallTreeSpiritTest, EverySurvivedHitMakesItCryAndHoldsItsShot) {
    startLevel({}, 1, 1, kLedgeEnds);
    N04SmallTreeSpirit* spirit = addSpirit(Vec2(1500, 201));
    stepSeconds(3.5f);
    // Crying each frame, it neither walks nor shoots, and its timer stands still.
    for (int i = 0; i < 3; ++i) {
        addBullet(spirit->getPosition() + Vec2(0, 100), 0, 1);
        stepFrames(1);
        EXPECT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_TEARS);
    }
    // Kept for two later checks: that the timer stands still while it cries, and how much walking
    // is left before the shot.
    const float timer = spirit->getFireTimer();
    const float x = spirit->getPositionX();
    EXPECT_EQ(spirit->hp, 67);
    EXPECT_FLOAT_EQ(spirit->getHpBar()->getPosition().y, 286);
    stepSeconds(kTearsLast - 0.1f);
    EXPECT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_TEARS);
    EXPECT_FLOAT_EQ(spirit->getPositionX(), x);
    EXPECT_FLOAT_EQ(spirit->getFireTimer(), timer);
    // Three hits in consecutive frames make a single cry sound.
    EXPECT_EQ(playCount("sound/s049.mp3"), 1);
    stepSeconds(0.15f);
    EXPECT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_WALK);
    // The rest of the 4 s is walked before the shot.
    stepSeconds(4 - timer - 0.2f);
    // Had the cry reset the timer, the shot would not follow within the next 0.3 s.
    EXPECT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_WALK);
    stepSeconds(0.3f);
    EXPECT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_FIRE);

    // A hit in the shot's first half cuts it short.
    addBullet(spirit->getPosition() + Vec2(0, 100), 0, 1);
    // Long enough for the moment of the shot to pass, yet no bullet appears.
    stepSeconds(kSpiritFire);
    EXPECT_EQ(shotsTagged(5), 0);

    spirit->retain();
    // The spirit has 66 health left after four hits of 1, so 70 kills it. It leaves the enemy list
    // at once but is read afterwards, hence the retain.
    addBullet(spirit->getPosition() + Vec2(0, 100), 0, 70);
    stepFrames(1);
    EXPECT_FALSE(listed(spirit));
    stepSeconds(0.3f);
    EXPECT_EQ(spirit->getStatus(), N04SmallTreeSpirit::STATUS_DEAD);
    EXPECT_EQ(level->getGoldCount(), 4);
    // One for the run of three hits, one for the hit that stopped the shot and one for the kill.
    EXPECT_EQ(playCount("sound/s049.mp3"), 3);
    spirit->release();
}

TEST_F(N04SmallTreeSpiritTest, ItTurnsAtTheEndOfItsLedgeAndAtABlockingItem) {
    startLevel({}, 1, 1, {10, 11});
    N04SmallTreeSpirit* spirit = addSpirit(Vec2(1280, 201));
    // Its box's left foot is over the gap after two steps; the step of the frame that finds it
    // still goes left.
    const float start = spirit->getPositionX();
    stepFrames(2);
    EXPECT_EQ(spirit->getDir(), N04SmallTreeSpirit::DIR_LEFT);
    stepFrames(1);
    EXPECT_EQ(spirit->getDir(), N04SmallTreeSpirit::DIR_RIGHT);
    EXPECT_FLOAT_EQ(spirit->getPositionX(), start - 3 * kStep);
    // Three steps left and one back right leave it two steps from where it started.
    stepFrames(1);
    EXPECT_FLOAT_EQ(spirit->getPositionX(), start - 2 * kStep);
    EXPECT_GT(spirit->getBoundingBox().getMinX(), 1200 - 2 * kStep);

    startLevel();
    engine::Sprite* wall = engine::Sprite::create();
    // Centred at x 1880, the wall spans 1830 to 1930, so its near side is 70 px left of the
    // spirit's position.
    wall->setContentSize(engine::Size(100, 300));
    level->getMap()->addChild(wall);
    wall->setPosition(1880, 350);
    level->blocks.pushBack(wall);
    spirit = addSpirit(Vec2(2000, 201));
    stepFrames(1);
    EXPECT_EQ(spirit->getDir(), N04SmallTreeSpirit::DIR_RIGHT);
    EXPECT_FLOAT_EQ(spirit->getPositionX(), 2000);
}
