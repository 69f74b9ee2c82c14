/*
 * Checks a flying dragon that patrols between two bounds, blows wind after a stretch of flight,
 * flinches when hit, and is swallowed by a star or flung away by a killing hit. Its fire timer
 * counts time in flight alone: 3 s before the first shot, then 2 or 3 s drawn anew. Waits that
 * cross from one animation into flight use lengths shortened by the mix time. Each case starts a
 * new level, so the dragon and the bullets of the last one play no part.
 */
#include <cmath>

#include "EnemyTest.h"
#include "enemies/N07FlyDragon.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

class N07FlyDragonTest : public EnemyTest {
protected:
    // The patrol reaches 250 px to either side of the start, so a dragon at 1500 turns at 1250 and
    // 1750.
    N07FlyDragon* addDragon(const Vec2& at, int type = 0) {
        N07FlyDragon* dragon = addEnemy(N07FlyDragon::create(type, at.x - 250, at.x + 250), at);
        stepFrames(1);
        return dragon;
    }

    // 250 px per second at 60 frames per second, about 4.17 px a frame.
    static constexpr float kStep = 250.0f / 60;
    // The queued flight takes over one mix time before the end.
    static constexpr float kFireLast = kFlyDragonFire - 0.2f;
    static constexpr float kFlinchLast = kFlyDragonFlinch - 0.2f;
};

TEST_F(N07FlyDragonTest, ItWaitsOffTheScreenAndTurnsAtItsBoundsWithoutMoving) {
    startLevel();
    // The box starts 83 px left of the position, so it is still 85 px beyond the window's right
    // edge.
    N07FlyDragon* waiting = addDragon(Vec2(2048 + 168, 1000));
    EXPECT_EQ(waiting->getStatus(), N07FlyDragon::STATUS_WAIT);
    N07FlyDragon* dragon = addDragon(Vec2(1500, 1000));
    EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FLY);
    EXPECT_EQ(dragon->getBoundingBox().origin, Vec2(1500 - 83, 1000));
    // 250 px left at 250 px/s; the frame at the bound turns it in place.
    stepSeconds(1);
    EXPECT_NEAR(dragon->getPositionX(), 1250, kStep);
    // Steps frame by frame to catch the one that turns it. The position is noted before each step,
    // so the turn can be shown to add no movement, and it may lie slightly past the bound but
    // never short of it.
    while (dragon->getDir() == N07FlyDragon::DIR_LEFT) {
        const float x = dragon->getPositionX();
        stepFrames(1);
        if (dragon->getDir() == N07FlyDragon::DIR_RIGHT) {
            EXPECT_FLOAT_EQ(dragon->getPositionX(), x);
            EXPECT_LE(x, 1250);
            EXPECT_FLOAT_EQ(dragon->getScaleX(), -1);
        }
    }
    const float x = dragon->getPositionX();
    stepFrames(1);
    EXPECT_FLOAT_EQ(dragon->getPositionX(), x + kStep);
}

TEST_F(N07FlyDragonTest, ItsWindFliesStraightOrAtTheHeroAndFlightTimeAloneCounts) {
    struct Case {
        int type;
        int damage;
    };
    const Case cases[] = {{0, 30}, {1, 30}, {2, 35}, {3, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        startLevel();
        N07FlyDragon* dragon = addDragon(Vec2(1500, 1000), c.type);
        // Facing away from the hero, so that an aiming dragon has to turn.
        dragon->setDir(N07FlyDragon::DIR_RIGHT);
        // A flinch in the middle stops the count.
        stepSeconds(1.5f);
        addBullet(dragon->getPosition() + Vec2(0, 100), 0, 1);
        stepFrames(1);
        EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_HURT);
        stepSeconds(kFlinchLast + 0.05f);
        EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FLY);
        // The two stretches of flight add up to just under 3 s. If the flinch counted as well, the
        // shot would already have come.
        stepSeconds(1.5f - 0.1f);
        EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FLY);
        stepSeconds(0.15f);
        ASSERT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FIRE);
        const float interval = dragon->getFireInterval();
        EXPECT_TRUE(interval == 2 || interval == 3) << interval;
        // Aiming dragons turn to the hero, on their left; the first kind keeps its way.
        if (c.type != 0) {
            EXPECT_EQ(dragon->getDir(), N07FlyDragon::DIR_LEFT);
        }
        // Read from the dragon and not assumed, because its patrol may have turned it since it was
        // set to face right.
        const float side = dragon->getDir() == N07FlyDragon::DIR_LEFT ? -1 : 1;
        stepSeconds(kFlyDragonFire / 2);
        ASSERT_EQ(shotsTagged(7), 1);
        EnemyBullet* wind = level->enemyBullets.back();
        EXPECT_EQ(wind->getEnemyBulletDamage(), c.damage);
        EXPECT_EQ(playCount("sound/s017.mp3"), 1);
        const Vec2 from = wind->getPosition();
        stepFrames(6);
        const Vec2 way = wind->getPosition() - from;
        if (c.type == 0) {
            EXPECT_FLOAT_EQ(wind->getScaleX(), -side);
            // Two window widths in 2 s are 2048 px per second, or about 205 px in six frames.
            EXPECT_NEAR(way.x, side * 2 * 2048 / 2.0f * 0.1f, 1);
            EXPECT_FLOAT_EQ(way.y, 0);
        } else {
            // Aimed wind is never mirrored; rotation alone points it at the hero.
            EXPECT_FLOAT_EQ(wind->getScaleX(), 1);
            const engine::Rect heroBox = hero->getBoundingBox();
            const Vec2 toHero = Vec2(heroBox.getMidX(), heroBox.getMidY()) - from;
            // Zero when the path is parallel to the line to the hero. Scaled by both lengths, the
            // tolerance allows about one degree.
            EXPECT_NEAR(way.x * toHero.y - way.y * toHero.x, 0, 2e-2f * toHero.length() * way.length());
            EXPECT_NEAR(wind->getRotation(), -std::atan2(toHero.y, toHero.x) * 180 / 3.141592f, 1);
        }
    }
}

