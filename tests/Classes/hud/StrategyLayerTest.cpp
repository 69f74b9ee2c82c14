#include <gtest/gtest.h>

#include <cstdlib>

#include "PanelTest.h"
#include "core/MyButton.h"
#include "hud/NotEnough.h"
#include "hud/StrategyLayer.h"
#include "nodes/Label.h"
#include "platform/analytics/Analytics.h"
#include "ui/VideoPlayer.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/ChooseMapScene.h"

namespace {

using EventType = engine::VideoPlayer::EventType;

class StrategyLayerTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        unsetenv("LUMIVAR_SERVER_HOST");
        unsetenv("LUMIVAR_SERVER_PORT");
    }

    // The panel as the HUD's walkthrough button opens it in a level.
    StrategyLayer* openInLevel(int mode, int mapId, int levelId) {
        GameScene* level = runLevel(mapId, levelId);
        StrategyLayer* panel = StrategyLayer::create(mode, mapId, levelId);
        level->addChild(panel, 16, 16);
        panel->moveIn();
        return panel;
    }

    // The panel as the level choice opens it on the world map.
    StrategyLayer* openOnMap(int mode, int mapId, int levelId) {
        ChooseMapScene* map = ChooseMapScene::create(0);
        runScene(map);
        map->addChild(ChooseLevelLayer::create(0, mapId), 0, 13);
        StrategyLayer* panel = StrategyLayer::create(mode, mapId, levelId);
        map->addChild(panel, 0, 12);
        panel->moveIn();
        return panel;
    }

    static std::string storedStrategies() {
        MySqlite::UserData record;
        MySqlite* database = MySqlite::getInstance();
        database->openSqlite();
        database->openStrategySqlite();
        database->assembleUserData(record);
        database->closeSqlite();
        database->closeStrategySqlite();
        return record.strategyInfo;
    }

    static const engine::Analytics::Record& lastEvent() {
        return engine::Analytics::getInstance()->getRecords().back();
    }

    size_t checks(const char* tag) {
        size_t count = 0;
        for (const auto& request : httpTransport().requests()) {
            count += request.tag == tag ? 1 : 0;
        }
        return count;
    }
};

TEST_F(StrategyLayerTest, TheOfferCountsTheUnlocksLeftTodayAndResetsOnANewDay) {
    const struct {
        const char* name;
        int times;
        const char* day;
        const char* label;
        bool canBuy;
        bool stored;
    } kCases[] = {
        {"the day's first opening", 0, "", "3", true, false},
        {"two today", 2, kToday, "1", true, false},
        {"three today", 3, kToday, "0", false, false},
        {"three yesterday", 3, kYesterday, "3", true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        user()->buyStrategyTimes = c.times;
        user()->lastBuyStrategyTime = c.day;
        const size_t uploadsBefore = uploads();
        StrategyLayer* panel = StrategyLayer::create(StrategyLayer::kOfferMode, 3, 2);
        ASSERT_NE(panel->getTimesLabel(), nullptr);
        EXPECT_EQ(panel->getTimesLabel()->getString(), c.label);
        EXPECT_EQ(panel->getBuyButton()->isEnabled(), c.canBuy);
        EXPECT_EQ(uploads() - uploadsBefore, c.stored ? 1u : 0u);
        if (c.stored) {
            reloadStrategyRow();
            EXPECT_EQ(user()->buyStrategyTimes, 0);
            EXPECT_EQ(user()->lastBuyStrategyTime, c.day);
        }
    }
}

TEST_F(StrategyLayerTest, TenDiamondsUnlockTheWalkthroughAndStoreIt) {
    user()->setDiamond(10);
    StrategyLayer* panel = openInLevel(StrategyLayer::kOfferMode, 3, 2);
    EXPECT_TRUE(levelPart(GameScene::TAG_MAP)->isPaused());
    EXPECT_TRUE(levelPart(GameScene::TAG_UI)->isPaused());
    stepSeconds(0.45f);
    EXPECT_EQ(panel->getPanel()->getPosition(), engine::Vec2::ZERO);
    const size_t uploadsBefore = uploads();

    press(panel->getBuyButton());
    EXPECT_EQ(user()->getDiamond(), 0);
    EXPECT_TRUE(user()->isStrategyOwn(3, 2));
    EXPECT_EQ(user()->buyStrategyTimes, 1);
    EXPECT_EQ(user()->lastBuyStrategyTime, kToday);
    EXPECT_TRUE(toastShown(60));
    EXPECT_EQ(uploads() - uploadsBefore, 1u);
    EXPECT_EQ(lastEvent().kind, engine::Analytics::Kind::BUY);
    EXPECT_EQ(lastEvent().key, "strategy");
    EXPECT_EQ(lastEvent().amount, 1);
    EXPECT_EQ(lastEvent().price, 10);
    EXPECT_EQ(storedStrategies(), "0000/00000/010000/0000/000000/00000/00000/000000/00000/00000000");
    reloadProfile();
    EXPECT_EQ(user()->getDiamond(), 0);
    EXPECT_EQ(user()->buyStrategyTimes, 1);

    // The panel slides out and goes; the level runs again.
    stepSeconds(0.35f);
    EXPECT_EQ(running()->getChildByTag(16), nullptr);
    EXPECT_FALSE(levelPart(GameScene::TAG_MAP)->isPaused());
    EXPECT_FALSE(levelPart(GameScene::TAG_UI)->isPaused());
}

TEST_F(StrategyLayerTest, NineDiamondsOpenTheDiamondPopupOverThePanelAndSpendNothing) {
    user()->setDiamond(9);
    StrategyLayer* panel = openInLevel(StrategyLayer::kOfferMode, 3, 2);
    press(panel->getBuyButton());
    NotEnough* popup = nullptr;
    for (engine::Node* child : panel->getChildren()) {
        popup = popup ? popup : dynamic_cast<NotEnough*>(child);
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), 2);
    EXPECT_EQ(popup->getLocalZOrder(), 17);
    EXPECT_EQ(popup->getPosition(), engine::Vec2(1024, 768));
    EXPECT_EQ(user()->getDiamond(), 9);
    EXPECT_FALSE(user()->isStrategyOwn(3, 2));
    EXPECT_EQ(user()->buyStrategyTimes, 0);
}

