/*
 * Follows a fire column from its creation to its end: the line it hurts along, its swing and
 * shrink, its contact with the hero, a glider or a stone, and the flame it sends over the floor on
 * some maps. SetUp registers the frames and then starts the level. The contact tests set up a
 * standing column by hand with columnOverHero, while the timing tests let FireBullet::breathe
 * start one from a boss node and step through its life. Flames are found by their tag among the
 * map's children.
 */
#include "EnemyTest.h"
#include "core/GameConstants.h"
#include "enemies/FireBullet.h"
#include "physics/PhysicsBody.h"
#include "resources/SpriteFrameCache.h"

using engine::Size;
using engine::Vec2;

// The column's frames are 200 by 940, so its box at rotation 0 is the 940 px of its line; the
// floor flame's frame is 300 by 120. Stones are 100 px squares that hang where they are put.
class FireBulletTest : public EnemyTest {
protected:
    static constexpr float kFlameHeight = 120;
    // The floor flame's run in one frame.
    static constexpr float kFlameStep = 350 / 1.2f / 60;

    // The frames and the floor flame's animation are registered before any column is made; without
    // the first of these frames create returns null.
    void SetUp() override {
        EnemyTest::SetUp();
        for (const char* frame : {"x1600.png", "x1601.png", "x1602.png"}) {
            engine::testing::registerSpriteFrame(frame, Size(200, 940));
        }
        registerAnimation(ANIM_N18_FIRE_FLOOR, {"x1603.png", "x1604.png"}, Size(300, kFlameHeight), 0.1f);
        engine::testing::registerSpriteFrame("m0039.png", Size(100, 100));
        startLevel();
    }

    MagicSpecialBullet* addStone(const Vec2& at) {
        MagicSpecialBullet* stone = addSpecial(MagicSpecialBullet::TYPE_STONE, at);
        // Keeps gravity from pulling the stone away, so it stays between the chosen points for the
        // whole test.
        stone->getPhysicsBody()->setDynamic(false);
        return stone;
    }

    // A standing column at rotation 0 whose line runs down through the hero's box.
    FireBullet* columnOverHero(int damage = 80) {
        FireBullet* column = FireBullet::create();
        // The same order and tag that a breathed column has, 7 and 15, so the standing one is
        // found in the same way.
        level->getMap()->addChild(column, 7, 15);
        column->setPosition(overHero());
        column->setEnemyBulletDamage(damage);
        return column;
    }

    Vec2 overHero() const {
        const engine::Rect box = hero->getBoundingBox();
        // The position is the top end. The foot lies 100 px left and 940 px below it, so the line
        // starts 50 px right of the hero's middle and crosses that middle 470 px down, which is
        // 170 px below the top of the box.
        return Vec2(box.getMidX() + 50, box.getMaxY() + 300);
    }

    // The boss of the big dragon's breath, standing still.
    engine::Node* addBoss(const Vec2& at) {
        engine::Node* boss = engine::Node::create();
        level->getMap()->addChild(boss, 12);
        boss->setPosition(at);
        return boss;
    }

    // Relative to a boss at (3000, 300) the column starts at (2800, 810), turned by 28 degrees and
    // with a damage of 80.
    static FireBullet::Breath bigDragonBreath() { return {"sound/s008.mp3", Vec2(-200, 510), 28, 10, 80}; }

