/*
 * Checks what an enemy shot does to the hero: the damage, the 200 px knock back and what stops it,
 * and the cage of an ice ball. A shot is put on both the map and the level's bullet list next to
 * the hero, one frame is stepped, and the hero, map and shot are read. Hit points are read after
 * startLevel, because each round starts with a new level.
 */
#include "EnemyTest.h"

using engine::Size;
using engine::Vec2;

class EnemyBulletTest : public EnemyTest {
protected:
    // The tag selects the shot's behaviour: 7 is used for plain knock backs and 14 for ice balls.
    // The position is in map coordinates.
    EnemyBullet* addShot(int tag, const Vec2& at, int damage) {
        EnemyBullet* shot = EnemyBullet::create("n0300.png");
        level->getMap()->addChild(shot, 14, tag);
        level->enemyBullets.pushBack(shot);
        shot->setEnemyBulletDamage(damage);
        shot->setPosition(at);
        return shot;
    }
};

TEST_F(EnemyBulletTest, AShotShowsItsFrameOrIsNotMade) {
    EnemyBullet* shot = EnemyBullet::create("n0300.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getSpriteFrameName(), "n0300.png");
    EXPECT_EQ(shot->getEnemyBulletDamage(), 0);
    EXPECT_FLOAT_EQ(shot->getRadian(), 0);
    shot->setRadian(1.5f);
    EXPECT_FLOAT_EQ(shot->getRadian(), 1.5f);
    EXPECT_EQ(EnemyBullet::create("missing.png"), nullptr);
}

TEST_F(EnemyBulletTest, AKnockBackScrollsTheMapBack200PxNoFurtherThanItsStart) {
    struct Case {
        const char* label;
        float mapX;
        float heroX;
        float mapXAfter;
    };
    // The camera point is the hero's birth x on the screen, 400.
    const Case cases[] = {
        {"near the start", -150, 550, 0},
        {"behind the camera point", -1000, 1300, -800},
        {"ahead of the camera point", -1000, 2200, -800},
    };
    // The map moves right by the same 200 px unless that passes 0: -150 would reach 50 and is held
    // at 0, while -1000 becomes -800 wherever the hero stands on the screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startLevel();
        level->getMap()->setPositionX(c.mapX);
        hero->setPositionX(c.heroX);
        const int hp = hero->getHp();
        addShot(7, hero->getPosition() + Vec2(0, 100), 30);
        stepFrames(1);
        EXPECT_EQ(hero->getHp(), hp - 30);
        EXPECT_FLOAT_EQ(hero->getPositionX(), c.heroX - 200);
        EXPECT_FLOAT_EQ(level->getMap()->getPositionX(), c.mapXAfter);
    }
}

TEST_F(EnemyBulletTest, AWallABlockOrAGrownBridgeBehindTheHeroStopsTheKnockBack) {
    enum Obstacle { WALL, BLOCK, BRIDGE };
    for (Obstacle obstacle : {WALL, BLOCK, BRIDGE}) {
        SCOPED_TRACE(obstacle);
        startLevel({}, 1, 1);
        // From 150 a step back of 200 would end at -50, outside the map. From 1000 it would end at
        // 800, which the bridge covers from 750 to 850.
        hero->setPositionX(obstacle == WALL ? 150 : 1000);
        if (obstacle == BLOCK) {
            engine::Sprite* block = engine::Sprite::create();
            block->setContentSize(Size(100, 400));
            level->getMap()->addChild(block);
            // Where the hero's leading edge would land.
            block->setPosition(hero->getPositionX() - 250, 400);
            level->blocks.pushBack(block);
        }
        if (obstacle == BRIDGE) {
            CaneInfo bridge;
            bridge.grown = true;
            bridge.left = Vec2(hero->getPositionX() - 250, 150);
            bridge.right = Vec2(hero->getPositionX() - 150, 600);
            level->getCaneInfo().push_back(bridge);
        }
        const float x = hero->getPositionX();
        const int hp = hero->getHp();
        EnemyBullet* shot = addShot(7, hero->getPosition() + Vec2(0, 100), 30);
        // Holding the shot keeps it readable after the hit takes it off the map.
        shot->retain();
        stepFrames(1);
        EXPECT_EQ(hero->getHp(), hp - 30);
        EXPECT_FLOAT_EQ(hero->getPositionX(), x);
        EXPECT_EQ(shot->getParent(), nullptr);
        shot->release();
    }
}

TEST_F(EnemyBulletTest, AnIceBallCagesTheHeroButNotThroughTheGlider) {
    startLevel();
    addShot(14, hero->getPosition() + Vec2(0, 100), 10);
    stepFrames(1);
    EXPECT_GT(hero->getImpisonTime(), 0);

    // With the glider the shot starts higher, at 300 instead of 100, and is used up without damage
    // or cage.
    startLevel();
    giveGlider();
    const int hp = hero->getHp();
    addShot(14, hero->getPosition() + Vec2(0, 300), 10);
    stepFrames(1);
    EXPECT_EQ(hero->getImpisonTime(), 0);
    EXPECT_EQ(hero->getHp(), hp);
    EXPECT_EQ(shotsTagged(14), 0);
}
