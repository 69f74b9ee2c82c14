/*
 * Checks how a touch manager turns finger input into click and gesture callbacks. A press under
 * 100 ms is a tap that waits for a 0.2 s timer, unless a second tap makes it a double click. A
 * longer press is reported on release, as a click without moves or as a gesture with them. Press
 * length comes from the clock and the timer from stepped frames, so the tests advance the two
 * separately. Cancelled and paused touches, extra fingers and the effects under the finger are
 * covered as well.
 */
#include <cstdint>
#include <vector>

#include "CTouchManagerFixtures.h"
#include "gesture/SampleGestures.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "nodes/MotionStreak.h"
#include "nodes/ParticleSystem.h"
#include "scene/Director.h"
#include "worldmap/LevelSprite.h"

using engine::Node;
using engine::Vec2;
using FingerRecognizer::SampleGestures;

namespace {

// The click timer of 0.2 s has not fired after 11 frames and has after 13.
constexpr int kBeforeTimer = 11;
// At 60 frames a second 11 frames are 0.183 s and 13 are 0.217 s. Frame 12 falls on 0.2 s itself,
// where float rounding decides, so the tests step around it.
constexpr int kPastTimer = 13;

// Counts matches at any depth under the node, not the node itself. A child that matches is still
// searched, so nested matches add up.
template <class T>
int countBelow(const Node* node) {
    int count = 0;
    for (Node* child : node->getChildren()) {
        count += (dynamic_cast<T*>(child) ? 1 : 0) + countBelow<T>(child);
    }
    return count;
}

// Searches depth first in child order, looking at a child before its own children, and returns
// null when nothing matches.
template <class T>
T* findBelow(const Node* node) {
    for (Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
        if (T* found = findBelow<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

struct Bounds {
    float minX;
    float maxX;
    float minY;
    float maxY;
};

// The starting values make this right only for coordinates from 0 to 10000. An empty list gives
// minimums of 10000 and maximums of 0.
Bounds boundsOf(const std::vector<Vec2>& points) {
    Bounds b{10000, 0, 10000, 0};
    for (const Vec2& p : points) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

void expectBounds(const GestureCall& call, const Bounds& expected) {
    EXPECT_FLOAT_EQ(call.minX, expected.minX);
    EXPECT_FLOAT_EQ(call.maxX, expected.maxX);
    EXPECT_FLOAT_EQ(call.minY, expected.minY);
    EXPECT_FLOAT_EQ(call.maxY, expected.maxY);
}

}  // namespace

class CTouchManagerTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        owner = RecordingLayer::create();
        scene()->addChild(owner);
        manager = owner->addManager(CTouchManager::TOUCH_MAGIC);
        // The two strokes run in opposite directions from different offsets, so points left over
        // from one would show in the kind or the bounds reported for the other.
        rightward = toScene(SampleGestures().getGestureLeftToRightLine(), Vec2(300, 700));
        leftward = toScene(SampleGestures().getGestureRightToLeftLine(), Vec2(900, 300));
    }

    const CallLog& calls() const { return owner->log; }

    RecordingLayer* owner = nullptr;
    CTouchManager* manager = nullptr;
    std::vector<Vec2> rightward;
    std::vector<Vec2> leftward;
};

TEST_F(CTouchManagerTest, TapIsReportedByTheTimerOnBothDrawingTypes) {
    RecordingChooser* chooser = RecordingChooser::create();
    // At z-order 1 the chooser lies above the owner at 0 and takes the touch. It has to be removed
    // before the owner can be tapped.
    scene()->addChild(chooser, 1);
    chooser->addManager();

    tap(Vec2(640, 320));
    EXPECT_TRUE(chooser->log.clicks.empty());
    stepFrames(kBeforeTimer);
    EXPECT_TRUE(chooser->log.clicks.empty());
    stepFrames(kPastTimer - kBeforeTimer);
    ASSERT_EQ(chooser->log.clicks.size(), 1u);
    EXPECT_EQ(chooser->log.clicks[0].kind, FingerRecognizer::INPUT_CLICK);
    EXPECT_EQ(chooser->log.clicks[0].end, Vec2(640, 320));

    chooser->removeFromParent();
    tap(Vec2(10, 20));
    stepFrames(kBeforeTimer);
    // Also shows that the first tap, taken by the chooser, did not reach this owner.
    EXPECT_TRUE(calls().clicks.empty());
    stepFrames(kPastTimer - kBeforeTimer);
    ASSERT_EQ(calls().clicks.size(), 1u);
    EXPECT_EQ(calls().clicks[0].end, Vec2(10, 20));
}

TEST_F(CTouchManagerTest, PressOfHundredMillisWithoutMovesIsAClickAtOnce) {
    struct Case {
        int64_t millis;
        bool atOnce;
    };
    // A clock set back gives a negative press: a tap as well.
    const Case cases[] = {{99, false}, {100, true}, {2500, true}, {-40, false}};
    for (const Case& c : cases) {
        owner->log = CallLog();
        tap(Vec2(500, 500), c.millis);
        EXPECT_EQ(calls().clicks.size(), c.atOnce ? 1u : 0u) << c.millis << " ms";
        if (c.atOnce) {
            // A quick tap right after a long press is a single click, never a double one.
            tap(Vec2(520, 500));
        }
        // Settles the waiting tap, so the next case starts with no timer running. A 100 ms press
        // has then given two clicks, its own and the quick tap's, and a 99 ms press just one.
        stepFrames(kPastTimer);
        ASSERT_EQ(calls().clicks.size(), c.atOnce ? 2u : 1u) << c.millis << " ms";
        for (const ClickCall& click : calls().clicks) {
            EXPECT_EQ(click.kind, FingerRecognizer::INPUT_CLICK) << c.millis << " ms";
        }
        EXPECT_TRUE(calls().gestures.empty());
    }
}

TEST_F(CTouchManagerTest, DoubleAndTripleTapsShareTheFirstTapsTimer) {
    tap(Vec2(100, 100));
    stepFrames(3);
    tap(Vec2(200, 200));
    // The double click arrives with the second release, without a frame in between.
    ASSERT_EQ(calls().clicks.size(), 1u);
    EXPECT_EQ(calls().clicks[0].kind, FingerRecognizer::INPUT_DOUBLE_CLICK);
    EXPECT_EQ(calls().clicks[0].end, Vec2(200, 200));

    stepFrames(3);
    tap(Vec2(300, 300));
    // 3 + 3 + 5 frames make 11 since the first tap, but only 8 since the second and 5 since the
    // third. A click within the next two frames can therefore come only from the first tap's
    // timer.
    stepFrames(kBeforeTimer - 6);
    EXPECT_EQ(calls().clicks.size(), 1u);
    // The first tap's timer reports the third tap, at the first tap's time.
    stepFrames(kPastTimer - kBeforeTimer);
    ASSERT_EQ(calls().clicks.size(), 2u);
    EXPECT_EQ(calls().clicks[1].kind, FingerRecognizer::INPUT_CLICK);
    EXPECT_EQ(calls().clicks[1].end, Vec2(300, 300));
    // Long enough for a timer of the second or third tap to fire, had either started one.
    stepFrames(30);
    EXPECT_EQ(calls().clicks.size(), 2u);
}

TEST_F(CTouchManagerTest, StrokeReportsKindPointsAndBoundsOfItsMovesThenStartsAfresh) {
    // Both ends lie away from the path, so bounds that took them in would differ from those of the
    // moves.
    const Vec2 begin(50, 50);
    const Vec2 end(1900, 100);
    stroke(begin, rightward, end, 150);
    ASSERT_EQ(calls().gestures.size(), 1u);
    const GestureCall& first = calls().gestures[0];
    EXPECT_EQ(first.kind, FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE);
    EXPECT_EQ(first.begin, begin);
    EXPECT_EQ(first.end, end);
    expectBounds(first, boundsOf(rightward));

    // One move: bounds of that point alone, none of the earlier stroke's.
    stroke(Vec2(10, 10), {Vec2(1000, 1000)}, Vec2(1200, 1200), 120);
    ASSERT_EQ(calls().gestures.size(), 2u);
    expectBounds(calls().gestures[1], Bounds{1000, 1000, 1000, 1000});
    // A stroke must not leave a click timer behind.
    stepFrames(kPastTimer);
    EXPECT_TRUE(calls().clicks.empty());
}

TEST_F(CTouchManagerTest, SwipeWithinHundredMillisIsATapAndItsPointsNeverReachTheNextStroke) {
    // Length of press decides before shape does: at 40 ms even a complete line counts as a tap.
    stroke(leftward.front(), leftward, leftward.back(), 40);
    EXPECT_TRUE(calls().gestures.empty());
    // Three frames are well short of 0.2 s, so the tap is still waiting when the stroke begins.
    stepFrames(3);

    stroke(rightward.front(), rightward, rightward.back(), 150);
    // The pending tap is settled first, at its own end point; then the stroke, judged from its own moves.
    EXPECT_EQ(calls().order, "cg");
    ASSERT_EQ(calls().clicks.size(), 1u);
    EXPECT_EQ(calls().clicks[0].kind, FingerRecognizer::INPUT_CLICK);
    EXPECT_EQ(calls().clicks[0].end, leftward.back());
    ASSERT_EQ(calls().gestures.size(), 1u);
    EXPECT_EQ(calls().gestures[0].kind, FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE);
    expectBounds(calls().gestures[0], boundsOf(rightward));

    // The tap was already reported with the stroke, so its timer must not report it again.
    stepFrames(kPastTimer);
    EXPECT_EQ(calls().order, "cg");
}

TEST_F(CTouchManagerTest, ClickTimerFiringDuringAStrokeLeavesTheStrokeWhole) {
    tap(Vec2(40, 40));
    // The stroke is split so that the earlier tap's timer fires midway. The final bounds need both
    // halves, so a timer that cleared the collected moves would be noticed.
    const size_t half = rightward.size() / 2;
    touches.began(0, rightward.front());
    for (size_t i = 0; i < half; ++i) {
        touches.moved(0, rightward[i]);
    }
    stepFrames(kPastTimer);
    ASSERT_EQ(calls().clicks.size(), 1u);
    EXPECT_EQ(calls().clicks[0].end, Vec2(40, 40));
    for (size_t i = half; i < rightward.size(); ++i) {
        touches.moved(0, rightward[i]);
    }
    clock().advance(300);
    touches.ended(0, rightward.back());

    ASSERT_EQ(calls().gestures.size(), 1u);
    EXPECT_EQ(calls().gestures[0].kind, FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE);
    expectBounds(calls().gestures[0], boundsOf(rightward));
}

TEST_F(CTouchManagerTest, TrailAndFollowParticleLastWhileTheFingerIsDown) {
    touches.began(0, Vec2(100, 100));
    auto* streak = findBelow<engine::MotionStreak>(manager);
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getParent(), manager);
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 0.8f);
    EXPECT_FLOAT_EQ(streak->getStroke(), 10);
    auto* follower = findBelow<engine::ParticleSystem>(manager);
    ASSERT_NE(follower, nullptr);

