/*
 * Checks how a rabbit walks, turns, leaps over bullets, takes damage, is swallowed and dies. The
 * tests add a rabbit through a helper that steps one frame, place bullets or walls at measured
 * distances, step again and compare its state, facing and position with exact numbers. Those
 * numbers rest on a body box 190 px wide and 325 px high that begins 7 px above the rabbit's
 * position, and on a walk of 650 px per second. Payment and removal come later than the killing
 * hit, so the order of the steps matters in the first test.
 */
#include "EnemyTest.h"
#include "enemies/N09Rabbit.h"
#include "nodes/ProgressTimer.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonNode.h"

using engine::Size;
using engine::Vec2;

class N09RabbitTest : public EnemyTest {
protected:
    // Awake and walking after one frame.
    N09Rabbit* addRabbit(const Vec2& at, int type = 0) {
        N09Rabbit* rabbit = addEnemy(N09Rabbit::create(type), at);
        stepFrames(1);
        return rabbit;
    }

    // One frame of walking, about 10.83 px.
    static constexpr float kStep = 650.0f / 60;
};

TEST_F(N09RabbitTest, TheSecondBulletBeatsAStrongRabbitWhichFliesOffAndPays) {
    startLevel();
    N09Rabbit* rabbit = addRabbit(Vec2(1500, 201), 1);
    // Its position and parent are read after it has flown off the map, so it must be kept alive
    // until then.
    rabbit->retain();
    addBullet(rabbit->getPosition() + Vec2(0, 100), 0, 45);
    stepFrames(1);
    // The strong kind has 90 hp, so two bullets of 45 beat it exactly.
    EXPECT_EQ(rabbit->hp, 45);
    engine::Node* bar = rabbit->getHpBar();
    EXPECT_TRUE(bar->isVisible());
    // 7 px up to the box, 325 px of body and a gap of 30 px: 362.
    EXPECT_EQ(bar->getPosition(), Vec2(0, 7 + 325 + 30));
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1);
    auto* fill = dynamic_cast<engine::ProgressTimer*>(bar->getChildByTag(1));
    ASSERT_NE(fill, nullptr);
    stepSeconds(0.25f);
    // 45 of 90 hp is left. The bar reaches this value in 0.25 s and then hides.
    EXPECT_NEAR(fill->getPercentage(), 50, 1e-3);
    EXPECT_FALSE(bar->isVisible());

    addBullet(rabbit->getPosition() + Vec2(0, 100), 0, 45);
    stepFrames(1);
    EXPECT_FALSE(listed(rabbit));
    EXPECT_EQ(rabbit->hp, 0);
    // It is off the list at once, but the gold waits until the bar has run out.
    EXPECT_EQ(level->getGoldCount(), 0);
    const float beatenAt = rabbit->getPositionX();
    stepFrames(frames(0.25f));
    EXPECT_EQ(rabbit->getStatus(), N09Rabbit::STATUS_DEAD);
    EXPECT_FLOAT_EQ(rabbit->getSkeleton()->getTimeScale(), 0);
    EXPECT_EQ(level->getGoldCount(), 8);
    EXPECT_EQ(playCount("sound/s026.mp3"), 1);
    // The HUD counts up to the profile's gold plus the level's.
    const int shown = ui->getGoldCount();
    // Gives the counter time to climb by the 8 gold; the value to compare with was read before it
    // started.
    stepSeconds(0.3f);
    EXPECT_EQ(ui->getGoldCount(), shown + 8);
    stepSeconds(0.4f);
    EXPECT_GT(rabbit->getPositionX(), beatenAt + 500);
    stepSeconds(0.45f);
    // By now 1.15 s have passed since it was paid for, and it has flown 2048 px to the right.
    EXPECT_NEAR(rabbit->getPositionX(), beatenAt + 2048, 1);
    EXPECT_EQ(rabbit->getParent(), nullptr);
    rabbit->release();
}

