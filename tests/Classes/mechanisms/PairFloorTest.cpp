/*
 * Checks the two kinds of paired platforms, those circling a common centre and those moving up or
 * down with a jump at the end. Both are built from the same map objects, and the group's name
 * decides which pair appears. One test lets the frame loop move the pair; the others call move()
 * for one platform, so that a single step can be measured exactly.
 */
#include <cmath>
#include <string>

#include "MechanismTest.h"
#include "mechanisms/CircleFloor.h"
#include "mechanisms/LineFloor.h"

using engine::Sprite;
using engine::Vec2;
using engine::testing::TmxBuilder;

namespace {

const float kPi = 3.141592f;

}  // namespace

// Circling and rising pairs of map 4; their platforms start from (1150, 450) and (1750, 450).
class PairFloorTest : public MechanismTest {
protected:
    void startWithPair(const std::string& group, const std::string& dir = "up") {
        startLevel(4, [&group, &dir](TmxBuilder& builder) {
            // The info object and both floors share the name 1. Each floor is 300 x 100, so its
            // corner at (1000, 400) puts the centre at (1150, 450).
            builder.objectGroup(group);
            addObject(builder, "1", "floorInfo", 0, 0,
                      {{"startGidX", "0"},
                       {"endGidX", "50"},
                       {"path", "floor.png"},
                       {"floorWidth", "300"},
                       {"floorHeight", "100"},
                       {"startY", "400"},
                       {"endY", "1400"},
                       {"dir", dir}});
            addObject(builder, "1", "floor", 1000, 400);
            addObject(builder, "1", "floor", 1600, 400);
        });
    }
};

TEST_F(PairFloorTest, CirclingPlatformsStayOppositeAndTheirAnglesWrapIntoOneTurn) {
    startWithPair("circleFloor");
    auto* pair = childOf<CircleFloor>();
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->getCentre(), Vec2(1450, 450));
    EXPECT_FLOAT_EQ(pair->getRadius(), 300);
    EXPECT_GE(pair->getAngularSpeed(), 0.4f);
    EXPECT_LT(pair->getAngularSpeed(), 0.5f);
    // 30 s at 0.4 radians per second or more is at least 12 radians, nearly two turns, so the
    // angles must wrap on the way.
    for (int frame = 0; frame < 30 * 60; frame += 7) {
        stepFrames(7);
        // Opposite points of a circle add up to twice its centre, whatever the angle.
        const Vec2 sum = pair->getFirstFloor()->getPosition() + pair->getSecondFloor()->getPosition();
        EXPECT_NEAR(sum.x, 2 * 1450, 0.01f);
        EXPECT_NEAR(sum.y, 2 * 450, 0.01f);
        for (float angle : {pair->getFirstAngle(), pair->getSecondAngle()}) {
            EXPECT_GE(angle, -kPi - kMargin);
            EXPECT_LT(angle, kPi);
        }
    }
}

TEST_F(PairFloorTest, ACirclingPlatformCarriesItsRiderByTheExactStep) {
    startWithPair("circleFloor");
    auto* pair = childOf<CircleFloor>();
    ASSERT_NE(pair, nullptr);
    Sprite* floor = pair->getSecondFloor();
    stepFrames(1);
    standOn(floor);
    for (int frame = 0; frame < 20; ++frame) {
        const Vec2 floorBefore = floor->getPosition();
        const float heroBefore = hero->getPositionX();
        // No frame runs inside the loop, so the hero's shift comes from this one step.
        pair->addOnFloorBlock(floor);
        pair->move(hero, floor, kFrame);
        EXPECT_NEAR(hero->getPositionX() - heroBefore, floor->getPositionX() - floorBefore.x, kMargin);
        const float gap = floor->getPositionY() > floorBefore.y ? 0.2f : 0.1f;
        EXPECT_NEAR(bottom(hero) - top(floor), gap, kMargin);
    }
}

TEST_F(PairFloorTest, RisingAndSinkingPlatformsJumpBackBeyondTheOtherEndWithoutTheirRiders) {
    struct {
        const char* dir;
        float wrapAt;
        float reentry;
        // Going up, a platform at 1200 reappears at -300 and otherwise rises 3.33 px a frame;
        // going down, one at 400 reappears at 1900 and otherwise sinks 2.5 px.
        float step;
    } cases[] = {{"up", 1400 - 200, 400 - 700, 200.0f / 60}, {"down", 400, 1400 + 500, -150.0f / 60}};
    for (const auto& c : cases) {
        startWithPair("lineFloor", c.dir);
        auto* pair = childOf<LineFloor>();
        ASSERT_NE(pair, nullptr);
        Sprite* floor = pair->getFirstFloor();
        floor->setPositionY(800);
        pair->move(hero, floor, kFrame);
        EXPECT_NEAR(floor->getPositionY(), 800 + c.step, kMargin) << c.dir;

        floor->setPositionY(c.wrapAt);
        standOn(floor);
        const Vec2 heroAt = hero->getPosition();
        pair->addOnFloorBlock(floor);
        pair->move(hero, floor, kFrame);
        EXPECT_FLOAT_EQ(floor->getPositionY(), c.reentry) << c.dir;
        // The rider was registered just before the jump, yet must stay where the platform left
        // him.
        EXPECT_EQ(hero->getPosition(), heroAt) << c.dir;
        EXPECT_EQ(pair->getSecondFloor()->getPosition(), Vec2(1750, 450)) << c.dir;
        // An empty scene replaces this case's level before the next one starts.
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}
