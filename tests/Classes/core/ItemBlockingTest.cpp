/*
 * Checks the geometry helpers of Global that decide whether a body may move, stands on a floor, or
 * has left the screen. Most tests build an empty level, place blocks or floors at chosen distances
 * from a body, and compare a step that just reaches with one half a pixel shorter. The four
 * directions share one table of function pointers, so the same test bodies cover them all. The
 * last two tests need no level and check plain rectangle and line arithmetic.
 */
#include <string>
#include <vector>

#include "TileLevelTest.h"
#include "core/Global.h"
#include "hero/Cat.h"
#include "scene/Director.h"
#include "tilemap/TileMap.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

using BlockTest = bool (*)(const Node*, float);

// Every body below has this box: x 1000 to 1100, y 400 to 500.
const Rect kBody(1000, 400, 100, 100);

// The pointer type in test also picks the overload: isItemBlockedDown has a second form that takes
// a map and a rectangle, and only the node form fits BlockTest.
struct Direction {
    const char* name;
    BlockTest test;
    // A block with an edge where the probes of the reaching step land.
    Rect block;
    float reach;
    float shortOf;
};
// Each reach equals the gap between kBody and the near edge of its block: right 1120 - 1100 = 20,
// left 1000 - 880 = 120, up 520 - 500 = 20, down 400 - 380 = 20. Moving a block means changing
// both distances with it.
const Direction kDirections[] = {
    {"right", &Global::isItemBlockedRight, Rect(1120, 300, 100, 300), 20, 19.5f},
    {"left", &Global::isItemBlockedLeft, Rect(780, 300, 100, 300), 120, 119.5f},
    {"up", &Global::isItemBlockedUp, Rect(900, 520, 300, 50), 20, 19.5f},
    {"down", &Global::isItemBlockedDown, Rect(900, 330, 300, 50), 20, 19.5f},
};

constexpr int kFloorTag = 1;
constexpr int kStoneTag = 2;

}  // namespace

class ItemBlockingTest : public TileLevelTest {
protected:
    // 3000 x 1000 px of empty tiles.
    MapLayer* makeOpenLevel() { return makeLevel(1, emptyRows(30, 10)); }
};

TEST_F(ItemBlockingTest, FloorsAndStonesBlockAStepFromTheEdgeItsProbesReach) {
    for (int tag : {kFloorTag, kStoneTag}) {
        for (const Direction& direction : kDirections) {
            SCOPED_TRACE(std::string(direction.name) + ", block tag " + std::to_string(tag));
            // A fresh level for each direction keeps earlier blocks from answering for the one
            // being tested.
            MapLayer* level = makeOpenLevel();
            ASSERT_NE(level, nullptr);
            addBlock(level, direction.block, tag);
            const Node* body = addBody(level, kBody);
            // Touching is enough: a step that ends exactly on the block's edge is blocked, and one
            // that stops 0.5 px before it isn't.
            EXPECT_TRUE(direction.test(body, direction.reach));
            EXPECT_FALSE(direction.test(body, direction.shortOf));
        }
    }
}

TEST_F(ItemBlockingTest, ABodyWhoseCentreIsInsideABlockIsNeverBlocked) {
    MapLayer* level = makeOpenLevel();
    ASSERT_NE(level, nullptr);
    for (const Direction& direction : kDirections) {
        addBlock(level, direction.block);
    }
    // This stone covers x 1040 to 1060 and y 440 to 460, around the body's centre at (1050, 450).
    // The four blocks added above would each stop the step by themselves, so a false result comes
    // from the stone.
    addBlock(level, Rect(1040, 440, 20, 20), kStoneTag);
    const Node* body = addBody(level, kBody);
    for (const Direction& direction : kDirections) {
        SCOPED_TRACE(direction.name);
        EXPECT_FALSE(direction.test(body, direction.reach));
    }
}

TEST_F(ItemBlockingTest, TheHeroFallsOnlyOntoBlocksUnderItsFeet) {
    MapLayer* level = makeOpenLevel();
    ASSERT_NE(level, nullptr);
    Cat* hero = level->getCat();
    ASSERT_NE(hero, nullptr);
    // Feet from x 960 to 1040, the body from 930 to 1070.
    hero->setPosition(1000, 400);
    // Its top is at 380, within the 30 px fall from 400. It starts at x 1045, which is under the
    // body's edge at 1070 but beyond the feet, which end at 1040.
    addBlock(level, Rect(1045, 350, 55, 30));
    EXPECT_FALSE(Global::isItemBlockedDown(hero, 30));
    // At the same height, but from x 990 to 1010, so it lies between the feet. It is only 20 px
    // wide and must still be found.
    addBlock(level, Rect(990, 350, 20, 30));
    EXPECT_TRUE(Global::isItemBlockedDown(hero, 30));
}

