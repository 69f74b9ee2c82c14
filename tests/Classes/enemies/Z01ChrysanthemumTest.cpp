/*
 * Runs a flower enemy through its cycle of sleeping, waiting, firing and sleeping again, and
 * checks the seeds it lets go. The tests start a level, place a flower with addFlower and then
 * step frames, as its status and fire timer move only with the frames. Seeds are found in the
 * level by tag 20 or as the newest enemy bullet. The expected times are built from the two-second
 * wait plus kFlowerFireEnd, checked a little before and a little after.
 */
#include "EnemyTest.h"
#include "enemies/Z01Chrysanthemum.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

class Z01ChrysanthemumTest : public EnemyTest {
protected:
    // The stand queued behind the firing takes over one mix time before the firing's end.
    static constexpr float kFlowerFireEnd = kFlowerFire - 0.2f;

    // The level must be started first. The flower comes back already placed but with no frame run,
    // so its status follows the position only after the next step.
    Z01Chrysanthemum* addFlower(const Vec2& at, Z01Chrysanthemum::DIR dir = Z01Chrysanthemum::DIR_UP) {
        Z01Chrysanthemum* flower = addEnemy(Z01Chrysanthemum::create(0, dir), at);
        flower->setTag(21);
        return flower;
    }
};

TEST_F(Z01ChrysanthemumTest, ItWakesOnlyWithinItsBoxWidthOfTheWindow) {
    startLevel();
    // Facing up, its box is the skeleton's 100 px wide.
    struct Case {
        float x;
        bool active;
    };
    // The right limit is met exactly: 2148 is awake and 2149 asleep beside a window 2048 wide. On
    // the left, -99 and -101 stand on either side of the limit, and -100 itself is not pinned
    // down.
    const Case cases[] = {{2048 + 100, true}, {2048 + 101, false}, {-99, true}, {-101, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Z01Chrysanthemum* flower = addFlower(Vec2(c.x, 800));
        stepFrames(1);
        EXPECT_EQ(flower->getStatus(), c.active ? Z01Chrysanthemum::STATUS_ACTIVE : Z01Chrysanthemum::STATUS_DORMANT);
    }
}

TEST_F(Z01ChrysanthemumTest, ItFiresEveryTwoSecondsAndItsFiringAndNothingTouchesIt) {
    startLevel();
    // The flower overlaps the hero and the hero's bullet starts inside the flower's box, so one
    // frame is enough to show a hit on either.
    Z01Chrysanthemum* flower = addFlower(hero->getPosition() + Vec2(0, 20));
    addBullet(flower->getPosition() + Vec2(0, 50), 0, 100);
    const int hp = hero->getHp();
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp);
    EXPECT_EQ(hero->normalBullets.size(), 1u);
    flower->setPosition(1000, 800);
    // The seed is due at 2 + kFlowerFireEnd. Stopping 0.05 s short and then stepping 0.1 s leaves
    // room for frame rounding on both sides.
    stepSeconds(2 + kFlowerFireEnd - 0.05f);
    EXPECT_EQ(shotsTagged(20), 0);
    stepSeconds(0.1f);
    ASSERT_EQ(shotsTagged(20), 1);
    EnemyBullet* seed = level->enemyBullets.back();
    EXPECT_EQ(seed->getEnemyBulletDamage(), 30);
    EXPECT_EQ(seed->getLocalZOrder(), 12);
    EXPECT_FLOAT_EQ(seed->getRotation(), 90);
    // The extra reference keeps the seed alive once the level drops it. Without it the parent
    // could not be read below, and the next seed might reuse the address and look like the same
    // one.
    seed->retain();
    // By the next seed the first has left the window.
    stepSeconds(2 + kFlowerFireEnd);
    ASSERT_EQ(shotsTagged(20), 1);
    EXPECT_NE(level->enemyBullets.back(), seed);
    EXPECT_EQ(seed->getParent(), nullptr);
    seed->release();
}

