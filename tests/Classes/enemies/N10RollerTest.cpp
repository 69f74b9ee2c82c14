/*
 * Checks a roller's cycle of rolling, opening, firing and closing, and what each phase means for
 * damage and sound. The fixture writes both kinds' skeletons with known times, so the tests can
 * stop the roller while its head is out or wait for its shot. Damage depends on whether the shell
 * is open and on which side is hit. The rolling sound belongs to the rolling state, so several
 * tests follow it through firing, capture, death and removal by asking the audio engine which
 * effects are still active.
 */
#include "EnemyTest.h"
#include "enemies/N10Roller.h"
#include "physics/PhysicsBody.h"
#include "skeleton/SkeletonNode.h"

using engine::Size;
using engine::Vec2;

// The roller's shell opens in 0.4 s, fires for 0.5 s with its shot at mid-time and closes in
// 0.4 s.
class N10RollerTest : public EnemyTest {
protected:
    static constexpr float kOpening = 0.4f;
    static constexpr float kFiring = 0.5f;
    static constexpr float kClosing = 0.4f;
    // One frame of rolling, about 4.17 px.
    static constexpr float kStep = 250.0f / 60;

    void SetUp() override {
        EnemyTest::SetUp();
        for (const char* key : {"npc/n10/n10", "npc/n1066/n1066"}) {
            writeSkeleton(key, 230, 230,
                          {{"move1", 1.0f, {}},
                           {"change-back", kOpening, {}},
                           {"fire", kFiring, {"s035"}},
                           {"change", kClosing, {}}});
        }
        engine::testing::registerSpriteFrame("n1000.png", Size(60, 60));
    }

    // Rolling after one frame.
    N10Roller* addRoller(const Vec2& at, int type = 0) {
        N10Roller* roller = addEnemy(N10Roller::create(type), at);
        stepFrames(1);
        return roller;
    }

    // Stopped with its head out, between the end of opening and the end of closing.
    void openShell(N10Roller* roller) {
        roller->setStatus(N10Roller::STATUS_FIRE);
        // At 0.5 s it is 0.1 s into firing; its own shot follows at 0.65 s, so none is in the
        // level yet.
        stepSeconds(kOpening + 0.1f);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(roller->isOpen());
    }