    int floorFlames() const {
        int count = 0;
        for (engine::Node* child : level->getMap()->getChildren()) {
            // Counts direct children of the map, so flames of all columns are counted together.
            count += child->getTag() == 103 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FireBulletTest, TheLineRunsFromTheTopEndToAFootThatTurnsWithTheColumn) {
    // The 100 px to the left do not turn; only the 940 px do. At 28 degrees the foot is at -100 -
    // 940 * sin 28 = -541.3 and -940 * cos 28 = -830.0, and at 48 degrees at -798.6 and -629.0.
    const struct {
        float rotation;
        Vec2 foot;
    } cases[] = {{0, Vec2(-100, -940)}, {28, Vec2(-541.3f, -830.0f)}, {48, Vec2(-798.6f, -629.0f)}};
    FireBullet* column = columnOverHero();
    column->setPosition(3000, 800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        column->setRotation(c.rotation);
        EXPECT_NEAR(column->getFoot().x - 3000, c.foot.x, 0.1f);
        EXPECT_NEAR(column->getFoot().y - 800, c.foot.y, 0.1f);
    }
}

TEST_F(FireBulletTest, ABreathGrowsWhileItSwingsThenShrinksTowardItsFootAndGoes) {
    // Map 4 is one of those where a floor flame follows, 0.9 s after the breath begins.
    user()->setPlayMapId(4);
    engine::Node* boss = addBoss(Vec2(3000, 300));
    FireBullet* column = FireBullet::breathe(boss, bigDragonBreath());
    ASSERT_NE(column, nullptr);
    // The column takes itself off the map at its end, and the test still asks for its parent then.
    column->retain();
    EXPECT_EQ(column->getParent(), level->getMap());
    EXPECT_EQ(column->getTag(), 15);
    EXPECT_EQ(column->getLocalZOrder(), 7);
    EXPECT_EQ(column->getPosition(), Vec2(2800, 810));
    EXPECT_EQ(column->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(column->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_EQ(column->getBarChangeRate(), Vec2(0, 1));
    EXPECT_EQ(column->getMidpoint(), Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(column->getRotation(), 28);
    EXPECT_EQ(column->getEnemyBulletDamage(), 80);
    EXPECT_EQ(playCount("sound/s008.mp3"), 1);

    // Halfway through the swing of 1.2 s: half the column is shown, and 38 is the middle between
    // 28 and 48 degrees.
    stepSeconds(0.6f);
    EXPECT_NEAR(column->getPercentage(), 50, 2);
    EXPECT_NEAR(column->getRotation(), 38, 0.5f);
    stepSeconds(0.62f);
    EXPECT_FLOAT_EQ(column->getRotation(), 48);
    // The fixed end of the bar has moved from the top (1) to the foot (0), so the falling
    // percentage now takes the column away from above.
    EXPECT_EQ(column->getMidpoint(), Vec2(0.5f, 0));
    EXPECT_EQ(floorFlames(), 1);
    stepSeconds(0.4f);
    EXPECT_NEAR(column->getPercentage(), 52, 2);
    // About 2.07 s after the start both the column and its floor flame are gone.
    stepSeconds(0.45f);
    EXPECT_EQ(column->getParent(), nullptr);
    EXPECT_EQ(floorFlames(), 0);
    column->release();
}

TEST_F(FireBulletTest, ItFlickersThroughItsThreeFrames) {
    FireBullet* column = columnOverHero();
    const Size size = column->getContentSize();
    std::vector<engine::Sprite*> shown;
    for (int i = 0; i < 4; ++i) {
        // Samples lie 0.1 s apart, and a different sprite pointer shows that the frame has
        // changed.
        shown.push_back(column->getSprite());
        stepSeconds(0.1f);
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_EQ(column->getContentSize(), size);
}

TEST_F(FireBulletTest, ContactHurtsAtOnceThenEvery500FramesAndAStepOutRearmsIt) {
    FireBullet* column = columnOverHero();
    const int hp = hero->getHp();
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp - 80);
    // The first contact was in frame 1, so 500 frames have passed here without a second hurt; it
    // comes in frame 501.
    stepFrames(499);
    EXPECT_EQ(hero->getHp(), hp - 80);
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp - 160);

    // One frame without contact is enough to end the wait, so the return hurts in its first frame
    // instead of some 500 frames later.
    column->setPositionX(column->getPositionX() + 2000);
    stepFrames(1);
    column->setPosition(overHero());
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp - 240);
}

TEST_F(FireBulletTest, AGliderBreaksInPlaceOfTheHeroAndTheSameContactDoesNotHurt) {
    giveGlider();
    columnOverHero();
    const int hp = hero->getHp();
    stepFrames(1);
    EXPECT_EQ(playCount("sound/s013.mp3"), 1);
    // Within three frames of the contact the hero has lost its glider.
    stepFrames(2);
    EXPECT_EQ(hero->getGuilder(), nullptr);
    stepFrames(400);
    EXPECT_EQ(hero->getHp(), hp);
    // The broken glider counts as the first contact: no hurt up to frame 403, and exactly one by
    // frame 603, as the usual wait of 500 frames runs out between them.
    stepFrames(200);
    EXPECT_EQ(hero->getHp(), hp - 80);
}

TEST_F(FireBulletTest, AStoneJustRightOfTheHeroShieldsItAtTheTopMiddleOrBottom) {
    const engine::Rect box = hero->getBoundingBox();
    const float probeX = box.getMaxX() + 10;
    const float rows[] = {box.getMaxY(), box.getMidY(), box.getMinY()};
    for (float row : rows) {
        SCOPED_TRACE(row);
        MagicSpecialBullet* stone = addStone(Vec2::ZERO);
        // Measured with the stone at zero, so the box's edges are offsets from the stone's
        // position and can be subtracted from the wanted place.
        const engine::Rect stoneBox = stone->getBoundingBox();
        // Its left edge just short of the probe, and well away from the column's line.
        stone->setPosition(probeX - 1 - stoneBox.getMinX(), row - stoneBox.getMidY());
        FireBullet* column = columnOverHero();
        const int hp = hero->getHp();
        stepFrames(3);
        EXPECT_EQ(hero->getHp(), hp);
        // Taken out of the hero's list and off the map, the stone no longer shields, and the next
        // frame proves that the column did reach the hero all along.
        hero->removeSpecialBulletFromVector(stone);
        stone->removeFromParent();
        stepFrames(1);
        EXPECT_EQ(hero->getHp(), hp - 80);
        // The next row needs a column whose contact has not yet begun, so this one goes before the
        // hp is read again.
        column->removeFromParent();
        stepFrames(1);
    }
}

TEST_F(FireBulletTest, AStoneInTheLineBurnsOnceForThreeSecondsThenLeavesTheLevel) {
    FireBullet* column = columnOverHero();
    // Moves the line away from the hero, so the stone's burning is all that happens.
    column->setPositionX(column->getPositionX() + 1500);
    const Vec2 middle = (column->getPosition() + column->getFoot()) / 2;
    MagicSpecialBullet* stone = addStone(middle);
    // The stone is also entered as a block of the level, since the end of the burning has to clear
    // both lists.
    level->blocks.pushBack(stone);
    // A special bullet of another type on the same spot shows that lying in the line is not enough
    // to burn.
    MagicSpecialBullet* star = addSpecial(MagicSpecialBullet::TYPE_STAR, middle);
    stone->retain();
    stepFrames(1);
    EXPECT_TRUE(stone->isBurnt());
    EXPECT_FALSE(star->isBurnt());
    stepSeconds(1.5f);
    // Half the burning time has passed. A steady shrink from 1 to 0.1 over 3 s gives 1 - 0.9 / 2 =
    // 0.55.
    EXPECT_NEAR(stone->getScale(), 0.55f, 0.05f);
    stepSeconds(1.6f);
    // After 3.1 s the stone is still in both lists; it leaves them within the next 0.15 s.
    EXPECT_TRUE(hero->specialBullets.contains(stone));
    EXPECT_TRUE(level->blocks.contains(stone));
    stepSeconds(0.15f);
    EXPECT_FALSE(hero->specialBullets.contains(stone));
    EXPECT_FALSE(level->blocks.contains(stone));
    EXPECT_EQ(stone->getParent(), nullptr);
    stone->release();
}

TEST_F(FireBulletTest, TheFloorFlameRunsLeftBelowTheColumnByMap) {
    // A delay of 0 marks a map without a floor flame, and dx and floorY are then unused. dx is
    // counted from the column's position, not from the boss.
    const struct {
        int mapId;
        float delay;
        float dx;
        float floorY;
    } cases[] = {{4, 0.9f, -510, 400},  {9, 0.9f, -510, 400}, {6, 0.6f, -295, 400},
                 {10, 0.6f, -295, 200}, {1, 0, 0, 0},         {7, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapId);
        user()->setPlayMapId(c.mapId);
        FireBullet* column = FireBullet::breathe(addBoss(Vec2(3000, 300)), bigDragonBreath());
        const float x = column->getPositionX();
        if (c.delay == 0) {
            column->retain();
            // Waits out the whole life of the column, so a late flame would be noticed too.
            stepSeconds(2.1f);
            EXPECT_EQ(floorFlames(), 0);
            EXPECT_EQ(column->getParent(), nullptr);
            column->release();
            continue;
        }
        // Stops one frame short of the delay to show that the flame is not early, then passes it
        // by one frame.
        stepFrames(frames(c.delay) - 1);
        EXPECT_EQ(floorFlames(), 0);
        stepFrames(2);
        ASSERT_EQ(floorFlames(), 1);
        engine::Node* flame = level->getMap()->getChildByTag(103);
        EXPECT_EQ(flame->getLocalZOrder(), 13);
        // The flame may already have run for a frame when it is found, so one step of about 4.9 px
        // is allowed.
        EXPECT_NEAR(flame->getPositionX(), x + c.dx, kFlameStep);
        // The flame's middle is half its height above the floor: 60 + 400 = 460, or 260 on map 10.
        EXPECT_NEAR(flame->getPositionY(), kFlameHeight / 2 + c.floorY, 0.1f);
        stepSeconds(0.6f);
        // Half of the 1.2 s run covers half of its 350 px.
        EXPECT_NEAR(flame->getPositionX(), x + c.dx - 175, 2 * kFlameStep);
        stepSeconds(1.2f);
        EXPECT_EQ(floorFlames(), 0);
    }
}

TEST_F(FireBulletTest, TwoColumnsTakeOneFloorFlameEach) {
    user()->setPlayMapId(9);
    FireBullet::breathe(addBoss(Vec2(3000, 300)), bigDragonBreath());
    stepSeconds(0.5f);
    FireBullet::breathe(addBoss(Vec2(4000, 300)), bigDragonBreath());
    // The flames start at 0.9 s and 1.4 s, so at 1.5 s both are there. At 2.1 s the first has
    // gone, and at 2.6 s the second.
    stepSeconds(1.0f);
    EXPECT_EQ(floorFlames(), 2);
    stepSeconds(0.6f);
    EXPECT_EQ(floorFlames(), 1);
    stepSeconds(0.5f);
    EXPECT_EQ(floorFlames(), 0);
}

TEST_F(FireBulletTest, WithoutItsFirstFrameNoColumnIsMade) {
    // Removed after SetUp, so the level runs as usual and just the creation fails. breathe has to
    // hand the null on rather than use it.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("x1600.png");
    EXPECT_EQ(FireBullet::create(), nullptr);
    EXPECT_EQ(FireBullet::breathe(addBoss(Vec2(3000, 300)), bigDragonBreath()), nullptr);
}
