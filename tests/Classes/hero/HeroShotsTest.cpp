/*
 * Checks the things a hero keeps beside its own body: flying shots, the shadow it can return to
 * and the glider that takes hits for it. The helpers place these objects directly in the level and
 * hand them to the hero, and a stepped frame then lets the hero test its shots against tiles and
 * blocks. A shot that ends leaves both the hero's list and the map and may be destroyed with that,
 * so a test that still reads from one has to retain it first. Shadow and glider tests depend on
 * timers, and several check that an old timer or a repeated call has no second effect.
 */
#include <cmath>
#include <string>

#include "MagicTest.h"
#include "core/GameConstants.h"
#include "nodes/ProgressTimer.h"
#include "skeleton/SkeletonNode.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Flight angles count from the right: 0 flies right, minus this value flies down and twice this
// value flies left.
constexpr float kHalfPi = 1.5707964f;
constexpr int kBoltTag = 32;
constexpr int kBoltBurstTag = 33;
const char* const kGliderBreakSound = "sound/s013.mp3";

}  // namespace

// The hero of MagicTest's level, standing at (300, 129) on the ground that reaches up to y 128,
// with a wall from x 1280 to 1408 from the ground to the top of the map.
class HeroShotsTest : public MagicTest {
protected:
    static constexpr float kWallX = 20 * kTile;

    // The bursts need their animations registered by name before a bolt explodes or a glider
    // breaks. Two frames of 0.1 s make 0.2 s, which the glider test's timing relies on.
    void SetUp() override {
        MagicTest::SetUp();
        engine::testing::registerAnimation(ANIM_LIGHTNING_BOOM, {"boom1.png", "boom2.png"}, 0.1f);
        engine::testing::registerAnimation(ANIM_MOON_EFFECT, {"moon1.png", "moon2.png"}, 0.1f);
    }

    Cat* makeWalledLevel() {
        Rows rows = groundRows();
        // The ground takes the two lowest tile rows, 128 px, so kRows - 2 more tiles reach the top
        // of the map.
        fill(rows, 20, 21, kGroundY, kRows - 2);
        return makeLevel(rows);
    }

    // A hero's bullet gets its angle at creation. The other type is made from an image name, and
    // radian is ignored for it.
    MagicBullet* addBullet(MagicBullet::BULLET_TYPE type, const Vec2& at, float radian) {
        MagicBullet* bullet = type == MagicBullet::BULLET_HERO ? MagicBullet::create(type, radian)
                                                               : MagicBullet::create(type, "light00.png");
        level->getMap()->addChild(bullet);
        bullet->setPosition(at);
        level->getCat()->addNormalBullet(bullet);
        return bullet;
    }

    MagicSpecialBullet* addSpecial(MagicSpecialBullet::TYPE type, const Vec2& at, float radian = 0) {
        MagicSpecialBullet* special = MagicSpecialBullet::create(type);
        // Bolts get a tag of their own on the map, different from stars and stones.
        level->getMap()->addChild(special, 11, type == MagicSpecialBullet::TYPE_LIGHTNING ? kBoltTag : 2);
        special->setPosition(at);
        special->setRadian(radian);
        level->getCat()->addSpecialBullet(special);
        return special;
    }

    // A 100 × 100 block centred on the point.
    engine::Sprite* addBlock(const Vec2& at) {
        engine::Sprite* block = engine::Sprite::create();
        // A sprite without an image has no size to go by, so the box is set by hand.
        block->setContentSize(Size(100, 100));
        block->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        level->getMap()->addChild(block);
        block->setPosition(at);
        level->blocks.pushBack(block);
        return block;
    }

    // Arrives as the moon spell gives it.
    engine::Sprite* giveGlider(Cat* hero) {
        engine::Sprite* glider = engine::Sprite::createWithSpriteFrameName("x0800.png");
        // Flag, pointer and child belong together: the hero is asked for the first two, and the
        // third puts the glider on screen.
        hero->hasGuilder = true;
        hero->guilder = glider;
        hero->addChild(glider);
        return glider;
    }
};

