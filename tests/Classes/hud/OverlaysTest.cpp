/*
 * Drives the overlays that cover a level: the pause panel, the notices, the wait panel and the
 * not-enough popup. Two fixtures share the HudTest setup. One opens the pause panel over a real
 * level by touch, and the other puts a plain sibling node and a wait panel on the scene to show
 * what a notice freezes and what it leaves running. Buttons are pressed by touches at their screen
 * position, followed by enough stepped time for a slide or fade to finish.
 */
#include <gtest/gtest.h>

#include "HudTest.h"
#include "hud/GameTime.h"
#include "hud/NotEnough.h"
#include "hud/PauseLayer.h"
#include "hud/TipLayer.h"
#include "hud/WaitLayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "menus/StartLoadingScene.h"
#include "platform/analytics/Analytics.h"
#include "scene/Director.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "worldmap/ChooseLevelLayer.h"

using engine::Vec2;

namespace {

constexpr int kNoticeTag = 1000;

// A node's position is relative to its parent, so the parent converts it into the screen point a
// touch needs.
Vec2 onScreen(const engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

size_t failures() {
    size_t count = 0;
    for (const auto& record : engine::Analytics::getInstance()->getRecords()) {
        // Counts failures of level 1-1 alone, the level that HudTest::SetUp selects.
        count += record.kind == engine::Analytics::Kind::FAIL_LEVEL && record.key == "level:1-1" ? 1 : 0;
    }
    return count;
}

}  // namespace

// Opens the panel as a player does, by tapping the pause button, and finds it under tag 9. In the
// button menu, index 0 opens the level list, 1 resumes and 2 goes home.
class PauseLayerTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        user()->ownedTips = {1};
        ASSERT_NE(makeLevel(), nullptr);
        touches.tap(kPauseAt);
        panel = dynamic_cast<PauseLayer*>(scene()->getChildByTag(9));
        ASSERT_NE(panel, nullptr);
    }

    engine::MenuItem* button(size_t index) const {
        return static_cast<engine::MenuItem*>(panel->getButtonMenu()->getChildren().at(index));
    }

    PauseLayer* panel = nullptr;
};

TEST_F(PauseLayerTest, TheLevelAndTheClockStandStillUntilResumed) {
    EXPECT_FLOAT_EQ(button(1)->getScale(), 1.35f);
    // Two frames of one second would bring the play time to 2 if the clock were running; it has to
    // stay 0.
    stepFrames(2, 1.0f);
    EXPECT_TRUE(level->isPaused());
    EXPECT_TRUE(level->getCat()->isPaused());
    EXPECT_TRUE(hud->isPaused());
    EXPECT_EQ(hud->getPlayTime(), 0);
    // Presses the walk-right button beneath the panel; the hero stays standing because the press
    // does not reach him.
    touches.began(0, kRightAt);
    EXPECT_EQ(level->getCat()->getStatus(), Cat::STATUS_STAND);
    touches.ended(0, kRightAt);

    touches.tap(onScreen(button(1)));
    EXPECT_EQ(scene()->getChildByTag(9), nullptr);
    EXPECT_FALSE(level->isPaused());
    EXPECT_FALSE(hud->isPaused());
    stepFrames(2, 1.0f);
    EXPECT_EQ(hud->getPlayTime(), 2);
    // Resuming is not recorded as a failed level, unlike the two other buttons.
    EXPECT_EQ(failures(), 0u);
}

TEST_F(PauseLayerTest, TheLevelListFadesTheButtonsAndOpensTheLitLevelChoice) {
    touches.tap(onScreen(button(0)));
    // The failure is recorded at the tap itself, before the fade. The same check at the end shows
    // that opening the list does not record a second one.
    EXPECT_EQ(failures(), 1u);
    EXPECT_EQ(playCount("sound/s024.mp3") >= 1, true);
    // Long enough for the buttons to fade; the menu is gone and the level list is open afterwards.
    stepSeconds(0.35f);
    EXPECT_EQ(panel->getButtonMenu(), nullptr);
    auto* levels = dynamic_cast<ChooseLevelLayer*>(scene()->getChildByTag(10));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getLocalZOrder(), 11);
    EXPECT_EQ(levels->getMode(), 1);
    EXPECT_EQ(levels->getMapId(), 1);
    EXPECT_TRUE(levels->isLampLit());
    // The pause panel stays on the scene below the list, and the level stays paused with it.
    EXPECT_EQ(scene()->getChildByTag(9), panel);
    EXPECT_TRUE(level->isPaused());
    EXPECT_EQ(failures(), 1u);
}

TEST_F(PauseLayerTest, HomeLeavesForTheMenusLoadingScene) {
    touches.tap(onScreen(button(2)));
    EXPECT_EQ(failures(), 1u);
    // The new scene takes over on the next frame, so one is stepped before the running scene is
    // read.
    stepFrames(1);
    auto* loading = dynamic_cast<StartLoadingScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getMode(), 0);
    EXPECT_EQ(failures(), 1u);
}

