/*
 * Checks actions built from other actions: sequences, spawns, repeats, targeted actions and
 * easings around them, with their reverses and clones. The timing tests choose durations that end
 * in the middle of a frame, then step frame by frame to see that the unused time reaches the next
 * action or round. The reverse tests run an action followed by its inverse, or look at what kind
 * of action reverse() returns. Tables of named cases hold factories or ready actions, and a loop
 * puts each through the same checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actions/Blink.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseBackIn.h"
#include "actions/EaseBackOut.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/FadeTo.h"
#include "actions/Hide.h"
#include "actions/JumpBy.h"
#include "actions/JumpTo.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "actions/TargetedAction.h"
#include "actions/TintBy.h"
#include "actions/TintTo.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testing/EngineTest.h"

using namespace engine;

namespace {

// With 1/64 s frames and durations in 1/128 s, every time and position below is exact.
constexpr float kStep = 1.0f / 64;
// Half a frame. A duration of 3 ticks ends in the middle of the second frame and leaves one tick
// over.
constexpr float kTick = 1.0f / 128;

}  // namespace

class CompositeActionsTest : public engine::testing::EngineTest {
protected:
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_F(CompositeActionsTest, SequenceStartsTheNextActionInTheSameStepWithTheLeftover) {
    Node* node = addNode();
    int calls = 0;
    // The move covers 64 in 64 ticks, so 1 per tick. The delay of 3 ticks takes the first frame
    // and half of the second; the other half already belongs to the move, which puts x at 1 after
    // two frames.
    node->runAction(Sequence::create(DelayTime::create(3 * kTick), MoveBy::create(0.5f, Vec2(64, 0)),
                                     DelayTime::create(0), CallFunc::create([&] { ++calls; })));
    stepFrames(1, kStep);
    EXPECT_EQ(node->getPositionX(), 0);
    stepFrames(1, kStep);
    EXPECT_EQ(node->getPositionX(), 1);
    stepFrames(31, kStep);
    EXPECT_EQ(node->getPositionX(), 63);
    EXPECT_EQ(calls, 0);
    // The move ends in this frame; the zero delay and the call follow within it.
    stepFrames(1, kStep);
    EXPECT_EQ(node->getPositionX(), 64);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A finished sequence must not fire its call again.
    stepFrames(4, kStep);
    EXPECT_EQ(calls, 1);
}

// The same two actions are given as arguments, as a braced list, as a pair and as a Vector. The
// lambdas build new actions for each form, so no two sequences share a part.
TEST_F(CompositeActionsTest, SequenceCreationFormsAgree) {
    auto move = [] { return MoveBy::create(0.25f, Vec2(16, 0)); };
    auto turn = [] { return RotateBy::create(0.5f, 90); };
    Vector<FiniteTimeAction*> list;
    list.pushBack(move());
    list.pushBack(turn());
    const std::vector<Sequence*> forms = {Sequence::create(move(), turn()), Sequence::create({move(), turn()}),
                                          Sequence::createWithTwoActions(move(), turn()), Sequence::create(list)};
    for (Sequence* sequence : forms) {
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(sequence->getActions().size(), 2u);
        EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
    }

    Node* node = addNode();
    // A sequence of a single action is valid too.
    node->runAction(Sequence::create(move()));
    stepFrames(16, kStep);
    EXPECT_EQ(node->getPositionX(), 16);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, SpawnLastsAsLongAsItsLongestActionAndHandsOnTheLeftover) {
    Node* node = addNode();
    Spawn* spawn = Spawn::create(MoveBy::create(3 * kTick, Vec2(3, 0)), RotateBy::create(5 * kTick, 50));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 5 * kTick);
    // One frame is 2 ticks. After two frames the 3-tick move rests at 3 while the rotation is at
    // 40. The third frame needs one tick to finish the rotation at 50, and its other tick goes to
    // the next move, at 1 per tick, so y is 1.
    node->runAction(Sequence::create(spawn, MoveBy::create(1, Vec2(0, 128))));
    stepFrames(1, kStep);
    EXPECT_EQ(node->getPosition(), Vec2(2, 0));
    EXPECT_FLOAT_EQ(node->getRotation(), 20);
    stepFrames(1, kStep);
    EXPECT_EQ(node->getPosition(), Vec2(3, 0));
    EXPECT_FLOAT_EQ(node->getRotation(), 40);
    stepFrames(1, kStep);
    EXPECT_EQ(node->getRotation(), 50);
    EXPECT_EQ(node->getPosition(), Vec2(3, 1));
}

TEST_F(CompositeActionsTest, SpawnReverseDelaysItsShorterActionsSoAllEndTogether) {
    Node* node = addNode();
    // The place where the forward spawn would end if it began at zero, so the reverse has to lead
    // back to zero.
    node->setPosition(64, 0);
    node->setRotation(90);
    Spawn* spawn = Spawn::create(MoveBy::create(0.25f, Vec2(64, 0)), RotateBy::create(0.5f, 90));
    node->runAction(spawn->reverse());
    stepFrames(16, kStep);
    // Forwards, the move fills only the first quarter second. Backwards it has to fill the last
    // one, so x still stands at 64 while the rotation is already halfway, from 90 to 45.
    EXPECT_EQ(node->getPositionX(), 64);
    EXPECT_EQ(node->getRotation(), 45);
    stepFrames(16, kStep);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getRotation(), 0);
}

TEST_F(CompositeActionsTest, RepeatsRestartTheirActionWithTheLeftover) {
    Node* counted = addNode();
    // Two rounds of 3 ticks are 6 ticks, or three frames. The first round ends halfway through
    // frame two and the second takes the remaining tick, so x is 4 and not 3 after that frame.
    counted->runAction(Repeat::create(MoveBy::create(3 * kTick, Vec2(3, 0)), 2));
    Node* endless = addNode();
    int rounds = 0;
    endless->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(3 * kTick, Vec2(3, 0)), CallFunc::create([&] { ++rounds; }))));

    stepFrames(2, kStep);
    EXPECT_EQ(counted->getPositionX(), 4);
    EXPECT_EQ(counted->getNumberOfRunningActions(), 1u);
    stepFrames(1, kStep);
    EXPECT_EQ(counted->getPositionX(), 6);
    EXPECT_EQ(counted->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(endless->getPositionX(), 6);
    EXPECT_EQ(rounds, 2);

    // 30 frames in total are 60 ticks: 20 rounds of 3, with no time lost between rounds. The
    // counted node stays at 6 because its repeat is over.
    stepFrames(27, kStep);
    EXPECT_EQ(endless->getPositionX(), 60);
    EXPECT_EQ(rounds, 20);
    EXPECT_EQ(counted->getPositionX(), 6);
}

// A round without duration uses up no time. A counted repeat can therefore finish its 3 rounds in
// one frame, but an endless one must stop after one round per frame or the step would never
// return.
TEST_F(CompositeActionsTest, RoundsWithoutDurationRunAllAtOnceOrOncePerFrameForever) {
    Node* node = addNode();
    int counted = 0;
    int endless = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++counted; }), 3));
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++endless; })));
    stepFrames(1, kStep);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(endless, 1);
    stepFrames(2, kStep);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(endless, 3);
}

TEST_F(CompositeActionsTest, TargetedActionMovesTheOtherNodeAndKeepsItAlive) {
    Node* runner = addNode();
    Node* other = addNode();
    runner->runAction(Sequence::create(TargetedAction::create(other, MoveBy::create(0.5f, Vec2(64, 0))),
                                       MoveBy::create(0.5f, Vec2(0, 64))));
    // Takes away the parent's hold on the node before the first step. The action has to keep the
    // node alive, and since it runs on the runner, removing the target doesn't stop it.
    other->removeFromParent();
    stepFrames(32, kStep);
    // The sequence still has its second move to do here and so still holds the other node. After
    // the last steps only the runner is read.
    EXPECT_EQ(other->getPosition(), Vec2(64, 0));
    EXPECT_EQ(runner->getPosition(), Vec2(0, 0));
    stepFrames(32, kStep);
    EXPECT_EQ(runner->getPosition(), Vec2(0, 64));
}

// An easing drives a composite by time instead of by steps: the parts must still end where
// they would without it, each instant must run once, and the overshoot goes to the last part.
TEST_F(CompositeActionsTest, EasedCompositesEndInPlaceAndRunInstantsOnce) {
    // The maker gets the call counter by reference and its callback keeps that reference. The end
    // is where the node must rest; the other two vectors bound how far it has to swing, and x may
    // not go above its highest value.
    struct Case {
        std::string name;
        std::function<ActionInterval*(int& calls)> make;
        Vec2 end;
        Vec2 highest;
        Vec2 lowest;
    };
    const std::vector<Case> cases = {
        {"sequence",
         [](int& calls) {
             // The easing runs about a tenth past the end. At 1.1 s the second move is at (1.1 -
             // 0.5) / 0.5 = 1.2 of its way, so y peaks near 77 and passes the required 74, while x
             // stays at 64.
             return EaseBackOut::create(Sequence::create(MoveBy::create(0.5f, Vec2(64, 0)),
                                                         CallFunc::create([&calls] { ++calls; }),
                                                         MoveBy::create(0.5f, Vec2(0, 64))));
         },
         Vec2(64, 64), Vec2(64, 64 + 10), Vec2(0, 0)},
        {"repeat",
         [](int& calls) {
             // This easing first goes back by about a tenth of a second. Only the first round is
             // affected: -0.1 / 0.25 x 16 is about -6.4, which is below the required -5.
             return EaseBackIn::create(Repeat::create(
                 Sequence::create(MoveBy::create(0.25f, Vec2(16, 0)), CallFunc::create([&calls] { ++calls; })), 4));
         },
         Vec2(64, 0), Vec2(64, 0), Vec2(-5, 0)},
        {"spawn",
         [](int& calls) {
             // The short move is over after half of the time and stays at 32. The long one takes
             // the overshoot and peaks near 64 x 1.1 = 70.
             return EaseBackOut::create(Spawn::create(MoveBy::create(0.5f, Vec2(32, 0)), MoveBy::create(1, Vec2(0, 64)),
                                                      CallFunc::create([&calls] { ++calls; })));
         },
         Vec2(32, 64), Vec2(32, 64 + 5), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        int calls = 0;
        node->runAction(c.make(calls));
        Vec2 highest;
        Vec2 lowest;
        // 64 frames are the full second of each case, so the action has ended before the counter
        // it refers to goes out of scope.
        for (int frame = 0; frame < 64; ++frame) {
            stepFrames(1, kStep);
            highest.set(std::max(highest.x, node->getPositionX()), std::max(highest.y, node->getPositionY()));
            lowest.set(std::min(lowest.x, node->getPositionX()), std::min(lowest.y, node->getPositionY()));
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(node->getPositionX(), c.end.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), c.end.y, 1e-3);
        EXPECT_GE(highest.x, c.highest.x - 1e-3f);
        EXPECT_GE(highest.y, c.highest.y);
        EXPECT_LE(highest.x, c.highest.x + 1e-3f) << "a part that ends early takes no overshoot";
        EXPECT_LE(lowest.x, c.lowest.x);
        EXPECT_EQ(calls, c.name == "repeat" ? 4 : 1);
        node->removeFromParent();
    }
}

TEST_F(CompositeActionsTest, RelativeKindsReversedReturnToTheStart) {
    struct Case {
        std::string name;
        // The node is passed in for TargetedAction, which needs a target when it is created; the
        // others ignore it.
        std::function<FiniteTimeAction*(Node*)> make;
    };
    const std::vector<Case> cases = {
        {"MoveBy", [](Node*) { return MoveBy::create(0.25f, Vec2(30, -20)); }},
        {"JumpBy", [](Node*) { return JumpBy::create(0.25f, Vec2(30, 10), 40, 3); }},
        {"RotateBy", [](Node*) { return RotateBy::create(0.25f, 200); }},
        {"ScaleBy", [](Node*) { return ScaleBy::create(0.25f, 2, 0.5f); }},
        {"TintBy", [](Node*) { return TintBy::create(0.25f, 50, -50, 20); }},
        {"Blink", [](Node*) { return Blink::create(0.25f, 3); }},
        {"DelayTime", [](Node*) { return DelayTime::create(0.25f); }},
        {"Sequence",
         [](Node*) { return Sequence::create(MoveBy::create(0.25f, Vec2(8, 0)), RotateBy::create(0.25f, 45)); }},
        {"Spawn", [](Node*) { return Spawn::create(MoveBy::create(0.125f, Vec2(8, 0)), ScaleBy::create(0.25f, 4)); }},
        {"Repeat", [](Node*) { return Repeat::create(JumpBy::create(0.125f, Vec2(8, 8), 4, 1), 3); }},
        {"EaseBackOut", [](Node*) { return EaseBackOut::create(MoveBy::create(0.25f, Vec2(0, 50))); }},
        {"EaseBackIn", [](Node*) { return EaseBackIn::create(RotateBy::create(0.25f, -90)); }},
        {"TargetedAction", [](Node* node) { return TargetedAction::create(node, MoveBy::create(0.25f, Vec2(5, 5))); }},
        {"Show", [](Node*) { return Show::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // Values other than the defaults, so that an inverse leading to a fresh node's state
        // instead of the start is noticed. A colour of 100 also keeps the tint inside the channel
        // range, at 150, 50 and 120; a clamped channel could not be brought back by the opposite
        // change.
        node->setPosition(10, 20);
        node->setRotation(30);
        node->setColor(Color3B(100, 100, 100));
        FiniteTimeAction* action = c.make(node);
        // Taken before the action has run, so the inverse can't depend on a start value recorded
        // at run time.
        FiniteTimeAction* inverse = action->reverse();
        ASSERT_NE(inverse, nullptr);
        EXPECT_FLOAT_EQ(inverse->getDuration(), action->getDuration());
        node->runAction(Sequence::create(action, inverse));
        // Enough for the longest case, the Sequence: 0.5 s there and 0.5 s back are exactly 64
        // frames. Show leaves the node hidden after its inverse; visibility isn't among the values
        // compared.
        stepFrames(64, kStep);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
        EXPECT_NEAR(node->getRotation(), 30, 1e-3);
        EXPECT_NEAR(node->getScaleX(), 1, 1e-5);
        EXPECT_NEAR(node->getScaleY(), 1, 1e-5);
        EXPECT_EQ(node->getColor(), Color3B(100, 100, 100));
        node->removeFromParent();
    }
}

TEST_F(CompositeActionsTest, PairedKindsReverseIntoEachOther) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    // An ease-out curve played backwards is the ease-in curve, so the wrapper changes its kind
    // while the action inside is reversed, from 4 to -4.
    auto* in = dynamic_cast<EaseBackIn*>(EaseBackOut::create(MoveBy::create(1, Vec2(4, 0)))->reverse());
    ASSERT_NE(in, nullptr);
    auto* inner = dynamic_cast<MoveBy*>(in->getInnerAction());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getDelta(), Vec2(-4, 0));
    EXPECT_NE(dynamic_cast<EaseBackOut*>(EaseBackIn::create(MoveBy::create(1, Vec2(4, 0)))->reverse()), nullptr);
}

// A target value says nothing about where the action began, so there is no inverse to build and
// the result is null. Scaling by zero has none either, since its factor would be 1 / 0. One such
// part is enough to leave a whole composite without a reverse.
TEST_F(CompositeActionsTest, AbsoluteKindsHaveNoReverse) {
    const std::vector<std::pair<std::string, FiniteTimeAction*>> cases = {
        {"MoveTo", MoveTo::create(1, Vec2(1, 1))},
        {"JumpTo", JumpTo::create(1, Vec2(1, 1), 5, 1)},
        {"ScaleTo", ScaleTo::create(1, 2)},
        {"RotateTo", RotateTo::create(1, 90)},
        {"FadeTo", FadeTo::create(1, 10)},
        {"TintTo", TintTo::create(1, 1, 2, 3)},
        {"ScaleBy zero", ScaleBy::create(1, 0)},
        {"Sequence with MoveTo", Sequence::create(MoveBy::create(1, Vec2(1, 0)), MoveTo::create(1, Vec2(0, 0)))},
        {"Spawn with ScaleTo", Spawn::create(MoveBy::create(1, Vec2(1, 0)), ScaleTo::create(1, 2))},
        {"Repeat of RotateTo", Repeat::create(RotateTo::create(1, 90), 2)},
        {"EaseBackOut of FadeTo", EaseBackOut::create(FadeTo::create(1, 10))},
        {"TargetedAction with TintTo", TargetedAction::create(Node::create(), TintTo::create(1, 1, 2, 3))},
    };
    for (const auto& [name, action] : cases) {
        // Asserted first because the next check calls a method on the action.
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->reverse(), nullptr) << name;
    }
}

TEST_F(CompositeActionsTest, ClonesRunOnTheirOwn) {
    Node* first = addNode();
    Node* second = addNode();
    auto* original =
        RepeatForever::create(Sequence::create(MoveBy::create(0.25f, Vec2(16, 0)), RotateBy::create(0.25f, 10)));
    first->runAction(original);
    stepFrames(8, kStep);
    // The clone is made while the original is 8 frames into its first move, and must start from
    // its own beginning.
    second->runAction(original->clone());
    stepFrames(32, kStep);
    // After 40 frames the first node has done one round of 32 and 8 frames of the next move, so 16
    // + 8. The second has done exactly one round.
    EXPECT_EQ(first->getPositionX(), 16 + 8);
    EXPECT_EQ(second->getPositionX(), 16);
    EXPECT_EQ(second->getRotation(), 10);
}
