/*
 * Steps a level with dragons in it to check when they wake, how fast they drift, on which flight
 * loop they spit, and how stars or distance remove them. Spitting is tied to the flight animation,
 * so those waits are built from kDragonLoop and kDragonFireAt. Where a dragon is read after
 * leaving the level, the test retains it first and releases it at the end.
 */
#include "EnemyTest.h"
#include "enemies/N03Dragon.h"
#include "physics/PhysicsBody.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

class N03DragonTest : public EnemyTest {};

TEST_F(N03DragonTest, ItWakesAtItsReachAndDriftsLeft) {
    startLevel();
    // The box starts 127 px left of the position, so this one just touches the window's right edge
    // at 2048 and the next lies one pixel beyond it.
    N03Dragon* near = addEnemy(N03Dragon::create(0), Vec2(2048 + 127, 1000));
    N03Dragon* far = addEnemy(N03Dragon::create(0), Vec2(2048 + 128, 1000));
    stepFrames(1);
    EXPECT_EQ(near->getStatus(), N03Dragon::STATUS_FLY);
    EXPECT_EQ(far->getStatus(), N03Dragon::STATUS_WAIT);
    stepFrames(60);
    // 40 px in 60 frames is 40 px per second; the waking frame itself adds no movement.
    EXPECT_NEAR(near->getPositionX(), 2048 + 127 - 40, 0.01);
    EXPECT_EQ(near->getBoundingBox().origin, Vec2(near->getPositionX() - 127, 1000));
    EXPECT_FLOAT_EQ(near->getBoundingBox().size.width, 452);
}

TEST_F(N03DragonTest, EveryThirdFlightLoopSpitsAFallingBolt) {
    startLevel();
    N03Dragon* dragon = addEnemy(N03Dragon::create(1), Vec2(1500, 1000));
    stepFrames(1);
    // The "fire" events come half-way through each loop; the third loop's spits.
    stepSeconds(2 * kDragonLoop + kDragonFireAt - 0.05f);
    EXPECT_EQ(dragon->getLoopCount(), 2);
    EXPECT_EQ(shotsTagged(4), 0);
    // The two checks lie 0.05 s before and after the third loop's event.
    stepSeconds(0.1f);
    ASSERT_EQ(shotsTagged(4), 1);
    EnemyBullet* bolt = level->enemyBullets.back();
    EXPECT_EQ(bolt->getEnemyBulletDamage(), 50);
    EXPECT_EQ(bolt->getLocalZOrder(), 12);
    EXPECT_EQ(playCount("sound/s006.mp3"), 1);
    engine::PhysicsBody* body = bolt->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getCategoryBitmask(), 16);
    EXPECT_EQ(body->getContactTestBitmask(), 1);
    EXPECT_EQ(body->getCollisionBitmask(), 1);
    EXPECT_LT(bolt->getPositionX(), dragon->getPositionX() - 127);
    EXPECT_LT(bolt->getPositionY(), 1000);

    // The next one comes three loops later.
    stepSeconds(2.8f);
    // Counting the sound instead of live bolts keeps the result independent of whether the first
    // bolt is still in flight.
    EXPECT_EQ(playCount("sound/s006.mp3"), 1);
    stepSeconds(0.2f);
    EXPECT_EQ(playCount("sound/s006.mp3"), 2);
}

TEST_F(N03DragonTest, AWeakStarShakesItAndAStrongOneSwallowsIt) {
    startLevel();
    N03Dragon* dragon = addEnemy(N03Dragon::create(0), Vec2(1500, 1000));
    dragon->retain();
    addSpecial(MagicSpecialBullet::TYPE_STAR, Vec2(1300, 1100));
    stepFrames(1);
    EXPECT_EQ(dragon->getStatus(), N03Dragon::STATUS_FLY);
    // A second star during the shake does nothing; once the shake has hurt the dragon, its
    // damage is enough to swallow it.
    addSpecial(MagicSpecialBullet::TYPE_STAR, Vec2(1300, 1100));
    stepSeconds(1.55f);
    EXPECT_EQ(dragon->hp, 110);
    EXPECT_EQ(dragon->getStatus(), N03Dragon::STATUS_FLY);
    stepSeconds(0.1f);
    // The star deals 75. At 110 the dragon withstands it and is shaken; with 35 left it no longer
    // does, and the star still in place swallows it.
    EXPECT_EQ(dragon->hp, 110 - 75);
    EXPECT_EQ(dragon->getStatus(), N03Dragon::STATUS_ABSORBED);
    EXPECT_FLOAT_EQ(dragon->getSkeleton()->getTimeScale(), 1);
    stepSeconds(0.3f);
    EXPECT_EQ(dragon->getParent(), nullptr);
    EXPECT_EQ(level->getGoldCount(), 4);
    dragon->release();
}

TEST_F(N03DragonTest, FarBehindItIsDroppedUntouched) {
    startLevel();
    // One window width to the left, plus the box's width of 452 and one more pixel.
    N03Dragon* dragon = addEnemy(N03Dragon::create(0), Vec2(-2048 - 453, 1000));
    dragon->retain();
    stepFrames(1);
    EXPECT_FALSE(listed(dragon));
    EXPECT_EQ(dragon->getParent(), nullptr);
    dragon->release();
}
