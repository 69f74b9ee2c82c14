/*
 * Checks how a dog runs, turns, bites and barks by placing one in a small level and stepping
 * frames. Two tests share a floor with a gap from 1200 to 1400 px and look at where the dog halts
 * or turns at its edges. The bark is tested by handing seconds straight to the dog's clock.
 */
#include "EnemyTest.h"
#include "enemies/N14Dog.h"
#include "skeleton/SkeletonNode.h"

using engine::Size;
using engine::Vec2;

// The dog's bite lasts kBite.
class N14DogTest : public EnemyTest {
protected:
    static constexpr float kBite = 0.5f;
    // One frame of running at 400 px/s, about 6.67 px; the checks at the edges allow one such
    // step.
    static constexpr float kStep = 400.0f / 60;

    void SetUp() override {
        EnemyTest::SetUp();
        for (const char* key : {"npc/n14/n14", "npc/n1466/n1466"}) {
            writeSkeleton(key, 210, 255, {{"walk", 0.5f, {"s042"}}, {"fire", kBite, {}}});
        }
    }

    // Running after one frame.
    N14Dog* addDog(const Vec2& at, int kind = 0) {
        N14Dog* dog = addEnemy(N14Dog::create(kind), at);
        stepFrames(1);
        return dog;
    }

    // Any of three sounds counts as a bark, so the sum holds whichever is played.
    static int barks() {
        return playCount("sound/s043.mp3") + playCount("sound/s044.mp3") + playCount("sound/s045.mp3");
    }
};

TEST_F(N14DogTest, FromAfarItWalksToTheHeroAndWaitsAtItsFloorsEdgeUnlessABlockIsFloor) {
    struct Case {
        int mapId;
        bool block;
        bool waits;
    };
    const Case cases[] = {{1, false, true}, {1, true, true}, {4, true, false}, {10, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapId << " " << c.block);
        startLevel({}, c.mapId, 1, {12, 13});
        if (c.block) {
            engine::Sprite* block = engine::Sprite::create();
            // Centred on 1300, the block spans exactly the gap. On maps 4 and 10 the dog runs onto
            // it, on map 1 it does not.
            block->setContentSize(Size(200, 100));
            level->getMap()->addChild(block);
            block->setPosition(1300, 150);
            level->blocks.pushBack(block);
        }
        N14Dog* dog = addDog(Vec2(1700, 201));
        stepSeconds(1.5f);
        EXPECT_EQ(dog->getDir(), N14Dog::DIR_LEFT);
        if (c.waits) {
            // It halts with its front at the edge: 1400 plus half its width of 210 gives 1505.
            // Unhindered, 90 frames would carry it about 600 px.
            EXPECT_NEAR(dog->getPositionX(), 1400 + 105, kStep + 1);
        } else {
            EXPECT_LT(dog->getPositionX(), 1400);
        }
    }
}

TEST_F(N14DogTest, NearTheHeroItChargesOnItsWayAndTurnsOnlyAtEdgesAndWalls) {
    startLevel({}, 1, 1, {12, 13});
    hero->setPositionX(700);
    N14Dog* dog = addDog(Vec2(1100, 201));
    // Facing away from a hero about 400 px off, it keeps going right until its front meets the
    // edge at 1200, with its middle near 1095.
    dog->setDir(N14Dog::DIR_RIGHT);
    const float x = dog->getPositionX();
    stepFrames(1);
    EXPECT_FLOAT_EQ(dog->getPositionX(), x + kStep);
    stepSeconds(0.3f);
    EXPECT_EQ(dog->getDir(), N14Dog::DIR_LEFT);
    EXPECT_LT(dog->getPositionX(), 1200 - 105 + kStep);
}

TEST_F(N14DogTest, ATouchBitesOnceStandingStillAndSilencesTheBark) {
    startLevel();
    N14Dog* dog = addDog(hero->getPosition() + Vec2(300, 0));
    // Starts a bark, so that the bite has a sound to stop.
    dog->addCryEffect(1.0f);
    ASSERT_EQ(barks(), 1);
    const int hp = hero->getHp();
    for (int i = 0; i < 60 && dog->getStatus() != N14Dog::STATUS_BITE; ++i) {
        stepFrames(1);
    }
    ASSERT_EQ(dog->getStatus(), N14Dog::STATUS_BITE);
    EXPECT_EQ(hero->getHp(), hp - 50);
    EXPECT_EQ(playCount("stopEffect("), 1);
    const float x = dog->getPositionX();
    // The run mixes in over the bite's last 0.2 s.
    stepSeconds(kBite - 0.25f);
    EXPECT_FLOAT_EQ(dog->getPositionX(), x);
    // The 50 points go once per bite, not once per frame of it.
    EXPECT_EQ(hero->getHp(), hp - 50);
    stepSeconds(0.3f);
    EXPECT_EQ(dog->getStatus(), N14Dog::STATUS_RUN);
}

TEST_F(N14DogTest, WithEffectsOffItNeverBarksAndItsClockStands) {
    startLevel();
    N14Dog* dog = addDog(Vec2(1500, 201));
    user()->setPlayEffectMusic(false);
    engine::AudioEngine::getInstance()->clearCallLog();
    dog->addCryEffect(5);
    EXPECT_EQ(barks(), 0);
    user()->setPlayEffectMusic(true);
    // Had the 5 s without effects counted, this half second would already bring a bark. It takes
    // both halves to reach the second at which one is due.
    dog->addCryEffect(0.5f);
    EXPECT_EQ(barks(), 0);
    dog->addCryEffect(0.5f);
    EXPECT_EQ(barks(), 1);
}

TEST_F(N14DogTest, AStarSwallowsADogItCanBeatAndShakesAStrongerOne) {
    // A star is worth 75 points: a dog with 75 is swallowed, one with 120 runs on and is left with
    // 45.
    for (const int hp : {75, 120}) {
        SCOPED_TRACE(hp);
        startLevel();
        N14Dog* dog = addDog(Vec2(1500, 201));
        dog->hp = hp;
        addSpecial(MagicSpecialBullet::TYPE_STAR, dog->getPosition() + Vec2(0, 600));
        stepFrames(1);
        if (hp == 75) {
            EXPECT_EQ(dog->getStatus(), N14Dog::STATUS_ABSORBED);
            continue;
        }
        EXPECT_EQ(dog->getStatus(), N14Dog::STATUS_RUN);
        stepSeconds(1.65f);
        EXPECT_EQ(dog->hp, 45);
    }
}

TEST_F(N14DogTest, ASummonedDogIsUntouchableAndStill) {
    startLevel();
    // Added without addDog(), whose frame would set it running before it is marked as summoned.
    N14Dog* dog = addEnemy(N14Dog::create(1), Vec2(1500, 201));
    dog->setStatus(N14Dog::STATUS_SUMMONED);
    addBullet(dog->getPosition() + Vec2(0, 100), 0, 30);
    stepFrames(10);
    EXPECT_EQ(dog->hp, 150);
    EXPECT_FLOAT_EQ(dog->getPositionX(), 1500);
    EXPECT_EQ(dog->getStatus(), N14Dog::STATUS_SUMMONED);
}

TEST_F(N14DogTest, TheFactoryMakesItFromADogObject) {
    startLevel({enemyAt("dog", 3000, 201, {{"id", "1"}})});
    ASSERT_EQ(level->enemies.size(), 1u);
    auto* dog = dynamic_cast<N14Dog*>(level->enemies.at(0));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->getTag(), 27);
    EXPECT_EQ(dog->hp, 150);
}
