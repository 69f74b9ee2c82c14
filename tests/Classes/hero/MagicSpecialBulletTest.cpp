/*
 * Checks the objects that spells put into a level: the star's vortex, the stone and the lightning
 * bolt. Damage, pictures and animation are chosen from the user's cat, map and level, so the tests
 * set those before calling create. The vortex tests also follow it over time: it grows, pulls in
 * the enemies given to absorbEnemy, shrinks, and pays their gold when it goes.
 */
#include <cmath>

#include "MagicTest.h"
#include "physics/PhysicsBody.h"

using engine::Rect;
using engine::Vec2;

namespace {

const float kPi = 3.14159265f;

}  // namespace

class MagicSpecialBulletTest : public MagicTest {
protected:
    // Needs a level made by makeSpellLevel, since both the map and the cat are taken from it. The
    // vortex is also registered with the cat, whose specialBullets list shows when it has ended.
    MagicSpecialBullet* addVortex(const Vec2& at) {
        MagicSpecialBullet* vortex = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_STAR);
        map()->addChild(vortex, 11);
        vortex->setPosition(at);
        level->getCat()->addSpecialBullet(vortex);
        return vortex;
    }
};

TEST_F(MagicSpecialBulletTest, DamageByTypeAndCat) {
    struct Case {
        MagicSpecialBullet::TYPE type;
        int cat;
        int damage;
    };
    const Case cases[] = {
        {MagicSpecialBullet::TYPE_STAR, 1, 75},      {MagicSpecialBullet::TYPE_STAR, 4, 85},
        {MagicSpecialBullet::TYPE_STAR, 5, 125},     {MagicSpecialBullet::TYPE_STONE, 2, 20},
        {MagicSpecialBullet::TYPE_STONE, 3, 25},     {MagicSpecialBullet::TYPE_STONE, 5, 30},
        {MagicSpecialBullet::TYPE_LIGHTNING, 1, 80}, {MagicSpecialBullet::TYPE_LIGHTNING, 3, 90},
        {MagicSpecialBullet::TYPE_LIGHTNING, 4, 85}, {MagicSpecialBullet::TYPE_LIGHTNING, 5, 135},
    };
    // Held at one value, so the differences in the table come from the type and the cat alone: a
    // star does 75 with cat 1 and 125 with cat 5.
    user()->setPlayLightType(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " cat " << c.cat);
        user()->setPlayCatType(c.cat);
        MagicSpecialBullet* bullet = MagicSpecialBullet::create(c.type);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->getDamage(), c.damage);
        EXPECT_EQ(bullet->getStatus(), MagicSpecialBullet::STATUS_RESTING);
    }
}

// The map does not settle the picture alone: 1-2 and 1-3 differ, while 1-2 and 5-4 share one.
TEST_F(MagicSpecialBulletTest, StonePictureByMapAndLevel) {
    struct Case {
        int map;
        int level;
        const char* frame;
    };
    const Case cases[] = {
        {1, 2, "m0039.png"}, {1, 3, "m0922.png"}, {5, 4, "m0039.png"},  {6, 1, "m0129.png"},
        {8, 2, "m0244.png"}, {9, 1, "m0922.png"}, {10, 7, "m0341.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map << "-" << c.level);
        user()->setPlayMapId(c.map);
        user()->setPlayLevelId(c.level);
        // Registered before create, with a size of its own, to show that the stone takes its
        // content size from the picture.
        engine::testing::registerSpriteFrame(c.frame, engine::Size(150, 170));
        MagicSpecialBullet* stone = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_STONE);
        ASSERT_NE(stone, nullptr);
        EXPECT_EQ(childrenShowing(stone, c.frame), 1);
        EXPECT_EQ(stone->getContentSize(), engine::Size(150, 170));
    }
}

