/*
 * Drives a stone golem through sleep, stirring, waking, slam, crash and death in a level that is
 * stepped frame by frame. The fixture writes a skeleton whose animations have a known length, so a
 * test can say in seconds when a state must have ended. A test starts a level, adds a golem,
 * provokes it with bullets or by setting its state, steps on, and then reads the golem together
 * with what it shares with the level: the hero's bullet lists, the blocks, the enemies, the gold
 * and the recorded tips.
 */
#include <functional>
#include <utility>

#include "EnemyTest.h"
#include "enemies/N08Stone.h"
#include "enemies/N10Roller.h"
#include "hero/MagicCard.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"

using engine::Size;
using engine::Vec2;

namespace {

// Runs its call when it leaves the scene with its parent.
class LeaveProbe : public engine::Node {
public:
    // The probe is autoreleased, so a parent has to take it in soon for it to live on. The call is
    // stored before the probe is handed out and so before it can enter a scene.
    static LeaveProbe* create(std::function<void()> onLeave) {
        auto* probe = new LeaveProbe();
        probe->init();
        probe->autorelease();
        probe->onLeave = std::move(onLeave);
        return probe;
    }

    // The call runs before the base class handles the exit, so it sees the state at the very
    // moment of leaving.
    void onExit() override {
        onLeave();
        engine::Node::onExit();
    }

    // Must be filled before the node leaves: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> onLeave;
};

}  // namespace

// The golem's skeleton is 225 by 500 above its origin; each animation lasts kMove, with its
// event at mid-time.
class N08StoneTest : public EnemyTest {
protected:
    static constexpr float kMove = 0.6f;

    void SetUp() override {
        EnemyTest::SetUp();
        writeSkeleton("npc/n08/n08", 225, 500,
                      {{"stand", kMove, {}},
                       {"walk", kMove, {}},
                       {"jingzhi", kMove, {}},
                       {"xiumiandoudong1", kMove, {}},
                       {"xiumiandoudong2", kMove, {}},
                       {"shenzhan", kMove, {"s075"}},
                       {"dazhao", kMove, {"s014"}},
                       {"pengzhuang", kMove, {"s015"}}});
        // The crash sends out rollers, which need a skeleton of their own. They just roll here, so
        // "move1" is enough.
        for (const char* key : {"npc/n10/n10", "npc/n1066/n1066"}) {
            writeSkeleton(key, 230, 230, {{"move1", 1.0f, {}}});
        }
        for (const char* frame : {"m1004.png", "m1006.png"}) {
            engine::testing::registerSpriteFrame(frame, Size(100, 100));
        }
        // The hero's stone on map 1.
        engine::testing::registerSpriteFrame("m0039.png", Size(60, 60));
    }

    // Asleep after one frame.
    N08Stone* addGolem(const Vec2& at) {
        // The two points are the ends of its walk, the left one first: for a golem at 1200 they
        // are 600 and 1200.
        N08Stone* golem = addEnemy(N08Stone::create(Vec2(at.x - 600, at.y), at), at);
        // The factory would give it this tag; here it is made directly.
        golem->setTag(23);
        stepFrames(1);
        return golem;
    }

    void hitInItsSleep(N08Stone* golem) {
        addBullet(golem->getPosition() + Vec2(0, 100), 0, 30);
        stepFrames(1);
    }

    // Looks at the map's direct children alone; a card nested deeper would not count.
    int cardsOnTheMap() const {
        int count = 0;
        for (engine::Node* child : level->getMap()->getChildren()) {
            count += dynamic_cast<MagicCard*>(child) ? 1 : 0;
        }
        return count;
    }

    // Until the golem leaves the state, at most the given seconds.
    void stepWhile(N08Stone* golem, N08Stone::STATUS state, float seconds) {
        // Running out of time is no failure here, so callers check the state afterwards. If the
        // golem is not in the state to begin with, no frame is stepped.
        for (int i = 0; i < frames(seconds) && golem->getStatus() == state; ++i) {
            stepFrames(1);
        }
    }
};

