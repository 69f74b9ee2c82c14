/*
 * Checks the aura that turns around a planted seed: four sprites on one node, two turning and two
 * still. plantAura hangs it on a plain node in the scene, the tests step the clock and read
 * rotations through ring, and removing that node must stop the turning. The three pictures are
 * registered anew for each test, so one test can take a picture away without harming the next.
 */
#include <string>

#include "hero/MagicAura.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"

class MagicAuraTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* frame : {"m2000x4.png", "m2001x10.png", "m2002x10.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(64, 64));
        }
    }

    // The seed stand-in that holds the aura at its centre.
    MagicAura* plantAura() {
        seed = engine::Node::create();
        seed->setPosition(500, 300);
        scene()->addChild(seed);
        MagicAura* aura = MagicAura::create();
        // A failed create returns null, which is passed on for the test to assert.
        if (aura) {
            seed->addChild(aura);
        }
        return aura;
    }

    // The index follows the order of the aura's children: 0 and 1 turn, 2 and 3 are the still
    // glows.
    static engine::Sprite* ring(const MagicAura* aura, size_t index) {
        return static_cast<engine::Sprite*>(aura->getChildren().at(index));
    }

    engine::Node* seed = nullptr;
};

TEST_F(MagicAuraTest, TwoRingsTurnOppositeWaysForeverOverTwoStillGlows) {
    MagicAura* aura = plantAura();
    ASSERT_NE(aura, nullptr);
    ASSERT_EQ(aura->getChildrenCount(), 4u);
    const char* const frames[] = {"m2000x4.png", "m2000x4.png", "m2001x10.png", "m2002x10.png"};
    const float scales[] = {4, 4, 10, 10};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ring(aura, i)->getSpriteFrameName(), frames[i]);
        EXPECT_FLOAT_EQ(ring(aura, i)->getScale(), scales[i]);
        EXPECT_EQ(ring(aura, i)->getPosition(), engine::Vec2::ZERO);
    }

    // The first ring takes 70 s for a turn, so 35 s give 180 degrees. The second takes 80 s the
    // other way and stands at -157.5. At 105 s both are past a full turn, at 540 and -472.5, which
    // shows that the turning repeats and the angle is not wrapped.
    stepSeconds(35);
    EXPECT_NEAR(ring(aura, 0)->getRotation(), 180, 0.5f);
    EXPECT_NEAR(ring(aura, 1)->getRotation(), -360 * 35 / 80.0f, 0.5f);
    stepSeconds(70);
    EXPECT_NEAR(ring(aura, 0)->getRotation(), 540, 0.5f);
    EXPECT_NEAR(ring(aura, 1)->getRotation(), -360 * 105 / 80.0f, 0.5f);
    EXPECT_FLOAT_EQ(ring(aura, 2)->getRotation(), 0);
    EXPECT_FLOAT_EQ(ring(aura, 3)->getRotation(), 0);
}

TEST_F(MagicAuraTest, LeavesWithTheSeedAndStopsTurning) {
    MagicAura* aura = plantAura();
    ASSERT_NE(aura, nullptr);
    engine::Sprite* turning = ring(aura, 0);
    // Held so the sprite outlives the aura and can be examined afterwards; released at the end.
    turning->retain();
    stepFrames(10);
    EXPECT_EQ(turning->getNumberOfRunningActions(), 1u);

    seed->removeFromParent();
    drainPool();
    EXPECT_EQ(turning->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(turning->getParent(), nullptr);
    const float stoppedAt = turning->getRotation();
    stepFrames(60);
    EXPECT_FLOAT_EQ(turning->getRotation(), stoppedAt);
    turning->release();
}

TEST_F(MagicAuraTest, NoAuraWhenAPictureIsMissing) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("m2002x10.png");
    EXPECT_EQ(MagicAura::create(), nullptr);
}