TEST_F(MagicSpecialBulletTest, StoneIsAHeavyBoxThatFalls) {
    MagicSpecialBullet* stone = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_STONE);
    engine::PhysicsBody* body = stone->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_TRUE(body->isGravityEnabled());
    EXPECT_EQ(body->getContactTestBitmask(), 16);
    // Density 1000 times the area of a 190 by 190 box. The bounding box uses the same size around
    // the position: 400 - 95 = 305 and 300 - 95 = 205.
    EXPECT_NEAR(body->getMass(), 1000.0f * 190 * 190, 1);
    stone->setPosition(400, 300);
    EXPECT_EQ(stone->getBoundingBox(), Rect(305, 205, 190, 190));
}

TEST_F(MagicSpecialBulletTest, BoltBoxFollowsItsLineOfFlight) {
    MagicSpecialBullet* bolt = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_LIGHTNING);
    ASSERT_NE(bolt, nullptr);
    bolt->setPosition(1000, 500);
    for (float radian : {0.0f, kPi}) {
        bolt->setRadian(radian);
        const Rect box = bolt->getBoundingBox();
        EXPECT_NEAR(box.origin.x, 895, 1e-3);
        EXPECT_NEAR(box.origin.y, 500, 1e-3);
        EXPECT_NEAR(box.size.width, 210, 1e-3);
        EXPECT_NEAR(box.size.height, 0, 1e-3);
    }
    bolt->setRadian(45 * kPi / 180);
    const Rect upRight = bolt->getBoundingBox();
    // 210 times the cosine of 45 degrees. The opposite direction, 225 degrees, must give the same
    // box with positive sizes, although its cosine and sine are negative.
    EXPECT_NEAR(upRight.size.width, 148.49f, 0.01f);
    EXPECT_NEAR(upRight.getMidX(), 1000, 1e-3);
    bolt->setRadian(225 * kPi / 180);
    const Rect downLeft = bolt->getBoundingBox();
    EXPECT_NEAR(downLeft.origin.x, upRight.origin.x, 1e-3);
    EXPECT_NEAR(downLeft.size.height, upRight.size.height, 1e-3);
    // Turning the bolt changes its bounding box but not its content size.
    EXPECT_EQ(bolt->getContentSize(), engine::Size(210, 80));
}

TEST_F(MagicSpecialBulletTest, BoltWithoutPicturesStillFlies) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("x0900.png");
    MagicSpecialBullet* bolt = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_LIGHTNING);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->getContentSize(), engine::Size(210, 80));
}

// The picture is still shown when its animation is not registered; the bolt then logs the missing
// name and runs no action on the picture.
TEST_F(MagicSpecialBulletTest, BoltWithoutItsAnimationSaysSoAndStaysStill) {
    MagicSpecialBullet* bolt = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_LIGHTNING);
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(logCapture().contains("no animation lightningBullet1"));
    ASSERT_EQ(childrenShowing(bolt, "x0900.png"), 1);
    EXPECT_EQ(bolt->getChildren().at(0)->getNumberOfRunningActions(), 0u);
}

TEST_F(MagicSpecialBulletTest, BoltPlaysItsCatsAnimation) {
    user()->setPlayCatType(4);
    // The name ends in the cat's number. At 0.1 s a frame, the second picture is the one showing
    // after 0.15 s.
    engine::testing::registerAnimation("lightningBullet4", {"x1200.png", "bolt4b.png"}, 0.1f);
    MagicSpecialBullet* bolt = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_LIGHTNING);
    scene()->addChild(bolt);
    ASSERT_EQ(childrenShowing(bolt, "x1200.png"), 1);
    engine::Sprite* picture = static_cast<engine::Sprite*>(bolt->getChildren().at(0));
    stepSeconds(0.15f);
    EXPECT_EQ(picture->getSpriteFrameName(), "bolt4b.png");
}