TEST_F(N08StoneTest, TwoHitsWakeItWithoutDamageAndHitsWhileItShiversAreIgnored) {
    for (const bool lineRecorded : {false, true}) {
        SCOPED_TRACE(lineRecorded);
        startLevel();
        user()->ownedTips.clear();
        if (lineRecorded) {
            // Tip 42 is the golem's line, the one its death records. With it owned the golem wakes
            // into standing, without it into the dialogue.
            user()->ownedTips.push_back(42);
        }
        N08Stone* golem = addGolem(Vec2(1200, 201));
        ASSERT_EQ(golem->getStatus(), N08Stone::STATUS_SLEEP);
        hitInItsSleep(golem);
        EXPECT_EQ(golem->getStatus(), N08Stone::STATUS_STIR);
        EXPECT_EQ(golem->getHitCount(), 1);
        // The bullet carries 30 damage and is used up, yet hp stays at 2180: a hit in its sleep is
        // counted, not subtracted.
        EXPECT_EQ(golem->hp, 2180);
        EXPECT_TRUE(hero->normalBullets.empty());

        // Unlike the first bullet, this one stays in the hero's list: a shivering golem does not
        // even use it up.
        MagicBullet* ignored = addBullet(golem->getPosition() + Vec2(0, 100), 0, 30);
        stepFrames(1);
        EXPECT_TRUE(hero->normalBullets.contains(ignored));
        EXPECT_EQ(golem->getHitCount(), 1);
        // Left in place, the bullet could hit once the golem sleeps again and be taken for the
        // second hit.
        hero->removeNormalBulletFromVector(ignored);
        ignored->removeFromParent();

        stepWhile(golem, N08Stone::STATUS_STIR, 2 * kMove);
        EXPECT_EQ(golem->getStatus(), N08Stone::STATUS_SLEEP);
        // The second hit is a special bullet, to show that both kinds count towards waking.
        addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, golem->getPosition() + Vec2(0, 100));
        stepFrames(1);
        EXPECT_EQ(golem->getHitCount(), 2);
        EXPECT_TRUE(hero->specialBullets.empty());
        EXPECT_EQ(golem->hp, 2180);

        // The limit is 2.4 s here, twice that of the first stir, as waking may play more than one
        // animation.
        stepWhile(golem, N08Stone::STATUS_STIR, 4 * kMove);
        EXPECT_EQ(golem->getStatus(), lineRecorded ? N08Stone::STATUS_STAND : N08Stone::STATUS_DIALOGUE);
        EXPECT_EQ(playCount("sound/s075.mp3"), 1);
    }
}

TEST_F(N08StoneTest, ATouchInItsSleepCostsTheHeroButMarksNothingExceptOnTheTeachingLevel) {
    struct Case {
        int mapId;
        // From the hero's position.
        Vec2 golemAt;
        bool hurts;
    };
    // The last golem's stand box reaches the hero's feet, its sleep box does not.
    const Case cases[] = {{1, Vec2(0, 0), true}, {2, Vec2(0, 0), false}, {1, Vec2(0, -470), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapId << " " << c.golemAt.y);
        startLevel({}, c.mapId, 1);
        // Read before the golem is added, because addGolem steps a frame and the touch already
        // costs health in it.
        const int before = hero->getHp();
        N08Stone* golem = addGolem(hero->getPosition() + c.golemAt);
        // Keeps the third case meaningful: a golem 470 px lower with a 500 px body still rises
        // about 30 px above the hero's feet, so the boxes meet and yet no health is lost.
        ASSERT_TRUE(golem->getBoundingBox().intersectsRect(hero->getBoundingBox()));
        EXPECT_EQ(hero->getHp(), c.hurts ? before - 200 : before);
        EXPECT_FALSE(golem->getCatTouch());
    }
}

