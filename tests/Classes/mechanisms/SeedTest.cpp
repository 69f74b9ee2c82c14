/*
 * Exercises a planted seed on levels made of bridge sites: which bridge end it picks, when it
 * refuses, and how it flies or fades away. Each test starts a level with startWithSites before
 * plantAt, which works on that level's hero and map. The outcome is then read either at once from
 * canGrowCane and the getters, or after stepping the clock from canes and the grown flag in
 * getCaneInfo.
 */
#include <string>
#include <vector>

#include "VineTest.h"
#include "mechanisms/Seed.h"

using engine::Vec2;

namespace {

const float kHeroX = 1000;
const float kHeroY = 200;

}  // namespace

// The hero stands at (1000, 200); a "left" end at (700, 600) is 500 px from it.
class SeedTest : public VineTest {
protected:
    // Puts the hero back on its fixed spot each time, so one test can plant several seeds under
    // equal conditions. The map holds the seed, so a test that looks at it after it has left the
    // map must retain it first.
    Seed* plantAt(float x) {
        hero->setPosition(kHeroX, kHeroY);
        Seed* seed = Seed::create();
        level->getMap()->addChild(seed, 10);
        seed->setPosition(x, 700);
        return seed;
    }
};

TEST_F(SeedTest, TheSideOfTheDrawingPicksTheEndAndOnlyTheHerosDistanceCounts) {
    // Both sites are in reach. The second's left end at (800, 600) is about 447 px from the hero
    // and so nearer than the first's at 500, yet index 0 is expected: list order decides, not
    // nearness.
    ASSERT_NE(startWithSites(4, {{700, 600, 1200, 600, "seed"}, {800, 600, 1300, 600, "seed"}}), nullptr);
    struct Case {
        float seedX;
        bool grows;
        Vec2 start, end;
        int dir, index;
    };
    // A seed at or right of the hero's x takes a left end (dir 0), one further left takes a right
    // end (dir 1), and the end taken becomes the start. The seed at 5000 is 4300 px from its end
    // and grows all the same.
    const Case cases[] = {
        {1400, true, Vec2(700, 600), Vec2(1200, 600), 0, 0},
        {kHeroX, true, Vec2(700, 600), Vec2(1200, 600), 0, 0},
        {5000, true, Vec2(700, 600), Vec2(1200, 600), 0, 0},
        {600, true, Vec2(1200, 600), Vec2(700, 600), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seedX);
        Seed* seed = plantAt(c.seedX);
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(seed->canGrowCane(), c.grows);
        EXPECT_EQ(seed->getStart(), c.start);
        EXPECT_EQ(seed->getEnd(), c.end);
        EXPECT_EQ(seed->getDir(), c.dir);
        EXPECT_EQ(seed->getIndex(), c.index);
    }
}

TEST_F(SeedTest, AnEndMoreThan600PxFromTheHeroIsOutOfReach) {
    // Each left end misses the limit by one pixel: 1000 - 399 = 601 across and 801 - 200 = 601
    // upwards.
    ASSERT_NE(startWithSites(4, {{399, 200, 300, 200, "seed"}, {1000, 801, 1400, 801, "seed"}}), nullptr);
    EXPECT_FALSE(plantAt(1400)->canGrowCane());
}

TEST_F(SeedTest, TheFirstEndInReachDecidesEvenWhenItsBridgeHasGrown) {
    ASSERT_NE(startWithSites(4, {{700, 600, 1200, 600, "seed"}, {800, 600, 1300, 600, "seed"}}), nullptr);
    // Site 1 is still free and in reach, so a refusal shows that the search does not move on past
    // a grown bridge.
    level->getCaneInfo()[0].grown = true;
    EXPECT_FALSE(plantAt(1400)->canGrowCane());
}

TEST_F(SeedTest, InRiskModeThePuzzlesBridgesAreNotTheSeeds) {
    for (const char* source : {"musicTree", "button"}) {
        SCOPED_TRACE(source);
        user()->setGameMode(UserInfo::MODE_RISK);
        ASSERT_NE(startWithSites(4, {{700, 600, 1200, 600, source}}), nullptr);
        EXPECT_FALSE(plantAt(1400)->canGrowCane());
        // The level keeps running while the mode changes, so the same site is refused and then
        // accepted on the mode alone.
        user()->setGameMode(UserInfo::MODE_RUNNING);
        EXPECT_TRUE(plantAt(1400)->canGrowCane());
    }
}

TEST_F(SeedTest, AnEndWithoutItsSiteIsSkippedWithALogLine) {
    ASSERT_NE(startWithSites(4, {{3000, 600, 3500, 600, "seed"}},
                             [](engine::testing::TmxBuilder& builder) {
                                 // This end has no right partner. It lies about 412 px from the
                                 // hero, while the complete site at x 3000 is far out of reach, so
                                 // nothing is left to grow from.
                                 addObject(builder, "9", "left", 900, 600, {{"source", "seed"}});
                             }),
              nullptr);
    EXPECT_FALSE(plantAt(1400)->canGrowCane());
    EXPECT_TRUE(logCapture().contains("bridge end 9 without its site"));
}

TEST_F(SeedTest, ASeedInReachFliesToTheEndGrowsASeedBridgeAndGoes) {
    ASSERT_NE(startWithSites(4, {{700, 600, 1200, 600, "seed"}}), nullptr);
    Seed* seed = plantAt(1400);
    seed->retain();
    // The checks bracket the flight: no bridge at 0.35 s, a bridge and a seed shrunk to 0.3 by
    // 0.95 s, and the seed off the map by 1.25 s.
    stepSeconds(0.35f);
    EXPECT_TRUE(canes().empty());
    stepSeconds(0.6f);
    ASSERT_EQ(canes().size(), 1u);
    EXPECT_EQ(canes().front()->getCaneType(), "seed");
    EXPECT_EQ(canes().front()->getStart(), Vec2(700, 600));
    EXPECT_TRUE(level->getCaneInfo()[0].grown);
    EXPECT_NEAR(seed->getScale(), 0.3f, 1e-3);
    stepSeconds(0.3f);
    EXPECT_EQ(seed->getParent(), nullptr);
    seed->release();
}

TEST_F(SeedTest, ASeedOutOfReachShrinksAndFadesWithoutABridge) {
    // A seed at 600 needs a right end, and (1700, 600) is about 806 px from the hero. The left end
    // is only 500 px away but lies on the wrong side to count.
    ASSERT_NE(startWithSites(4, {{700, 600, 1700, 600, "seed"}}), nullptr);
    Seed* seed = plantAt(600);
    seed->retain();
    stepSeconds(0.9f);
    EXPECT_EQ(seed->getParent(), nullptr);
    EXPECT_TRUE(canes().empty());
    seed->release();
}