// All in one level and one frame: a bullet that leaves the list must not keep the walk from
// testing the ones before it. A frame looks 40 px ahead along the flight.
TEST_F(HeroShotsTest, BulletsEndOneFrameBeforeAFloorTileOrWhenTouchingABlock) {
    struct Case {
        const char* name;
        MagicBullet::BULLET_TYPE type;
        Vec2 at;
        float radian;
        bool ends;
    };
    // The pairs lie one pixel either side of a limit. Falling from 39 px above the ground, the
    // look-ahead of 40 ends 1 px inside the tile; from 41 px it ends 1 px above. A bullet at x 907
    // reaches 907 + 43 = 950 and touches the block, which already counts; at 906 it ends at 949.
    const Case cases[] = {
        {"falling onto the ground", MagicBullet::BULLET_HERO, Vec2(700, kGroundY + 39), -kHalfPi, true},
        {"falling, one frame higher", MagicBullet::BULLET_HERO, Vec2(760, kGroundY + 41), -kHalfPi, false},
        {"into the wall", MagicBullet::BULLET_HERO, Vec2(kWallX - 39, 300), 0, true},
        {"short of the wall", MagicBullet::BULLET_HERO, Vec2(kWallX - 41, 420), 0, false},
        {"flying away from the wall", MagicBullet::BULLET_HERO, Vec2(kWallX - 39, 540), kHalfPi * 2, false},
        // The light's bullet always looks to the right.
        {"light's bullet at the wall", MagicBullet::BULLET_LIGHT, Vec2(kWallX - 39, 660), 0, true},
        {"light's bullet over the ground", MagicBullet::BULLET_LIGHT, Vec2(820, kGroundY + 39), 0, false},
        // The block's box reaches x 950 to 1050 and y 600 to 700; a hero bullet's is 86 wide.
        {"touching the block's edge", MagicBullet::BULLET_HERO, Vec2(950 - 43, 650), kHalfPi, true},
        {"a pixel short of the block", MagicBullet::BULLET_HERO, Vec2(950 - 44, 650), kHalfPi, false},
    };
    Cat* hero = makeWalledLevel();
    ASSERT_NE(hero, nullptr);
    addBlock(Vec2(1000, 650));
    std::vector<MagicBullet*> bullets;
    for (const Case& c : cases) {
        bullets.push_back(addBullet(c.type, c.at, c.radian));
    }
    const size_t childrenBefore = level->getMap()->getChildrenCount();
    stepFrames(1);
    int ended = 0;
    for (size_t i = 0; i < bullets.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // An ended bullet may be destroyed by now. The pointer is looked up as an address and must
        // not be read through.
        const bool listed = hero->normalBullets.contains(bullets[i]);
        EXPECT_EQ(!listed, cases[i].ends);
        ended += cases[i].ends ? 1 : 0;
    }
    // Ended bullets leave the map and nothing shows in their place.
    EXPECT_EQ(level->getMap()->getChildrenCount(), childrenBefore - ended);
}

TEST_F(HeroShotsTest, BoltsExplodeAtFloorsButStarsAndStonesAreNeverTested) {
    Cat* hero = makeWalledLevel();
    ASSERT_NE(hero, nullptr);
    MagicSpecialBullet* intoGround = addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, Vec2(700, kGroundY + 30), -kHalfPi);
    MagicSpecialBullet* inAir = addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, Vec2(700, 500), -kHalfPi);
    // Lies at the centre of the block added next, so it explodes without any tile near it.
    MagicSpecialBullet* intoBlock = addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, Vec2(1000, 500), 0);
    addBlock(Vec2(1000, 500));
    // Star and stone both overlap the wall and would end if specials of these types were tested
    // against tiles.
    MagicSpecialBullet* star = addSpecial(MagicSpecialBullet::TYPE_STAR, Vec2(kWallX + 10, 200));
    MagicSpecialBullet* stone = addSpecial(MagicSpecialBullet::TYPE_STONE, Vec2(kWallX - 30, 300));
    // Keeps the bolt alive after it has left the list and the map, because its parent is read
    // below.
    intoGround->retain();
    stepFrames(1);
    EXPECT_FALSE(hero->specialBullets.contains(intoGround));
    EXPECT_EQ(intoGround->getParent(), nullptr);
    EXPECT_FALSE(hero->specialBullets.contains(intoBlock));
    EXPECT_TRUE(hero->specialBullets.contains(inAir));
    EXPECT_TRUE(hero->specialBullets.contains(star));
    EXPECT_TRUE(hero->specialBullets.contains(stone));
    int bursts = 0;
    for (engine::Node* child : level->getMap()->getChildren()) {
        bursts += child->getTag() == kBoltBurstTag ? 1 : 0;
    }
    // One burst for the bolt at the ground and one for the bolt in the block; the bolt in the air
    // adds none.
    EXPECT_EQ(bursts, 2);
    intoGround->release();
}