TEST_F(Z01ChrysanthemumTest, ItsWaitCarriesOverWhileItIsOffScreen) {
    startLevel();
    Z01Chrysanthemum* flower = addFlower(Vec2(1000, 800));
    stepFrames(1);
    stepSeconds(1);
    // Read back instead of assumed to be 1, because the waking frame may count towards the wait
    // too.
    const float waited = flower->getFireTimer();
    flower->setPositionX(-200);
    stepFrames(1);
    EXPECT_EQ(flower->getStatus(), Z01Chrysanthemum::STATUS_DORMANT);
    // Five seconds is longer than the whole wait, so a timer that kept running off screen would
    // show.
    stepSeconds(5);
    EXPECT_FLOAT_EQ(flower->getFireTimer(), waited);
    flower->setPositionX(1000);
    stepFrames(1);
    // With about one second already waited, the seed is due about one second plus the firing after
    // waking, not two.
    stepSeconds(2 - waited - 0.05f + kFlowerFireEnd);
    EXPECT_EQ(shotsTagged(20), 0);
    stepSeconds(0.1f);
    EXPECT_EQ(shotsTagged(20), 1);
}

TEST_F(Z01ChrysanthemumTest, SeedsLeaveTheFacingSideAndFlyTwoWindowsInThreeSeconds) {
    using DIR = Z01Chrysanthemum::DIR;
    struct Case {
        DIR dir;
        float rotation;
        Vec2 start;
        Vec2 flight;
        // Used for both axes. A scale of -1 on both equals a half turn, so the seed flying right
        // is the left one turned round.
        float scale;
    };
    // The skeleton's box is 100 by 150; turned flowers swap the two.
    const Case cases[] = {
        {Z01Chrysanthemum::DIR_LEFT, -90, Vec2(850, 800), Vec2(-4096, 0), 1},
        {Z01Chrysanthemum::DIR_RIGHT, 90, Vec2(1150, 800), Vec2(4096, 0), -1},
        {Z01Chrysanthemum::DIR_UP, 0, Vec2(1000, 950), Vec2(0, 3072), 1},
        {Z01Chrysanthemum::DIR_DOWN, 180, Vec2(1000, 650), Vec2(0, -3072), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        startLevel();
        Z01Chrysanthemum* flower = addFlower(Vec2(1000, 800), c.dir);
        EXPECT_FLOAT_EQ(flower->getSkeleton()->getRotation(), c.rotation);
        // Fires directly, so neither the wait nor the firing animation delays the seed.
        flower->addBullet();
        EnemyBullet* seed = level->enemyBullets.back();
        EXPECT_EQ(seed->getPosition(), c.start);
        EXPECT_FLOAT_EQ(seed->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(seed->getScaleY(), c.scale);
        // 0.3 s is a tenth of the three-second flight, so a tenth of the path is expected: 409.6
        // px sideways or 307.2 px up or down, give or take 2 px for frame rounding.
        stepSeconds(0.3f);
        ASSERT_EQ(seed->getParent(), level->getMap());
        EXPECT_NEAR(seed->getPositionX() - c.start.x, c.flight.x / 10, 2);
        EXPECT_NEAR(seed->getPositionY() - c.start.y, c.flight.y / 10, 2);
    }
}

TEST_F(Z01ChrysanthemumTest, AFlowerLeavingWhileItFiresStillFiresThenSleeps) {
    startLevel();
    // Facing right, its box is 150 wide and its seeds leave from the box's right edge, just
    // inside the window when the flower stands at x -160.
    Z01Chrysanthemum* flower = addFlower(Vec2(1000, 800), Z01Chrysanthemum::DIR_RIGHT);
    stepFrames(1);
    stepSeconds(2.05f);
    ASSERT_EQ(flower->getStatus(), Z01Chrysanthemum::STATUS_FIRE);
    // Ten pixels beyond its 150 px box width, the flower is due to sleep, but the firing under way
    // has to finish first.
    flower->setPositionX(-160);
    stepSeconds(kFlowerFireEnd);
    EXPECT_EQ(shotsTagged(20), 1);
    EXPECT_EQ(flower->getStatus(), Z01Chrysanthemum::STATUS_DORMANT);
}
