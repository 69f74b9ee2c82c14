/*
 * Follows the frog from its home through the leap, the spitting and the leap back, and checks its
 * ring of shots, its defeat in mid-air and its creation from map data. The fixture writes the
 * skeletons to memory before a frog is made, and the events keyed into "fire" are what make it
 * spit. Tests either wait for a status to change or call addBullet on the frog to look at one shot
 * at a time.
 */
#include <cmath>

#include "EnemyTest.h"
#include "enemies/N17Frog.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"

using engine::Size;
using engine::Vec2;

// The frog's "fire" lasts kSpit and spits kShotsPerSortie shots.
class N17FrogTest : public EnemyTest {
protected:
    static constexpr float kSpit = 0.8f;
    static constexpr Vec2 kHome = Vec2(1500, 600);
    static constexpr int kStartX = 1000;
    static constexpr int kEndX = 1400;
    static constexpr int kFloorY = 201;

    void SetUp() override {
        EnemyTest::SetUp();
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 220, 250, 0, 125).event("s002");
        // The two equal keys move nothing. The second one only sets how long the animation lasts:
        // 1 s here, kSpit for "fire".
        skeleton.animation("stand").translate("root", 0, 0, 0).translate("root", 1.0f, 0, 0);
        skeleton.animation("fire").translate("root", 0, 0, 0).translate("root", kSpit, 0, 0);
        // The three keys lie within the 0.8 s of "fire", so playing it once gives three shots.
        for (const float at : {0.1f, 0.3f, 0.5f}) {
            skeleton.eventKey(at, "s002");
        }
        for (const char* key : {"npc/n17/n17", "npc/n1766/n1766"}) {
            skeleton.writeToMemory(std::string(key) + ".json");
            skeleton.atlas().writeToMemory(std::string(key) + ".atlas");
        }
        engine::testing::registerSpriteFrame("n1700.png", Size(40, 40));
        engine::testing::registerSpriteFrame("n176600.png", Size(40, 40));
    }

    // At home after one frame.
    N17Frog* addFrog(int type = 0) {
        N17Frog* frog = addEnemy(N17Frog::create(type, kHome, kStartX, kEndX, kFloorY), kHome);
        // The same depth the factory gives. The frog moves to 5 when it lands and has to come back
        // to 2 when it leaves.
        frog->setLocalZOrder(2);
        stepFrames(1);
        return frog;
    }

    void stepWhile(N17Frog* frog, N17Frog::STATUS state, float seconds) {
        // The status is read before each frame, so stepping stops in the very frame in which the
        // state was left. If the time runs out first it returns just the same, so callers check
        // the status afterwards.
        for (int i = 0; i < frames(seconds) && frog->getStatus() == state; ++i) {
            stepFrames(1);
        }
    }
};

