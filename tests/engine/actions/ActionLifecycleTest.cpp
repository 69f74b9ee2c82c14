/*
 * Checks how actions end, restart, pause and fail: removal of a node from inside its own action, a
 * callback that restarts its sequence, pausing, lookup by tag, and factories given bad input. Each
 * lifecycle test attaches nodes to the fixture's scene, runs actions on them and advances time
 * with stepFrames, then looks at the node, its action count or a destruction flag. The bad input
 * test steps nothing and reads the captured log instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actions/Blink.h"
#include "actions/CallFunc.h"
#include "actions/CallFuncN.h"
#include "actions/DelayTime.h"
#include "actions/EaseBackOut.h"
#include "actions/JumpBy.h"
#include "actions/MoveBy.h"
#include "actions/RemoveSelf.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "actions/TargetedAction.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testing/EngineTest.h"

using namespace engine;

namespace {

// A power of two, so sums of frames are exact in floating point and positions can be compared with
// EXPECT_EQ: 16 frames are exactly 0.25 s.
constexpr float kStep = 1.0f / 64;

// Reports its destruction, so a test can tell the node is gone rather than leaked.
class TrackedNode : public Node {
public:
    // The node is autoreleased, so the test owns no reference that it would have to release before
    // the destructor can run.
    static TrackedNode* create(bool* destroyed) {
        auto* node = new TrackedNode(destroyed);
        node->autorelease();
        return node;
    }
    ~TrackedNode() override { *_destroyed = true; }

private:
    explicit TrackedNode(bool* destroyed) : _destroyed(destroyed) {}

    // Not owned. The destructor writes through it, so the flag must outlive the node; the tests
    // declare it before creating the node.
    bool* _destroyed;
};

}  // namespace

class ActionLifecycleTest : public engine::testing::EngineTest {
protected:
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

// The delay lasts exactly one frame, so the removal happens in the first step with no time left
// over. Removing the node must also drop the rest of its sequence and the separate rotation, which
// has most of its second still to run.
TEST_F(ActionLifecycleTest, RemoveSelfRemovesTheNodeInsideTheStepAndEndsItsActions) {
    bool destroyed = false;
    Node* node = TrackedNode::create(&destroyed);
    scene()->addChild(node);
    bool laterStepRan = false;
    node->runAction(Sequence::create(DelayTime::create(kStep), RemoveSelf::create(),
                                     CallFunc::create([&] { laterStepRan = true; })));
    node->runAction(RotateBy::create(1, 90));
    stepFrames(1, kStep);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(laterStepRan);
    // Runs on after the node is gone, so an action still held for it would be stepped here.
    stepFrames(2, kStep);
}

// The removal comes from deep inside: a callback in a Sequence in a Spawn, with a jump still to be
// stepped beside it and a Repeat running separately on the same node. The engine has to get out of
// these levels although their target has left the scene.
TEST_F(ActionLifecycleTest, CallFuncNMayRemoveItsOwnNodeInsideASequence) {
    bool destroyed = false;
    Node* node = TrackedNode::create(&destroyed);
    scene()->addChild(node);
    Node* sibling = addNode();
    Node* seen = nullptr;
    node->runAction(
        Spawn::create(Sequence::create(MoveBy::create(2 * kStep, Vec2(2, 0)), CallFuncN::create([&](Node* target) {
                                           seen = target;
                                           target->removeFromParent();
                                       }),
                                       MoveBy::create(1, Vec2(64, 0))),
                      JumpBy::create(1, Vec2(0, 0), 10, 2)));
    node->runAction(Repeat::create(RotateBy::create(kStep, 1), 10));
    sibling->runAction(MoveBy::create(4 * kStep, Vec2(4, 0)));
    stepFrames(2, kStep);
    // Compares addresses only. The node is already destroyed here, so neither pointer may be
    // dereferenced.
    EXPECT_EQ(seen, node);
    EXPECT_TRUE(destroyed);
    stepFrames(2, kStep);
    // The sibling moves 1 per frame for 4 frames. Reaching exactly 4 shows that it missed no step
    // in the frame that removed its neighbour.
    EXPECT_EQ(sibling->getPositionX(), 4);
}

TEST_F(ActionLifecycleTest, CallbackRestartingItsOwnSequenceStartsItCleanly) {
    Node* node = addNode();
    int restarts = 0;
    Sequence* sequence = nullptr;
    // The lambda captures the variable by reference, because the sequence it must restart doesn't
    // exist until create returns.
    sequence = Sequence::create(MoveBy::create(2 * kStep, Vec2(2, 0)), CallFuncN::create([&](Node* target) {
                                    if (restarts++ == 0) {
                                        // Stops the sequence while its own callback is still
                                        // running, then runs the same object again. The counter
                                        // limits this to the first call; without it the sequence
                                        // would restart forever.
                                        target->stopAllActions();
                                        target->runAction(sequence);
                                    }
                                }),
                                MoveBy::create(2 * kStep, Vec2(0, 2)));
    node->runAction(sequence);
    stepFrames(2, kStep);
    EXPECT_EQ(node->getPosition(), Vec2(2, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(4, kStep);
    // The restarted round takes 4 frames: two move x from 2 to 4, the callback runs without
    // restarting, and two move y from 0 to 2. A y of 4 would mean that the interrupted round had
    // also gone on to its last move.
    EXPECT_EQ(node->getPosition(), Vec2(4, 2));
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionLifecycleTest, ActionsOnAPausedNodeWait) {
    Node* node = addNode();
    node->pause();
    int calls = 0;
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(64, 0)), CallFunc::create([&] { ++calls; })));
    stepFrames(10, kStep);
    EXPECT_EQ(node->getPositionX(), 0);
    node->resume();
    stepFrames(16, kStep);
    EXPECT_EQ(node->getPositionX(), 32);
    node->pause();
    // 40 frames are longer than the whole 32-frame move, so time counted during the pause would
    // show as a jump after resume.
    stepFrames(40, kStep);
    EXPECT_EQ(node->getPositionX(), 32);
    EXPECT_EQ(calls, 0);
    node->resume();
    stepFrames(16, kStep);
    EXPECT_EQ(node->getPositionX(), 64);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionLifecycleTest, ActionsAreFoundAndStoppedByTag) {
    Node* node = addNode();
    Action* blink = Blink::create(1, 4);
    blink->setTag(5);
    node->runAction(blink);
    Action* move = node->runAction(MoveBy::create(2 * kStep, Vec2(2, 0)));
    // The tag is set after the action has started, so the lookup must use the tag it has at the
    // time of the search.
    move->setTag(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(5), blink);
    EXPECT_EQ(node->getActionByTag(7), nullptr);

    stepFrames(16, kStep);
    // The move lasted 2 frames, so after 16 it has finished and can't be found any more.
    EXPECT_EQ(node->getActionByTag(6), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(node->isVisible());
    node->stopActionByTag(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    // The blink was stopped in a hidden phase; stopping must give back the visibility the node had
    // before it.
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionLifecycleTest, BadInputGivesNullAndALogLine) {
    auto move = [] { return MoveBy::create(1, Vec2(1, 0)); };
    // Each maker must return null rather than a half-built action. A failed inner create hands its
    // null to the outer factory, so one bad duration makes the whole composite fail.
    const std::vector<std::pair<std::string, std::function<Action*()>>> cases = {
        {"negative duration", [] { return MoveBy::create(-1, Vec2(1, 0)); }},
        {"NaN duration", [] { return DelayTime::create(std::nanf("")); }},
        {"negative jumps", [] { return JumpBy::create(1, Vec2(1, 0), 5, -1); }},
        {"negative blinks", [] { return Blink::create(1, -2); }},
        {"null in a sequence",
         [&] {
             // The null is an element of the braced list, not an end mark: creation fails instead
             // of giving a sequence of one move.
             return Sequence::create({move(), nullptr});
         }},
        {"failed create in a sequence", [&] { return Sequence::create(move(), DelayTime::create(-2), move()); }},
        {"empty sequence", [] { return Sequence::create(Vector<FiniteTimeAction*>()); }},
        {"null in a spawn",
         [&] {
             return Spawn::create({nullptr, move()});
         }},
        {"null repeated", [] { return Repeat::create(nullptr, 2); }},
        {"repeated no times", [&] { return Repeat::create(move(), 0); }},
        {"null repeated forever", [] { return RepeatForever::create(nullptr); }},
        {"targeted without node", [&] { return TargetedAction::create(nullptr, move()); }},
        {"targeted without action", [] { return TargetedAction::create(Node::create(), nullptr); }},
        {"null eased", [] { return EaseBackOut::create(nullptr); }},
        {"empty function", [] { return CallFunc::create(std::function<void()>()); }},
        {"empty node function", [] { return CallFuncN::create(std::function<void(Node*)>()); }},
    };
    for (const auto& [name, make] : cases) {
        // Emptied for each case, so that a line logged by an earlier one can't satisfy the check
        // below.
        logCapture().clear();
        EXPECT_EQ(make(), nullptr) << name;
        EXPECT_FALSE(logCapture().lines().empty()) << name;
    }
}
