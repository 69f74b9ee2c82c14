/*
 * Follows a sorcerer from its casting clock to the burst of its bolt. The bolt's path is checked
 * by calling addBullet() directly, without a cast; the clock is checked by moving the hero about
 * and counting frames until the cast status shows. SetUp registers the animations and then starts
 * a level, and the tests that vary the hero's x or the hit points start a new one per case.
 */
#include <cmath>

#include "EnemyTest.h"
#include "core/GameConstants.h"
#include "enemies/N15Sorcerer.h"
#include "skeleton/SkeletonNode.h"

using engine::Size;
using engine::Vec2;

// The sorcerer's cast lasts kCast; its bolt spins through 8 frames of 0.1 s twice.
class N15SorcererTest : public EnemyTest {
protected:
    static constexpr float kCast = 0.5f;
    // Bolts start a set distance below the window's top: 1536 - 400 = 1136.
    static constexpr float kWindowHeight = 1536;

    void SetUp() override {
        EnemyTest::SetUp();
        for (const char* key : {"npc/n15/n15", "npc/n1566/n1566"}) {
            writeSkeleton(key, 190, 310, {{"walk", 1.2f, {}}, {"fire", kCast, {}}});
        }
        engine::testing::registerSpriteFrame("x0500.png", Size(60, 60));
        std::vector<std::string> spin;
        for (int i = 0; i < 8; ++i) {
            spin.push_back("x050" + std::to_string(i) + ".png");
        }
        registerAnimation(ANIM_N15_MAGIC, spin, Size(60, 60), 0.1f);
        registerAnimation(ANIM_N15_FLOOR, {"x0700.png", "x0701.png"}, Size(100, 100), 0.1f);
        startLevel();
    }

    // Standing after one frame, its foot on the ground.
    N15Sorcerer* addSorcerer(float x, int kind = 0) {
        N15Sorcerer* sorcerer = addEnemy(N15Sorcerer::create(kind), Vec2(x, 201));
        stepFrames(1);
        return sorcerer;
    }

    EnemyBullet* lastBolt() const {
        // Searching from the end finds the latest bolt while earlier ones are still listed. The
        // index is compared before it is lowered, so the unsigned count ends at 0 without
        // wrapping, also for an empty list.
        for (size_t i = level->enemyBullets.size(); i-- > 0;) {
            if (level->enemyBullets.at(i)->getTag() == 13) {
                return level->enemyBullets.at(i);
            }
        }
        return nullptr;
    }

