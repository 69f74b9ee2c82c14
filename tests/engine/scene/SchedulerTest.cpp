/*
 * Checks when the engine runs updates, timers, actions and queued functions, and in which order
 * within a frame. A test arms a node, steps a known number of fixed frames, then compares the
 * trace, the recorded times or the counts. The fixture owns the trace and the death counter that
 * its nodes write to, and addProbe puts a node into the running scene.
 */
#include <gtest/gtest.h>

#include "SceneTestNodes.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "testing/EngineTest.h"

using scene_test::ProbeAction;
using scene_test::ProbeNode;
using scene_test::Trace;

namespace {
// A power of two, so sums of frames are exact in binary: 32 frames make 0.5 s and 64 make 1 s
// without rounding, and a timer can be expected on an exact frame.
constexpr float kDt = 1.0f / 64;
}

class SchedulerTest : public engine::testing::EngineTest {
protected:
    ProbeNode* addProbe(const std::string& name = "n") {
        ProbeNode* node = ProbeNode::create(&trace, name, &deaths);
        scene()->addChild(node);
        // Drops whatever adding the node recorded, so a test's trace starts empty.
        trace.clear();
        return node;
    }
    Trace trace;
    int deaths = 0;
};

// The work is armed in another order than the expected one (update, timer, action, queue), so the
// result shows the order of the phases and not that of the calls.
TEST_F(SchedulerTest, FrameRunsActionsThenUpdatesThenTimersThenQueuedWork) {
    ProbeNode* node = addProbe();
    node->scheduleUpdate();
    node->schedule(&ProbeNode::tick, 0);
    node->runAction(ProbeAction::create(1, [&](float) { trace.push_back("action"); }));
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([&] { trace.push_back("queued"); });
    stepFrames(1, kDt);
    EXPECT_EQ(trace, (Trace{"action", "n:update", "n:tick", "queued"}));
}