TEST_F(StrategyLayerTest, AWatchedVideoUnlocksAndTheLevelChoiceDropsItsMarker) {
    StrategyLayer* panel = openOnMap(StrategyLayer::kOfferMode, 4, 3);
    const size_t before = checks("checkNetAd");
    press(panel->getVideoButton());
    EXPECT_TRUE(waitPanelShown());
    EXPECT_EQ(checks("checkNetAd"), before + 1);

    panel->pauseGame();
    panel->watchAdsSuccess(0.3f);
    EXPECT_FALSE(panel->isAdTouchBlocked());
    EXPECT_TRUE(user()->isStrategyOwn(4, 3));
    EXPECT_EQ(lastEvent().kind, engine::Analytics::Kind::BONUS);
    EXPECT_EQ(lastEvent().source, 3);
    auto* levels = dynamic_cast<ChooseLevelLayer*>(running()->getChildByTag(13));
    ASSERT_NE(levels, nullptr);
    EXPECT_FALSE(levels->isBuyNodeVisible(3));
    EXPECT_TRUE(levels->isBuyNodeVisible(2));

    // Three unlocks are the day's limit: the video button then asks nothing.
    user()->buyStrategyTimes = 3;
    StrategyLayer* again = StrategyLayer::create(StrategyLayer::kOfferMode, 4, 4);
    running()->addChild(again, 0, 12);
    press(again->getVideoButton());
    EXPECT_EQ(checks("checkNetAd"), before + 1);
}

TEST_F(StrategyLayerTest, ThePlayerStreamsTheLevelsVideoOnlyAfterTheServerAnswersA) {
    user()->setPlayBgMusic(true);
    audio()->playBackgroundMusic("bgm/map.mp3", true);
    StrategyLayer* panel = openOnMap(StrategyLayer::kVideoMode, 10, 8);
    EXPECT_EQ(panel->getPanel()->getPosition(), engine::Vec2::ZERO);
    EXPECT_TRUE(waitPanelShown());
    ASSERT_EQ(checks("checkNetStrategy"), 1u);
    engine::VideoPlayer* player = panel->getVideoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isPlaying());

    httpTransport().replyNext(200, "A");
    stepFrames(1);
    EXPECT_EQ(player->getURL(), "http://127.0.0.1:8066/HollavanServer/strategy/10-8.mp4");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(waitPanelShown());

    player->dispatchEvent(EventType::PLAYING);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    player->dispatchEvent(EventType::COMPLETED);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(player->isVisible());
    EXPECT_TRUE(panel->getReplayButton()->isVisible());

    // Replay waits for a new answer; a failed one leaves the player empty.
    press(panel->getReplayButton());
    EXPECT_TRUE(waitPanelShown());
    EXPECT_EQ(checks("checkNetStrategy"), 2u);
    httpTransport().replyNext(200, "B");
    stepFrames(1);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_TRUE(toastShown(88));
    EXPECT_FALSE(player->isVisible());
}

TEST_F(StrategyLayerTest, ClosingThePlayerTakesTheWaitPanelAndTheLayerAway) {
    user()->setPlayBgMusic(true);
    audio()->playBackgroundMusic("bgm/level.mp3", true);
    StrategyLayer* panel = openInLevel(StrategyLayer::kVideoMode, 1, 1);
    audio()->pauseBackgroundMusic();
    press(panel->getCloseButton());
    EXPECT_FALSE(waitPanelShown());
    stepSeconds(0.35f);
    EXPECT_EQ(running()->getChildByTag(16), nullptr);
    drainPool();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(levelPart(GameScene::TAG_UI)->isPaused());
}

}  // namespace
