/*
 * Plays a small skeleton through SkeletonNode and checks the listener calls, track times, bone
 * positions and bounding boxes that come out. The fixture writes the hero skeleton and its atlas
 * to memory, loads a node from them and leaves it in the running scene, where stepFrames drives it
 * through the scheduler; some tests call update() on the node instead, to choose the delta
 * themselves. Recorder turns listener calls into strings, so one list comparison checks both which
 * calls came and their order. Nodes are reference counted, so a test's raw pointer is good for as
 * long as the scene or the pool still holds the node.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "nodes/Sprite.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonJsonReader.h"
#include "skeleton/SkeletonNode.h"
#include "testing/AtlasBuilder.h"
#include "testing/EngineTest.h"
#include "testing/SkeletonBuilder.h"

namespace engine {
namespace {

using testing::AtlasBuilder;
using testing::BoneSetup;
using testing::KeyCurve;
using testing::SkeletonBuilder;

// Holds the reader's reference to what it read and drops it at the end of the scope.
struct ReleaseData {
    // Releasing instead of deleting lets nodes that still hold the data keep it after this pointer
    // goes.
    void operator()(SkeletonData* data) const { data->release(); }
};
using ReadData = std::unique_ptr<SkeletonData, ReleaseData>;

// root at the origin; arm 30 along it, turned a quarter up; hand 5 further along the arm.
// The body is a 20 × 10 region standing on the origin; the sensor a 4 × 2 box on the arm.
SkeletonBuilder heroSkeleton() {
    BoneSetup arm;
    arm.x = 30;
    arm.rotation = 90;
    BoneSetup hand;
    hand.x = 5;
    SkeletonBuilder b;
    // Keys go to the animation named last, so the order of this chain matters. The last key sets
    // the length: walk, idle, stepped, eased and spin last 1, jump 0.5, crouch and vanish 0.
    // Rotation keys add to the setup pose: walk's -90 takes the arm from its setup 90 to 0. Many
    // expected numbers below rest on these values.
    b.bone("root")
        .bone("arm", "root", arm)
        .bone("hand", "arm", hand)
        .slot("body", "root", "body")
        .region("body", "body", 20, 10, 0, 5)
        .slot("sensor", "arm", "sensor")
        .boundingBox("sensor", "sensor", {0, 0, 4, 0, 4, 2, 0, 2})
        .event("step")
        .event("hit", 1)
        .animation("walk")
        .rotate("arm", 0, 0)
        .rotate("arm", 1, -90)
        .translate("root", 0, 0, 0)
        .translate("root", 1, 4, 0)
        .eventKey(0, "step")
        .eventKey(0.5f, "step")
        .animation("jump")
        .translate("root", 0, 0, 0)
        .translate("root", 0.5f, 0, 20)
        .eventKey(0.25f, "hit")
        .animation("idle")
        .rotate("hand", 0, 0)
        .rotate("hand", 1, 0)
        .animation("crouch")
        .translate("root", 0, 0, -6)
        .animation("vanish")
        .hideAttachment("body", 0)
        .hideAttachment("sensor", 0)
        .animation("stepped")
        .rotate("hand", 0, 0, KeyCurve::stepped())
        .rotate("hand", 1, 90)
        .animation("eased")
        .rotate("hand", 0, 0, KeyCurve::bezier(0.42f, 0, 1, 1))
        .rotate("hand", 1, 90)
        .animation("spin")
        .rotate("hand", 0, 170)
        .rotate("hand", 1, -170);
    return b;
}

std::string formatTime(float t) {
    std::ostringstream out;
    // A stream writes 0.5 as "0.5" and 0 as "0", where std::to_string would pad both to six
    // decimals and break the expected strings.
    out << t;
    return out.str();
}

// Writes each listener call as "<kind> <animation current on the track>", events as
// "event <name>@<time>".
struct Recorder {
    std::vector<std::string> calls;
    // Runs after each call is recorded.
    std::function<void(const std::string& call)> then;

    // The listeners keep a pointer to this recorder and to the node, so the recorder must stay in
    // place and outlive the last call the node makes.
    void attach(SkeletonNode* node) {
        // The track is read at the moment of the call, so a recorded "end jump" also proves that
        // jump was still current while its end was raised.
        auto current = [node](int track) {
            TrackEntry* entry = node->getCurrent(track);
            return entry ? entry->getAnimationName() : std::string("-");
        };
        auto note = [this](const std::string& call) {
            // Recording comes before the hook, so calls that the hook sets off at once land after
            // the call that caused them.
            calls.push_back(call);
            // The hook is optional, and calling an empty std::function would throw.
            if (then) {
                then(call);
            }
        };
        node->setStartListener([=](int t) { note("start " + current(t)); });
        node->setInterruptListener([=](int t) { note("interrupt " + current(t)); });
        node->setEndListener([=](int t) { note("end " + current(t)); });
        node->setCompleteListener(
            [=](int t, int loops) { note("complete " + current(t) + " " + std::to_string(loops)); });
        node->setEventListener(
            [=](int, const SkeletonEvent& e) { note("event " + e.name + "@" + formatTime(e.time)); });
    }
};

using Calls = std::vector<std::string>;

// A game object's per-frame update, noted in the same list as the skeleton's listeners.
class UpdateProbe : public Node {
public:
    // The new probe belongs to the pool, so it has to be added to a parent before the pool is next
    // drained.
    static UpdateProbe* create(std::vector<std::string>* calls, const std::string& name) {
        auto* node = new UpdateProbe(calls, name);
        node->init();
        node->autorelease();
        return node;
    }
    void update(float) override { _calls->push_back(_name + " update"); }

private:
    UpdateProbe(std::vector<std::string>* calls, const std::string& name) : _calls(calls), _name(name) {}
    std::vector<std::string>* _calls;
    std::string _name;
};

class SkeletonNodeTest : public testing::EngineTest {
protected:
    // A node of the hero skeleton in the running scene, held only by the scene.
    SkeletonNode* hero() {
        // Both files are written again on every call, so a test may ask for several heroes, and
        // each call loads its own.
        heroSkeleton().writeToMemory("hero.json");
        heroSkeleton().atlas().writeToMemory("hero.atlas");
        SkeletonNode* node = SkeletonNode::createWithFiles("hero.json", "hero.atlas");
        // ASSERT_TRUE can't be used here, since it returns without a value and this method returns
        // a pointer.
        EXPECT_TRUE(node);
        scene()->addChild(node);
        // Draining gives up the pool's reference. After this, removing the node from the scene is
        // enough to free it, which the tests on removal depend on.
        drainPool();
        return node;
    }

    std::string currentName(SkeletonNode* node, int track = 0) {
        TrackEntry* entry = node->getCurrent(track);
        return entry ? entry->getAnimationName() : "-";
    }
};

TEST_F(SkeletonNodeTest, EventsAndCompletesFollowEachLoop) {
    SkeletonNode* node = hero();
    Recorder r;
    r.attach(node);

    node->setAnimation(0, "walk", true);
    // Drops the "start walk" that setAnimation has raised at once, leaving what the frames
    // themselves raise.
    r.calls.clear();
    // Eight frames of 0.25 end exactly at time 2, the end of the second loop. That update raises
    // "complete walk 2" and also the key at 0 of the third loop, so a key on the seam belongs to
    // the update that reaches it.
    stepFrames(8, 0.25f);
    EXPECT_EQ(r.calls, (Calls{"event step@0", "event step@0.5", "complete walk 1", "event step@0", "event step@0.5",
                              "complete walk 2", "event step@0"}));

    node->setAnimation(0, "jump", false);
    r.calls.clear();
    // Jump is over after two of these frames; the other two show that a finished entry raises
    // nothing more.
    stepFrames(4, 0.25f);
    EXPECT_EQ(r.calls, (Calls{"event hit@0.25", "complete jump 1", "end jump"}));
}

// Each update starts counting loops where the last one ended, however far it went, also for an
// entry that took over with time left from its predecessor.
TEST_F(SkeletonNodeTest, EachUpdateRaisesTheKeysFromWhereTheLastEnded) {
    // "Over loops" goes from 0.25 to 2.75 in one update, which must raise the keys of both crossed
    // loops in order; the last step, to 2.85, crosses no key. In "taken over", jump runs to 0.5
    // while walk was due at 0.25, so walk begins with 0.25 in hand and gets to 0.5 and then 1.
    const struct {
        const char* what;
        bool afterJump;
        std::vector<float> deltas;
        Calls expected;
    } cases[] = {
        {"within loops",
         false,
         {0.25f, 0.5f, 0.5f},
         {"event step@0", "event step@0.5", "complete walk 1", "event step@0"}},
        {"over loops",
         false,
         {0.25f, 2.5f, 0.1f},
         {"event step@0", "event step@0.5", "complete walk 1", "event step@0", "event step@0.5", "complete walk 2",
          "event step@0", "event step@0.5"}},
        {"taken over",
         true,
         {0.5f, 0.25f, 0.5f},
         {"event hit@0.25", "complete jump 1", "interrupt jump", "end jump", "start walk", "event step@0",
          "event step@0.5", "complete walk 1", "event step@0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonNode* node = hero();
        Recorder r;
        r.attach(node);
        if (c.afterJump) {
            node->setAnimation(0, "jump", false);
            node->addAnimation(0, "walk", true, 0.25f);
        } else {
            node->setAnimation(0, "walk", true);
        }
        r.calls.clear();
        for (float delta : c.deltas) {
            // Updating the node directly moves this one alone, although the nodes of the earlier
            // cases are still in the scene.
            node->update(delta);
        }
        EXPECT_EQ(r.calls, c.expected);
    }
}

TEST_F(SkeletonNodeTest, TimeScaleScalesTheFrameAndZeroRaisesNothing) {
    SkeletonNode* node = hero();
    Recorder r;
    r.attach(node);
    node->setTimeScale(0);
    node->setAnimation(0, "walk", true);
    r.calls.clear();

    // With a scale of 0 the entry stays at time 0, and even the key at 0 is held back.
    stepFrames(4, 0.25f);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_FLOAT_EQ(node->getCurrent(0)->getTime(), 0);

    node->setTimeScale(2);
    // A frame of 0.25 at scale 2 advances 0.5. The key at 0 comes now, so the standstill delayed
    // it without losing it.
    stepFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getCurrent(0)->getTime(), 0.5f);
    EXPECT_EQ(r.calls, (Calls{"event step@0", "event step@0.5"}));
}

TEST_F(SkeletonNodeTest, AdvancesInTheUpdatePhaseInSchedulingOrder) {
    Recorder r;
    UpdateProbe* before = UpdateProbe::create(&r.calls, "before");
    // The probe must be in the scene before hero() drains the pool, or it would be freed there.
    // Creating it first also puts it ahead of the skeleton in the schedule.
    scene()->addChild(before);
    before->scheduleUpdate();
    SkeletonNode* node = hero();
    UpdateProbe* after = UpdateProbe::create(&r.calls, "after");
    scene()->addChild(after);
    after->scheduleUpdate();
    r.attach(node);
    node->setAnimation(0, "jump", false);
    // Takes jump to 0.25 and past its "hit" key, so that the next frame, which reaches 0.5, raises
    // just the completion and the end.
    stepFrames(1, 0.25f);
    r.calls.clear();

    stepFrames(1, 0.25f);
    EXPECT_EQ(r.calls, (Calls{"before update", "complete jump 1", "end jump", "after update"}));
}

TEST_F(SkeletonNodeTest, UnscheduledOrPausedNodeStandsStill) {
    SkeletonNode* node = hero();
    node->setAnimation(0, "walk", true);
    stepFrames(1, 0.25f);

    node->unscheduleUpdate();
    stepFrames(2, 0.25f);
    // The time stands where the first frame left it; the two frames without scheduling added
    // nothing.
    EXPECT_FLOAT_EQ(node->getCurrent(0)->getTime(), 0.25f);

    node->scheduleUpdate();
    node->pause();
    stepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(node->getCurrent(0)->getTime(), 0.25f);

    node->resume();
    node->setTimeScale(2);
    // 0.25 plus one frame of 0.25 at scale 2 makes 0.75. If the idle or paused frames were made up
    // for on resuming, the time would be greater.
    stepFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getCurrent(0)->getTime(), 0.75f);
}

// One way for an entry to end. The calls made by setup are dropped, so expected lists what cause
// alone raises; currentAfter is the animation left on track 0, or "-" for an empty track.
struct EndCase {
    const char* name;
    std::function<void(SkeletonNode*)> setup;
    std::function<void(SkeletonNode*)> cause;
    Calls expected;
    std::string currentAfter;
};

TEST_F(SkeletonNodeTest, EndIsRaisedAtOnceWithTheEndingEntryStillCurrent) {
    auto step = [this](int frames) { stepFrames(frames, 0.25f); };
    // An interrupt comes before the end only where another entry takes the place; finishing or
    // clearing raises the end alone. A queued entry dropped by clearTrack raises nothing, as it
    // had not started. In the superseded case walk takes over with no time left over, so its key
    // at 0 waits for the next update. Clearing all tracks ends them in index order.
    const EndCase cases[] = {
        {"replaced",
         [&](SkeletonNode* n) {
             n->setAnimation(0, "walk", true);
             step(1);
         },
         [](SkeletonNode* n) { n->setAnimation(0, "jump", false); },
         {"interrupt walk", "end walk", "start jump"},
         "jump"},
        {"superseded by its successor",
         [](SkeletonNode* n) {
             n->setAnimation(0, "jump", false);
             n->addAnimation(0, "walk", true, 0);
         },
         [&](SkeletonNode*) { step(2); },
         {"event hit@0.25", "complete jump 1", "interrupt jump", "end jump", "start walk"},
         "walk"},
        {"finished unlooped",
         [](SkeletonNode* n) { n->setAnimation(0, "jump", false); },
         [&](SkeletonNode*) { step(2); },
         {"event hit@0.25", "complete jump 1", "end jump"},
         "-"},
        {"track cleared",
         [](SkeletonNode* n) {
             n->setAnimation(0, "walk", true);
             n->addAnimation(0, "jump", false, 0);
         },
         [](SkeletonNode* n) { n->clearTrack(0); },
         {"end walk"},
         "-"},
        {"all tracks cleared",
         [](SkeletonNode* n) {
             n->setAnimation(0, "walk", true);
             n->setAnimation(1, "jump", false);
         },
         [](SkeletonNode* n) { n->clearTracks(); },
         {"end walk", "end jump"},
         "-"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonNode* node = hero();
        Recorder r;
        r.attach(node);
        c.setup(node);
        r.calls.clear();
        c.cause(node);
        EXPECT_EQ(r.calls, c.expected);
        EXPECT_EQ(currentName(node), c.currentAfter);
        // The listeners point into this pass's recorder, and the next case steps the whole scene,
        // so the node has to leave before the recorder goes out of scope.
        node->removeFromParent();
    }
}

// One queued "idle" behind a playing entry. takeoverAt is the time of the outgoing entry when it
// is interrupted, and leftover is the time the new entry has by then.
struct QueueCase {
    const char* name;
    const char* first;
    // Frames of 1/16 played before queueing: 4 put walk at 0.25 in its first loop, 20 put it at
    // 1.25 in its second.
    int framesBefore;
    std::function<void(SkeletonNode*)> mix;
    // A positive delay counts from the predecessor's start. Zero or a negative one counts from its
    // end, or the end of its current loop, with the mix taken off as well.
    float delay;
    float takeoverAt;
    float leftover;
};

TEST_F(SkeletonNodeTest, QueuedEntryStartsAtTheEndLessTheMixOrAfterItsDelay) {
    // A sixteenth is exact in binary, so the summed times meet the expected takeover without
    // rounding and no case slips by a frame.
    const float dt = 1.0f / 16;
    auto none = [](SkeletonNode*) {};
    // In "negative delay" walk is at 1.25, its loop ends at 2, and 2 - 0.25 gives 1.75. In "never
    // before now" 2 - 0.5 - 0.5 gives 1, already past, so idle is due at 1.25 and the next frame,
    // at 1.3125, leaves it 0.0625. In "positive delay counts from the start" the due time 0.75 is
    // kept although it is past, so the same frame leaves 1.3125 - 0.75 = 0.5625.
    const QueueCase cases[] = {
        {"loop end less the pair's mix", "walk", 4, [](SkeletonNode* n) { n->setMix("walk", "idle", 0.5f); }, 0, 0.5f,
         0},
        {"end of the current loop less the default mix", "walk", 20, [](SkeletonNode* n) { n->setDefaultMix(0.5f); }, 0,
         1.5f, 0},
        {"negative delay", "walk", 20, none, -0.25f, 1.75f, 0},
        {"never before now", "walk", 20, [](SkeletonNode* n) { n->setDefaultMix(0.5f); }, -0.5f, 1.3125f, 0.0625f},
        {"positive delay counts from the start", "walk", 20, none, 0.75f, 1.3125f, 0.5625f},
        {"positive delay ignores the mix", "walk", 4, [](SkeletonNode* n) { n->setMix("walk", "idle", 0.5f); }, 0.75f,
         0.75f, 0},
        {"unlooped predecessor", "jump", 2, [](SkeletonNode* n) { n->setMix("jump", "idle", 0.25f); }, 0, 0.25f, 0},
        {"mixes naming unknown animations are ignored", "walk", 4,
         [](SkeletonNode* n) {
             n->setMix("walk", "ghost", 0.5f);
             n->setMix("ghost", "idle", 0.5f);
         },
         0, 1, 0},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonNode* node = hero();
        node->setAnimation(0, c.first, c.first == std::string("walk"));
        stepFrames(c.framesBefore, dt);
        // The mix is set after the first animation has begun but before queueing, so it is in
        // place when addAnimation is called.
        c.mix(node);
        // No entry has a negative time, so -1 shows that the interrupt was not raised.
        float takeoverAt = -1;
        // The outgoing entry is still current during the interrupt, so this reads its time and not
        // that of the entry taking over.
        node->setInterruptListener([&](int t) { takeoverAt = node->getCurrent(t)->getTime(); });
        TrackEntry* queued = node->addAnimation(0, "idle", false, c.delay);
        ASSERT_TRUE(queued);
        // The limit of 64 frames, or 4 units of time, makes a takeover that fails to come a failed
        // check and not an endless loop.
        for (int frame = 0; frame < 64 && node->getCurrent(0) != queued; ++frame) {
            stepFrames(1, dt);
        }
        ASSERT_EQ(node->getCurrent(0), queued);
        EXPECT_FLOAT_EQ(takeoverAt, c.takeoverAt);
        EXPECT_NEAR(queued->getTime(), c.leftover, 1e-5f);
        node->removeFromParent();
    }
}

TEST_F(SkeletonNodeTest, ListenerRequestsApplyAfterTheTransitionAndWin) {
    SkeletonNode* node = hero();
    Recorder r;
    r.attach(node);
    TrackEntry* requested = nullptr;
    r.then = [&](const std::string& call) {
        if (call == "end jump") {
            // This request arrives in the middle of the change from jump to idle. The change is
            // finished first, with "start idle", and then walk replaces idle as in any other
            // interruption.
            requested = node->setAnimation(0, "walk", true);
        }
    };
    node->setAnimation(0, "jump", false);
    node->addAnimation(0, "idle", true, 0);
    r.calls.clear();
    stepFrames(2, 0.25f);
    EXPECT_EQ(r.calls, (Calls{"event hit@0.25", "complete jump 1", "interrupt jump", "end jump", "start idle",
                              "interrupt idle", "end idle", "start walk"}));
    ASSERT_TRUE(requested);
    // The entry handed out while the request was still waiting is the same one that later becomes
    // current, so a listener may keep the pointer it gets.
    EXPECT_EQ(node->getCurrent(0), requested);

    std::string currentDuringEvent;
    r.then = [&](const std::string& call) {
        if (call == "event step@0.5") {
            // Both requests wait until the event has been delivered, so walk is still current on
            // the lines below. They then apply in order: the clear ends walk without an interrupt,
            // and jump, finding the track empty, starts at once and does not wait for a
            // predecessor's end.
            node->clearTrack(0);
            node->addAnimation(0, "jump", false, 0);
            currentDuringEvent = currentName(node);
        }
    };
    node->setAnimation(0, "walk", true);
    r.calls.clear();
    stepFrames(2, 0.25f);
    EXPECT_EQ(currentDuringEvent, "walk");
    EXPECT_EQ(r.calls, (Calls{"event step@0", "event step@0.5", "end walk", "start jump"}));
    EXPECT_EQ(currentName(node), "jump");
}

// Tracks play in index order, so a track a listener starts after the playing one plays on in
// the same update, and one it starts before that track waits for the next.
TEST_F(SkeletonNodeTest, TrackStartedByAListenerPlaysFromTheUpdateAfterItsPlace) {
    SkeletonNode* node = hero();
    Calls calls;
    node->setStartListener([&](int t) { calls.push_back("start " + std::to_string(t)); });
    node->setEventListener([&](int t, const SkeletonEvent& e) {
        calls.push_back("event " + std::to_string(t) + " " + e.name);
        // The time check limits this to walk's first key; the step at 0.5 in the second update
        // must not start the tracks again.
        if (t == 3 && e.name == "step" && e.time == 0) {
            node->setAnimation(0, "jump", false);
            node->setAnimation(5, "jump", false);
        }
    });
    node->setAnimation(3, "walk", true);
    calls.clear();
    node->update(0.3f);
    // Track 5 still gets the full 0.3 in this update and passes its key at 0.25. Track 0's turn
    // has gone by, so its "hit" comes one update later, ahead of track 3 by index.
    EXPECT_EQ(calls, (Calls{"event 3 step", "start 0", "start 5", "event 5 hit"}));
    calls.clear();
    node->update(0.3f);
    // Track 5 is silent here: it goes from 0.3 to 0.6, beyond jump's one event, and its completion
    // has no listener.
    EXPECT_EQ(calls, (Calls{"event 0 hit", "event 3 step"}));
}

TEST_F(SkeletonNodeTest, BonesTakeTheKeyedValuesInSkeletonSpace) {
    SkeletonNode* node = hero();
    Bone* arm = node->findBone("arm");
    Bone* hand = node->findBone("hand");
    ASSERT_TRUE(arm && hand);
    EXPECT_EQ(node->findBone("tail"), nullptr);
    // No frame has run yet, so a newly created node must already have its world transforms worked
    // out.
    EXPECT_NEAR(hand->getWorldX(), 30, 1e-4f);
    EXPECT_NEAR(hand->getWorldY(), 5, 1e-4f);
    EXPECT_NEAR(hand->getWorldRotation(), 90, 1e-4f);

    node->setAnimation(0, "walk", true);
    stepFrames(2, 0.25f);
    // Halfway through walk the root is at x 2 and the arm has turned from 90 to 45, so the hand
    // lies 5 × √0.5, about 3.54, from the arm in both x and y.
    const float half = std::sqrt(0.5f) * 5;
    EXPECT_NEAR(arm->getWorldX(), 32, 1e-4f);
    EXPECT_NEAR(arm->getWorldRotation(), 45, 1e-4f);
    EXPECT_NEAR(hand->getWorldX(), 32 + half, 1e-4f);
    EXPECT_NEAR(hand->getWorldY(), half, 1e-4f);

    // What idle does not key keeps walk's last pose.
    node->setAnimation(0, "idle", true);
    stepFrames(1, 0.25f);
    EXPECT_NEAR(arm->getWorldX(), 32, 1e-4f);
    EXPECT_NEAR(arm->getWorldRotation(), 45, 1e-4f);

    node->setToSetupPose();
    // The world position is right directly after the reset, without an update in between.
    EXPECT_NEAR(hand->getWorldX(), 30, 1e-4f);
    EXPECT_NEAR(hand->getWorldY(), 5, 1e-4f);

    // A pose of length 0 applies on update(0) and stays once its entry has ended.
    node->setAnimation(0, "crouch", false);
    // The update of 0 applies the pose but does not end the entry, even though its length is 0;
    // the next frame with time in it does.
    node->update(0);
    EXPECT_NEAR(arm->getWorldY(), -6, 1e-4f);
    EXPECT_EQ(currentName(node), "crouch");
    stepFrames(1, 0.25f);
    EXPECT_EQ(currentName(node), "-");
    EXPECT_NEAR(arm->getWorldY(), -6, 1e-4f);
}

TEST_F(SkeletonNodeTest, CurvesShapeTheWayBetweenKeys) {
    SkeletonNode* node = hero();
    Bone* hand = node->findBone("hand");
    struct CurveCase {
        const char* animation;
        float rotationAtHalf;
    };
    // The ease-in (0.42, 0, 1, 1) is at 0.315 of the way at half the time; 170 to -170
    // turns the short way, through 180.
    const CurveCase cases[] = {{"stepped", 0}, {"eased", 90 * 0.3153f}, {"spin", 180}};
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.animation);
        // Every case keys the hand's rotation, so running them on one node leaves nothing of the
        // previous curve in the result.
        node->setAnimation(0, c.animation, false);
        stepFrames(2, 0.25f);
        // Angles a full turn apart are the same pose, so the difference is brought into -180 to
        // 180 first; otherwise a spin reported as -180 would miss 180 by 360.
        const float turn = std::remainder(hand->getRotation() - c.rotationAtHalf, 360.0f);
        EXPECT_NEAR(turn, 0, 0.2f);
    }
}

TEST_F(SkeletonNodeTest, BoundingBoxScalesTheOutlinesAtThePosition) {
    SkeletonNode* node = hero();
    node->setPosition(100, 50);
    node->setScale(-1, 2);
    // The rotation is there to show that it is left out: the expected box takes in just scale and
    // position.
    node->setRotation(45);
    // Body x -10..10, y 0..10; the sensor on the arm x 28..30, y 0..4; mirrored in x.
    EXPECT_EQ(node->getBoundingBox(), Rect(70, 50, 40, 20));

    node->setAnimation(0, "vanish", false);
    node->update(0);
    EXPECT_EQ(node->findSlot("body")->getAttachment(), nullptr);
    // With no attachment left the box has no size and sits at the node's position.
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 50, 0, 0));

    node->setSlotsToSetupPose();
    EXPECT_EQ(node->findSlot("body")->getAttachmentName(), "body");
}

// The box is read before and after each change, so a box kept from the pose before would show.
TEST_F(SkeletonNodeTest, BoundingBoxFollowsEveryChangeOfPose) {
    SkeletonNode* node = hero();
    constexpr float kNear = 1e-4f;
    // Body x -10..10, y 0..10; the sensor x 28..30, y 0..4.
    const Rect setup(-10, 0, 40, 10);
    struct PoseCase {
        const char* change;
        std::function<void()> apply;
        Rect box;
    };
    // The cases run in order on one node, each starting from the pose the one before left, so they
    // can't be reordered or run alone. For the last, the sensor on the unturned arm covers x
    // 30..34, which widens the box from 40 to 44.
    const PoseCase cases[] = {
        {"a step of the leap lifts the root by 10",
         [node] {
             node->setAnimation(0, "jump", false);
             node->update(0.25f);
         },
         Rect(-10, 10, 40, 10)},
        {"the bones back in their setup pose", [node] { node->setBonesToSetupPose(); }, setup},
        {"a crouch pose read at once",
         [node] {
             node->setAnimation(0, "crouch", false);
             node->update(0);
         },
         Rect(-10, -6, 40, 10)},
        {"the whole setup pose", [node] { node->setToSetupPose(); }, setup},
        {"an attachment key empties both slots",
         [node] {
             node->setAnimation(0, "vanish", false);
             node->update(0);
         },
         Rect(0, 0, 0, 0)},
        {"the slots back in their setup pose", [node] { node->setSlotsToSetupPose(); }, setup},
        {"the arm turned by hand and the pose updated",
         [node] {
             node->clearTracks();
             node->findBone("arm")->setRotation(0);
             // Setting a bone's rotation changes its local value; this call carries it into the
             // world transforms. It goes through the skeleton and not the node, and the node's box
             // must notice it all the same.
             node->getSkeleton()->updateWorldTransform();
         },
         Rect(-10, 0, 44, 10)},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.change);
        // The result is dropped on purpose: the call makes the node work out its box for the old
        // pose, so that a stale one could be returned after the change.
        node->getBoundingBox();
        c.apply();
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), c.box.getMinX(), kNear);
        EXPECT_NEAR(box.getMinY(), c.box.getMinY(), kNear);
        EXPECT_NEAR(box.getMaxX(), c.box.getMaxX(), kNear);
        EXPECT_NEAR(box.getMaxY(), c.box.getMaxY(), kNear);
    }
}

TEST_F(SkeletonNodeTest, RegionQuadLeavesOutTheStrippedWhitespace) {
    SkeletonBuilder gem;
    gem.bone("root").slot("gem", "root", "gem").region("gem", "gem", 40, 20);
    gem.writeToMemory("gem.json");
    // The full image is 40 × 20 and centred on the root, so it starts at (-20, -10). The packed
    // part begins 10 and 5 further in, at (-10, -5), and measures 20 × 10.
    AtlasBuilder::Region packed;
    packed.name = "gem";
    packed.width = 20;
    packed.height = 10;
    packed.originalWidth = 40;
    packed.originalHeight = 20;
    packed.offsetX = 10;
    packed.offsetY = 5;
    AtlasBuilder().page("gem.png", 64, 64).region(packed).writeToMemory("gem.atlas");

    SkeletonNode* node = SkeletonNode::createWithFiles("gem.json", "gem.atlas");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getBoundingBox(), Rect(-10, -5, 20, 10));
}

TEST_F(SkeletonNodeTest, ListenerMayRemoveAndFreeItsNode) {
    SkeletonNode* walker = hero();
    // The scene holds the last reference, so this gives the node up while its own update is still
    // raising events. The two later frames check that the scheduler has let go of it too.
    walker->setEventListener([walker](int, const SkeletonEvent&) { walker->removeFromParent(); });
    walker->setAnimation(0, "walk", true);
    stepFrames(3, 0.25f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);

    SkeletonNode* jumper = hero();
    jumper->setAnimation(0, "walk", true);
    // Set after walk has started, so it first fires inside the setAnimation call below. That
    // covers removal outside a frame, where no update is running.
    jumper->setEndListener([jumper](int) { jumper->removeFromParent(); });
    jumper->setAnimation(0, "jump", false);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    stepFrames(1);
}

TEST_F(SkeletonNodeTest, NodesShareDataCascadeAndRefuseUnknownNames) {
    heroSkeleton().writeToMemory("hero.json");
    std::unique_ptr<SkeletonAtlas> atlas(SkeletonAtlas::loadFromText(heroSkeleton().atlas().toText()));
    SkeletonJsonReader reader(atlas.get());
    // Declared after the atlas and the reader, so it is released before either of them is
    // destroyed.
    ReadData data(reader.readFile("hero.json"));
    ASSERT_TRUE(data);
    {
        SkeletonNode* first = SkeletonNode::createWithData(data.get());
        SkeletonNode* second = SkeletonNode::createWithData(data.get());
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
        EXPECT_EQ(first->getAnchorPoint(), Vec2::ZERO);
        EXPECT_EQ(SkeletonNode::createWithData(nullptr), nullptr);

        Sprite* holder = Sprite::create();
        holder->addChild(first);
        Node* child = Node::create();
        first->addChild(child);
        // The opacity passes from the holder through the skeleton node to a plain child, while the
        // colour set on the skeleton node passes down from there.
        holder->setOpacity(100);
        first->setColor(Color3B(255, 0, 0));
        EXPECT_EQ(first->getDisplayedOpacity(), 100);
        EXPECT_EQ(child->getDisplayedOpacity(), 100);
        EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));

        first->setAnimation(0, "walk", true);
        // Counting from here leaves out whatever was logged earlier; each refused name must add
        // exactly one line and leave walk playing.
        const size_t before = logCapture().lines().size();
        EXPECT_EQ(first->setAnimation(0, "fly", true), nullptr);
        EXPECT_EQ(first->addAnimation(0, "fly", true, 0), nullptr);
        EXPECT_EQ(logCapture().lines().size(), before + 2);
        EXPECT_EQ(currentName(first), "walk");
        // The holder, both skeleton nodes and the child are still held through the pool, so
        // draining frees them here, while the data and the atlas exist.
        drainPool();
    }

    const size_t before = logCapture().lines().size();
    EXPECT_EQ(SkeletonNode::createWithFiles("hero.json", "missing.atlas"), nullptr);
    EXPECT_EQ(SkeletonNode::createWithFiles("missing.json", "hero.atlas"), nullptr);
    EXPECT_EQ(logCapture().lines().size(), before + 2);
}

TEST_F(SkeletonNodeTest, SharedDataOutlivesItsCreatorUntilTheLastNodeGoes) {
    heroSkeleton().writeToMemory("hero.json");
    std::unique_ptr<SkeletonAtlas> atlas(SkeletonAtlas::loadFromText(heroSkeleton().atlas().toText()));
    // The reader is a temporary that is gone after this statement, leaving the caller with a
    // reference to release by hand.
    SkeletonData* data = SkeletonJsonReader(atlas.get()).readFile("hero.json");
    ASSERT_TRUE(data);
    SkeletonNode* first = SkeletonNode::createWithData(data);
    SkeletonNode* second = SkeletonNode::createWithData(data);
    ASSERT_TRUE(first && second);
    scene()->addChild(first);
    scene()->addChild(second);
    drainPool();
    // One reference from reading and one for each node; creating a node must not copy the data.
    EXPECT_EQ(data->getReferenceCount(), 3u);

    data->release();
    // From here the nodes alone keep the data alive, and they must play on without the atlas
    // object it was read with.
    atlas.reset();
    first->setAnimation(0, "walk", true);
    second->setAnimation(0, "walk", true);
    stepFrames(2, 0.25f);
    EXPECT_NEAR(first->findBone("arm")->getWorldX(), 32, 1e-4f);

    first->removeFromParent();
    stepFrames(1, 0.25f);
    // Freeing the first node gave back its reference, so the second is the sole owner left.
    EXPECT_EQ(second->getSkeletonData()->getReferenceCount(), 1u);
    // Three frames in all bring walk to 0.75 and the root to x 3, so the arm is at 33.
    EXPECT_NEAR(second->findBone("arm")->getWorldX(), 33, 1e-4f);
    second->setAnimation(0, "jump", false);
    stepFrames(1, 0.25f);
    EXPECT_EQ(currentName(second), "jump");
}

}  // namespace
}  // namespace engine