    // Frames until the sorcerer starts a cast, or -1 within the limit.
    int framesToCast(N15Sorcerer* sorcerer, int limit) {
        for (int i = 1; i <= limit; ++i) {
            // The step comes before the look, so a cast already under way would be reported as 1;
            // callers begin with a standing sorcerer.
            stepFrames(1);
            if (sorcerer->getStatus() == N15Sorcerer::STATUS_CAST) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(N15SorcererTest, TheBoltFallsAlongTheSlantOntoWhereTheHeroStoodAndBurstsThere) {
    N15Sorcerer* sorcerer = addSorcerer(2000);
    hero->setPosition(1000, 300);
    // The aim is fixed here; moving the hero afterwards does not bend the path.
    sorcerer->addBullet();
    // Gone from its place, the hero is missed.
    hero->setPosition(300, 201);
    EnemyBullet* bolt = lastBolt();
    ASSERT_NE(bolt, nullptr);
    bolt->retain();
    EXPECT_EQ(bolt->getParent(), level->getMap());
    EXPECT_EQ(bolt->getLocalZOrder(), 14);
    EXPECT_FLOAT_EQ(bolt->getScale(), 1.5f);
    EXPECT_EQ(bolt->getEnemyBulletDamage(), 45);
    // The start is 1136 - 300 = 836 px above the hero, and a slant of 30 degrees shifts it by 836
    // * tan 30 = 482.66 px to the right.
    EXPECT_NEAR(bolt->getPositionX(), 1482.66f, 0.01f);
    EXPECT_FLOAT_EQ(bolt->getPositionY(), 1136);
    EXPECT_FLOAT_EQ(bolt->getRotation(), 30);
    EXPECT_EQ(playCount("sound/s071.mp3"), 1);

    stepSeconds(1.5f);
    // The fall ends 150 px above the hero's old height, still on the slant: 150 * tan 30 = 86.60.
    EXPECT_NEAR(bolt->getPositionX(), 1086.60f, 0.01f);
    EXPECT_NEAR(bolt->getPositionY(), 450, 0.01f);
    EXPECT_TRUE(level->enemyBullets.contains(bolt));
    // Makes 1.62 s in all, just past the two spins of 0.8 s each.
    stepSeconds(0.12f);
    EXPECT_FALSE(level->enemyBullets.contains(bolt));
    EXPECT_EQ(bolt->getParent(), nullptr);
    bolt->release();
}

TEST_F(N15SorcererTest, TheBoltStartsHigherTheHigherTheHeroStands) {
    // The heights sit on both sides of each limit: at 399 the bolt starts 400 px below the top, at
    // 400 it is 300, at 500 it is 200, and at 801 it starts at the very top.
    const struct {
        float heroY;
        float belowTop;
    } cases[] = {{300, 400}, {399, 400}, {400, 300}, {499, 300}, {500, 200}, {800, 200}, {801, 0}};
    N15Sorcerer* sorcerer = addSorcerer(2000, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroY);
        hero->setPosition(1000, c.heroY);
        // No frame passes between the throws, so the bolts pile up in the list and lastBolt() has
        // to pick the newest.
        sorcerer->addBullet();
        const EnemyBullet* bolt = lastBolt();
        ASSERT_NE(bolt, nullptr);
        const float startY = kWindowHeight - c.belowTop;
        EXPECT_FLOAT_EQ(bolt->getPositionY(), startY);
        // 0.5235987 is 30 degrees in radians. For a hero at 801: (1536 - 801) * tan 30 + 1000 =
        // 1424.35.
        EXPECT_NEAR(bolt->getPositionX(), (startY - c.heroY) * std::tan(0.5235987f) + 1000, 0.01f);
        EXPECT_EQ(bolt->getEnemyBulletDamage(), 50);
    }
}

TEST_F(N15SorcererTest, ItCastsEveryThreeSecondsOnlyAtAHeroOnItsLeftWithinReach) {
    // Reach ends just short of 1800 px: from 2000, a hero at 201 is attacked and one at 200 is
    // not. Standing at the same x does not count as left.
    const struct {
        float heroX;
        bool casts;
    } cases[] = {{1000, true}, {201, true}, {200, false}, {2000, false}, {2100, false}, {100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroX);
        startLevel();
        N15Sorcerer* sorcerer = addSorcerer(2000);
        hero->setPositionX(c.heroX);
        // Ten seconds would hold three casts, so -1 cannot just mean a late one.
        const int cast = framesToCast(sorcerer, frames(10));
        if (c.casts) {
            EXPECT_NEAR(cast, frames(3), 2);
        } else {
            EXPECT_EQ(cast, -1);
        }
    }
}

TEST_F(N15SorcererTest, AHeroOnItsRightStopsTheClockAndOneBeyondReachIsAttackedOnArrival) {
    N15Sorcerer* sorcerer = addSorcerer(2000);
    hero->setPositionX(1000);
    stepSeconds(2);
    hero->setPositionX(2500);
    stepSeconds(5);
    hero->setPositionX(1000);
    // Two of the three seconds had run before the hero went to the right, and the five spent there
    // add nothing, so one is left.
    EXPECT_NEAR(framesToCast(sorcerer, frames(3)), frames(1), 2);

    // The throw comes at the cast's end; beyond reach the clock runs on.
    stepSeconds(kCast + 0.05f);
    ASSERT_EQ(sorcerer->getStatus(), N15Sorcerer::STATUS_STAND);
    EXPECT_NE(lastBolt(), nullptr);
    hero->setPositionX(150);
    stepSeconds(4);
    EXPECT_EQ(sorcerer->getStatus(), N15Sorcerer::STATUS_STAND);
    hero->setPositionX(250);
    // Four seconds beyond reach have made the cast overdue, so it starts in the first frame with
    // the hero 1750 px away.
    EXPECT_EQ(framesToCast(sorcerer, 1), 1);
}

TEST_F(N15SorcererTest, ASorcererBeatenDuringItsCastThrowsNothing) {
    N15Sorcerer* sorcerer = addSorcerer(2000);
    hero->setPositionX(1000);
    sorcerer->setStatus(N15Sorcerer::STATUS_CAST);
    stepSeconds(kCast / 2);
    // Comes halfway through the cast, ahead of the throw at its end, which must then not happen.
    sorcerer->setStatus(N15Sorcerer::STATUS_DEAD);
    stepSeconds(kCast);
    EXPECT_EQ(lastBolt(), nullptr);
    EXPECT_EQ(playCount("sound/s039.mp3"), 1);
    EXPECT_EQ(level->getGoldCount(), 12);
}

TEST_F(N15SorcererTest, AStarThatWouldBeatItCapturesItAndAWeakerOneShakesIt) {
    const struct {
        int hp;
        N15Sorcerer::STATUS status;
        int hpAfter;
    } cases[] = {{75, N15Sorcerer::STATUS_ABSORBED, 75}, {110, N15Sorcerer::STATUS_STAND, 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        startLevel();
        // On its right the hero sets off no cast, which would change the status being checked.
        hero->setPositionX(2500);
        N15Sorcerer* sorcerer = addSorcerer(2000);
        sorcerer->hp = c.hp;
        addSpecial(MagicSpecialBullet::TYPE_STAR, sorcerer->getPosition() + Vec2(-600, 300));
        stepFrames(1);
        EXPECT_EQ(sorcerer->getStatus(), c.status);
        if (c.status == N15Sorcerer::STATUS_STAND) {
            stepSeconds(1.65f);
            EXPECT_EQ(sorcerer->hp, c.hpAfter);
        }
    }
}

TEST_F(N15SorcererTest, TheTileMapMakesItWithTheTagOfItsKind) {
    startLevel({enemyAt("sorcerer", 3000, 201, {{"id", "1"}})});
    ASSERT_EQ(level->enemies.size(), 1u);
    auto* sorcerer = dynamic_cast<N15Sorcerer*>(level->enemies.at(0));
    ASSERT_NE(sorcerer, nullptr);
    EXPECT_EQ(sorcerer->getTag(), 28);
    EXPECT_EQ(sorcerer->hp, 125);
    // This value is separate from the bolt's damage, which is 50 for the same kind.
    EXPECT_EQ(sorcerer->attack, 35);
    EXPECT_EQ(sorcerer->gold, 16);
    EXPECT_EQ(sorcerer->getBoundingBox(), engine::Rect(3000 - 95, 201, 190, 310));
}