TEST_F(N17FrogTest, AtHomeItIsGreyAndOutOfReachAndItLeapsOutAfterFiveSeconds) {
    startLevel();
    N17Frog* frog = addFrog();
    ASSERT_EQ(frog->getStatus(), N17Frog::STATUS_HOME);
    EXPECT_EQ(frog->getSkeleton()->getColor(), engine::Color3B(127, 127, 127));
    addBullet(frog->getPosition() + Vec2(0, 100), 0, 30);
    addSpecial(MagicSpecialBullet::TYPE_STAR, frog->getPosition());
    stepSeconds(4.9f);
    EXPECT_EQ(frog->getStatus(), N17Frog::STATUS_HOME);
    EXPECT_EQ(frog->hp, 65);
    // The bullet aimed at the frog at home is still in the list and could hit it once it leaps
    // out, which would spoil the check of its hit points below.
    hero->normalBullets.clear();
    stepSeconds(0.2f);
    EXPECT_EQ(frog->getStatus(), N17Frog::STATUS_JUMP);
    stepWhile(frog, N17Frog::STATUS_JUMP, 0.6f);
    ASSERT_EQ(frog->getStatus(), N17Frog::STATUS_SPIT);
    EXPECT_EQ(frog->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(frog->getPositionY(), kFloorY);
    EXPECT_GE(frog->getPositionX(), kStartX);
    EXPECT_LT(frog->getPositionX(), kEndX);
    // The landing place is a whole number from 1000 up to but not including 1400. The tolerance
    // covers the float error of the leap.
    EXPECT_NEAR(frog->getPositionX(), std::round(frog->getPositionX()), 1e-2);
    EXPECT_EQ(frog->hp, 65);

    stepWhile(frog, N17Frog::STATUS_SPIT, kSpit + 0.2f);
    EXPECT_EQ(frog->getStatus(), N17Frog::STATUS_JUMP);
    EXPECT_EQ(frog->getLocalZOrder(), 2);
    // The ring goes on in the next sortie.
    EXPECT_EQ(frog->getShotCount(), 3);
    EXPECT_EQ(playCount("sound/s002.mp3"), 3);
    stepWhile(frog, N17Frog::STATUS_JUMP, 0.6f);
    EXPECT_EQ(frog->getStatus(), N17Frog::STATUS_HOME);
    EXPECT_NEAR(frog->getPositionX(), kHome.x, 1e-2);
    EXPECT_NEAR(frog->getPositionY(), kHome.y, 1e-2);
}

TEST_F(N17FrogTest, ItsRingTurnsClockwiseByAnEighthAndStartsAfreshAfterEightShots) {
    startLevel();
    N17Frog* frog = addFrog();
    const float window = engine::Director::getInstance()->getWinSize().width;
    // Two window widths in 3 s, at 60 frames a second.
    const float perFrame = 2 * window / 180;
    float last = 0;
    // Eight shots fill a ring of eight steps of 45 degrees, and the ninth shows that a new one
    // begins.
    for (int shot = 0; shot < 9; ++shot) {
        SCOPED_TRACE(shot);
        const size_t before = level->enemyBullets.size();
        frog->addBullet();
        ASSERT_EQ(level->enemyBullets.size(), before + 1);
        EnemyBullet* ball = level->enemyBullets.back();
        EXPECT_EQ(ball->getTag(), 15);
        EXPECT_EQ(ball->getLocalZOrder(), 14);
        EXPECT_EQ(ball->getEnemyBulletDamage(), 65);
        EXPECT_EQ(ball->getPosition(), kHome + Vec2(0, 130));
        EXPECT_EQ(frog->getShotCount(), (shot + 1) % 8);
        // The eighth shot closes the ring, which forgets its angle.
        const float angle = shot == 7 ? last - 0.785398f : frog->getShotAngle();
        // The first shot has none before it and the ninth opens a new ring, so neither is compared
        // with the previous angle.
        if (shot > 0 && shot < 8) {
            EXPECT_NEAR(angle, last - 0.785398f, 1e-4);
        }
        last = angle;
        stepFrames(1);
        const Vec2 flown = ball->getPosition() - (kHome + Vec2(0, 130));
        EXPECT_NEAR(flown.x, perFrame * std::cos(angle), 0.1);
        EXPECT_NEAR(flown.y, perFrame * std::sin(angle), 0.1);
    }
}

TEST_F(N17FrogTest, AFrogBeatenInMidLeapStaysBeatenWhenTheLeapEnds) {
    startLevel();
    N17Frog* frog = addFrog();
    // The beaten frog leaves the level's list, and this reference keeps it readable until the end
    // of the test.
    frog->retain();
    stepSeconds(5.1f);
    ASSERT_EQ(frog->getStatus(), N17Frog::STATUS_JUMP);
    frog->hp = 10;
    addBullet(frog->getPosition() + Vec2(0, 100), 0, 30);
    stepFrames(1);
    ASSERT_FALSE(listed(frog));
    stepFrames(frames(0.25f) + 1);
    ASSERT_EQ(frog->getStatus(), N17Frog::STATUS_DEAD);
    // About 0.65 s have now passed since the leap began at 5 s, more than the 0.6 s a leap is
    // given elsewhere. Its end has therefore come and must not have replaced the dead status.
    stepSeconds(0.3f);
    EXPECT_EQ(frog->getStatus(), N17Frog::STATUS_DEAD);
    EXPECT_EQ(level->getGoldCount(), 15);
    frog->release();
}

TEST_F(N17FrogTest, TheFactoryMakesItBehindTheSceneryWithItsFloor) {
    startLevel({enemyAt("frog", 1500, 600, {{"id", "0"}, {"startGidX", "5"}, {"endGidX", "6"}, {"gidY", "2"}})});
    ASSERT_EQ(level->enemies.size(), 1u);
    auto* frog = dynamic_cast<N17Frog*>(level->enemies.at(0));
    ASSERT_NE(frog, nullptr);
    EXPECT_EQ(frog->getLocalZOrder(), 2);
    EXPECT_EQ(frog->getTag(), -1);
    stepSeconds(5.2f);
    stepWhile(frog, N17Frog::STATUS_JUMP, 0.6f);
    ASSERT_EQ(frog->getStatus(), N17Frog::STATUS_SPIT);
    // Columns 5 and 6 give a landing range from 875 to 1325, as each end reaches 125 px beyond its
    // column's 200 px multiple.
    EXPECT_GE(frog->getPositionX(), 5 * 200 - 125);
    EXPECT_LT(frog->getPositionX(), 6 * 200 + 125);
    EXPECT_NEAR(frog->getPositionY(), 200, 1e-2);
}