TEST_F(N09RabbitTest, ItLeapsOverBulletsComingAtIt) {
    const float pi = 3.141592f;
    struct Case {
        // How far the bullet lies to the rabbit's left; a negative value puts it on the right.
        float dx;
        float radian;
        bool leaps;
        N09Rabbit::DIR facing;
    };
    // Bullets flying right are met facing left, those flying left facing right. The 600 px reach
    // binds the level shots: at radian -2, one 2000 px away still makes it leap.
    const Case cases[] = {
        {500, 0, true, N09Rabbit::DIR_LEFT},
        {700, 0, false, N09Rabbit::DIR_LEFT},
        {0, 1, true, N09Rabbit::DIR_LEFT},
        {-300, pi, true, N09Rabbit::DIR_RIGHT},
        {300, pi, true, N09Rabbit::DIR_RIGHT},
        {2000, -2, true, N09Rabbit::DIR_RIGHT},
        {-700, pi, false, N09Rabbit::DIR_LEFT},
        {-300, 0, false, N09Rabbit::DIR_LEFT},
        {300, pi / 2, false, N09Rabbit::DIR_LEFT},
        // The reach ends at 600 px on either side.
        {600, 0, true, N09Rabbit::DIR_LEFT},
        {601, 0, false, N09Rabbit::DIR_LEFT},
        {-600, pi, true, N09Rabbit::DIR_RIGHT},
        {-601, pi, false, N09Rabbit::DIR_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.radian);
        startLevel();
        N09Rabbit* rabbit = addRabbit(Vec2(2000, 201));
        // The rabbit has not moved from 2000 yet, so a dx of 500 puts the bullet at 1500. At a
        // height of 1200 it is far above the rabbit's box, which ends at 533, and cannot hit.
        addBullet(Vec2(rabbit->getPositionX() - c.dx, 1200), c.radian, 10);
        const float x = rabbit->getPositionX();
        stepFrames(1);
        EXPECT_EQ(rabbit->getStatus(), c.leaps ? N09Rabbit::STATUS_JUMP : N09Rabbit::STATUS_WALK);
        EXPECT_EQ(rabbit->getDir(), c.facing);
        // The first frame of a leap leaves x untouched while walking changes it, so an exact
        // comparison tells the two apart.
        EXPECT_EQ(rabbit->getPositionX() == x, c.leaps);
        if (c.leaps) {
            // A bullet still listed could make it leap again on landing, and it would not be seen
            // walking.
            hero->normalBullets.clear();
            stepSeconds(kRabbitLeap + 0.05f);
            EXPECT_EQ(rabbit->getStatus(), N09Rabbit::STATUS_WALK);
        }
    }
}

TEST_F(N09RabbitTest, ItTurnsAtALedgeAfterOneMoreStepAndAtAWallWithout) {
    startLevel({}, 1, 1, {10, 11});
    // Half its width is 95, so its front edge starts at 1300, 100 px before the gap that ends at
    // 1200.
    N09Rabbit* rabbit = addRabbit(Vec2(1395, 201));
    stepFrames(1);
    EXPECT_FLOAT_EQ(rabbit->getPositionX(), 1395 - kStep);
    EXPECT_EQ(rabbit->getDir(), N09Rabbit::DIR_LEFT);
    stepFrames(1);
    EXPECT_EQ(rabbit->getDir(), N09Rabbit::DIR_RIGHT);
    EXPECT_FLOAT_EQ(rabbit->getScaleX(), -1);
    // The frame that turns it still carries it one step to the left; the way back begins in the
    // next.
    EXPECT_FLOAT_EQ(rabbit->getPositionX(), 1395 - 2 * kStep);
    stepFrames(1);
    EXPECT_FLOAT_EQ(rabbit->getPositionX(), 1395 - kStep);

    startLevel();
    engine::Sprite* wall = engine::Sprite::create();
    wall->setContentSize(Size(100, 300));
    level->getMap()->addChild(wall);
    // The wall reaches from 1800 to 1900 and the rabbit's front edge is at 1905. A step of 10.83
    // px would enter the wall, so it turns on the spot.
    wall->setPosition(1850, 350);
    level->blocks.pushBack(wall);
    rabbit = addRabbit(Vec2(2000, 201));
    stepFrames(1);
    EXPECT_EQ(rabbit->getDir(), N09Rabbit::DIR_RIGHT);
    EXPECT_FLOAT_EQ(rabbit->getPositionX(), 2000);
    stepFrames(1);
    EXPECT_FLOAT_EQ(rabbit->getPositionX(), 2000 + kStep);
}

