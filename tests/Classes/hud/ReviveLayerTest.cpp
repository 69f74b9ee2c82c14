/*
 * Checks the panel shown at the hero's death: how it stops the HUD and the music, and how leaving
 * through its buttons reports the level as failed. The fixture puts the panel on a fixed level and
 * clears the analytics records last, so the failures counted afterwards come from the test's own
 * presses. Three buttons change the scene, while the level list fades the panel's contents and
 * opens the level choice inside the same level.
 */
#include <gtest/gtest.h>

#include "PanelTest.h"
#include "hud/ReviveLayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "menus/StartLoadingScene.h"
#include "platform/analytics/Analytics.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/LoadingScene.h"

namespace {

class ReviveLayerTest : public PanelTest {
protected:
    // The panel as the hero's death puts it up, on a level of map 2.
    ReviveLayer* showPanel() {
        // These ids must agree with the key that failures() looks for; changing the level here
        // without changing the key would make the count stay at 0.
        user()->setPlayMapId(2);
        user()->setPlayLevelId(3);
        level = runLevel(2, 3);
        ReviveLayer* panel = ReviveLayer::create(ReviveLayer::kLastDeathType);
        level->addChild(panel, 11, 11);
        panel->moveIn();
        engine::Analytics::getInstance()->clearRecords();
        return panel;
    }

    static size_t failures() {
        size_t count = 0;
        for (const auto& record : engine::Analytics::getInstance()->getRecords()) {
            count += record.kind == engine::Analytics::Kind::FAIL_LEVEL && record.key == "level:2-3" ? 1 : 0;
        }
        return count;
    }

    GameScene* level = nullptr;
};

TEST_F(ReviveLayerTest, ItSlidesToTheCentreOverTheFrozenHudAndTheMusicStops) {
    user()->setPlayBgMusic(true);
    audio()->playBackgroundMusic("bgm/level.mp3", true);
    ReviveLayer* panel = showPanel();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(levelPart(GameScene::TAG_UI)->isPaused());
    EXPECT_FALSE(levelPart(GameScene::TAG_MAP)->isPaused());
    // The holder starts above the screen with its centre at 1536 + 485 = 2021, which puts the
    // lower edge of the 970 px high panel on the top border.
    EXPECT_EQ(panel->getPanelHolder()->getPositionY(), 1536 + 970 / 2.0f);
    stepSeconds(0.45f);
    EXPECT_NEAR(panel->getPanelHolder()->getPositionX(), 1024, 0.01);
    EXPECT_NEAR(panel->getPanelHolder()->getPositionY(), 768, 0.01);
    ASSERT_NE(panel->getPanelMenu(), nullptr);
    EXPECT_EQ(panel->getPanelMenu()->getChildrenCount(), 4u);

    panel->removeFromParent();
    EXPECT_FALSE(levelPart(GameScene::TAG_UI)->isPaused());
}

TEST_F(ReviveLayerTest, EachButtonGivesTheLevelUpOnceAndLeadsOn) {
    // A mode of -1 means that no StartLoadingScene is running. Home and shop lead to the same
    // scene class and differ by its mode, 0 or 1, so checking the class alone would not tell them
    // apart.
    const struct {
        const char* name;
        size_t item;
        bool loading;
        int startLoadingMode;
    } kCases[] = {
        {"replay", 1, true, -1},
        {"home", 2, false, 0},
        {"shop", 3, false, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ReviveLayer* panel = showPanel();
        press(itemOf(panel->getPanelMenu(), c.item));
        EXPECT_EQ(failures(), 1u);
        stepFrames(1);
        EXPECT_EQ(dynamic_cast<LoadingScene*>(running()) != nullptr, c.loading);
        auto* loading = dynamic_cast<StartLoadingScene*>(running());
        EXPECT_EQ(loading ? loading->getMode() : -1, c.startLoadingMode);
        // Counted again after the scene change, because leaving the old level must not report the
        // same failure a second time.
        EXPECT_EQ(failures(), 1u);
    }
}

TEST_F(ReviveLayerTest, TheLevelListOpensTheMapsLevelChoiceOverTheEmptiedPanelAfterItsFade) {
    ReviveLayer* panel = showPanel();
    stepSeconds(0.45f);
    press(itemOf(panel->getPanelMenu(), 0));
    EXPECT_EQ(failures(), 1u);
    // At 0.2 s the fade is still under way, so the list is absent and the holder keeps one child.
    // The next step brings the total to 0.35 s, when the list must be up and the holder empty.
    stepSeconds(0.2f);
    EXPECT_EQ(level->getChildByTag(10), nullptr);
    EXPECT_EQ(panel->getPanelHolder()->getChildrenCount(), 1u);
    stepSeconds(0.15f);
    auto* levels = dynamic_cast<ChooseLevelLayer*>(level->getChildByTag(10));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getMapId(), 2);
    EXPECT_EQ(levels->getLocalZOrder(), 11);
    EXPECT_TRUE(levels->isLampLit());
    EXPECT_EQ(panel->getPanelHolder()->getChildrenCount(), 0u);
    EXPECT_EQ(panel->getParent(), level);
    EXPECT_EQ(failures(), 1u);
}

TEST_F(ReviveLayerTest, ATapOutsideTheButtonsReachesNothingBelow) {
    ReviveLayer* panel = showPanel();
    stepSeconds(0.45f);
    auto* below = engine::TouchListener::create();
    int reached = 0;
    below->onTouchBegan = [&reached](engine::Touch*, engine::Event*) {
        ++reached;
        return true;
    };
    // The listener hangs on the map, which this panel leaves unpaused, so a count of 0 points to
    // the panel holding the touch back.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        below, levelPart(GameScene::TAG_MAP));
    engine::testing::TouchInjector().tap(engine::Vec2(30, 30));
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(failures(), 0u);
    EXPECT_EQ(panel->getParent(), level);
}

}  // namespace
