/*
 * Checks a three-eyed walker: where it turns at a gap, when it fires, how it flinches and how its
 * two kinds of shot fly. Some tests let it walk and wait for its timer, while the shot tests call
 * addBullet directly, so that the start of the flight is known exactly. Expected positions are
 * worked out from the spawn point, the window's width and the hero's box, and compared after a
 * counted number of frames.
 */
#include "EnemyTest.h"
#include "enemies/N11ThreeEye.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"

using engine::Size;
using engine::Vec2;

// The three-eye's "fire" and "aida" last 0.6 s; its shot event comes at 0.3 s.
class N11ThreeEyeTest : public EnemyTest {
protected:
    static constexpr float kStep = 200.0f / 60;

    void SetUp() override {
        EnemyTest::SetUp();
        for (const char* key : {"npc/n11/n11", "npc/n1166/n1166"}) {
            writeSkeleton(key, 228, 500, {{"walk", 1.0f, {}}, {"fire", 0.6f, {"s031"}}, {"aida", 0.6f, {}}});
        }
        engine::testing::registerSpriteFrame("n1100.png", Size(40, 40));
        engine::testing::registerSpriteFrame("n116600.png", Size(40, 40));
    }

    // Walking after one frame.
    N11ThreeEye* addThreeEye(const Vec2& at, int type = 0) {
        N11ThreeEye* threeEye = addEnemy(N11ThreeEye::create(type), at);
        stepFrames(1);
        return threeEye;
    }
};

TEST_F(N11ThreeEyeTest, FacingLeftItLooksAHundredPixelsAheadForTheEdgeFacingRightNot) {
    struct Case {
        N11ThreeEye::DIR facing;
        // Of its box's leading edge from the gap's near side.
        float fromGap;
        bool turns;
    };
    // The gap is x 1000 to 1200.
    const Case cases[] = {
        {N11ThreeEye::DIR_LEFT, 90, true},
        {N11ThreeEye::DIR_LEFT, 110, false},
        {N11ThreeEye::DIR_RIGHT, -10, true},
        {N11ThreeEye::DIR_RIGHT, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facing << " " << c.fromGap);
        startLevel({}, 1, 1, {10, 11});
        // Half its width is 114. Facing left with 90 it stands at 1404, its edge at 1290 and the
        // point 100 px ahead at 1190, inside the gap; with 110 that point is at 1210, still on the
        // floor. Facing right with -10, the edge itself is at 1010.
        const float x = c.facing == N11ThreeEye::DIR_LEFT ? 1200 + c.fromGap + 114 : 1000 - 114 - c.fromGap;
        N11ThreeEye* threeEye = addEnemy(N11ThreeEye::create(0), Vec2(x, 201));
        threeEye->setDir(c.facing);
        // The second frame is needed because the first one only sets it walking.
        stepFrames(2);
        EXPECT_EQ(threeEye->getDir() != c.facing, c.turns);
    }
}