    touches.moved(0, Vec2(400, 300));
    EXPECT_EQ(streak->getPosition(), Vec2(400, 300));
    // The particle sits in a node that does the moving, so that parent's origin is compared in
    // world space.
    EXPECT_EQ(follower->getParent()->convertToWorldSpace(Vec2::ZERO), Vec2(400, 300));

    clock().advance(200);
    touches.ended(0, Vec2(400, 300));
    // No frame has run since the release, so the streak is removed outright and not left to fade
    // for its 0.8 s.
    EXPECT_EQ(countBelow<engine::MotionStreak>(manager), 0);
    EXPECT_EQ(countBelow<engine::ParticleSystem>(manager), 0);
}

TEST_F(CTouchManagerTest, CancelEndsEffectsDropsPendingClickAndStrokeWithoutACallback) {
    tap(Vec2(70, 70));
    // The stroke starts while the tap is still waiting, so a single cancel has to drop both.
    touches.began(0, rightward.front());
    for (const Vec2& p : rightward) {
        touches.moved(0, p);
    }
    touches.cancelled(0);
    EXPECT_EQ(countBelow<engine::MotionStreak>(manager), 0);
    EXPECT_EQ(countBelow<engine::ParticleSystem>(manager), 0);
    stepFrames(kPastTimer);
    EXPECT_TRUE(calls().order.empty());

    // A stroke with one move has that point as its bounds, so any move kept from the cancelled
    // stroke would widen them.
    stroke(Vec2(5, 5), {Vec2(800, 900)}, Vec2(805, 905), 120);
    ASSERT_EQ(calls().gestures.size(), 1u);
    expectBounds(calls().gestures[0], Bounds{800, 800, 900, 900});
}

