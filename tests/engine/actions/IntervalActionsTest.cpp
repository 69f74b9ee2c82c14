/*
 * Checks single actions that change one property of a node over time, at their halfway point and
 * at their end, and the two back easings at four points of their curves. A table gives each kind a
 * start state, a factory and two expected states; apply sets the start, stateOf reads the node
 * back and expectState compares. Separate tests cover moves that run together, outside changes
 * during a move, and what is left when an action is stopped early.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/Blink.h"
#include "actions/EaseBackIn.h"
#include "actions/EaseBackOut.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/FadeTo.h"
#include "actions/JumpBy.h"
#include "actions/JumpTo.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleBy.h"
#include "actions/ScaleTo.h"
#include "actions/TintBy.h"
#include "actions/TintTo.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testing/EngineTest.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 64;

// The defaults are those of a new node, so an empty initializer in a table means untouched, and a
// case names just the values that differ.
struct NodeState {
    Vec2 position;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
};

NodeState stateOf(const Node* node) {
    // Filled by position, so this order has to follow the order of the fields.
    return {node->getPosition(), node->getScaleX(),  node->getScaleY(),
            node->getRotation(), node->getOpacity(), node->getColor()};
}

void apply(Node* node, const NodeState& state) {
    node->setPosition(state.position);
    node->setScale(state.scaleX, state.scaleY);
    node->setRotation(state.rotation);
    node->setOpacity(state.opacity);
    node->setColor(state.color);
}

// Angles are compared as they are, not modulo 360: 370 and 10 count as different. The trace puts
// the case name on each failure in here.
void expectState(const NodeState& actual, const NodeState& expected, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-3);
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-3);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-5);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-5);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3);
    // Exact, so halves must round up: FadeOut is at 127.5 halfway and has to show 128.
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.color, expected.color);
}

}  // namespace

class IntervalActionsTest : public engine::testing::EngineTest {
protected:
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_F(IntervalActionsTest, ConcurrentMovesAddUp) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, Vec2(64, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 32)));
    // Its way is worked out from the start at 0, so it adds -16 over a quarter second. It doesn't
    // pull the node to -16, because the other two moves add 32 and 16 in the same time.
    node->runAction(MoveTo::create(0.25f, Vec2(-16, 0)));
    stepFrames(16, kStep);
    EXPECT_EQ(node->getPosition(), Vec2(32 - 16, 16));
    stepFrames(16, kStep);
    EXPECT_EQ(node->getPosition(), Vec2(64 - 16, 32));
}

TEST_F(IntervalActionsTest, MovesKeepPositionChangesMadeBetweenFrames) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, Vec2(64, 0)));
    node->runAction(JumpBy::create(0.5f, Vec2(0, 0), 10, 1));
    stepFrames(16, kStep);
    EXPECT_EQ(node->getPosition(), Vec2(32, 10));
    // The actions must go on from the new place. In the second half the move adds its other 32 and
    // the jump comes down by 10 from its peak, which gives 132 and 40.
    node->setPosition(100, 50);
    stepFrames(16, kStep);
    EXPECT_EQ(node->getPosition(), Vec2(132, 40));
}

// Each kind from a given start state: where it is halfway and where it ends.
TEST_F(IntervalActionsTest, KindsGoFromTheirStartToTheirEnd) {
    struct Case {
        std::string name;
        NodeState start;
        std::function<FiniteTimeAction*()> make;
        NodeState half;
        NodeState end;
    };
    // Builds a state from the defaults plus the given changes, which keeps each table row down to
    // what matters in it.
    auto with = [](std::function<void(NodeState&)> change) {
        NodeState state;
        change(state);
        return state;
    };
    // RotateTo takes the shorter way and leaves the angle unnormalized: from 350 to 10 it adds 20
    // and ends at 370, and from 730, which is the same direction as 10, it goes back by 10 to 720.
    // RotateBy turns the full amount. TintBy clamps each channel: 230 + 50 stops at 255 and 10 -
    // 40 at 0.
    const std::vector<Case> cases = {
        {"JumpBy",
         {},
         [] { return JumpBy::create(0.5f, Vec2(64, 0), 20, 2); },
         with([](NodeState& s) { s.position = Vec2(32, 0); }),
         with([](NodeState& s) { s.position = Vec2(64, 0); })},
        {"JumpTo", with([](NodeState& s) { s.position = Vec2(10, 10); }),
         [] { return JumpTo::create(0.5f, Vec2(74, 42), 10, 1); },
         with([](NodeState& s) { s.position = Vec2(42, 26 + 10); }),
         with([](NodeState& s) { s.position = Vec2(74, 42); })},
        {"ScaleTo mirrored",
         {},
         [] { return ScaleTo::create(0.5f, -2); },
         with([](NodeState& s) { s.scaleX = s.scaleY = -0.5f; }),
         with([](NodeState& s) { s.scaleX = s.scaleY = -2; })},
        {"ScaleTo to zero", with([](NodeState& s) { s.scaleX = 3; }), [] { return ScaleTo::create(0.5f, 0, 1); },
         with([](NodeState& s) { s.scaleX = 1.5f; }), with([](NodeState& s) { s.scaleX = 0; })},
        {"ScaleBy", with([](NodeState& s) { s.scaleX = 1.5f; }), [] { return ScaleBy::create(0.5f, 2, 3); },
         with([](NodeState& s) {
             // The factors multiply the start scale: x goes from 1.5 to 3 and y from 1 to 3, so
             // halfway they are 2.25 and 2.
             s.scaleX = 2.25f;
             s.scaleY = 2;
         }),
         with([](NodeState& s) { s.scaleX = s.scaleY = 3; })},
        {"RotateTo across zero", with([](NodeState& s) { s.rotation = 350; }),
         [] { return RotateTo::create(0.5f, 10); }, with([](NodeState& s) { s.rotation = 360; }),
         with([](NodeState& s) { s.rotation = 370; })},
        {"RotateTo backwards",
         {},
         [] { return RotateTo::create(0.5f, 270); },
         with([](NodeState& s) { s.rotation = -45; }),
         with([](NodeState& s) { s.rotation = -90; })},
        {"RotateTo from several turns", with([](NodeState& s) { s.rotation = 730; }),
         [] { return RotateTo::create(0.5f, 0); }, with([](NodeState& s) { s.rotation = 725; }),
         with([](NodeState& s) { s.rotation = 720; })},
        {"RotateBy", with([](NodeState& s) { s.rotation = 30; }), [] { return RotateBy::create(0.5f, 720); },
         with([](NodeState& s) { s.rotation = 390; }), with([](NodeState& s) { s.rotation = 750; })},
        {"FadeTo",
         {},
         [] { return FadeTo::create(0.5f, 55); },
         with([](NodeState& s) { s.opacity = 155; }),
         with([](NodeState& s) { s.opacity = 55; })},
        {"FadeIn",
         with([](NodeState& s) { s.opacity = 55; }),
         [] { return FadeIn::create(0.5f); },
         with([](NodeState& s) { s.opacity = 155; }),
         {}},
        {"FadeOut",
         {},
         [] { return FadeOut::create(0.5f); },
         with([](NodeState& s) { s.opacity = 128; }),
         with([](NodeState& s) { s.opacity = 0; })},
        {"TintTo",
         {},
         [] { return TintTo::create(0.5f, 55, 128, 255); },
         with([](NodeState& s) { s.color = Color3B(155, 192, 255); }),
         with([](NodeState& s) { s.color = Color3B(55, 128, 255); })},
        {"TintBy stops at the channel limits", with([](NodeState& s) { s.color = Color3B(200, 230, 10); }),
         [] { return TintBy::create(0.5f, -100, 50, -40); }, with([](NodeState& s) { s.color = Color3B(150, 255, 0); }),
         with([](NodeState& s) { s.color = Color3B(100, 255, 0); })},
    };
    for (const Case& c : cases) {
        Node* node = addNode();
        apply(node, c.start);
        node->runAction(c.make());
        // Each case lasts 0.5 s, so 16 frames reach its middle and 16 more its end.
        stepFrames(16, kStep);
        expectState(stateOf(node), c.half, c.name + " halfway");
        stepFrames(16, kStep);
        expectState(stateOf(node), c.end, c.name + " at the end");
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
        node->removeFromParent();
    }
}

TEST_F(IntervalActionsTest, ScaleStoppedMidwayStays) {
    Node* node = addNode();
    Action* scale = node->runAction(ScaleTo::create(0.5f, 3));
    stepFrames(16, kStep);
    // Stopping neither finishes nor undoes the change: halfway from 1 to 3 the scale stays at 2.
    node->stopAction(scale);
    stepFrames(16, kStep);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

TEST_F(IntervalActionsTest, BlinkTogglesAndRestoresTheVisibilityItFound) {
    Node* node = addNode();
    // Two blinks in one second make periods of 0.5 s, each hidden first and then shown. Frame 16
    // is the last hidden moment of the first period, frame 24 lies in its shown part, and frame 32
    // begins the next.
    Action* blink = node->runAction(Blink::create(1, 2));
    stepFrames(16, kStep);
    EXPECT_FALSE(node->isVisible());
    stepFrames(8, kStep);
    EXPECT_TRUE(node->isVisible());
    stepFrames(8, kStep);
    EXPECT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());

    // A node that was hidden before must be hidden again afterwards. In between it does show:
    // frame 8 is at 0.125 s, in the second half of a period of about 0.167 s.
    node->setVisible(false);
    node->runAction(Blink::create(0.5f, 3));
    stepFrames(8, kStep);
    EXPECT_TRUE(node->isVisible());
    stepFrames(24, kStep);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(IntervalActionsTest, BackEasingsFollowTheirCurves) {
    struct Point {
        int frames;
        float outX;
        float inX;
    };
    // The curves mirror each other: the out value at one time and the in value at the same
    // distance from the end add up to 1000, as in 817.410 + 182.590. Both leave the range from 0
    // to 1000 on the way.
    const Point points[] = {
        {16, 817.410f, -64.137f}, {32, 1087.697f, -87.698f}, {48, 1064.137f, 182.590f}, {64, 1000, 1000}};
    Node* out = addNode();
    Node* in = addNode();
    out->runAction(EaseBackOut::create(MoveBy::create(1, Vec2(1000, 0))));
    in->runAction(EaseBackIn::create(MoveBy::create(1, Vec2(1000, 0))));
    int stepped = 0;
    for (const Point& point : points) {
        // Frame counts in the table run from the start, so only the difference is stepped.
        stepFrames(point.frames - stepped, kStep);
        stepped = point.frames;
        EXPECT_NEAR(out->getPositionX(), point.outX, 0.01) << "t = " << point.frames * kStep;
        EXPECT_NEAR(in->getPositionX(), point.inX, 0.01) << "t = " << point.frames * kStep;
    }
    EXPECT_EQ(out->getNumberOfRunningActions(), 0u);
}

TEST_F(IntervalActionsTest, EasedFadeOvershootStopsAtFullOpacity) {
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(EaseBackOut::create(FadeTo::create(1, 250)));
    stepFrames(32, kStep);
    // Halfway the curve is at about 1.088, and 250 x 1.088 is about 272. The value has to stop at
    // 255; wrapped into a byte it would be nearly transparent, about 16.
    EXPECT_EQ(node->getOpacity(), 255);
    stepFrames(32, kStep);
    // Having been clamped on the way must not change the end value.
    EXPECT_EQ(node->getOpacity(), 250);
}