TEST_F(ItemBlockingTest, NodesOutsideALevelAreNeverBlocked) {
    MapLayer* level = makeOpenLevel();
    ASSERT_NE(level, nullptr);
    for (const Direction& direction : kDirections) {
        addBlock(level, direction.block);
    }
    Node* stray = Node::create();
    stray->setContentSize(kBody.size);
    stray->setPosition(kBody.origin);
    // The stray has the size and position of kBody, with blocks in reach on four sides. Only its
    // place outside the level's map explains why it isn't blocked.
    scene()->addChild(stray);
    for (const Direction& direction : kDirections) {
        SCOPED_TRACE(direction.name);
        EXPECT_FALSE(direction.test(stray, direction.reach));
        EXPECT_FALSE(direction.test(nullptr, direction.reach));
    }
    EXPECT_FALSE(Global::isCatIntersectFloor(level->getMap(), stray));
    EXPECT_FALSE(Global::isCatIntersectFloor(level->getMap(), nullptr));
    // The rectangle form must also accept a missing map and report no block.
    EXPECT_FALSE(Global::isItemBlockedDown(nullptr, kBody, 20));
}

TEST_F(ItemBlockingTest, IsCatIntersectFloorNeedsAFloor30PxInsideTheBox) {
    struct Case {
        const char* name;
        Rect block;
        int tag;
        bool stuck;
    };
    // The body spans x 1000 to 1200 and y 400 to 600.
    const Case cases[] = {
        {"29 px from the right", Rect(1171, 400, 300, 200), kFloorTag, false},
        {"30 px from the right", Rect(1170, 400, 300, 200), kFloorTag, true},
        {"30 px from below", Rect(1000, 130, 200, 300), kFloorTag, true},
        {"a stone deep inside", Rect(1100, 400, 300, 200), kStoneTag, false},
    };
    // The body's right edge is at 1200, so a block from 1171 goes in 29 px and one from 1170 goes
    // in 30, which is the first depth that counts. From below, a top at 430 is 30 px above the
    // body's bottom at 400. The stone goes in 100 px and still doesn't count, because only floors
    // do.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapLayer* level = makeOpenLevel();
        ASSERT_NE(level, nullptr);
        addBlock(level, c.block, c.tag);
        const Node* body = addBody(level, Rect(1000, 400, 200, 200));
        EXPECT_EQ(Global::isCatIntersectFloor(level->getMap(), body), c.stuck);
    }
}

TEST_F(ItemBlockingTest, ARectangleMovedDownMeetsABlockItTouches) {
    MapLayer* level = makeOpenLevel();
    ASSERT_NE(level, nullptr);
    addBlock(level, Rect(900, 330, 300, 50));
    // Moved down by 20, the bottom of kBody goes from 400 to 380 and just touches the block's top.
    // At 19.5 it stops at 380.5.
    EXPECT_TRUE(Global::isItemBlockedDown(level->getMap(), kBody, 20));
    EXPECT_FALSE(Global::isItemBlockedDown(level->getMap(), kBody, 19.5f));
}

TEST_F(ItemBlockingTest, ABodyStandsOnAFloorJustUnderIt) {
    struct Case {
        int tag;
        float floorTop;
        bool stands;
    };
    // The body's bottom is at 400. With tag 0 the floor's top may lie up to 2 px below it, down to
    // 398, while with tag 25 the limit is 60 px, down to 340.
    const Case cases[] = {
        {0, 398, true}, {0, 397.5f, false}, {25, 398, true}, {25, 340, true}, {25, 339.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag) + ", floor top " + std::to_string(c.floorTop));
        MapLayer* level = makeOpenLevel();
        ASSERT_NE(level, nullptr);
        // The floor's bottom stays at 300 and its height sets the top: a top of 398 needs a height
        // of 98.
        const Node* floor = addBody(level, Rect(900, 300, 300, c.floorTop - 300));
        const Node* body = addBody(level, kBody, c.tag);
        EXPECT_EQ(Global::isFloorBlockedDown(body, floor), c.stands);
    }
    EXPECT_FALSE(Global::isFloorBlockedDown(nullptr, nullptr));
}

