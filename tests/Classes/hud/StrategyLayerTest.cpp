/*
 * Checks the walkthrough panel in its two modes: the offer, which unlocks a level's walkthrough
 * for diamonds or a watched video, and the player, which streams the video once the server agrees.
 * The fixture opens it over a running level or over the level choice on the world map, since
 * closing it and unlocking affect what lies below. Unlock tests follow one change through the
 * profile, the two save files, the analytics records and the uploads, both when the save succeeds
 * and when it is cut or refused. The player tests supply the server's answers and the video events
 * by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../data/KillAtWrite.h"
#include "../data/SaveFailure.h"
#include "../data/StoredItems.h"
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
        // Clears any server settings inherited from the environment, because the player test
        // compares the complete video URL.
        unsetenv("LUMIVAR_SERVER_HOST");
        unsetenv("LUMIVAR_SERVER_PORT");
    }

    // The panel as the HUD's walkthrough button opens it in a level.
    StrategyLayer* openInLevel(int mode, int mapId, int levelId) {
        GameScene* level = runLevel(mapId, levelId);
        StrategyLayer* panel = StrategyLayer::create(mode, mapId, levelId);
        // Closing is checked by looking for tag 16 on the running scene, so this tag and those
        // checks belong together.
        level->addChild(panel, 16, 16);
        panel->moveIn();
        return panel;
    }

    // The panel as the level choice opens it on the world map.
    StrategyLayer* openOnMap(int mode, int mapId, int levelId) {
        ChooseMapScene* map = ChooseMapScene::create(0);
        runScene(map);
        // The level choice goes in first under tag 13, where the video test finds it to see
        // whether its marker has gone.
        map->addChild(ChooseLevelLayer::create(0, mapId), 0, 13);
        StrategyLayer* panel = StrategyLayer::create(mode, mapId, levelId);
        map->addChild(panel, 0, 12);
        panel->moveIn();
        return panel;
    }

    // Reads the save files, so an unlock that exists in memory alone does not show up here.
    static std::string storedStrategies() { return storedSave().strategyInfo; }

    // Needs at least one record, since back() on an empty list is undefined. The reference is into
    // the live list, so use it before more events are recorded.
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
    // The label is 3 minus the unlocks used today: two used leaves 1, three leaves 0 and disables
    // the buy button. Three from yesterday are set back to 0, so the label shows 3 again, and that
    // reset is the one case here that is stored and uploaded.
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
            // The reset clears the count but keeps the old day; the day moves on when something is
            // unlocked.
            EXPECT_EQ(user()->lastBuyStrategyTime, c.day);
        }
    }
}

TEST_F(StrategyLayerTest, TenDiamondsUnlockTheWalkthroughAndStoreIt) {
    // Exactly the price, so the purchase must also succeed when it leaves 0 diamonds.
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
    // One group per map and one digit per level: the single 1 is the second digit of the third
    // group, for map 3 level 2. The other levels must stay at 0.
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
    // One below the price of 10, the nearest amount that has to be turned down.
    user()->setDiamond(9);
    StrategyLayer* panel = openInLevel(StrategyLayer::kOfferMode, 3, 2);
    press(panel->getBuyButton());
    NotEnough* popup = nullptr;
    for (engine::Node* child : panel->getChildren()) {
        popup = popup ? popup : dynamic_cast<NotEnough*>(child);
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), 2);
    // The popup is a child of the panel, not of the level, so its z-order counts among the panel's
    // own children.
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

    // Stands in for the video itself: touches are blocked while it would play, and the success
    // call has to release them and unlock the walkthrough.
    panel->pauseGame();
    panel->watchAdsSuccess(0.3f);
    EXPECT_FALSE(panel->isAdTouchBlocked());
    EXPECT_TRUE(user()->isStrategyOwn(4, 3));
    EXPECT_EQ(lastEvent().kind, engine::Analytics::Kind::BONUS);
    EXPECT_EQ(lastEvent().source, 3);
    auto* levels = dynamic_cast<ChooseLevelLayer*>(running()->getChildByTag(13));
    ASSERT_NE(levels, nullptr);
    EXPECT_FALSE(levels->isBuyNodeVisible(3));
    // Level 2 is still locked and must keep its marker, which shows that the unlock touched its
    // own level and did not clear the whole map.
    EXPECT_TRUE(levels->isBuyNodeVisible(2));

    // Three unlocks are the day's limit: the video button then asks nothing.
    user()->buyStrategyTimes = 3;
    StrategyLayer* again = StrategyLayer::create(StrategyLayer::kOfferMode, 4, 4);
    running()->addChild(again, 0, 12);
    press(again->getVideoButton());
    EXPECT_EQ(checks("checkNetAd"), before + 1);
}

// The stored diamonds, walkthroughs and the day's count of unlocks.
struct StoredUnlocks {
    int diamonds;
    std::string strategies;
    int times;
    std::string day;
};

// Collects values from both files in one read, so a single comparison shows whether they still
// agree with each other.
StoredUnlocks storedUnlocks() {
    const MySqlite::UserData record = storedSave();
    return {record.diamondNum, record.strategyInfo, record.buyStrategyTimes, record.lastBuyStrategyTime};
}

void expectSameUnlocks(const StoredUnlocks& actual, const StoredUnlocks& expected) {
    EXPECT_EQ(actual.diamonds, expected.diamonds);
    EXPECT_EQ(actual.strategies, expected.strategies);
    EXPECT_EQ(actual.times, expected.times);
    EXPECT_EQ(actual.day, expected.day);
}

// The order matters: the video part of the kill test picks the second and third entries by index,
// because a video unlock takes no diamonds.
const SaveWrite kUnlockWrites[] = {
    {"diamonds", DB_NAME, "UPDATE OF diamondNum ON t_qx_user"},
    {"walkthrough", STRATEGY_DB_NAME, "UPDATE OF strategy ON t_qx_user_strategy"},
    {"day's count", STRATEGY_DB_NAME, "UPDATE OF buyStrategyTimes ON t_qx_user_strategy"},
};

// An unlock spans both files; a kill after any of its writes leaves neither the diamonds
// taken without the walkthrough nor the walkthrough without its count.
TEST_F(StrategyLayerTest, AKillAtAnyWriteOfAnUnlockLeavesBothFilesAsTheyWere) {
    openBoth();
    // The amount is set in the file and in memory alike. It pays for two unlocks at 10 but not
    // three, so the third pass reaches its write only if the earlier kills left the profile in
    // memory unspent.
    db()->setDiamondNum(25);
    closeBoth();
    user()->setDiamond(25);
    user()->lastBuyStrategyTime = kToday;
    const StoredUnlocks before = storedUnlocks();
    for (const SaveWrite& write : kUnlockWrites) {
        SCOPED_TRACE(write.name);
        StrategyLayer* panel = openInLevel(StrategyLayer::kOfferMode, 3, 2);
        // A true result shows that the purchase got as far as this write; without it, unchanged
        // files would prove nothing.
        EXPECT_TRUE(killedAtWrite(writableFile(write.file), write.event, [&] { press(panel->getBuyButton()); }));
        expectSameUnlocks(storedUnlocks(), before);
    }
    for (const SaveWrite& write : {kUnlockWrites[1], kUnlockWrites[2]}) {
        SCOPED_TRACE(std::string("video, ") + write.name);
        StrategyLayer* panel = openInLevel(StrategyLayer::kOfferMode, 3, 2);
        EXPECT_TRUE(killedAtWrite(writableFile(write.file), write.event, [&] { panel->watchAdsSuccess(0.3f); }));
        expectSameUnlocks(storedUnlocks(), before);
    }
}

// A save that refuses the unlock leaves the profile as stored and the offer up, tells the
// player, and neither reports nor uploads anything.
TEST_F(StrategyLayerTest, AnUnlockTheSaveRefusesIsUndoneAndTold) {
    user()->setDiamond(10);
    const StoredUnlocks before = storedUnlocks();
    // Both ways to unlock run through the same checks. The diamond balance of 10 is set once, so
    // the video pass also starts from what the refused purchase gave back.
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "diamonds");
        StrategyLayer* panel = openInLevel(StrategyLayer::kOfferMode, 3, 2);
        engine::Analytics::getInstance()->clearRecords();
        // Counts requests of any kind, so an upload sent despite the refusal would show as a
        // difference.
        const size_t requests = httpTransport().requests().size();
        {
            // Writes are refused until the end of this block, which leaves the later reading of
            // the files unaffected.
            RefusedWrites refused;
            video ? panel->watchAdsSuccess(0.3f) : press(panel->getBuyButton());
        }
        EXPECT_TRUE(toastShown(kNotSavedTextId));
        EXPECT_FALSE(toastShown(60));
        EXPECT_EQ(user()->getDiamond(), 10);
        EXPECT_FALSE(user()->isStrategyOwn(3, 2));
        EXPECT_EQ(user()->buyStrategyTimes, 0);
        EXPECT_TRUE(engine::Analytics::getInstance()->getRecords().empty());
        EXPECT_EQ(httpTransport().requests().size(), requests);
        expectSameUnlocks(storedUnlocks(), before);
        // A successful unlock has the panel gone after 0.35 s, so after 0.5 s a closing started by
        // mistake would be complete and the tag lookup would fail.
        stepSeconds(0.5f);
        EXPECT_EQ(running()->getChildByTag(16), panel);
    }
}

TEST_F(StrategyLayerTest, ThePlayerStreamsTheLevelsVideoOnlyAfterTheServerAnswersA) {
    user()->setPlayBgMusic(true);
    audio()->playBackgroundMusic("bgm/map.mp3", true);
    StrategyLayer* panel = openOnMap(StrategyLayer::kVideoMode, 10, 8);
    // No time has been stepped, so in this mode the panel stands in place at once instead of
    // sliding in like the offer.
    EXPECT_EQ(panel->getPanel()->getPosition(), engine::Vec2::ZERO);
    EXPECT_TRUE(waitPanelShown());
    ASSERT_EQ(checks("checkNetStrategy"), 1u);
    engine::VideoPlayer* player = panel->getVideoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isPlaying());

    // The answer is handled on the next frame. Until then the player exists but has not started.
    httpTransport().replyNext(200, "A");
    stepFrames(1);
    EXPECT_EQ(player->getURL(), "http://127.0.0.1:8066/HollavanServer/strategy/10-8.mp4");
    EXPECT_TRUE(player->isPlaying());
    // Starting the player is not enough to end the wait: the wait panel stays until the player
    // reports that pictures are really running.
    EXPECT_TRUE(waitPanelShown());

    player->dispatchEvent(EventType::PLAYING);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The end of the video gives the music back and swaps the player for the replay button.
    player->dispatchEvent(EventType::COMPLETED);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(player->isVisible());
    EXPECT_TRUE(panel->getReplayButton()->isVisible());

    // Replay waits for a new answer; a failed one leaves the player empty.
    press(panel->getReplayButton());
    EXPECT_TRUE(waitPanelShown());
    EXPECT_EQ(checks("checkNetStrategy"), 2u);
    // The request itself succeeds with status 200, so it is the text of the answer that decides;
    // anything accepted here besides "A" would start the video again.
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
    // Puts the music in the state a running video leaves behind, so the check at the end shows
    // that closing brings it back even though no COMPLETED event arrives.
    audio()->pauseBackgroundMusic();
    press(panel->getCloseButton());
    EXPECT_FALSE(waitPanelShown());
    stepSeconds(0.35f);
    EXPECT_EQ(running()->getChildByTag(16), nullptr);
    // The removed panel is released before the music is checked, so work done on its destruction
    // counts as well.
    drainPool();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(levelPart(GameScene::TAG_UI)->isPaused());
}

}  // namespace