// The probes stand 10 px right of the hero's box (x 230 to 370, y 129 to 369); a stone is 190 px square.
TEST_F(HeroShotsTest, OnlyAStoneAtTheHerosRightSideCountsAsBeside) {
    struct Case {
        const char* name;
        MagicSpecialBullet::TYPE type;
        Vec2 centre;
        bool beside;
    };
    // The probes stand at x 370 + 10 = 380. A stone centred at 475 has its left edge at 475 - 95 =
    // 380 and counts, because touching is enough; at 476 the edge is 381 and it does not. The same
    // holds upwards, with the stone's lower edge at 369 or 370.
    const Case cases[] = {
        {"left edge on the probes", MagicSpecialBullet::TYPE_STONE, Vec2(380 + 95, 249), true},
        {"a pixel further right", MagicSpecialBullet::TYPE_STONE, Vec2(381 + 95, 249), false},
        {"bottom edge on the top probe", MagicSpecialBullet::TYPE_STONE, Vec2(420, 369 + 95), true},
        {"above the top probe", MagicSpecialBullet::TYPE_STONE, Vec2(420, 370 + 95), false},
        {"touching the left side", MagicSpecialBullet::TYPE_STONE, Vec2(230 - 95, 249), false},
        {"a bolt on the probes", MagicSpecialBullet::TYPE_LIGHTNING, Vec2(420, 249), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cat* hero = makeLevel();
        ASSERT_NE(hero, nullptr);
        addSpecial(c.type, c.centre);
        // Asked without stepping a frame, so the stone is still exactly where the case put it.
        EXPECT_EQ(hero->isCatBesideStone(), c.beside);
        scene()->removeAllChildren();
    }
}

TEST_F(HeroShotsTest, TheShadowStandsForEightSecondsWithItsHourglass) {
    Cat* hero = makeLevel();
    ASSERT_NE(hero, nullptr);
    hero->createShadow();
    engine::SkeletonNode* shadow = hero->getShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(hero->hasShadow);
    // It hangs on the map and not on the hero, so it stays behind when the hero walks away.
    EXPECT_EQ(shadow->getParent(), level->getMap());
    EXPECT_EQ(shadow->getLocalZOrder(), 13);
    EXPECT_EQ(shadow->getPosition(), hero->getPosition());
    EXPECT_EQ(shadow->getOpacity(), 150);
    ASSERT_NE(shadow->getCurrent(0), nullptr);
    EXPECT_EQ(shadow->getCurrent(0)->getAnimationName(), "stand");
    // The icon is 80 px wide.
    const Vec2 iconAt(0, 40 + 260);
    engine::ProgressTimer* timer = nullptr;
    for (engine::Node* child : shadow->getChildren()) {
        EXPECT_EQ(child->getPosition(), iconAt);
        // Keeps the first timer found; the icon shares its position but is no ProgressTimer.
        timer = timer ? timer : dynamic_cast<engine::ProgressTimer*>(child);
    }
    EXPECT_EQ(childrenShowing(shadow, "u0064.png"), 1);
    ASSERT_NE(timer, nullptr);
    // The shadow is taken off the map at the end, and its parent is read after that.
    shadow->retain();
    stepSeconds(4);
    EXPECT_NEAR(timer->getPercentage(), 50, 1);
    // 7.9 s have now passed and the shadow still stands; the next step takes it past 8 s.
    stepSeconds(3.9f);
    EXPECT_TRUE(hero->hasShadow);
    stepSeconds(0.2f);
    EXPECT_FALSE(hero->hasShadow);
    EXPECT_EQ(hero->getShadow(), nullptr);
    EXPECT_EQ(shadow->getParent(), nullptr);
    shadow->release();
}

// The old shadow's timer must not end a shadow made after the return.
TEST_F(HeroShotsTest, ReturningToTheShadowKeepsTheHerosStateAndCancelsItsEnd) {
    Cat* hero = makeLevel();
    ASSERT_NE(hero, nullptr);
    stepFrames(1);
    const Vec2 shadowAt = hero->getPosition();
    hero->createShadow();
    // Leaves the first shadow 0.1 s to go, so an end that was not cancelled would fall within the
    // 0.5 s stepped at the bottom and remove the second shadow.
    stepSeconds(7.9f);
    hero->setPositionX(600);
    hero->setStatus(Cat::STATUS_WALK);
    hero->destroyShadow();
    EXPECT_EQ(hero->getPosition(), shadowAt);
    EXPECT_FALSE(hero->hasShadow);
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_WALK);
    hero->setStatus(Cat::STATUS_STAND);
    hero->createShadow();
    stepSeconds(0.5f);
    EXPECT_TRUE(hero->hasShadow);
    EXPECT_NE(hero->getShadow(), nullptr);
}

