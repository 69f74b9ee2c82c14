/*
 * Tests the settings panel: its switches for music and effects, its way to the credits, and how a
 * touch beside the buttons closes it. SetUp starts from a new UserInfo with both settings on and
 * opens the panel in the scene. Tests either call the callbacks directly or send touches, then
 * read UserInfo, the audio engine or the panel's running actions, where one action means that it
 * is closing.
 */
#include "menus/MusicLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "core/UserInfo.h"
#include "menus/ProducerLayer.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/TouchInjector.h"
#include "ui/Menu.h"
#include "ui/MenuItemToggle.h"

using engine::AudioEngine;
using engine::Vec2;

namespace {

size_t clicks() {
    size_t played = 0;
    for (const std::string& call : AudioEngine::getInstance()->getCallLog()) {
        // Only the start of the entry is compared, because the rest of the logged call follows the
        // path. The log is not cleared here, so the result is a running total.
        played += call.find("playEffect(sound/s024.mp3") == 0 ? 1 : 0;
    }
    return played;
}

}  // namespace

class MusicLayerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops the shared instance so that settings do not leak in from an earlier test. For the
        // same reason user() fetches the instance on each call and does not store it.
        UserInfo::destroyInstance();
        for (const char* frame : {"u3047.png", "u3057.png", "u3058.png", "u3059.png", "u3060.png", "aboutbtn.png",
                                  "exitbtn.png", "u3010.png", "u3009.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(100, 60));
        }
        // The settings come before openPanel because the switches take their position from them
        // when the panel is built.
        user()->setPlayBgMusic(true);
        user()->setPlayEffectMusic(true);
        openPanel();
    }

    void openPanel() {
        panel = MusicLayer::create();
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_NE(panel, nullptr);
        scene()->addChild(panel, 0, MusicLayer::TAG_IN_MENU);
        stepFrames(1);
    }

    // Item 0 of a switch reads "on", item 1 "off"; music's switch comes first.
    std::vector<unsigned int> switchIndices() const {
        std::vector<unsigned int> indices;
        // Items that are not toggles, such as plain buttons, are skipped. The order of the result
        // is the order of the children, which is what puts music first.
        for (engine::Node* child : panel->getChildByTag(MusicLayer::TAG_PANEL)->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                for (engine::Node* item : menu->getChildren()) {
                    if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item)) {
                        indices.push_back(toggle->getSelectedIndex());
                    }
                }
            }
        }
        return indices;
    }

    Vec2 offTheButtons() const { return Vec2(20, 20); }
    UserInfo* user() const { return UserInfo::getInstance(); }

    MusicLayer* panel = nullptr;
    engine::testing::TouchInjector touches;
};

TEST_F(MusicLayerTest, OnlySwitchingEffectsOffClicks) {
    // SetUp left effects on, so this call turns them off and plays the one click. The second call
    // turns them on again and the total stays at 1.
    panel->effectCallBack(nullptr);
    EXPECT_FALSE(user()->isPlayEffectMusic());
    EXPECT_EQ(clicks(), 1u);
    panel->effectCallBack(nullptr);
    EXPECT_TRUE(user()->isPlayEffectMusic());
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(MusicLayerTest, MusicBackOnRestartsTheMenuTuneLooping) {
    panel->musicCallBack(nullptr);
    EXPECT_FALSE(user()->isPlayBgMusic());
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    panel->musicCallBack(nullptr);
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getInstance()->getMusicPath(), "bgm/bgm0.mp3");
    EXPECT_TRUE(AudioEngine::getInstance()->isMusicLooping());
}

TEST_F(MusicLayerTest, ATouchOffTheButtonsClosesThePanelOnce) {
    panel->retain();
    touches.tap(offTheButtons());
    stepSeconds(0.1f);
    // This tap comes 0.1 s into the closing. The count of one action shows that it does not start
    // a second closing on top of the first.
    touches.tap(offTheButtons());
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1u);
    stepSeconds(0.3f);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
}

// A panel on its way out changes no setting.
TEST_F(MusicLayerTest, ItsSwitchesAreDeadWhileItCloses) {
    engine::Node* musicSwitch = nullptr;
    for (engine::Node* child : panel->getChildByTag(MusicLayer::TAG_PANEL)->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
            // Each menu met replaces the previous find, so this relies on the music switch being
            // the first item of the panel's last menu.
            musicSwitch = menu->getChildren().at(0);
        }
    }
    ASSERT_NE(musicSwitch, nullptr);
    const engine::Rect box = musicSwitch->getBoundingBox();
    // The bounding box is in the parent's coordinates, so its centre is converted through the
    // parent and not through the switch itself.
    const Vec2 switchAt = musicSwitch->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));

    touches.tap(offTheButtons());
    stepFrames(1);
    touches.tap(switchAt);
    EXPECT_TRUE(user()->isPlayBgMusic());
    // Both indices still read 0, so the switches have not moved on screen either, as would happen
    // if only the setting were protected.
    EXPECT_EQ(switchIndices(), (std::vector<unsigned int>{0, 0}));
}

TEST_F(MusicLayerTest, ACancelledPressOnASwitchChangesNothingAndTheNextTapClosesThePanel) {
    engine::Node* musicSwitch = nullptr;
    for (engine::Node* child : panel->getChildByTag(MusicLayer::TAG_PANEL)->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
            musicSwitch = menu->getChildren().at(0);
        }
    }
    ASSERT_NE(musicSwitch, nullptr);
    const engine::Rect box = musicSwitch->getBoundingBox();
    touches.began(0, musicSwitch->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
    // The press ends without a release on the switch: the setting stays and the panel does not
    // start to close. The tap below shows that the panel is not left waiting for the old touch.
    touches.cancelled(0);
    EXPECT_TRUE(user()->isPlayBgMusic());
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);

    touches.tap(offTheButtons());
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1u);
}

TEST_F(MusicLayerTest, StaysInertWhileTheCreditsAreUp) {
    panel->aboutCallback(nullptr);
    stepFrames(1);
    ASSERT_NE(scene()->getChildByTag(ProducerLayer::TAG_IN_SCENE), nullptr);
    // The same tap is tried with the credits up and again after their removal. It is ignored the
    // first time and closes the panel the second time, so the credits alone make the difference.
    touches.tap(offTheButtons());
    stepSeconds(0.5f);
    EXPECT_EQ(panel->getParent(), scene());
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);

    scene()->removeChildByTag(ProducerLayer::TAG_IN_SCENE);
    touches.tap(offTheButtons());
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1u);
}

TEST_F(MusicLayerTest, TheSwitchesShowTheStoredSettings) {
    const struct {
        bool music;
        bool effects;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        // An open panel is not expected to follow changes made behind it, so each round removes it
        // and opens a new one. The member points to the old panel until openPanel replaces it.
        panel->removeFromParent();
        user()->setPlayBgMusic(c.music);
        user()->setPlayEffectMusic(c.effects);
        openPanel();
        // On is index 0 and off is index 1, so music off with effects on must read {1, 0}.
        EXPECT_EQ(switchIndices(), (std::vector<unsigned int>{c.music ? 0u : 1u, c.effects ? 0u : 1u}));
    }
}