TEST_F(CTouchManagerTest, StrokeCutOffByAPauseIsDroppedAndTheNextFingerDraws) {
    touches.began(0, rightward.front());
    touches.moved(0, rightward[1]);
    // A paused node receives no touch events, so the manager does not hear the release below and
    // has to clear the stroke and its effects by other means.
    manager->pause();
    clock().advance(150);
    touches.ended(0, rightward.back());
    manager->resume();
    EXPECT_EQ(countBelow<engine::MotionStreak>(manager), 0);
    EXPECT_EQ(countBelow<engine::ParticleSystem>(manager), 0);

    // Finger 1 is used on purpose: a manager still holding on to finger 0 would ignore it as a
    // second finger.
    stroke(leftward.front(), leftward, leftward.back(), 150, 1);
    stepFrames(kPastTimer);
    EXPECT_EQ(calls().order, "g");
    ASSERT_EQ(calls().gestures.size(), 1u);
    EXPECT_EQ(calls().gestures[0].begin, leftward.front());
    expectBounds(calls().gestures[0], boundsOf(leftward));
}

TEST_F(CTouchManagerTest, SecondFingerIsClaimedAndIgnored) {
    int behindBegins = 0;
    auto* behind = engine::TouchListener::create();
    behind->onTouchBegan = [&behindBegins](engine::Touch*, engine::Event*) {
        ++behindBegins;
        return true;
    };
    // Positive fixed priorities come after the listeners in the scene, so this one hears only
    // touches that the manager did not claim.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);

    const Vec2 begin = rightward.front();
    touches.began(0, begin);
    touches.began(1, Vec2(1500, 1200));
    touches.moved(1, Vec2(1800, 1400));
    for (const Vec2& p : rightward) {
        touches.moved(0, p);
    }
    // The second finger lifts first, and its release must not end the stroke of the first.
    touches.ended(1, Vec2(1800, 1400));
    clock().advance(150);
    touches.ended(0, rightward.back());
    stepFrames(kPastTimer);

    EXPECT_EQ(behindBegins, 0);
    EXPECT_EQ(calls().order, "g");
    ASSERT_EQ(calls().gestures.size(), 1u);
    EXPECT_EQ(calls().gestures[0].begin, begin);
    expectBounds(calls().gestures[0], boundsOf(rightward));
    // The listener's lambda refers to the local counter, so it has to go before the counter does.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(behind);
}

