/*
 * Checks the bridges that grow between two points of a map: their size and timing, where the
 * picture is placed, what is added to the map with them and when they are removed. Some tests
 * create a bridge alone to check its arithmetic. Others start a level with a list of sites and
 * grow bridges through the level or through Cane::grow, which mark the site as grown. That mark
 * and the site's index in the list link a bridge to its level, so the order of the sites matters.
 */
#include <cmath>
#include <vector>

#include "VineTest.h"
#include "nodes/ParticleSystem.h"
#include "physics/PhysicsBody.h"

using engine::Node;
using engine::ParticleSystem;
using engine::Vec2;

namespace {

// One row per distance d: segments are d / 200 rounded down plus 2, the percentage is d over the
// full width rounded down, and the seconds are d / 800. For d = 500 that is 4 segments, 500 / 800
// = 62 percent and 0.625 seconds.
struct SizeCase {
    Vec2 start, end;
    int count;
    int percent;
    float seconds;
    float degrees;
};

// Seven sites; the plates' site 6 spans (1000, 600) to (2000, 600).
std::vector<VineTest::Site> plateSites() {
    // The plates' vine is looked up at index 6, so six other sites have to stand before it.
    std::vector<VineTest::Site> sites(6, VineTest::Site{5000, 600, 5400, 600, "seed"});
    sites.push_back({1000, 600, 2000, 600, "button"});
    return sites;
}

}  // namespace

class CaneTest : public VineTest {};

TEST_F(CaneTest, SegmentsShareAndGrowthTimeFollowTheDistance) {
    // The map id selects the segment picture, so it must be set before a bridge is created. Map 4
    // has one.
    user()->setPlayMapId(4);
    const SizeCase cases[] = {
        {Vec2(0, 0), Vec2(500, 0), 4, 62, 0.625f, 0},  {Vec2(300, 300), Vec2(300, 300), 2, 0, 0, 0},
        {Vec2(0, 0), Vec2(100, 0), 2, 25, 0.125f, 0},  {Vec2(0, 0), Vec2(1000, 1000), 9, 78, 1.7678f, 45},
        {Vec2(0, 0), Vec2(0, 700), 5, 70, 0.875f, 90},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.end.x);
        Cane* cane = Cane::create("seed", 0, c.start, c.end, 0);
        ASSERT_NE(cane, nullptr);
        EXPECT_EQ(cane->getCount(), c.count);
        EXPECT_EQ(cane->getContentSize(), engine::Size(200.0f * c.count, 90));
        EXPECT_EQ(cane->grownPercent(), c.percent);
        EXPECT_NEAR(cane->growSeconds(), c.seconds, 1e-3);
        EXPECT_NEAR(cane->getAngle() * 180 / 3.14159265f, c.degrees, 1e-3);
    }
}

TEST_F(CaneTest, AMapWithoutASegmentPictureMakesNoBridge) {
    user()->setPlayMapId(11);
    EXPECT_EQ(Cane::create("seed", 0, Vec2(0, 0), Vec2(500, 0), 0), nullptr);
}

// The shift along the line is (W - d) / 2 whichever way the bridge runs, upright ones too.
TEST_F(CaneTest, AdjustmentPutsThePicturesLeftEdgeAtTheStart) {
    user()->setPlayMapId(4);
    struct Case {
        Vec2 start, end, before, after;
    };
    // Each start position is the middle of the line lowered by 45, half the picture's height. For
    // d = 1000 the picture is 1400 wide and the shift is 200, to the right or left with the
    // direction; for d = 700 it is 1000 wide and the shift is 150 upwards.
    const Case cases[] = {
        {Vec2(1000, 600), Vec2(2000, 600), Vec2(1500, 555), Vec2(1700, 555)},
        {Vec2(2000, 600), Vec2(1000, 600), Vec2(1500, 555), Vec2(1300, 555)},
        {Vec2(500, 0), Vec2(500, 700), Vec2(500, 305), Vec2(500, 455)},
    };
    for (const Case& c : cases) {
        Cane* cane = Cane::create("button", 6, c.start, c.end, 0);
        ASSERT_NE(cane, nullptr);
        cane->setPosition(c.before);
        cane->adjustPosition();
        EXPECT_NEAR(cane->getPositionX(), c.after.x, 1e-2);
        EXPECT_NEAR(cane->getPositionY(), c.after.y, 1e-2);
    }
}