TEST_F(N09RabbitTest, ItsBoxCoversItsBodyWhicheverWayItFaces) {
    startLevel();
    N09Rabbit* rabbit = addRabbit(Vec2(2000, 201));
    const engine::Rect facingLeft = rabbit->getBoundingBox();
    EXPECT_EQ(facingLeft.origin, Vec2(rabbit->getPositionX() - 95, 208));
    EXPECT_EQ(facingLeft.size, Size(190, 325));
    // Facing right mirrors the body by a negative scale, which must not shift the box or turn it
    // inside out.
    rabbit->setDir(N09Rabbit::DIR_RIGHT);
    EXPECT_EQ(rabbit->getBoundingBox().origin, facingLeft.origin);
}

// The box is kept between reads: a change of any part it is made of shows in the next read.
TEST_F(N09RabbitTest, ItsBoxFollowsEachChangeOfWhatItIsMadeOf) {
    struct Case {
        const char* name;
        void (*change)(N09Rabbit* rabbit);
        engine::Rect box;
    };
    // At scale 2 the offsets grow as well: 2000 - 2 * 95 = 1810 and 201 + 2 * 7 = 215. Raising the
    // node by 50 gives 201 + 50 + 7 = 258.
    const Case cases[] = {
        {"position", [](N09Rabbit* rabbit) { rabbit->setPosition(2100, 301); }, {2005, 308, 190, 325}},
        {"scale", [](N09Rabbit* rabbit) { rabbit->setScale(2); }, {1810, 215, 380, 650}},
        {"skeleton node", [](N09Rabbit* rabbit) { rabbit->getSkeleton()->setPositionY(50); }, {1905, 258, 190, 325}},
        {"pose",
         [](N09Rabbit* rabbit) {
             engine::Skeleton* skeleton = rabbit->getSkeleton()->getSkeleton();
             skeleton->getBone(0).setY(40);
             // A bone's new local value reaches its world position only through this call.
             skeleton->updateWorldTransform();
         },
         {1905, 248, 190, 325}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel();
        N09Rabbit* rabbit = addEnemy(N09Rabbit::create(0), Vec2(2000, 201));
        // This read is part of the test: it makes the rabbit keep a box, which the change must
        // then outdate.
        ASSERT_EQ(rabbit->getBoundingBox().origin, Vec2(1905, 208));
        c.change(rabbit);
        const engine::Rect box = rabbit->getBoundingBox();
        EXPECT_EQ(box.origin, c.box.origin);
        EXPECT_EQ(box.size, c.box.size);
    }
}

TEST_F(N09RabbitTest, ASwallowedRabbitStillHurtsAndIsHurt) {
    startLevel();
    const int hp = hero->getHp();
    addSpecial(MagicSpecialBullet::TYPE_STAR, hero->getPosition() + Vec2(0, 100));
    N09Rabbit* rabbit = addRabbit(hero->getPosition() + Vec2(400, 0));
    EXPECT_EQ(rabbit->getStatus(), N09Rabbit::STATUS_ABSORBED);
    EXPECT_FLOAT_EQ(rabbit->getSkeleton()->getTimeScale(), 0);
    EXPECT_EQ(hero->getHp(), hp);
    // Pulled into the hero, it hurts on the way.
    stepFrames(30);
    // Being swallowed does not end its touch: the hero pays 45 while it is drawn in.
    EXPECT_EQ(hero->getHp(), hp - 45);
    addBullet(rabbit->getPosition(), 0, 30);
    stepFrames(1);
    EXPECT_EQ(rabbit->hp, 50);
    stepSeconds(2);
    EXPECT_TRUE(level->enemies.empty());
    // It is paid for although the bullet left it 50 hp; the vortex finishes it.
    EXPECT_EQ(level->getGoldCount(), 7);
}