TEST_F(N08StoneTest, OnTheTeachingLevelItDropsTheStoneCardAndWalksOffUnpaid) {
    startLevel({}, 2, 1);
    user()->ownedTips.clear();
    N08Stone* golem = addGolem(Vec2(1200, 201));
    // The golem is still read after it has left the map, so the test holds it until the end.
    golem->retain();
    hitInItsSleep(golem);
    stepWhile(golem, N08Stone::STATUS_STIR, 2 * kMove);
    hitInItsSleep(golem);
    stepWhile(golem, N08Stone::STATUS_STIR, 4 * kMove);
    // On this level the second hit leads straight to the big attack, with neither standing nor
    // dialogue between.
    EXPECT_EQ(golem->getStatus(), N08Stone::STATUS_BIG_ATTACK);
    stepWhile(golem, N08Stone::STATUS_BIG_ATTACK, 2 * kMove);
    EXPECT_EQ(cardsOnTheMap(), 1);
    EXPECT_EQ(golem->getStatus(), N08Stone::STATUS_WALK);
    EXPECT_EQ(golem->getDir(), N08Stone::DIR_RIGHT);
    const float x = golem->getPositionX();
    // Stays -1 if the probe never runs, so the 0 expected below proves both that the golem left
    // and that the tip was not yet shown.
    int tipsWhenItLeft = -1;
    golem->addChild(LeaveProbe::create([this, &tipsWhenItLeft]() { tipsWhenItLeft = tipsShown(35); }));
    stepFrames(1);
    // 800 px per second at 60 frames a second is 13.33 px a frame.
    EXPECT_NEAR(golem->getPositionX(), x + 800.0f / 60, 1e-3);
    stepSeconds(3);
    EXPECT_EQ(golem->getParent(), nullptr);
    EXPECT_FALSE(listed(golem));
    EXPECT_EQ(level->getGoldCount(), 0);
    EXPECT_EQ(cardsOnTheMap(), 1);
    // The light's tip follows the golem's leaving.
    EXPECT_EQ(tipsWhenItLeft, 0);
    EXPECT_EQ(tipsShown(35), 1);
    golem->release();
}