TEST_F(CaneTest, ThePlatesVineGrowsTowardTheHerosFacingWithTrailsAndAWalkingLine) {
    ASSERT_NE(startWithSites(4, plateSites()), nullptr);
    hero->setDir(Cat::DIR_RIGHT);
    level->growCane();

    ASSERT_EQ(canes().size(), 1u);
    Cane* cane = canes().front();
    EXPECT_EQ(cane->getCaneType(), "button");
    EXPECT_EQ(cane->getLocalZOrder(), 6);
    EXPECT_EQ(cane->getStart(), Vec2(1000, 600));
    EXPECT_EQ(cane->getDir(), 0);
    EXPECT_EQ(cane->getCount(), 7);
    // The picture is 1400 wide, so a centre at 1700 puts its left edge at 1000, the start of the
    // line.
    EXPECT_NEAR(cane->getPositionX(), 1700, 1e-2);
    EXPECT_NEAR(cane->getPositionY(), 555, 1e-2);
    EXPECT_NEAR(cane->getRotation(), 0, 1e-3);
    EXPECT_EQ(cane->getType(), engine::ProgressTimer::Type::BAR);
    // The bar is revealed from its left edge and along x only, so the vine appears to grow out of
    // its start.
    EXPECT_EQ(cane->getMidpoint(), Vec2(0, 0.5f));
    EXPECT_EQ(cane->getBarChangeRate(), Vec2(1, 0));
    EXPECT_TRUE(level->getCaneInfo()[6].grown);

    Node* support = cane->getSupport();
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->getTag(), 1);
    EXPECT_EQ(support->getLocalZOrder(), 10);
    ASSERT_NE(support->getPhysicsBody(), nullptr);
    // The support is a static body, so it stays in place under whatever stands on it.
    EXPECT_FALSE(support->getPhysicsBody()->isDynamic());
    EXPECT_EQ(support->getPhysicsBody()->getContactTestBitmask(), 16);

    // The trails are children of the map and not of the bridge, so they are picked out there by
    // type.
    std::vector<ParticleSystem*> trails;
    for (Node* child : level->getMap()->getChildren()) {
        if (auto* trail = dynamic_cast<ParticleSystem*>(child)) {
            trails.push_back(trail);
        }
    }
    ASSERT_EQ(trails.size(), 2u);
    // Growing 1000 units takes 1.25 seconds, so the vine is finished. It stops at 71 percent, 1000
    // / 1400 rounded down, because the rest of the picture reaches past the end point.
    stepSeconds(1.3f);
    EXPECT_FLOAT_EQ(cane->getPercentage(), 71);
    // One trail stays at the start while the other has travelled to the end.
    EXPECT_EQ(trails[0]->getPosition(), Vec2(1000, 555));
    EXPECT_NEAR(trails[1]->getPositionX(), 2000, 1e-2);
    EXPECT_NEAR(trails[1]->getPositionY(), 555, 1e-2);

    hero->setPosition(1500, 600);
    EXPECT_TRUE(level->isCatOnBridge());

    // The site is already marked as grown, so a second call adds no bridge.
    level->growCane();
    EXPECT_EQ(canes().size(), 1u);
}

TEST_F(CaneTest, FacingLeftTheVineGrowsFromTheRightEnd) {
    ASSERT_NE(startWithSites(4, plateSites()), nullptr);
    hero->setDir(Cat::DIR_LEFT);
    level->growCane();
    ASSERT_EQ(canes().size(), 1u);
    Cane* cane = canes().front();
    // Facing left swaps the two ends, and the half turn and the shift follow: 1500 - 200 = 1300.
    EXPECT_EQ(cane->getStart(), Vec2(2000, 600));
    EXPECT_EQ(cane->getEnd(), Vec2(1000, 600));
    EXPECT_EQ(cane->getDir(), 1);
    EXPECT_NEAR(cane->getRotation(), -180, 1e-3);
    EXPECT_NEAR(cane->getPositionX(), 1300, 1e-2);
}