TEST_F(SchedulerTest, IntervalRepeatAndDelayGiveTheFiringTimes) {
    struct Case {
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<int> firingFrames;  // frames of 1/64 s, counted from 1
    };
    // Repeat counts the firings after the first, and a delay replaces the first interval. For
    // interval 1, repeat 2, delay 1 the first firing comes after 64 frames and two more follow at
    // 128 and 192. Without a delay the first firing waits one interval, so 0.5 s gives 32 and 64.
    // Interval 0 fires on each frame until the repeats are used up.
    const Case cases[] = {
        {1, 2, 1, {64, 128, 192}},
        {0.5f, 1, 0, {32, 64}},
        {0, 0, 0.25f, {16}},
        {0, 2, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        ProbeNode* node = addProbe();
        std::vector<int> fired;
        int frame = 0;
        node->onTick = [&](float) { fired.push_back(frame); };
        node->schedule(&ProbeNode::tick, c.interval, c.repeat, c.delay);
        // The callback reads this same counter by reference. Running to 256, past the last
        // expected firing at 192, would expose one firing too many.
        for (frame = 1; frame <= 256; ++frame) {
            stepFrames(1, kDt);
        }
        EXPECT_EQ(fired, c.firingFrames) << "interval " << c.interval << " repeat " << c.repeat;
        EXPECT_FALSE(node->isScheduled(&ProbeNode::tick));
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, CallbackGetsTimeSinceLastFiring) {
    ProbeNode* node = addProbe();
    node->schedule(&ProbeNode::tick, 0.1f);
    // One long frame of 0.25 s covers the 0.1 s interval twice, yet gives a single call that
    // receives the whole 0.25 s.
    stepFrames(1, 0.25f);
    stepFrames(1, kDt);
    // The elapsed time restarts at zero after a firing. Six frames are 0.09375 s, still short of
    // 0.1, and the seventh brings 0.109375 s, which is what the callback receives. The eighth
    // frame stepped here only starts the next wait.
    stepFrames(7, kDt);
    ASSERT_EQ(node->ticks.size(), 2u);
    EXPECT_FLOAT_EQ(node->ticks[0], 0.25f);
    EXPECT_FLOAT_EQ(node->ticks[1], 7 * kDt);
}

TEST_F(SchedulerTest, ReschedulingKeepsElapsedTimeAndOnlyChangesInterval) {
    ProbeNode* node = addProbe();
    node->schedule(&ProbeNode::tick, 1);
    stepFrames(48, kDt);
    // 48 + 16 frames make the full second. Had this call restarted the wait, no tick would have
    // come by then.
    node->schedule(&ProbeNode::tick, 1);
    stepFrames(16, kDt);
    EXPECT_EQ(node->ticks.size(), 1u);
    node->unschedule(&ProbeNode::tick);
    trace.clear();
    node->scheduleOnce([&](float) { trace.push_back("once"); }, 0.5f, "once");
    stepFrames(16, kDt);
    // The key "once" is still armed, so both the first function and its 0.5 s delay stand: 16 + 16
    // frames reach 0.5 s and "once" is recorded, not "twice".
    node->scheduleOnce([&](float) { trace.push_back("twice"); }, 5, "once");
    stepFrames(16, kDt);
    EXPECT_EQ(trace, (Trace{"once"}));
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, OneShotIsUnscheduledAsItsCallBeginsAndMayRearm) {
    ProbeNode* node = addProbe();
    int calls = 0;
    // Captures itself by reference so that it can pass itself on again. It may do so because the
    // key is already free when the call begins.
    std::function<void(float)> again = [&](float) {
        ++calls;
        EXPECT_FALSE(node->isScheduled("again"));
        if (calls < 3) {
            node->scheduleOnce(again, 0, "again");
        }
    };
    node->scheduleOnce(again, 0, "again");
    // Three frames are enough for the three calls; two more show that the last one armed nothing.
    stepFrames(5, kDt);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, NothingAdvancesBeforeEnterOrWhilePaused) {
    ProbeNode* node = ProbeNode::create(&trace, "n");
    // Without a parent the node would be freed with the autorelease pool, so the test holds its
    // own reference until the end.
    node->retain();
    node->schedule(&ProbeNode::tick, 0.5f);
    node->scheduleUpdate();
    float progress = 0;
    node->runAction(ProbeAction::create(1, [&](float t) { progress = t; }));
    stepFrames(64, kDt);
    EXPECT_TRUE(trace.empty());

    scene()->addChild(node);
    trace.clear();
    // The 64 frames before entering count for nothing: 32 frames now bring the first 0.5 s tick
    // and half of the 1 s action.
    stepFrames(32, kDt);
    EXPECT_EQ(node->ticks.size(), 1u);
    EXPECT_FLOAT_EQ(progress, 0.5f);

    node->pause();
    trace.clear();
    stepFrames(64, kDt);
    EXPECT_TRUE(trace.empty());
    EXPECT_FLOAT_EQ(progress, 0.5f);

    node->resume();
    // Timer and action go on from where the pause stopped them, so 32 more frames finish the
    // action and bring the second tick.
    stepFrames(32, kDt);
    EXPECT_FLOAT_EQ(progress, 1.0f);
    EXPECT_EQ(node->ticks.size(), 2u);
    node->release();
}

TEST_F(SchedulerTest, PauseDoesNotReachChildren) {
    ProbeNode* parent = addProbe("parent");
    ProbeNode* child = ProbeNode::create(&trace, "child");
    parent->addChild(child);
    child->scheduleUpdate();
    parent->pause();
    trace.clear();
    stepFrames(1, kDt);
    EXPECT_EQ(trace, (Trace{"child:update"}));
}

TEST_F(SchedulerTest, WorkAddedDuringAPhaseWaitsForTheNextFrame) {
    ProbeNode* node = addProbe();
    ProbeNode* late = ProbeNode::create(&trace, "late");
    scene()->addChild(late);
    node->onUpdate = [&](float) {
        late->scheduleUpdate();
        // The hook clears itself so that "late" is armed only once, in the first frame.
        node->onUpdate = nullptr;
    };
    node->onTick = [&](float) {
        late->schedule(&ProbeNode::tick, 0);
        node->onTick = nullptr;
    };
    node->scheduleUpdate();
    node->schedule(&ProbeNode::tick, 0);
    trace.clear();
    stepFrames(1, kDt);
    EXPECT_EQ(trace, (Trace{"n:update", "n:tick"}));
    trace.clear();
    stepFrames(1, kDt);
    EXPECT_EQ(trace, (Trace{"n:update", "late:update", "n:tick", "late:tick"}));
}

TEST_F(SchedulerTest, TimerArmedInTheActionOrUpdatePhaseFirstAdvancesNextFrame) {
    ProbeNode* node = addProbe();
    int frame = 0;
    Trace fired;
    node->onTick = [&](float) { fired.push_back("action-armed@" + std::to_string(frame)); };
    // A zero-length action calls back in its first step, in frame 1. The timer phase of that frame
    // is still to come, yet the timer armed here waits for frame 2, as does the one armed in the
    // update phase.
    node->runAction(ProbeAction::create(0, [&](float) { node->scheduleOnce(&ProbeNode::tick, 0); }));
    node->onUpdate = [&](float) {
        node->scheduleOnce([&](float) { fired.push_back("update-armed@" + std::to_string(frame)); }, 0, "once");
        node->onUpdate = nullptr;
    };
    node->scheduleUpdate();
    for (frame = 1; frame <= 3; ++frame) {
        stepFrames(1, kDt);
    }
    EXPECT_EQ(fired, (Trace{"action-armed@2", "update-armed@2"}));
}

TEST_F(SchedulerTest, RepeatedScheduleUpdateKeepsItsPlace) {
    ProbeNode* a = addProbe("a");
    ProbeNode* b = addProbe("b");
    a->scheduleUpdate();
    b->scheduleUpdate();
    // A second call while scheduled changes nothing, so "a" stays first. Unscheduling gives up the
    // place, and the next call puts "a" behind "b".
    a->scheduleUpdate();
    stepFrames(1, kDt);
    EXPECT_EQ(trace, (Trace{"a:update", "b:update"}));
    a->unscheduleUpdate();
    a->scheduleUpdate();
    trace.clear();
    stepFrames(1, kDt);
    EXPECT_EQ(trace, (Trace{"b:update", "a:update"}));
}

TEST_F(SchedulerTest, NodeMayFreeItselfInsideItsCallbacks) {
    ProbeNode* inUpdate = addProbe("u");
    inUpdate->onUpdate = [inUpdate](float) { inUpdate->removeFromParent(); };
    inUpdate->scheduleUpdate();

    ProbeNode* inTimer = addProbe("t");
    inTimer->onTick = [inTimer](float) { inTimer->removeFromParent(); };
    inTimer->schedule(&ProbeNode::tick, 0);
    // A second timer, like the second action below, is still pending when its node goes. It must
    // be dropped along with the node and not run on freed memory.
    inTimer->schedule(&ProbeNode::other, 0);

    ProbeNode* inAction = addProbe("a");
    inAction->runAction(ProbeAction::create(0, [inAction](float) { inAction->removeFromParent(); }));
    inAction->runAction(ProbeAction::create(1, [](float) {}));

    stepFrames(3, kDt);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, BadInputIsLoggedOrIgnored) {
    ProbeNode* node = addProbe();
    node->unschedule(&ProbeNode::tick);
    node->unschedule("nothing");
    node->unscheduleUpdate();
    // The negative interval is logged but the timer is still armed, and fires on the next frame as
    // an interval of 0 would.
    node->schedule(&ProbeNode::tick, -1);
    EXPECT_TRUE(logCapture().contains("negative interval"));
    stepFrames(1, kDt);
    EXPECT_EQ(node->ticks.size(), 1u);
}