// Walks through a vortex's life without enemies: full size by 0.25 s, still listed at 1.55 s,
// shrinking at 1.65 s and gone by 1.85 s, with no gold paid.
TEST_F(MagicSpecialBulletTest, LonelyVortexGrowsTurnsShrinksAndGoes) {
    Cat* hero = makeSpellLevel();
    MagicSpecialBullet* vortex = addVortex(Vec2(800, 500));
    // Keeps the vortex readable after it has removed itself from the map.
    vortex->retain();
    EXPECT_FLOAT_EQ(vortex->getScale(), 0.1f);
    EXPECT_EQ(playCount("sound/s000.mp3"), 1);
    stepSeconds(0.25f);
    EXPECT_FLOAT_EQ(vortex->getScale(), 1);
    stepSeconds(1.3f);
    EXPECT_EQ(hero->specialBullets.size(), 1u);
    stepSeconds(0.1f);
    EXPECT_LT(vortex->getScale(), 1);
    stepSeconds(0.2f);
    EXPECT_TRUE(hero->specialBullets.empty());
    EXPECT_EQ(vortex->getParent(), nullptr);
    EXPECT_EQ(level->getGoldCount(), 0);
    vortex->release();
}

TEST_F(MagicSpecialBulletTest, SwallowedEnemiesArePulledInAndDieForTheirGold) {
    makeSpellLevel();
    MagicSpecialBullet* vortex = addVortex(Vec2(800, 500));
    StubEnemy* first = addEnemy(Vec2(800, 900), engine::Size(100, 100), 7);
    StubEnemy* late = addEnemy(Vec2(1400, 500), engine::Size(100, 100), 5);
    first->retain();
    vortex->absorbEnemy(first);
    stepSeconds(1.3f);
    // Swallowed late, to watch the pull frame by frame: 20 units closer each frame, from 1400 to
    // 1160 after 12, while the scale shrinks by a tenth each time to about 0.28.
    vortex->absorbEnemy(late);
    stepFrames(12);
    EXPECT_NEAR(late->getPositionX(), 1400 - 12 * 20, 1e-2);
    EXPECT_NEAR(late->getScaleX(), std::pow(0.9f, 12), 1e-3);
    EXPECT_NEAR(first->getPosition().distance(Vec2(800, 500)), 0, 20);
    // Swallowed enemies stay in the level's list until the vortex ends, even when they have
    // already reached its centre.
    EXPECT_EQ(level->enemies.size(), 2u);

    // Forgets earlier sounds, so the two counted below belong to the two deaths.
    engine::AudioEngine::getInstance()->clearCallLog();
    stepSeconds(0.3f);
    EXPECT_TRUE(level->enemies.empty());
    EXPECT_EQ(first->getParent(), nullptr);
    // 7 for the first enemy and 5 for the late one.
    EXPECT_EQ(level->getGoldCount(), 12);
    EXPECT_EQ(playCount("sound/s026.mp3"), 2);
    first->release();
}

// An enemy may die by other means while the vortex holds it. Its 7 gold is paid at that death, and
// the end of the vortex adds only the other's 5: 12 in all, where paying twice would give 19.
TEST_F(MagicSpecialBulletTest, AnEnemyKilledWhileSwallowedIsNotPaidAgain) {
    makeSpellLevel();
    MagicSpecialBullet* vortex = addVortex(Vec2(800, 500));
    StubEnemy* killed = addEnemy(Vec2(800, 900), engine::Size(100, 100), 7);
    StubEnemy* swallowed = addEnemy(Vec2(900, 500), engine::Size(100, 100), 5);
    vortex->absorbEnemy(killed);
    vortex->absorbEnemy(swallowed);
    stepSeconds(0.5f);
    // Its death took it out of the level's list and paid its gold.
    killed->catGainEnemyGold(killed->gold);
    level->removeEnemyFromVector(killed);
    // Together with the half second above this outlasts the vortex, so its payout is over when the
    // gold is checked.
    stepSeconds(1.5f);
    EXPECT_TRUE(level->enemies.empty());
    EXPECT_EQ(level->getGoldCount(), 12);
}
