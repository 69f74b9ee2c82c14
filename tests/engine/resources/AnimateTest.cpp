/*
 * Checks that an Animate action shows the right sprite frame at each moment, and that the
 * animation cache stores animations by name. The fixture registers three frames and puts one
 * sprite in the scene; tests run an action on it and advance time in fixed steps. After each step
 * the name of the sprite's current frame is compared with the one the timing predicts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/Animate.h"
#include "nodes/Sprite.h"
#include "resources/Animation.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrame.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"

using engine::Animate;
using engine::Animation;
using engine::AnimationCache;
using engine::Size;
using engine::Sprite;
using engine::Vector;
using engine::testing::registerAnimation;
using engine::testing::registerSpriteFrame;

class AnimateTest : public engine::testing::EngineTest {
protected:
    // A power of two is exact in binary floating point, so 8 steps add up to exactly 0.125 s. With
    // a step that rounds, a frame change could land one step early or late.
    static constexpr float kDt = 1.0f / 64;

    // The base SetUp goes first because the scene used here comes from it.
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"f0", "f1", "f2"}) {
            registerSpriteFrame(name, Size(10, 10));
        }
        sprite = Sprite::createWithSpriteFrameName("f0");
        scene()->addChild(sprite);
    }

    // The frame shown after each of `frames` frames of kDt.
    std::vector<std::string> shownFrames(int frames) {
        // Entry i holds the name seen after step i + 1, so index 0 is the state after the first
        // step and not the starting state.
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            stepFrames(1, kDt);
            shown.push_back(sprite->getSpriteFrameName());
        }
        return shown;
    }

    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, DurationIsFramesTimesDelayTimesLoops) {
    // 3 frames * 0.125 s * 2 loops = 0.75 s. After the setters below it is 3 * 0.5 * 1 = 1.5 s, so
    // the animation's duration follows its current settings.
    Animation* animation = registerAnimation("walk", {"f0", "f1", "f2"}, 0.125f, 2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(Animate::create(animation)->getDuration(), 0.75f);
    animation->setLoops(1);
    animation->setDelayPerUnit(0.5f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(Animation::create()->getDuration(), 0.0f);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, EachFrameShowsFromItsStartTimeOverEveryLoop) {
    // 8 steps of 1/64 s per frame.
    sprite->runAction(Animate::create(registerAnimation("walk", {"f0", "f1", "f2"}, 0.125f, 2)));
    // The action ends at step 48, so the last four steps show what remains on screen afterwards.
    const std::vector<std::string> shown = shownFrames(52);
    for (int step = 1; step <= 52; ++step) {
        // Step 8 gives 8 / 8 = 1, so f1 appears exactly on its start time, and step 24 gives 3 % 3
        // = 0, the start of the second loop. From step 48 the formula would wrap to 0 again, but
        // the action has finished and f2 stays.
        const int expected = step >= 48 ? 2 : (step / 8) % 3;
        EXPECT_EQ(shown[step - 1], "f" + std::to_string(expected)) << "after step " << step;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, TheLastFrameStaysAfterTheEnd) {
    // One loop lasts 3 * 0.25 = 0.75 s, which is 48 steps, so 64 steps run well past the end.
    sprite->runAction(Animate::create(registerAnimation("once", {"f1", "f2", "f0"}, 0.25f)));
    stepFrames(64, kDt);
    EXPECT_EQ(sprite->getSpriteFrameName(), "f0");
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    stepFrames(10, kDt);
    EXPECT_EQ(sprite->getSpriteFrameName(), "f0");
}

TEST_F(AnimateTest, ReverseRunsTheFramesBackwards) {
    Animate* forward = Animate::create(registerAnimation("walk", {"f0", "f1", "f2"}, 0.125f));
    Animate* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    EXPECT_FLOAT_EQ(backward->getDuration(), forward->getDuration());
    sprite->runAction(backward);
    const std::vector<std::string> shown = shownFrames(24);
    // Index 0 is after step 1, index 8 is after step 9, just past the change at step 8, and index
    // 23 is after step 24, where the 0.375 s run ends.
    EXPECT_EQ(shown[0], "f2");
    EXPECT_EQ(shown[8], "f1");
    EXPECT_EQ(shown[23], "f0");
}

TEST_F(AnimateTest, ACloneRunsOnItsOwn) {
    Animation* animation = registerAnimation("walk", {"f0", "f1", "f2"}, 0.125f);
    Animate* original = Animate::create(animation);
    Animate* copy = original->clone();
    // The clone has an Animation of its own, so the new delay set on the first one leaves the copy
    // at 3 * 0.125 = 0.375 s.
    EXPECT_NE(copy->getAnimation(), animation);
    animation->setDelayPerUnit(1.0f);
    EXPECT_FLOAT_EQ(copy->getAnimation()->getDuration(), 0.375f);

    Sprite* other = Sprite::createWithSpriteFrameName("f0");
    scene()->addChild(other);
    // The copy is not running yet, so a reference is held while frames are stepped; otherwise
    // nothing might keep it alive until runAction. It is given back once the other sprite runs the
    // action.
    copy->retain();
    sprite->runAction(original);
    stepFrames(8, kDt);
    other->runAction(copy);
    copy->release();
    stepFrames(8, kDt);
    // The original ran 16 steps, or 0.25 s, and shows its third frame. It therefore kept the 0.125
    // s delay it was created with, as a delay of 1 s would still show f0. The copy started 8 steps
    // later and is one frame behind.
    EXPECT_EQ(sprite->getSpriteFrameName(), "f2");
    EXPECT_EQ(other->getSpriteFrameName(), "f1");
}

TEST_F(AnimateTest, CacheKeepsAnimationsByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    EXPECT_EQ(cache->getAnimation("none"), nullptr);
    Animation* walk = registerAnimation("walk", {"f0", "unknown"}, 0.1f);
    EXPECT_EQ(cache->getAnimation("walk"), walk);
    // An unknown frame name still takes a place in the animation, as a frame of zero size, so the
    // count stays at 2.
    ASSERT_EQ(walk->getFrames().size(), 2u);
    EXPECT_EQ(walk->getFrames().at(1)->getOriginalSize(), Size::ZERO);

    Animation* built = Animation::create();
    built->addSpriteFrame(walk->getFrames().at(0));
    built->setDelayPerUnit(0.2f);
    // Adding under a name already in use replaces the earlier animation. Removing a name that is
    // no longer there, as the second removal below does, has no effect.
    cache->addAnimation(built, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), built);
    cache->removeAnimation("walk");
    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
}

TEST_F(AnimateTest, ANonSpriteTargetIsLeftAlone) {
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    // The run would take 2 * 0.125 = 0.25 s, or 16 steps, so after 20 steps nothing may be left
    // running on the node.
    node->runAction(Animate::create(registerAnimation("walk", {"f0", "f1"}, 0.125f)));
    stepFrames(20, kDt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(logCapture().contains("not a sprite"));
}
