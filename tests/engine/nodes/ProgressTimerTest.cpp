/*
 * Checks the percentage a progress timer shows, both when set directly and when driven by actions
 * over fixed frames. The timer holds its sprite outside the child list and takes its size from it.
 * ProgressTo starts from whatever percentage the timer has when the action is run, while
 * ProgressFromTo carries both ends and can therefore be reversed. A small subclass covers set-up
 * through an overridden init.
 */
#include <gtest/gtest.h>

#include "actions/ProgressFromTo.h"
#include "actions/ProgressTo.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"

using engine::ProgressFromTo;
using engine::ProgressTimer;
using engine::ProgressTo;
using engine::Sprite;

namespace {

// Exact in binary floating point, so 16, 32 and 64 frames make exactly 0.25, 0.5 and 1 s.
constexpr float kDt = 1.0f / 64;

// Sets itself up as a bar in its own init, as the game's gauges do.
class Gauge : public ProgressTimer {
public:
    // Static functions are not virtual, so the subclass needs its own create() to build a Gauge.
    // The object joins the autorelease pool only after init succeeds; on failure nothing else
    // refers to it and it is deleted directly.
    static Gauge* create(Sprite* sprite) {
        auto* gauge = new Gauge();
        if (gauge->initWithSprite(sprite)) {
            gauge->autorelease();
            return gauge;
        }
        delete gauge;
        return nullptr;
    }

    bool initWithSprite(Sprite* sprite) override {
        // The base init runs before the setters below, and a null sprite is refused before the
        // base sees it.
        if (!sprite || !ProgressTimer::initWithSprite(sprite)) {
            return false;
        }
        setType(Type::BAR);
        setMidpoint(engine::Vec2(0, 0.5f));
        setBarChangeRate(engine::Vec2(1, 0));
        return true;
    }
};

}  // namespace

class ProgressTimerTest : public engine::testing::EngineTest {
protected:
    // Returns a timer owned by the scene, with a 40 by 10 sprite. The image is registered first so
    // that the sprite can find its size.
    ProgressTimer* makeTimer() {
        engine::testing::registerImage("ui/bar.png", engine::Size(40, 10));
        ProgressTimer* timer = ProgressTimer::create(Sprite::create("ui/bar.png"));
        scene()->addChild(timer);
        return timer;
    }
};

TEST_F(ProgressTimerTest, TakesItsSpritesSizeAndKeepsTheSprite) {
    ProgressTimer* timer = makeTimer();
    EXPECT_EQ(timer->getContentSize(), engine::Size(40, 10));
    Sprite* sprite = timer->getSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), nullptr);
    drainPool();
    // With the pool drained, the timer's reference is the only one left.
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    timer->setSprite(nullptr);
    EXPECT_EQ(timer->getContentSize(), engine::Size::ZERO);
}

TEST_F(ProgressTimerTest, PercentageIsClamped) {
    ProgressTimer* timer = makeTimer();
    const struct {
        float set;
        float expected;
    } cases[] = {{42.5f, 42.5f}, {150, 100}, {-5, 0}, {100, 100}, {0, 0}};
    for (const auto& c : cases) {
        timer->setPercentage(c.set);
        EXPECT_FLOAT_EQ(timer->getPercentage(), c.expected) << c.set;
    }
}

TEST_F(ProgressTimerTest, ProgressToRunsFromTheCurrentPercentage) {
    ProgressTimer* timer = makeTimer();
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1, 60));
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20);
    // A quarter of the way from 20 to 60 is 30.
    stepFrames(16, kDt);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 30);
    stepFrames(48, kDt);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 60);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    // The target lies beyond the range, so the timer must end at 100 rather than 250.
    timer->runAction(ProgressTo::create(0.5f, 250));
    stepFrames(40, kDt);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
}

TEST_F(ProgressTimerTest, FromToReversesAndClones) {
    ProgressTimer* timer = makeTimer();
    ProgressFromTo* fill = ProgressFromTo::create(0.5f, 10, 90);
    // Outlives the frames below, whose pool drains would free it.
    fill->retain();
    ProgressFromTo* drain = fill->reverse();
    ASSERT_NE(drain, nullptr);
    EXPECT_FLOAT_EQ(drain->getFromPercentage(), 90);
    EXPECT_FLOAT_EQ(drain->getToPercentage(), 10);

    timer->runAction(drain);
    // 0.25 s is half the duration, and halfway from 90 to 10 is 50.
    stepFrames(16, kDt);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
    stepFrames(16, kDt);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 10);

    timer->runAction(fill->clone());
    // The running clone does not depend on the original, which can go before the frames are
    // stepped.
    fill->release();
    stepFrames(32, kDt);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 90);

    // A ProgressTo stores a target but no start, so it has nothing to reverse to.
    EXPECT_EQ(ProgressTo::create(1, 50)->reverse(), nullptr);
    EXPECT_FLOAT_EQ(ProgressTo::create(1, 50)->clone()->getTargetPercentage(), 50);
    EXPECT_EQ(ProgressTo::create(-1, 50), nullptr);
}

TEST_F(ProgressTimerTest, ActionOnAnotherKindOfNodeOnlyLogs) {
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(ProgressTo::create(0.25f, 50));
    // 20 frames outlast the 0.25 s action, which must still finish and leave the node although it
    // has nothing to drive.
    stepFrames(20, kDt);
    EXPECT_TRUE(logCapture().contains("ProgressTimer"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressTimerTest, SubclassInitRunsThroughItsOwnCreate) {
    engine::testing::registerImage("ui/hp.png", engine::Size(64, 8));
    Gauge* gauge = Gauge::create(Sprite::create("ui/hp.png"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(gauge->getContentSize(), engine::Size(64, 8));
    // The null sprite fails in the overridden init, so create() deletes the gauge and returns
    // null.
    EXPECT_EQ(Gauge::create(nullptr), nullptr);
}
