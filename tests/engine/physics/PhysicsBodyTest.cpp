/*
 * Checks how physics bodies are built and how their switches act in a stepped world. A table of
 * factories fixes the type, shape count and mass for each kind, and bad arguments must give null
 * with one log line. The remaining tests attach bodies to nodes, advance the simulation and read
 * the result from node positions and rotations. The last one changes a body's type from within a
 * contact callback, while the world is locked.
 */
#include <cmath>
#include <functional>
#include <ostream>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

class PhysicsBodyTest : public PhysicsTest {};

// One factory with what it should build. The body is made inside the test through make, not when
// the table is initialised, and mass is ignored for rows that are not dynamic.
struct ShapeCase {
    const char* name;
    std::function<PhysicsBody*()> make;
    bool dynamic;
    size_t shapes;
    float mass;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

const Vec2 kChain[] = {Vec2(0, 0), Vec2(100, 0), Vec2(200, 50), Vec2(300, 50)};

class PhysicsBodyShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsBodyShapeTest, KindDecidesTypeShapesAndMass) {
    const ShapeCase& c = GetParam();
    PhysicsBody* body = c.make();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->isDynamic(), c.dynamic);
    EXPECT_EQ(body->getShapes().size(), c.shapes);
    EXPECT_EQ(body->getFirstShape()->getBody(), body);
    if (c.dynamic) {
        // The tolerance scales with the mass, since a float near 1920000 cannot be held to a small
        // absolute error.
        EXPECT_NEAR(body->getMass(), c.mass, c.mass * 1e-5f);
    }
}

// Mass is density times area: 40 * 30 * 2 is 2400, and 80 * 240 * 100 is 1920000. The circle gives
// no material, so its row relies on a default density of 0.1. Edge boxes have one shape per side,
// and an open chain has one fewer than its points, so four points give 3.
const ShapeCase kShapeCases[] = {
    {"box", [] { return PhysicsBody::createBox(Size(40, 30), PhysicsMaterial(2, 0, 1)); }, true, 1, 2400},
    {"offset_box", [] { return PhysicsBody::createBox(Size(80, 240), PhysicsMaterial(100, 0, 1), Vec2(0, 120)); }, true,
     1, 1920000},
    {"circle", [] { return PhysicsBody::createCircle(10); }, true, 1, 0.1f * static_cast<float>(M_PI) * 100},
    {"edge_box", [] { return PhysicsBody::createEdgeBox(Size(100, 50), kFloorMaterial); }, false, 4, 0},
    {"edge_segment", [] { return PhysicsBody::createEdgeSegment(Vec2(0, 0), Vec2(10, 10)); }, false, 1, 0},
    {"open_edge_chain", [] { return PhysicsBody::createEdgeChain(kChain, 4, kFloorMaterial); }, false, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsBodyShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST_F(PhysicsBodyTest, MalformedShapesAreRefusedWithALogLine) {
    const std::function<PhysicsBody*()> malformed[] = {
        [] { return PhysicsBody::createBox(Size(0, 10)); },
        [] { return PhysicsBody::createCircle(-1); },
        [] { return PhysicsBody::createEdgeBox(Size(10, 10), PhysicsMaterial(), -1); },
        [] { return PhysicsBody::createEdgeChain(kChain, 1); },
        [] { return PhysicsBody::createEdgeChain(nullptr, 4); },
    };
    for (const auto& make : malformed) {
        // Cleared for each factory, so the count of one belongs to that call alone.
        logCapture().clear();
        EXPECT_EQ(make(), nullptr);
        EXPECT_EQ(logCapture().lines().size(), 1u);
    }
}

TEST_F(PhysicsBodyTest, RotationLockKeepsABoxUprightOnASlope) {
    // The slope rises 1 for every 2 across. Each box starts with its centre 100 above the line: at
    // x = -200 the surface is at -100, and at x = 200 it is at 100.
    addBodyNode(PhysicsBody::createEdgeSegment(Vec2(-400, -200), Vec2(400, 200), kFloorMaterial), Vec2(0, 0));
    PhysicsBody* locked = PhysicsBody::createBox(Size(40, 40), kStoneMaterial);
    const float moment = locked->getMoment();
    EXPECT_TRUE(std::isfinite(moment));
    locked->setRotationEnable(false);
    // An infinite moment means no torque can turn the body. The finite value is kept aside and
    // returns when rotation is enabled again.
    EXPECT_TRUE(std::isinf(locked->getMoment()));
    Node* upright = addBodyNode(locked, Vec2(-200, 0));
    Node* free = addBodyNode(PhysicsBody::createBox(Size(40, 40), kStoneMaterial), Vec2(200, 200));

    stepSeconds(1);

    EXPECT_FLOAT_EQ(upright->getRotation(), 0);
    EXPECT_GT(std::fabs(free->getRotation()), 10);
    locked->setRotationEnable(true);
    EXPECT_FLOAT_EQ(locked->getMoment(), moment);
}

TEST_F(PhysicsBodyTest, TypeAndGravitySwitches) {
    Node* floating = addBodyNode(PhysicsBody::createBox(Size(20, 20)), Vec2(100, 500));
    floating->getPhysicsBody()->setGravityEnable(false);
    Node* pinned = addBodyNode(PhysicsBody::createBox(Size(20, 20)), Vec2(200, 500));
    pinned->getPhysicsBody()->setDynamic(false);
    // Set after the body stopped being dynamic, so the velocity must neither move it nor be
    // readable later.
    pinned->getPhysicsBody()->setVelocity(Vec2(100, 100));
    Node* dropped = addBodyNode(PhysicsBody::createEdgeBox(Size(20, 20)), Vec2(300, 500));
    // Edge bodies start out static; this makes one fall.
    dropped->getPhysicsBody()->setDynamic(true);

    stepFrames(30);

    EXPECT_EQ(floating->getPosition(), Vec2(100, 500));
    EXPECT_EQ(pinned->getPosition(), Vec2(200, 500));
    EXPECT_EQ(pinned->getPhysicsBody()->getVelocity(), Vec2::ZERO);
    EXPECT_LT(dropped->getPositionY(), 450);
}

TEST_F(PhysicsBodyTest, TypeChangeInsideACallbackWaitsForTheStepEnd) {
    Node* floor = addFloor(100);
    floor->getPhysicsBody()->setContactTestBitmask(1);
    PhysicsBody* body = PhysicsBody::createBox(Size(40, 40), kStoneMaterial);
    // Both bodies need matching contact test masks, or onContactBegin would not be called.
    body->setContactTestBitmask(1);
    Node* box = addBodyNode(body, Vec2(0, 300));
    addListener()->onContactBegin = [body](PhysicsContact&) {
        body->setDynamic(false);
        // The callback runs in the middle of a step, when the world cannot take the change at
        // once.
        EXPECT_TRUE(body->getWorld()->isLocked());
        return true;
    };

    stepSeconds(1);

    EXPECT_FALSE(body->isDynamic());
    EXPECT_EQ(body->getVelocity(), Vec2::ZERO);
    // Frozen within a sub-step's fall of the floor, and no longer written back.
    const float y = box->getPositionY();
    // The floor is at 100 and half the box is 20, so resting contact would put the centre at 120.
    EXPECT_GT(y, 120);
    EXPECT_LT(y, 131);
    stepFrames(10);
    EXPECT_EQ(box->getPositionY(), y);
}

}  // namespace
}  // namespace physics_test