    // Counts the sounds still active, not the calls made, so a stopped one drops out.
    int rollSoundsPlaying() const {
        int count = 0;
        for (const auto& effect : engine::AudioEngine::getInstance()->getActiveEffects()) {
            count += effect.path == "sound/s064.mp3" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(N10RollerTest, OnlyTheOpenHeadIsHurtAndTheShellTurnsEveryShotAway) {
    struct Case {
        bool open;
        N10Roller::DIR facing;
        // From the roller's position; a bolt's box is a line 210 wide.
        Vec2 bulletAt;
        Vec2 boltAt;
        bool hurts;
    };
    // The head is 45 px ahead of the middle. The same height 60 px behind it is shell even when
    // open, and a closed roller is shell on both sides.
    const Case cases[] = {
        {false, N10Roller::DIR_LEFT, Vec2(-45, 120), Vec2(-150, 120), false},
        {false, N10Roller::DIR_LEFT, Vec2(60, 120), Vec2(60, 120), false},
        {true, N10Roller::DIR_LEFT, Vec2(-45, 120), Vec2(-150, 120), true},
        {true, N10Roller::DIR_LEFT, Vec2(60, 120), Vec2(60, 120), false},
        {true, N10Roller::DIR_RIGHT, Vec2(45, 120), Vec2(150, 120), true},
        {true, N10Roller::DIR_RIGHT, Vec2(-60, 120), Vec2(-60, 120), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " " << c.facing << " " << c.bulletAt.x);
        startLevel();
        N10Roller* roller = addRoller(Vec2(1200, 201), 1);
        roller->setDir(c.facing);
        if (c.open) {
            openShell(roller);
        }
        // Strong enough to take the bolt as well.
        roller->hp = 500;
        // Forgets earlier sounds, so that the count below belongs to this bullet alone.
        engine::AudioEngine::getInstance()->clearCallLog();
        // A quarter turn sends the bullet along the vertical, so it cannot drift from the shell to
        // the head.
        MagicBullet* bullet = addBullet(roller->getPosition() + c.bulletAt, 1.5708f, 10);
        stepFrames(1);
        // The bullet is used up whether it hurts or not.
        EXPECT_FALSE(hero->normalBullets.contains(bullet));
        EXPECT_EQ(roller->hp, c.hurts ? 490 : 500);
        EXPECT_EQ(playCount("sound/s050.mp3"), c.hurts ? 1 : 0);

        // The damage is read now, because the bolt is gone after the next frame.
        const int bolt = addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, roller->getPosition() + c.boltAt)->getDamage();
        stepFrames(1);
        EXPECT_TRUE(hero->specialBullets.empty());
        // An open head has already lost 10 to the bullet, so the bolt counts from 490.
        EXPECT_EQ(roller->hp, c.hurts ? 490 - bolt : 500);
    }
}

TEST_F(N10RollerTest, TheKillingHitSoundsAndPaysWhenTheBarHasRun) {
    startLevel();
    N10Roller* roller = addRoller(Vec2(1200, 201), 1);
    openShell(roller);
    engine::AudioEngine::getInstance()->clearCallLog();
    // 80 is more than the 75 hp of the strong kind, so one bullet is enough.
    addBullet(roller->getPosition() + Vec2(-45, 120), 0, 80);
    stepFrames(1);
    EXPECT_FALSE(listed(roller));
    EXPECT_EQ(playCount("sound/s050.mp3"), 1);
    // The 0.25 s in which the health bar runs down; death, gold and silence are due at its end.
    stepFrames(frames(0.25f));
    EXPECT_EQ(roller->getStatus(), N10Roller::STATUS_DEAD);
    EXPECT_EQ(level->getGoldCount(), 8);
    EXPECT_EQ(rollSoundsPlaying(), 0);
}

TEST_F(N10RollerTest, ItFiresAShellEveryThreeSecondsOfRolling) {
    startLevel();
    N10Roller* roller = addRoller(Vec2(1000, 201));
    EXPECT_EQ(roller->getStatus(), N10Roller::STATUS_ROLL);
    EXPECT_EQ(rollSoundsPlaying(), 1);
    // With the frame from addRoller it has rolled for about 2.92 s, just short of three; the next
    // 0.15 s pass the mark.
    stepSeconds(2.9f);
    EXPECT_EQ(roller->getStatus(), N10Roller::STATUS_ROLL);
    stepSeconds(0.15f);
    EXPECT_EQ(roller->getStatus(), N10Roller::STATUS_FIRE);
    EXPECT_EQ(rollSoundsPlaying(), 0);
    const float stoppedAt = roller->getPositionX();

    int waited = 0;
    // The shot is due 0.4 + 0.25 = 0.65 s after the stop. The limit of 0.9 s keeps a missing shot
    // from looping forever.
    while (shotsTagged(9) == 0 && waited < frames(kOpening + kFiring)) {
        stepFrames(1);
        ++waited;
    }
    ASSERT_EQ(shotsTagged(9), 1);
    EnemyBullet* shell = level->enemyBullets.back();
    EXPECT_EQ(shell->getEnemyBulletDamage(), 40);
    EXPECT_EQ(shell->getLocalZOrder(), 12);
    ASSERT_NE(shell->getPhysicsBody(), nullptr);
    EXPECT_EQ(shell->getPhysicsBody()->getCategoryBitmask(), 16);
    // It starts 106 px ahead of the roller and has flown on since.
    EXPECT_LT(shell->getPositionX(), stoppedAt - 106);
    EXPECT_EQ(playCount("sound/s035.mp3"), 1);

    // The count of waited frames goes on from the first loop, so this limit covers the whole stop
    // of 1.3 s.
    while (roller->getStatus() == N10Roller::STATUS_FIRE && waited < frames(kOpening + kFiring + kClosing)) {
        stepFrames(1);
        ++waited;
    }
    EXPECT_EQ(roller->getStatus(), N10Roller::STATUS_ROLL);
    EXPECT_FALSE(roller->isOpen());
    EXPECT_EQ(rollSoundsPlaying(), 1);
    // It stands still for the whole stop and takes its first step one frame after it rolls again.
    EXPECT_FLOAT_EQ(roller->getPositionX(), stoppedAt);
    stepFrames(1);
    EXPECT_FLOAT_EQ(roller->getPositionX(), stoppedAt - kStep);
}

TEST_F(N10RollerTest, TheShellStartsAheadAndAboveAndFliesUpAndForward) {
    startLevel();
    for (N10Roller::DIR facing : {N10Roller::DIR_LEFT, N10Roller::DIR_RIGHT}) {
        N10Roller* roller = addEnemy(N10Roller::create(1), Vec2(1200, 201));
        roller->setDir(facing);
        // Each facing fires its own shell, so the one from the round before must not be counted.
        level->enemyBullets.clear();
        roller->addBullet();
        ASSERT_EQ(level->enemyBullets.size(), 1u);
        EnemyBullet* shell = level->enemyBullets.back();
        const float ahead = facing == N10Roller::DIR_LEFT ? -1 : 1;
        // No frame is stepped after the shot, so this is the exact start: x 1094 or 1306, y 352.
        EXPECT_EQ(shell->getPosition(), Vec2(1200 + ahead * 106, 201 + 151));
        EXPECT_FLOAT_EQ(shell->getScaleX(), ahead < 0 ? 1 : -1);
        EXPECT_EQ(shell->getEnemyBulletDamage(), 50);
        // Equal parts ahead and up: it sets off at 45 degrees.
        EXPECT_EQ(shell->getPhysicsBody()->getVelocity(), Vec2(ahead * 600, 600));
    }
}

TEST_F(N10RollerTest, AHeldRollSoundIsStoppedEvenWithEffectsSwitchedOff) {
    startLevel();
    N10Roller* roller = addRoller(Vec2(1200, 201));
    ASSERT_EQ(rollSoundsPlaying(), 1);
    // Switching effects off must block new sounds only; the one already playing still has to be
    // stopped.
    user()->setPlayEffectMusic(false);
    roller->setStatus(N10Roller::STATUS_FIRE);
    EXPECT_EQ(rollSoundsPlaying(), 0);

    // Effects must be on again for a new rolling sound to start, which the removal then has to
    // stop.
    user()->setPlayEffectMusic(true);
    roller->setStatus(N10Roller::STATUS_ROLL);
    ASSERT_EQ(rollSoundsPlaying(), 1);
    user()->setPlayEffectMusic(false);
    level->enemies.eraseObject(roller);
    roller->removeFromParent();
    EXPECT_EQ(rollSoundsPlaying(), 0);

    // Still held after it has left the map.
    user()->setPlayEffectMusic(true);
    N10Roller* held = addRoller(Vec2(1200, 201));
    ASSERT_EQ(rollSoundsPlaying(), 1);
    // With the test holding it the roller is not destroyed, so leaving the map alone must silence
    // it.
    held->retain();
    level->enemies.eraseObject(held);
    held->removeFromParent();
    EXPECT_EQ(rollSoundsPlaying(), 0);
    held->release();
}

TEST_F(N10RollerTest, AStarVortexCapturesItAndSilencesIt) {
    startLevel();
    N10Roller* roller = addRoller(Vec2(1200, 201));
    addSpecial(MagicSpecialBullet::TYPE_STAR, roller->getPosition() + Vec2(-600, 0));
    stepFrames(1);
    EXPECT_EQ(roller->getStatus(), N10Roller::STATUS_ABSORBED);
    EXPECT_EQ(rollSoundsPlaying(), 0);
}

TEST_F(N10RollerTest, ItTurnsAtAnEdgeUnlessABlockIsFloorOnBlockMaps) {
    struct Case {
        int mapId;
        bool block;
        bool turns;
    };
    // On maps 4 and 7 a block filling the gap counts as floor. On map 1 the same block does not,
    // and on map 10 there is none.
    const Case cases[] = {{1, false, true}, {1, true, true}, {4, true, false}, {7, true, false}, {10, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapId << " " << c.block);
        startLevel({}, c.mapId, 1, {8, 9, 10});
        if (c.block) {
            engine::Sprite* block = engine::Sprite::create();
            block->setContentSize(Size(300, 100));
            level->getMap()->addChild(block);
            // Centred at 950 and 300 px wide, it fills the gap from 800 to 1100, with its top at
            // 200, just below the roller.
            block->setPosition(static_cast<float>(kTile) * 9.5f, 150);
            level->blocks.pushBack(block);
        }
        // Half its width is 115, so its front edge starts 1 px before the gap, at 1101.
        const float x = static_cast<float>(kTile) * 11 + 115 + 1;
        N10Roller* roller = addRoller(Vec2(x, 201));
        // Thirty frames are up to 125 px of rolling, far enough to show whether it goes on over
        // the block.
        stepFrames(frames(0.5f));
        EXPECT_EQ(roller->getDir() == N10Roller::DIR_RIGHT, c.turns);
    }
}

TEST_F(N10RollerTest, TheFactoryMakesItFromARollerObject) {
    startLevel({enemyAt("roller", 3000, 201, {{"id", "1"}})});
    ASSERT_EQ(level->enemies.size(), 1u);
    auto* roller = dynamic_cast<N10Roller*>(level->enemies.at(0));
    ASSERT_NE(roller, nullptr);
    EXPECT_EQ(roller->getTag(), 26);
    EXPECT_EQ(roller->getLocalZOrder(), 12);
    // The id of the object chooses the kind: 1 is the strong one, with 75 hp.
    EXPECT_EQ(roller->hp, 75);
}
