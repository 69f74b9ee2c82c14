/*
 * Checks the panel shown at the end of a level: its texts and ball pictures, its effect on the map
 * and the sounds, the limited video reward, and where its buttons lead. Tests of what create
 * decides build the panel alone, while the others run a level and let the fixture attach the panel
 * and start its slide. The tests step time themselves, so a check before a step sees the state
 * straight after the call. Reward tests compare the profile in memory with the save files read
 * back and with the analytics records.
 */
#include <gtest/gtest.h>

#include "../data/KillAtWrite.h"
#include "../data/SaveFailure.h"
#include "../data/StoredItems.h"
#include "PanelTest.h"
#include "hud/ResultLayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "nodes/Sprite.h"
#include "platform/analytics/Analytics.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/ChooseMapScene.h"
#include "worldmap/LoadingScene.h"

namespace {

class ResultLayerTest : public PanelTest {
protected:
    // The panel as the level's closing step puts it up.
    ResultLayer* showPanel(GameScene* level, int time, int best, int balls) {
        ResultLayer* panel = ResultLayer::create(level->getMapId(), level->getLevelId(), time, best, balls);
        // One constant serves as both z-order and tag. No frame is stepped here, so the caller
        // finds the board still at the start of its slide.
        level->addChild(panel, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
        panel->moveIn();
        return panel;
    }

    // Counts by picture, because the board also holds children of other kinds: the cast drops what
    // is not a sprite, and the frame name drops the other sprites.
    static int ballsShown(const ResultLayer* panel) {
        int count = 0;
        for (engine::Node* child : panel->getResultBoard()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            count += sprite && sprite->getSpriteFrameName() == "u0205.png" ? 1 : 0;
        }
        return count;
    }

    static bool videoOffered(const ResultLayer* panel) {
        return panel->getResultBoard()->getChildByTag(ResultLayer::kVideoMenuTag) != nullptr;
    }

    // Needs the offer to be up, because the lookup by tag gives null once the menu is gone.
    static engine::MenuItem* videoButton(const ResultLayer* panel) {
        return itemOf(panel->getResultBoard()->getChildByTag(ResultLayer::kVideoMenuTag), 0);
    }
};

TEST_F(ResultLayerTest, TheBoardShowsTheLevelTheScoresAndTheBallsOfTheRun) {
    // Scores are 1800 divided by the time with the fraction dropped: 90 gives 20, 7 gives 257 from
    // 257.14, and 1801 gives 0. The best score comes from the best time in the same way, so a
    // shorter time means a higher number.
    const struct {
        int map, level, time, best, balls;
        const char *levelText, *score, *bestScore;
    } kCases[] = {
        {3, 2, 90, 60, 0, "3;2", "20", "30"},
        {1, 1, 7, 7, 3, "1;1", "257", "257"},
        {10, 8, 1801, 900, 1, "10;8", "0", "2"},
        // A time that is not positive scores nothing rather than dividing by it.
        {2, 1, 0, -3, 2, "2;1", "0", "0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.levelText);
        ResultLayer* panel = ResultLayer::create(c.map, c.level, c.time, c.best, c.balls);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLevelLabel()->getString(), c.levelText);
        EXPECT_EQ(panel->getScoreLabel()->getString(), c.score);
        EXPECT_EQ(panel->getBestLabel()->getString(), c.bestScore);
        EXPECT_EQ(ballsShown(panel), c.balls);
    }

    // Three balls stand in a row from 20 px right of the captions' right edge, 20 px apart.
    ResultLayer* panel = ResultLayer::create(1, 1, 7, 7, 3);
    const engine::Size board = panel->getResultBoard()->getContentSize();
    std::vector<float> xs;
    for (engine::Node* child : panel->getResultBoard()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getSpriteFrameName() == "u0205.png") {
            xs.push_back(sprite->getPositionX());
            EXPECT_FLOAT_EQ(sprite->getPositionY(), board.height / 2 + 200 - 50);
        }
    }
    // With balls 80 px wide, the first centre lies 20 + 40 = 60 from the board's middle and the
    // following ones 80 + 20 = 100 further each time. Comparing the whole vector also fixes their
    // number and order.
    EXPECT_EQ(xs, (std::vector<float>{board.width / 2 + 60, board.width / 2 + 160, board.width / 2 + 260}));
}

TEST_F(ResultLayerTest, ItSlidesInOverTheStoppedLevelAndTakesEveryTouch) {
    user()->setPlayBgMusic(true);
    audio()->playBackgroundMusic("bgm/level.mp3", true);
    GameScene* level = runLevel();
    ResultLayer* panel = showPanel(level, 40, 35, 2);

    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The map stops while the HUD keeps running, the reverse of what the revive panel does.
    EXPECT_TRUE(levelPart(GameScene::TAG_MAP)->isPaused());
    EXPECT_FALSE(levelPart(GameScene::TAG_UI)->isPaused());
    // The slide starts just above the 1536 px high screen: a centre at 1536 + 550 = 2086 puts the
    // board's lower edge on the top border.
    EXPECT_EQ(panel->getResultBoard()->getPositionY(), 1536 + 1100 / 2.0f);
    stepSeconds(0.7f);
    EXPECT_EQ(panel->getResultBoard()->getPosition(), engine::Vec2(1083.5f, 804.5f));
    EXPECT_EQ(panel->getCandleNode()->getChildrenCount(), 2u);

    // Removal alone has to resume the map, without any button being pressed.
    panel->removeFromParent();
    EXPECT_FALSE(levelPart(GameScene::TAG_MAP)->isPaused());
}

TEST_F(ResultLayerTest, WithEffectsOffNoJingleNoCandleSoundAndTheMusicOffStaysAlone) {
    user()->setPlayEffectMusic(false);
    user()->setPlayBgMusic(false);
    audio()->playBackgroundMusic("bgm/level.mp3", true);
    GameScene* level = runLevel();
    ResultLayer* panel = showPanel(level, 40, 35, 2);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(panel->getCandleSoundId(), 0u);
    EXPECT_TRUE(audio()->getActiveEffects().empty());
    // The log is searched as well as the active effects, since an effect that had already ended
    // would be missing from the latter.
    for (const std::string& call : audio()->getCallLog()) {
        EXPECT_EQ(call.find("playEffect"), std::string::npos) << call;
    }

    user()->setPlayEffectMusic(true);
    ResultLayer* loud = showPanel(level, 40, 35, 2);
    EXPECT_NE(loud->getCandleSoundId(), 0u);
    const unsigned int candle = loud->getCandleSoundId();
    EXPECT_TRUE(audio()->isEffectActive(candle));
    loud->removeFromParent();
    drainPool();
    EXPECT_TRUE(audio()->isEffectActive(candle) == false);
}

TEST_F(ResultLayerTest, TheVideoButtonIsOfferedAtMostThreeTimesADay) {
    // The count matters together with its day: three used today closes the offer, while three used
    // yesterday is set back to 0 and reopens it. That reset is the one case here that stores and
    // uploads; a count of 0 on an old day has nothing to reset.
    const struct {
        const char* name;
        int times;
        const char* day;
        bool offered;
        int timesAfter;
        bool stored;
    } kCases[] = {
        {"three today", 3, kToday, false, 3, false},
        {"three yesterday", 3, kYesterday, true, 0, true},
        {"two today", 2, kToday, true, 2, false},
        {"none on an old day", 0, "2025-01-01", true, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        openBoth();
        // The stored row and the profile in memory start equal, so the reload further down shows
        // what create stored and not a difference left by the setup.
        db()->setWinRewardTimes(c.times, c.day);
        closeBoth();
        user()->winRewardTimes = c.times;
        user()->lastWinRewardTime = c.day;
        const size_t uploadsBefore = uploads();

        ResultLayer* panel = ResultLayer::create(1, 1, 40, 35, 2);
        EXPECT_EQ(videoOffered(panel), c.offered);
        EXPECT_EQ(user()->winRewardTimes, c.timesAfter);
        EXPECT_EQ(uploads() - uploadsBefore, c.stored ? 1u : 0u);
        reloadStrategyRow();
        EXPECT_EQ(user()->winRewardTimes, c.timesAfter);
        // The reset keeps the day of the last reward.
        EXPECT_EQ(user()->lastWinRewardTime, c.day);
    }
}

TEST_F(ResultLayerTest, AWatchedVideoCreditsTheRunsBallsASecondTime) {
    GameScene* level = runLevel();
    user()->setBall(5);
    // One reward from yesterday makes the daily reset visible: the old count is dropped and the
    // video adds one, giving 1, whereas without the reset it would end at 2.
    user()->winRewardTimes = 1;
    user()->lastWinRewardTime = kYesterday;
    ResultLayer* panel = showPanel(level, 40, 35, 2);
    ASSERT_TRUE(videoOffered(panel));
    // Called directly in place of a real video: pauseGame blocks touches as if one were playing,
    // and watchAdsSuccess must lift the block and grant the reward.
    panel->pauseGame();
    ASSERT_TRUE(panel->isAdTouchBlocked());

    panel->watchAdsSuccess(0.3f);
    EXPECT_FALSE(panel->isAdTouchBlocked());
    EXPECT_FALSE(videoOffered(panel));
    EXPECT_TRUE(toastShown(86));
    EXPECT_EQ(user()->getBall(), 7);
    EXPECT_EQ(user()->winRewardTimes, 1);
    EXPECT_EQ(user()->lastWinRewardTime, kToday);
    const auto& records = engine::Analytics::getInstance()->getRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().key, "ball");
    EXPECT_EQ(records.back().amount, 2);
    EXPECT_EQ(records.back().source, 3);

    reloadProfile();
    EXPECT_EQ(user()->getBall(), 7);
    EXPECT_EQ(user()->winRewardTimes, 1);
    EXPECT_EQ(user()->lastWinRewardTime, kToday);
}

// The stored ball total and the day's count of double rewards.
struct StoredReward {
    int balls;
    int times;
    std::string day;
};

// Reads the save files and not the profile in memory, so it shows what a restart would find.
StoredReward storedReward() {
    const MySqlite::UserData record = storedSave();
    return {record.ballNum, record.winRewardTimes, record.lastWinRewardTime};
}

void expectSameReward(const StoredReward& actual, const StoredReward& expected) {
    EXPECT_EQ(actual.balls, expected.balls);
    EXPECT_EQ(actual.times, expected.times);
    EXPECT_EQ(actual.day, expected.day);
}

// The balls and the day's count lie in two files; a kill after either write stores neither,
// so the limit of three a day cannot be passed and no reward is half stored.
TEST_F(ResultLayerTest, AKillAtEitherWriteOfTheDoubleRewardStoresNeither) {
    // Each entry pairs a file with the column update at which the save is cut. A further write in
    // the double reward would need its own entry to be tried here.
    const SaveWrite writes[] = {
        {"balls", DB_NAME, "UPDATE OF ballNum ON t_qx_user"},
        {"day's count", STRATEGY_DB_NAME, "UPDATE OF winRewardTimes ON t_qx_user_strategy"},
    };
    GameScene* level = runLevel();
    user()->setBall(5);
    const StoredReward before = storedReward();
    for (const SaveWrite& write : writes) {
        SCOPED_TRACE(write.name);
        ResultLayer* panel = showPanel(level, 40, 35, 2);
        // The true result matters as much as the unchanged files: had the reward never reached
        // this write, the files would be unchanged too.
        EXPECT_TRUE(killedAtWrite(writableFile(write.file), write.event, [&] { panel->watchAdsSuccess(0.3f); }));
        expectSameReward(storedReward(), before);
        panel->removeFromParent();
    }
}

// A refused save credits nothing, keeps the video button for another try and tells the player.
TEST_F(ResultLayerTest, ADoubleRewardTheSaveRefusesIsUndoneAndTold) {
    GameScene* level = runLevel();
    user()->setBall(5);
    const StoredReward before = storedReward();
    ResultLayer* panel = showPanel(level, 40, 35, 2);
    engine::Analytics::getInstance()->clearRecords();
    const size_t requests = httpTransport().requests().size();
    {
        // The refusal lasts for this block, so the files are read back below under normal
        // conditions.
        RefusedWrites refused;
        panel->watchAdsSuccess(0.3f);
    }
    EXPECT_TRUE(toastShown(kNotSavedTextId));
    EXPECT_FALSE(toastShown(86));
    EXPECT_TRUE(videoOffered(panel));
    // The credit must be taken back in memory too, or a later successful save could store balls
    // that this one refused.
    EXPECT_EQ(user()->getBall(), 5);
    EXPECT_EQ(user()->winRewardTimes, 0);
    EXPECT_TRUE(engine::Analytics::getInstance()->getRecords().empty());
    EXPECT_EQ(httpTransport().requests().size(), requests);
    expectSameReward(storedReward(), before);
}

TEST_F(ResultLayerTest, TheVideoButtonPutsUpTheWaitPanelAndChecksTheServer) {
    GameScene* level = runLevel();
    ResultLayer* panel = showPanel(level, 40, 35, 2);
    const size_t sentBefore = httpTransport().requests().size();
    press(videoButton(panel));
    EXPECT_TRUE(waitPanelShown());
    ASSERT_EQ(httpTransport().requests().size(), sentBefore + 1);
    EXPECT_EQ(httpTransport().requests().back().tag, "checkNetAd");
}

TEST_F(ResultLayerTest, TheButtonsLeadToTheSameLevelTheNextOneOrTheMenu) {
    // The next button depends on where the level lies. Map 10 ends at level 8 and map 1 at level
    // 4, so those lead to the map choice, while level 7 of map 10 has a successor and opens the
    // level choice over the level.
    const struct {
        const char* name;
        size_t item;
        int map, level;
        bool mapChoice, levelChoice, loading;
    } kCases[] = {
        {"replay", 0, 1, 1, false, false, true},
        {"next on a map's last level", 1, 10, 8, true, false, false},
        {"next on map 1's last level", 1, 1, 4, true, false, false},
        {"next inside a map", 1, 10, 7, false, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        user()->setPlayMapId(c.map);
        user()->setPlayLevelId(c.level);
        GameScene* level = runLevel(c.map, c.level);
        ResultLayer* panel = showPanel(level, 40, 35, 2);
        press(itemOf(panel->getWinMenu(), c.item));
        // The level choice joins the running level during the press itself, so it is checked
        // before any frame passes. The panel stays attached with an emptied board.
        if (c.levelChoice) {
            auto* levels = dynamic_cast<ChooseLevelLayer*>(level->getChildByTag(10));
            ASSERT_NE(levels, nullptr);
            EXPECT_EQ(levels->getLocalZOrder(), 11);
            EXPECT_EQ(levels->getMapId(), c.map);
            EXPECT_TRUE(levels->isLampLit());
            EXPECT_EQ(panel->getResultBoard()->getChildrenCount(), 0u);
            EXPECT_EQ(panel->getParent(), level);
        }
        // A scene change shows after one frame. For a level inside a map both casts must fail, as
        // the level itself goes on running.
        stepFrames(1);
        EXPECT_EQ(dynamic_cast<ChooseMapScene*>(running()) != nullptr, c.mapChoice);
        EXPECT_EQ(dynamic_cast<LoadingScene*>(running()) != nullptr, c.loading);
    }
}

TEST_F(ResultLayerTest, APanelThatGoesWhileAVideoPlaysTakesItsTouchBlockerWithIt) {
    GameScene* level = runLevel();
    ResultLayer* panel = showPanel(level, 40, 35, 2);
    int reached = 0;
    auto* hudTouches = engine::TouchListener::create();
    hudTouches->onTouchBegan = [&reached](engine::Touch*, engine::Event*) {
        ++reached;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        hudTouches, levelPart(GameScene::TAG_UI));
    // No success call follows, so the removal is what has to lift the block. The listener sits on
    // the HUD, and the tap reaches it once the blocker is gone.
    panel->pauseGame();
    panel->removeFromParent();
    engine::testing::TouchInjector().tap(engine::Vec2(20, 20));
    EXPECT_EQ(reached, 1);
}

}  // namespace