TEST_F(CTouchManagerTest, LevelButtonTouchShowsABurstInsteadOfTheTrail) {
    engine::testing::registerSpriteFrame("u0013.png", engine::Size(200, 100));
    RecordingChooser* chooser = RecordingChooser::create();
    scene()->addChild(chooser, 1);
    CTouchManager* chooserManager = chooser->addManager();
    // With a 200 by 100 frame the buttons cover x 400 to 600 and 800 to 1000, both from y 450 to
    // 550.
    for (float x : {500.0f, 900.0f}) {
        LevelSprite* button = LevelSprite::create(1, 0, 1);
        button->setPosition(x, 500);
        chooser->addChild(button, 2);
        chooser->levelSprites.pushBack(button);
    }

    // The box's corner counts as inside.
    touches.began(0, Vec2(600, 550));
    EXPECT_EQ(countBelow<engine::MotionStreak>(chooserManager), 0);
    auto* burst = findBelow<engine::ParticleSystem>(chooserManager);
    ASSERT_NE(burst, nullptr);
    // The burst is placed by the button, 10 px below its centre at (500, 500), and not at the
    // touched corner.
    EXPECT_EQ(burst->getPosition(), Vec2(500, 490));
    EXPECT_TRUE(burst->isAutoRemoveOnFinish());
    // The finger slides just outside the box, yet a short press is still a click, reported where
    // it ended.
    touches.moved(0, Vec2(610, 560));
    clock().advance(30);
    touches.ended(0, Vec2(610, 560));
    stepFrames(kPastTimer);
    ASSERT_EQ(chooser->log.clicks.size(), 1u);
    EXPECT_EQ(chooser->log.clicks[0].end, Vec2(610, 560));
    // The 13 frames are about 0.22 s, less than the burst's 0.3 s, so the release has not cut it
    // short. The next half second outlasts it, and it removes itself.
    EXPECT_EQ(countBelow<engine::ParticleSystem>(chooserManager), 1);
    stepSeconds(0.5f);
    EXPECT_EQ(countBelow<engine::ParticleSystem>(chooserManager), 0);

    // A cancelled touch on a button leaves no mark on the next one.
    touches.began(0, Vec2(900, 500));
    touches.cancelled(0);
    // This point is off both buttons, so a trail is due. A button hit remembered from the
    // cancelled touch would suppress it.
    touches.began(0, Vec2(1500, 1000));
    EXPECT_EQ(countBelow<engine::MotionStreak>(chooserManager), 1);
    touches.cancelled(0);
}