TEST_F(N07FlyDragonTest, ItsLaterIntervalsReachTwoAndThreeSeconds) {
    for (const int interval : {2, 3}) {
        SCOPED_TRACE(interval);
        startLevel();
        // Prepared before the dragon is added, so that the interval it draws at its first shot is
        // the one this round needs. Left to chance, either could come.
        drawOnReseed(2, 4, interval);
        N07FlyDragon* dragon = addDragon(Vec2(1500, 1000));
        // The first interval is 3 s in both rounds; the drawn one takes effect after this shot.
        stepSeconds(3.05f);
        ASSERT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FIRE);
        EXPECT_FLOAT_EQ(dragon->getFireInterval(), static_cast<float>(interval));
        stepSeconds(kFireLast + 0.05f);
        ASSERT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FLY);
        stepSeconds(interval - 0.1f);
        EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FLY);
        stepSeconds(0.15f);
        EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FIRE);
    }
}

TEST_F(N07FlyDragonTest, AStarShakesOrSwallowsItAndTheKillingHitFlingsItAway) {
    startLevel();
    N07FlyDragon* dragon = addDragon(Vec2(1500, 1000));
    dragon->retain();
    // 300 px below is near enough, and this kind is swallowed at once without being shaken first.
    addSpecial(MagicSpecialBullet::TYPE_STAR, Vec2(1500, 700));
    stepFrames(1);
    EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_ABSORBED);
    stepSeconds(2);
    EXPECT_FALSE(listed(dragon));
    EXPECT_EQ(level->getGoldCount(), 7);
    dragon->release();

    // Swallowed while it blows, it stays held when the blow ends.
    startLevel();
    dragon = addDragon(Vec2(1500, 1000));
    // Set by hand so that the star meets the dragon in the middle of its blow.
    dragon->setStatus(N07FlyDragon::STATUS_FIRE);
    addSpecial(MagicSpecialBullet::TYPE_STAR, Vec2(1500, 700));
    stepFrames(1);
    ASSERT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_ABSORBED);
    // Longer than the whole blow, whose end normally returns the dragon to flight and would here
    // set it free from the star.
    stepSeconds(kFlyDragonFire + 0.1f);
    EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_ABSORBED);

    startLevel();
    dragon = addDragon(Vec2(1500, 1000), 1);
    dragon->retain();
    addBullet(dragon->getPosition() + Vec2(0, 100), 0, 70);
    stepFrames(1);
    // Off the enemy list in the frame of the hit, while its status is read 0.3 s later, so the
    // test holds it with a retain.
    EXPECT_FALSE(listed(dragon));
    stepSeconds(0.3f);
    EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_DEAD);
    EXPECT_EQ(playCount("sound/s051.mp3"), 1);
    EXPECT_EQ(level->getGoldCount(), 8);
    dragon->release();
}

TEST_F(N07FlyDragonTest, AHatchingDragonNeitherPatrolsNorFires) {
    startLevel();
    N07FlyDragon* dragon = addDragon(Vec2(1500, 1000));
    dragon->hatching = true;
    // 4 s would be enough for a first shot at 3 s and for a full trip to the bound and back. It
    // stays in the flying status and does neither.
    stepSeconds(4);
    EXPECT_FLOAT_EQ(dragon->getPositionX(), 1500);
    EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FLY);
    dragon->hatching = false;
    stepFrames(1);
    // Patrol resumes on the very next frame with a single step left from where it was held.
    EXPECT_FLOAT_EQ(dragon->getPositionX(), 1500 - kStep);
}
