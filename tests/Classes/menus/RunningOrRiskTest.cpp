/*
 * Puts the mode popup on a test scene and plays touches on it. The outcome is read from outside
 * the popup: the game mode in UserInfo, the running scene in the Director and the button sounds in
 * the audio engine's call log. A press adds a marker to the popup, and whether the press counts is
 * decided by where it is released.
 */
#include "menus/RunningOrRisk.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/AudioEngine.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "core/UserInfo.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/TouchInjector.h"
#include "worldmap/ChooseMapScene.h"

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {

const Size kModeFrameSize(581, 230);

// Counts the log entries that begin with this call. A match at position 0 is a prefix match, so
// whatever follows the file name does not matter.
size_t playedButtonSounds() {
    size_t played = 0;
    for (const std::string& call : engine::AudioEngine::getInstance()->getCallLog()) {
        played += call.find("playEffect(sound/s024.mp3") == 0 ? 1 : 0;
    }
    return played;
}

}  // namespace

class RunningOrRiskTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::testing::registerSpriteFrame("u0200.png", Size(64, 64));
        engine::testing::registerSpriteFrame("u2002.png", kModeFrameSize);
        engine::testing::registerSpriteFrame("u2003.png", Size(600, 250));
        engine::testing::registerSpriteFrame("mode01.png", Size(400, 150));
        engine::testing::registerSpriteFrame("mode02.png", Size(400, 150));
        engine::testing::registerSpriteFrame("u0052.png", Size(80, 80));
        engine::testing::registerSpriteFrame("u0053.png", Size(80, 80));
        // A mode that neither frame sets, so an unchanged mode can be told from a choice.
        UserInfo::getInstance()->setGameMode(UserInfo::MODE_SHOP_TO_PLAY);
        popup = RunningOrRisk::create();
        ASSERT_NE(popup, nullptr);
        scene()->addChild(popup);
        stepFrames(1);
    }

    Vec2 centre() const {
        const Size window = Director::getInstance()->getWinSize();
        return Vec2(window.width / 2, window.height / 2);
    }
    // Both touch points are taken from the window's centre, so they follow the window size. They
    // lie on opposite sides of it, and the centre itself is on neither frame.
    Vec2 running() const { return centre() + Vec2(100, 170); }
    Vec2 risk() const { return centre() + Vec2(-100, -170); }
    // Relies on the marker being the last child, so it is to be called after a press has added it.
    const engine::Node* marker() const {
        const auto& children = popup->getChildren();
        return children.empty() ? nullptr : children.back();
    }

    // The mode is already set when the tap returns: before the map scene is made and shown.
    void expectChoice(const Vec2& at, UserInfo::GAME_MODE mode) {
        touches.tap(at);
        EXPECT_EQ(UserInfo::getInstance()->getGameMode(), mode);
        // The count runs over the whole test, so this also proves that nothing before the tap made
        // the sound, such as the cancelled press in one of the tests.
        EXPECT_EQ(playedButtonSounds(), 1u);
        // The new scene becomes the running one with the next frame.
        stepFrames(1);
        EXPECT_NE(dynamic_cast<ChooseMapScene*>(Director::getInstance()->getRunningScene()), nullptr);
    }

    RunningOrRisk* popup = nullptr;
    engine::testing::TouchInjector touches;
};

TEST_F(RunningOrRiskTest, ReleasingOnTheUpperFrameChoosesRunningAndOpensTheMap) {
    expectChoice(running(), UserInfo::MODE_RUNNING);
}

TEST_F(RunningOrRiskTest, ReleasingOnTheLowerFrameChoosesRiskAndOpensTheMap) {
    expectChoice(risk(), UserInfo::MODE_RISK);
}

TEST_F(RunningOrRiskTest, ReleasingOffThePressedFrameHidesTheMarkerAndChangesNothing) {
    const size_t children = popup->getChildrenCount();
    // The first press creates the marker, hence one child more than before.
    touches.began(0, running());
    ASSERT_EQ(popup->getChildrenCount(), children + 1);
    const engine::Node* shown = marker();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->getPosition(), popup->getChildByTag(RunningOrRisk::TAG_RUNNING)->getPosition() + Vec2(11, 2));
    // The release lands on the other frame, which must not count as choosing that one either.
    touches.ended(0, risk());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(UserInfo::getInstance()->getGameMode(), UserInfo::MODE_SHOP_TO_PLAY);

    touches.began(0, risk());
    // Still one child more than at the start: the second press shows the same marker again instead
    // of adding another.
    EXPECT_EQ(popup->getChildrenCount(), children + 1);
    EXPECT_TRUE(shown->isVisible());
    touches.ended(0, centre() + Vec2(0, 600));
    // Without this frame a scene change would not have taken effect yet, and the next check would
    // prove nothing.
    stepFrames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene());
    EXPECT_EQ(playedButtonSounds(), 0u);
}

TEST_F(RunningOrRiskTest, ACancelledPressChoosesNothingAndTheNextTapChooses) {
    touches.began(0, running());
    const engine::Node* shown = marker();
    // The finger is still on the frame here, so hiding the marker comes from the cancelling and
    // not from the position.
    touches.cancelled(0);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(UserInfo::getInstance()->getGameMode(), UserInfo::MODE_SHOP_TO_PLAY);
    stepFrames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene());
    // The cancelled press must leave no state behind that blocks or doubles the next choice.
    expectChoice(risk(), UserInfo::MODE_RISK);
}

TEST_F(RunningOrRiskTest, SwallowsATouchOffEveryControl) {
    bool reachedBelow = false;
    auto* below = engine::TouchListener::create();
    // The assignment yields true, so the listener notes the touch and claims it in one expression.
    below->onTouchBegan = [&reachedBelow](engine::Touch*, engine::Event*) { return reachedBelow = true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    const size_t children = popup->getChildrenCount();
    // The centre lies between the two frames, so no marker may appear, yet the touch must not pass
    // through the popup.
    touches.tap(centre());
    EXPECT_FALSE(reachedBelow);
    EXPECT_EQ(popup->getChildrenCount(), children);
    EXPECT_EQ(UserInfo::getInstance()->getGameMode(), UserInfo::MODE_SHOP_TO_PLAY);
}

TEST_F(RunningOrRiskTest, TheBackButtonClosesThePopup) {
    const Size window = Director::getInstance()->getWinSize();
    // Closing takes the popup off its scene, which may delete it. The extra reference keeps it
    // alive until its parent has been read, and release() gives it back.
    popup->retain();
    touches.tap(Vec2(window.width - 40, window.height - 40));
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    EXPECT_EQ(playedButtonSounds(), 1u);
}