// Keeps a plain node beside the wait panel so that a test can tell what a notice pauses from what
// it spares. There is no level here unless a test builds one.
class NoticeTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        sibling = engine::Node::create();
        scene()->addChild(sibling, 2, 2);
        wait = WaitLayer::create();
        scene()->addChild(wait, kNoticeTag, kNoticeTag);
    }

    // Searches by type because the wait panel already holds tag 1000, the tag the exit notice is
    // given as well; a search by tag could return the wrong layer.
    TipLayer* notice() const {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<TipLayer*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    // Needs a notice on the scene. Takes the first menu in its panel holder, where index 0 is sure
    // and, on the exit notice, 1 is cancel.
    engine::MenuItem* button(size_t index) const {
        for (engine::Node* child : notice()->getPanelHolder()->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                return static_cast<engine::MenuItem*>(menu->getChildren().at(index));
            }
        }
        return nullptr;
    }

    engine::Node* sibling = nullptr;
    WaitLayer* wait = nullptr;
};

TEST_F(NoticeTest, ANoticeFreezesTheSceneButTheWaitPanelAndSlidesAwayOnSure) {
    Global::getTip(3);
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(sibling->isPaused());
    EXPECT_FALSE(wait->isPaused());
    stepSeconds(0.35f);
    EXPECT_NEAR(notice()->getPanelHolder()->getPositionY(), 0, 0.01f);
    // The wait panel adds a dot each half second: none at 0.35 s, one at 0.55 s. Its count
    // therefore goes on while the sibling is paused.
    EXPECT_EQ(wait->getDotCount(), 0u);
    stepSeconds(0.2f);
    EXPECT_EQ(wait->getDotCount(), 1u);

    // Remembered so that the check after the tap proves the same notice is still there, sliding
    // out, until the next 0.35 s have passed.
    TipLayer* shown = notice();
    touches.tap(onScreen(button(0)));
    EXPECT_EQ(notice(), shown);
    stepSeconds(0.35f);
    EXPECT_EQ(notice(), nullptr);
    EXPECT_FALSE(sibling->isPaused());
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(NoticeTest, TheExitNoticeEndsTheGameOnSureAndClosesOnCancel) {
    // Cancel goes first, because the sure pass ends the director and leaves no running game for
    // another pass.
    for (bool sure : {false, true}) {
        SCOPED_TRACE(sure ? "sure" : "cancel");
        TipLayer* exit = TipLayer::create(1, nullptr, 0, 0, 0);
        ASSERT_NE(exit, nullptr);
        scene()->addChild(exit);
        exit->setTag(kNoticeTag);
        exit->setLocalZOrder(kNoticeTag);
        exit->moveIn();
        exit->pause();
        stepSeconds(0.35f);
        touches.tap(onScreen(button(sure ? 0 : 1)));
        stepSeconds(0.35f);
        EXPECT_EQ(engine::Director::getInstance()->isEnded(), sure);
        if (!sure) {
            EXPECT_EQ(notice(), nullptr);
        }
    }
}

TEST_F(NoticeTest, OnlyTheFourKindsMakeANotice) {
    // Values just outside the range 1 to 4 on both sides, and a negative one, give null.
    for (int kind : {0, 5, -1}) {
        EXPECT_EQ(TipLayer::create(kind, nullptr, 0, 0, 0), nullptr) << kind;
    }
    for (int kind = 1; kind <= 4; ++kind) {
        EXPECT_NE(TipLayer::create(kind, nullptr, 0, 0, 0), nullptr) << kind;
    }
}

TEST_F(NoticeTest, TheWaitPanelsDotsCycleAndItTakesEveryTouch) {
    const size_t expected[] = {0, 1, 2, 3, 4, 0, 1};
    for (size_t dots : expected) {
        EXPECT_EQ(wait->getDotCount(), dots);
        // Steps of 1/64 s make 32 frames for each half second. Both numbers are exact in binary,
        // so no rounding builds up and each pass ends right on a change of dots. After four dots
        // the count returns to 0.
        stepSeconds(0.5f, 1.0f / 64);
    }
    user()->ownedTips = {1};
    ASSERT_NE(makeLevel(), nullptr);
    scene()->reorderChild(wait, kNoticeTag);
    touches.began(0, kRightAt);
    // The press on the walk-right button stops at the wait panel, so the hero does not start
    // walking.
    EXPECT_EQ(level->getCat()->getStatus(), Cat::STATUS_STAND);
    touches.ended(0, kRightAt);
}

TEST_F(NoticeTest, NotEnoughClosesOnceOnATapInsideAndSwallowsTheRest) {
    // The wait panel takes every touch and is ordered above the popup, so it would keep the taps
    // below from arriving.
    wait->removeFromParent();
    int heardBelow = 0;
    auto* below = engine::TouchListener::create();
    // Counts the touch and claims it in one expression, since the incremented count is above 0.
    // Any touch the popup let through would show up in heardBelow.
    below->onTouchBegan = [&heardBelow](engine::Touch*, engine::Event*) { return ++heardBelow > 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, sibling);
    NotEnough* popup = NotEnough::create(1);
    ASSERT_NE(popup, nullptr);
    popup->setPosition(1024, 768);
    scene()->addChild(popup, 9);
    // The popup leaves the scene during this test but is still read afterwards; the extra
    // reference keeps it alive until the release at the end.
    popup->retain();
    // The popup's edge lies between 240 and 260 px from its middle. This tap falls outside, so it
    // must not close the popup, yet the listener below must not hear it either.
    touches.tap(Vec2(1024 + 260, 768));
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(heardBelow, 0);
    touches.tap(Vec2(1024 + 240, 768));
    EXPECT_TRUE(popup->isClosing());
    stepSeconds(0.1f);
    // A second tap 0.1 s into the closing must not start it again. By 0.25 s the popup is gone and
    // has no action running.
    touches.tap(Vec2(1024, 768));
    stepSeconds(0.15f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
    popup->release();
}