TEST_F(N11ThreeEyeTest, AStraightShotTakesThreeSecondsLeftAndTwoAndAHalfRight) {
    startLevel();
    const float window = engine::Director::getInstance()->getWinSize().width;
    for (N11ThreeEye::DIR facing : {N11ThreeEye::DIR_LEFT, N11ThreeEye::DIR_RIGHT}) {
        SCOPED_TRACE(facing);
        // Each shot flies away from the hero, across the window.
        const float x = facing == N11ThreeEye::DIR_LEFT ? 2000 : 500;
        N11ThreeEye* threeEye = addEnemy(N11ThreeEye::create(0), Vec2(x, 201));
        threeEye->setDir(facing);
        // Leaves just the shot of this facing to be counted.
        level->enemyBullets.clear();
        threeEye->addBullet();
        ASSERT_EQ(level->enemyBullets.size(), 1u);
        EnemyBullet* shot = level->enemyBullets.back();
        const float ahead = facing == N11ThreeEye::DIR_LEFT ? -1 : 1;
        EXPECT_EQ(shot->getPosition(), Vec2(x + ahead * 352, 201 + 212));
        EXPECT_EQ(shot->getTag(), 10);
        EXPECT_EQ(shot->getEnemyBulletDamage(), 40);
        EXPECT_FLOAT_EQ(shot->getScaleY(), 0.4f);
        stepFrames(frames(0.4f));
        // It grows from 0.4 to 1.5 within 0.4 s; on the x axis the sign also mirrors it to its
        // direction.
        EXPECT_FLOAT_EQ(shot->getScaleY(), 1.5f);
        EXPECT_FLOAT_EQ(shot->getScaleX(), -ahead * 1.5f);
        const float seconds = facing == N11ThreeEye::DIR_LEFT ? 3.0f : 2.5f;
        stepFrames(1);
        // The flight covers two window widths. For a window 2000 px wide that is 4000 / 180 = 22.2
        // px a frame to the left and 4000 / 150 = 26.7 px to the right.
        const float perFrame = 2 * window / (seconds * 60);
        EXPECT_NEAR(shot->getPositionX(), x + ahead * (352 + perFrame * (frames(0.4f) + 1)), 0.5);
        threeEye->removeFromParent();
        // Off the map and off the list, so it cannot act while the other facing is tested.
        level->enemies.eraseObject(threeEye);
    }
}

TEST_F(N11ThreeEyeTest, ItFiresAfterThreeSecondsOfWalkingAndFlinchesAtAHitItSurvives) {
    startLevel();
    N11ThreeEye* threeEye = addThreeEye(Vec2(2000, 201));
    stepSeconds(2.9f);
    EXPECT_EQ(threeEye->getStatus(), N11ThreeEye::STATUS_WALK);
    stepSeconds(0.15f);
    EXPECT_EQ(threeEye->getStatus(), N11ThreeEye::STATUS_FIRE);
    addBullet(threeEye->getPosition() + Vec2(0, 200), 0, 20);
    stepFrames(1);
    EXPECT_EQ(threeEye->hp, 200);
    // A hit it survives breaks off the firing, and afterwards it walks on instead of resuming the
    // shot.
    EXPECT_EQ(threeEye->getStatus(), N11ThreeEye::STATUS_HURT);
    EXPECT_EQ(threeEye->getHpBar()->getPosition(), Vec2(0, 530));
    // Longer than the 0.6 s of "aida", so the flinch must be over.
    stepSeconds(0.7f);
    EXPECT_EQ(threeEye->getStatus(), N11ThreeEye::STATUS_WALK);
}

TEST_F(N11ThreeEyeTest, TheStrongKindAimsAtTheHerosMiddle) {
    startLevel();
    N11ThreeEye* threeEye = addEnemy(N11ThreeEye::create(1), Vec2(1500, 201));
    threeEye->addBullet();
    ASSERT_FALSE(level->enemyBullets.empty());
    EnemyBullet* shot = level->enemyBullets.back();
    EXPECT_EQ(shot->getTag(), 11);
    // Worked out from the spawn point, 352 px ahead and 212 px up, so it stays the start after the
    // shot has moved.
    const Vec2 start(1500 - 352, 201 + 212);
    const engine::Rect box = hero->getBoundingBox();
    const Vec2 toHero = Vec2(box.getMidX(), box.getMidY()) - start;
    stepFrames(1);
    const Vec2 flown = shot->getPosition() - start;
    EXPECT_NEAR(flown.getAngle(), toHero.getAngle(), 1e-3);
    // The engine's rotation is in degrees and clockwise, the vector's angle in radians and
    // anticlockwise, hence the sign: an angle of pi / 2 becomes -90.
    EXPECT_NEAR(shot->getRotation(), -toHero.getAngle() * 180 / 3.141592f, 1e-2);
}