TEST_F(N08StoneTest, TheSlamKnocksAwayOnlyTheStonesInFrontOfIt) {
    startLevel();
    N08Stone* golem = addGolem(Vec2(1200, 201));
    struct Case {
        N08Stone::DIR facing;
        // From the golem's position.
        Vec2 at;
        bool knocked;
    };
    const Case cases[] = {
        {N08Stone::DIR_LEFT, Vec2(-290, 40), true},   {N08Stone::DIR_LEFT, Vec2(290, 40), false},
        {N08Stone::DIR_LEFT, Vec2(-290, 200), false}, {N08Stone::DIR_RIGHT, Vec2(290, 40), true},
        {N08Stone::DIR_RIGHT, Vec2(-290, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facing << " " << c.at.x << " " << c.at.y);
        golem->setDir(c.facing);
        MagicSpecialBullet* stone = addSpecial(MagicSpecialBullet::TYPE_STONE, golem->getPosition() + c.at);
        // With its centre 290 px away and less than 200 px of width, a stone stays at least 190 px
        // from the golem's centre, so it lies wholly on one side.
        ASSERT_LT(stone->getBoundingBox().size.width, 200);
        stone->retain();
        // The hero's stone is listed twice, as a special bullet and as a block, and a slam has to
        // clear both entries.
        level->blocks.pushBack(stone);
        golem->beatGround();
        // The time needed to cross the window at 2000 px per second, plus three frames: 1.05 s for
        // a window 2000 px wide.
        stepSeconds(engine::Director::getInstance()->getWinSize().width / 2000 + 0.05f);
        EXPECT_EQ(hero->specialBullets.contains(stone), !c.knocked);
        EXPECT_EQ(level->blocks.contains(stone), !c.knocked);
        EXPECT_EQ(stone->getParent() == nullptr, c.knocked);
        // The golem and the level serve all the cases, so a stone left standing must go before the
        // next one.
        if (!c.knocked) {
            hero->removeSpecialBulletFromVector(stone);
            level->blocks.eraseObject(stone);
            stone->removeFromParent();
        }
        stone->release();
    }
}

TEST_F(N08StoneTest, AKnockedStoneIsClearedAwayEvenWhenTheGolemHasLeftTheMap) {
    startLevel();
    N08Stone* golem = addGolem(Vec2(1200, 201));
    MagicSpecialBullet* stone = addSpecial(MagicSpecialBullet::TYPE_STONE, golem->getPosition() + Vec2(-290, 40));
    stone->retain();
    level->blocks.pushBack(stone);
    golem->beatGround();
    // The slam has begun, and now the golem goes from list and map, so the clearing cannot rely on
    // its still being there.
    level->enemies.eraseObject(golem);
    golem->removeFromParent();
    stepSeconds(engine::Director::getInstance()->getWinSize().width / 2000 + 0.05f);
    EXPECT_FALSE(hero->specialBullets.contains(stone));
    EXPECT_FALSE(level->blocks.contains(stone));
    EXPECT_EQ(stone->getParent(), nullptr);
    stone->release();
}

TEST_F(N08StoneTest, ItsCrashSendsTwoRollersOutAndItsDeathRecordsItsLineAndDropsTheLightningCard) {
    startLevel();
    user()->ownedTips.clear();
    N08Stone* golem = addGolem(Vec2(1200, 201));
    golem->retain();
    golem->setStatus(N08Stone::STATUS_CRASH);
    // The crash event comes at 0.3 s, so at 0.35 s the rollers are out while the animation still
    // runs.
    stepSeconds(kMove / 2 + 0.05f);
    std::vector<N10Roller*> rollers;
    for (Enemy* enemy : level->enemies) {
        if (auto* roller = dynamic_cast<N10Roller*>(enemy)) {
            rollers.push_back(roller);
        }
    }
    // Must stop the test on failure, as the next lines index both entries.
    ASSERT_EQ(rollers.size(), 2u);
    // They roll from the first frame after.
    EXPECT_NEAR(rollers[0]->getPositionX(), 1350, 10);
    // They start 150 px to either side of 1200, the right one first. The 10 px allow for two
    // frames of rolling at about 4.2 px each.
    EXPECT_NEAR(rollers[1]->getPositionX(), 1050, 10);
    EXPECT_EQ(rollers[1]->getDir(), N10Roller::DIR_RIGHT);
    // They take over the golem's tag; a roller made by the factory has 26.
    EXPECT_EQ(rollers[0]->getTag(), 23);

    golem->hp = 10;
    // Above the rollers' shells.
    addBullet(golem->getPosition() + Vec2(0, 450), 0, 30);
    stepFrames(1);
    EXPECT_FALSE(listed(golem));
    // It leaves the list with the hit, but is dead and paid for only when its health bar has run
    // for 0.25 s.
    stepFrames(frames(0.25f) + 1);
    EXPECT_EQ(golem->getStatus(), N08Stone::STATUS_DEAD);
    EXPECT_EQ(level->getGoldCount(), 50);
    EXPECT_EQ(cardsOnTheMap(), 0);
    // Card and recorded line come with its removal, about a second after the gold.
    stepSeconds(1.05f);
    EXPECT_EQ(golem->getParent(), nullptr);
    EXPECT_TRUE(user()->isTipOwn(42));
    EXPECT_EQ(cardsOnTheMap(), 1);
    golem->release();
}

TEST_F(N08StoneTest, TheFactoryMakesItWalkingBetweenItsTwoPoints) {
    startLevel({enemyAt("stone", 1200, 201, {{"leftPosX", "1000"}, {"leftPosY", "201"}})}, 1, 2);
    ASSERT_EQ(level->enemies.size(), 1u);
    auto* golem = dynamic_cast<N08Stone*>(level->enemies.at(0));
    ASSERT_NE(golem, nullptr);
    EXPECT_EQ(golem->getTag(), 23);
    golem->setStatus(N08Stone::STATUS_WALK);
    stepSeconds(1.1f);
    EXPECT_EQ(golem->getDir(), N08Stone::DIR_RIGHT);
    // It may overshoot the left point by one frame's step, 3.33 px at 200 px per second.
    EXPECT_GE(golem->getPositionX(), 1000 - 200.0f / 60);
}