TEST_F(ItemBlockingTest, IsCatBlockedUpLiftsTheBodyOntoTheFloorsTop) {
    struct Case {
        float floorTop;
        float lift;
    };
    // The lift is the floor's top minus the body's bottom at 400, plus 0.1 to leave the body just
    // clear of the floor: 410 - 400 + 0.1 = 10.1. A floor that ends 1 px below the body gives no
    // lift.
    for (const Case& c : {Case{400, 0.1f}, Case{410, 10.1f}, Case{399, 0}}) {
        SCOPED_TRACE("floor top " + std::to_string(c.floorTop));
        MapLayer* level = makeOpenLevel();
        ASSERT_NE(level, nullptr);
        const Node* floor = addBody(level, Rect(900, 300, 300, c.floorTop - 300));
        const Node* body = addBody(level, kBody);
        EXPECT_NEAR(Global::isCatBlockedUp(body, floor), c.lift, 1e-4);
    }
    EXPECT_EQ(Global::isCatBlockedUp(nullptr, nullptr), 0);
}

TEST_F(ItemBlockingTest, AShotIsOutOfTheWindowWhenNoCornerOfItsBoxIsOnTheScreen) {
    engine::Director::getInstance()->setDesignSize(Size(2048, 1536));
    MapLayer* level = makeOpenLevel();
    ASSERT_NE(level, nullptr);
    // The camera has scrolled 3000 px: map x 3000 is the screen's left edge.
    level->getMap()->setPosition(-3000, 0);
    struct Case {
        const char* name;
        Rect box;
        bool out;
    };
    // On the map the screen covers x 3000 to 5048 and y 0 to 1536, edges included. The box from
    // (2950, -40) has its top right corner at (3050, 60), so it is visible. The last box is larger
    // than the screen and has no corner on it, so it counts as out even though it covers the whole
    // view.
    const Case cases[] = {
        {"inside", Rect(3100, 100, 50, 50), false},
        {"one corner inside", Rect(2950, -40, 100, 100), false},
        {"a corner on the top right corner", Rect(5048, 1536, 10, 10), false},
        {"left of the screen", Rect(2800, 100, 100, 100), true},
        {"covering the screen", Rect(2900, -100, 2300, 1800), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Global::isOutOfWindow(addBody(level, c.box)), c.out);
    }
    // No node gives false, so a caller that removes shots on true won't act on a null one.
    EXPECT_FALSE(Global::isOutOfWindow(nullptr));
}

TEST_F(ItemBlockingTest, RectIntersectsLineOnlyWhenTheSegmentCrossesAnEdge) {
    const Rect rect(100, 100, 200, 100);
    struct Case {
        const char* name;
        Vec2 a;
        Vec2 b;
        bool crosses;
    };
    // The rectangle covers x 100 to 300 and y 100 to 200. Only its four edges are tested, so a
    // segment wholly inside gives false; callers can't use this to ask whether a point or segment
    // is contained. Ending exactly on an edge counts as crossing.
    const Case cases[] = {
        {"into the left edge", Vec2(50, 150), Vec2(150, 150), true},
        {"through both sides", Vec2(0, 150), Vec2(400, 150), true},
        {"up through the bottom", Vec2(200, 50), Vec2(200, 150), true},
        {"ending on the top edge", Vec2(200, 250), Vec2(200, 200), true},
        {"wholly inside", Vec2(150, 150), Vec2(250, 150), false},
        {"wholly outside", Vec2(0, 0), Vec2(400, 50), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Global::rectIntersectsLine(rect, c.a, c.b), c.crosses);
    }
}

TEST_F(ItemBlockingTest, PosRectIntersectsGivesTheFirstMeetingPointOtherThanTheOrigin) {
    struct Case {
        const char* name;
        Rect r1;
        Rect r2;
        Vec2 point;
    };
    // Sides are treated as endless lines: in the first case x = 100 and y = 50 meet at a point
    // that lies on neither rectangle. In the second, left and bottom meet at (0, 0), which is
    // taken as no meeting, so the search goes on to left and top at (0, 100). A result of (0, 0)
    // therefore means that nothing was found.
    const Case cases[] = {
        {"left of r1 with bottom of r2", Rect(100, 100, 200, 100), Rect(150, 50, 300, 300), Vec2(100, 50)},
        {"meeting at the origin, then left with top", Rect(0, 50, 100, 100), Rect(50, 0, 100, 100), Vec2(0, 100)},
        {"no lines at all", Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Global::posRectIntersects(c.r1, c.r2), c.point);
    }
}