TEST_F(CaneTest, ARisingSiteTurnsTheVineBy45Degrees) {
    std::vector<Site> sites(6, Site{5000, 600, 5400, 600, "seed"});
    sites.push_back({0, 300, 1000, 1300, "button"});
    ASSERT_NE(startWithSites(4, sites), nullptr);
    level->growCane();
    ASSERT_EQ(canes().size(), 1u);
    // Node rotation counts clockwise, so a line rising to the right has a negative angle. The
    // hero's facing is not set here; the value relies on him starting out facing right.
    EXPECT_NEAR(canes().front()->getRotation(), -45, 1e-3);
    EXPECT_NEAR(canes().front()->growSeconds(), 1.768f, 1e-3);
}

TEST_F(CaneTest, AMissingSiteGrowsNothingAndSaysSo) {
    // The only site has index 0, so index 6 does not exist. The level logs this and grows nothing.
    ASSERT_NE(startWithSites(4, {{1000, 600, 2000, 600, "button"}}), nullptr);
    level->growCane();
    EXPECT_TRUE(canes().empty());
    EXPECT_TRUE(logCapture().contains("no bridge site 6"));

    // Indices past the end of the list and below zero both give null and leave no bridge behind.
    EXPECT_EQ(Cane::grow(level, "seed", 3, Vec2(0, 0), Vec2(100, 0), 0), nullptr);
    EXPECT_EQ(Cane::grow(level, "seed", -1, Vec2(0, 0), Vec2(100, 0), 0), nullptr);
    EXPECT_TRUE(canes().empty());
}

TEST_F(CaneTest, ASeedBridgeFarOffScreenGoesOnceAndFreesItsSite) {
    ASSERT_NE(startWithSites(4, {{1000, 600, 1500, 600, "seed"}, {3000, 600, 3500, 600, "musicTree"}}), nullptr);
    Cane* seedCane = Cane::grow(level, "seed", 0, Vec2(1000, 600), Vec2(1500, 600), 0);
    Cane* treeCane = Cane::grow(level, "musicTree", 1, Vec2(3000, 600), Vec2(3500, 600), 0);
    ASSERT_NE(seedCane, nullptr);
    ASSERT_NE(treeCane, nullptr);
    const int childrenBefore = static_cast<int>(level->getMap()->getChildrenCount());
    // Keeps the bridge alive after the map drops it, so that its parent can still be read. The
    // release below balances it.
    seedCane->retain();

    // The seed bridge stands at x 1400 of the map; it goes once its screen x is at most -800.
    level->getMap()->setPositionX(-1400 - 799);
    stepFrames(2);
    EXPECT_EQ(seedCane->getParent(), level->getMap());
    level->getMap()->setPositionX(-1400 - 800);
    stepFrames(3);
    EXPECT_EQ(seedCane->getParent(), nullptr);
    EXPECT_FALSE(level->getCaneInfo()[0].grown);
    EXPECT_TRUE(level->getCaneInfo()[1].grown);
    EXPECT_EQ(treeCane->getParent(), level->getMap());
    // The bridge, its two trails and its walking line.
    EXPECT_EQ(static_cast<int>(level->getMap()->getChildrenCount()), childrenBefore - 4);
    seedCane->release();

    // The other bridge is now far beyond the same limit and still stays, so only the seed type is
    // removed by distance.
    level->getMap()->setPositionX(-10000);
    stepFrames(2);
    EXPECT_EQ(treeCane->getParent(), level->getMap());
}

TEST_F(CaneTest, ASeedBridgeGrownLeftwardGoesPastTheRightOfTheScreen) {
    ASSERT_NE(startWithSites(4, {{1000, 600, 1500, 600, "seed"}}), nullptr);
    // The line's middle is 1250 and the picture is 800 wide for 500 units, so the leftward shift
    // of 150 puts the bridge at 1100.
    Cane* cane = Cane::grow(level, "seed", 0, Vec2(1500, 600), Vec2(1000, 600), 1);
    ASSERT_NE(cane, nullptr);
    // At x 1100 of the map; it goes once its screen x reaches 2048 + 800.
    level->getMap()->setPositionX(2848 - 1100 - 1);
    stepFrames(2);
    EXPECT_TRUE(level->getCaneInfo()[0].grown);
    // Screen x is now exactly 2848. The bridge was not retained, so from here on the test looks
    // only at the site's mark and the list, not at the pointer.
    level->getMap()->setPositionX(2848 - 1100);
    stepFrames(3);
    EXPECT_FALSE(level->getCaneInfo()[0].grown);
    EXPECT_TRUE(canes().empty());
}