TEST_F(HeroShotsTest, ReturningLeftScrollsTheMapBackButNotPastItsLeftEdge) {
    struct Case {
        float shadowX;
        float heroX;
        float mapX;
        float mapXAfter;
    };
    // Going back from 1000 to 750 scrolls the map by the same 250, from -500 to -250. From 1300 to
    // 300 it would be 1000 and give 500, so the map is held at 0, its left edge.
    const Case cases[] = {
        {750, 1000, -500, -250},
        {300, 1300, -500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shadow at " << c.shadowX);
        Cat* hero = makeLevel();
        ASSERT_NE(hero, nullptr);
        stepFrames(1);
        hero->setPositionX(c.shadowX);
        hero->createShadow();
        // The shadow has to be made before the hero is moved, because it takes the hero's place at
        // that moment. No frame follows, so the map position set here stays as it is.
        hero->setPositionX(c.heroX);
        level->getMap()->setPositionX(c.mapX);
        hero->destroyShadow();
        EXPECT_FLOAT_EQ(hero->getPositionX(), c.shadowX);
        EXPECT_FLOAT_EQ(level->getMap()->getPositionX(), c.mapXAfter);
        scene()->removeAllChildren();
    }
}

TEST_F(HeroShotsTest, TwoHitsInOneFrameBreakTheGliderOnce) {
    Cat* hero = makeLevel();
    ASSERT_NE(hero, nullptr);
    engine::Sprite* glider = giveGlider(hero);
    hero->destroyGuilder();
    hero->destroyGuilder();
    EXPECT_EQ(playCount(kGliderBreakSound), 1);
    // A second action would mean that the second call had started the break over.
    EXPECT_EQ(glider->getNumberOfRunningActions(), 1u);
    // Hits during the break still land on the glider.
    stepSeconds(0.15f);
    // At 0.15 s the second frame of the break is showing. The glider is still reported, so it goes
    // on taking hits, and the third call must not restart it.
    EXPECT_EQ(hero->getGuilder(), glider);
    EXPECT_EQ(glider->getSpriteFrameName(), "moon2.png");
    hero->destroyGuilder();
    EXPECT_EQ(playCount(kGliderBreakSound), 1);
    // 0.25 s in all is past the 0.2 s of the animation, so the glider, its flag and its picture
    // are gone.
    stepSeconds(0.1f);
    EXPECT_EQ(hero->getGuilder(), nullptr);
    EXPECT_FALSE(hero->hasGuilder);
    EXPECT_EQ(childrenShowing(hero, "moon2.png"), 0);

    // Once gone, a new glider breaks again.
    giveGlider(hero);
    // The guard against repeated breaks has to end with the old glider, or this one could not be
    // broken.
    hero->destroyGuilder();
    EXPECT_EQ(playCount(kGliderBreakSound), 2);
}
