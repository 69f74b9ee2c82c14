/*
 * Plays finger touches and direct callbacks into a HUD built over a real level, then checks what
 * reaches the hero, the player's records and the scene. Touches go in through the touches helper
 * with a finger id and a point, and results are read back as hero status, button picture and walk
 * state. The fixture builds the level before it takes the hero from it, so the tests can assume
 * both exist. Controls start switched off, so a test that steers the hero turns them on first.
 * Panels opened by the HUD are looked up in the scene by tag.
 */
#include <gtest/gtest.h>

#include "HudTest.h"
#include "core/MyButton.h"
#include "hud/DialogLabel.h"
#include "hud/GameTime.h"
#include "hud/PauseLayer.h"
#include "hud/StrategyLayer.h"
#include "nodes/Label.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "platform/analytics/Analytics.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "worldmap/CardLayer.h"

namespace {

const char* const kActivity = "com/Tovrin/Quellmoor/MainCppActivity";

// The picture name is how the tests tell a held button from a free one: left shows u0007 free and
// u0008 held, right u0009 and u0010, jump u0011 and u0012.
std::string frameOf(const engine::Sprite* button) { return button->getSpriteFrameName(); }

}  // namespace

class UILayerTest : public HudTest {
protected:
    // The base set-up has to run first, and the hero can be fetched only from a level that was
    // made. A fatal failure here makes gtest skip the test body, so no test runs with a null hero.
    void SetUp() override {
        HudTest::SetUp();
        ASSERT_NE(makeLevel(), nullptr);
        cat = level->getCat();
    }

    // The tutorial's first tip is behind the player: the controls answer from the start.
    void enableControls() {
        user()->ownedTips = {1};
        // The HUD reads tip ownership when it is created, and this one already exists, so the flag
        // has to be set by hand as well.
        hud->controlsEnabled = true;
    }

    // Puts up a hint in both places where the HUD keeps track of it: the tagged child and the
    // flag. The flag is taken by reference so that the HUD's own member changes.
    void putHint(int tag, bool& shown) {
        hud->addChild(DialogLabel::create(DialogLabel::SPEAK_GUIDE, 66, false), 0, tag);
        shown = true;
    }

    Cat* cat = nullptr;
};

TEST_F(UILayerTest, ElementsStandWhereTheLayoutPutsThem) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(hud->getLeftButton()->getPosition(), kLeftAt);
    EXPECT_EQ(hud->getRightButton()->getPosition(), kRightAt);
    EXPECT_EQ(hud->getJumpButton()->getPosition(), kJumpAt);
    EXPECT_EQ(hud->getMagicBook()->getPosition(), engine::Vec2(65, window.height - 70));
    EXPECT_EQ(hud->getStrategyButton()->getPosition(), engine::Vec2(365, window.height - 30));
    EXPECT_FALSE(hud->isStrategyBtnVisible());
    EXPECT_EQ(hud->getMissionProgress()->getPosition(), engine::Vec2(window.width / 2, 50));
    // Checks the clock's place as the first child, not just that it is among the children.
    EXPECT_EQ(hud->getChildren().front(), hud->getGameTime());
    const GameTime* clock = hud->getGameTime();
    EXPECT_EQ(clock->getMinutesLabel()->getString(), "00");
    EXPECT_EQ(clock->getSecondsLabel()->getString(), "00");
    EXPECT_EQ(clock->getMinutesLabel()->getPositionX(), window.width / 2 - 17.5f);
    EXPECT_EQ(clock->getSecondsLabel()->getPositionY(), window.height - 35);
}

TEST_F(UILayerTest, ControlsAreDeadUntilTheFirstTipIsOwned) {
    EXPECT_FALSE(hud->controlsEnabled);
    touches.began(0, kRightAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    EXPECT_FALSE(level->getCat()->isJump());
    // The finger is lifted so that no touch is left open, and the dead press must not have
    // recorded a tip either.
    touches.ended(0, kRightAt);
    EXPECT_TRUE(user()->ownedTips.empty());

    user()->ownedTips = {1};
    // A second HUD, created after the tip is owned, shows that ownership at creation is what
    // switches the controls on.
    UILayer* later = UILayer::create();
    EXPECT_TRUE(later->controlsEnabled);
}

TEST_F(UILayerTest, FirstFreeTouchAfterBothHintsRecordsTheFirstStepsOnce) {
    // Only the flag is set here. enableControls() would also hand the player tip 1, and the checks
    // for an empty tip list would fail.
    hud->controlsEnabled = true;
    putHint(UILayer::TAG_RIGHT_HINT, hud->rightHintShown);
    putHint(UILayer::TAG_JUMP_HINT, hud->jumpHintShown);
    // A tap on free space records nothing while a hint is still up.
    touches.tap(kFreeAt);
    EXPECT_TRUE(user()->ownedTips.empty());

    touches.began(1, kRightAt);
    // The hint goes as soon as the finger lands on its button, before the lift.
    EXPECT_FALSE(hud->rightHintShown);
    EXPECT_EQ(hud->getChildByTag(UILayer::TAG_RIGHT_HINT), nullptr);
    touches.ended(1, kRightAt);
    // The jump hint is still showing, so this free tap must not record anything yet.
    touches.tap(kFreeAt);
    EXPECT_TRUE(user()->ownedTips.empty());

    touches.tap(kJumpAt);
    EXPECT_FALSE(hud->jumpHintShown);
    EXPECT_EQ(hud->getChildByTag(UILayer::TAG_JUMP_HINT), nullptr);
    touches.tap(kFreeAt);
    // The second free tap is there to show that nothing is recorded twice.
    touches.tap(kFreeAt);
    EXPECT_EQ(user()->ownedTips, (std::vector<int>{1, 2, 66}));
    const std::vector<int> stored = storedItems();
    // The stored items are the tip numbers plus 150: tips 1, 2 and 66 give 151, 152 and 216.
    for (int prop : {151, 152, 216}) {
        EXPECT_EQ(countOf(stored, prop), 1) << prop;
    }
}

TEST_F(UILayerTest, WalkButtonsDriveTheHeroAndExcludeEachOther) {
    enableControls();
    touches.began(0, kLeftAt);
    EXPECT_EQ(frameOf(hud->getLeftButton()), "u0008.png");
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);
    EXPECT_EQ(cat->getDir(), Cat::DIR_LEFT);
    EXPECT_EQ(hud->getLeftOrRightWalk(), "left");

    // The first walk button held wins. The second finger's press is refused, so the right button
    // keeps its free picture, and lifting that finger must not stop the walk to the left.
    touches.began(1, kRightAt);
    EXPECT_EQ(frameOf(hud->getRightButton()), "u0009.png");
    EXPECT_EQ(cat->getDir(), Cat::DIR_LEFT);
    touches.ended(1, kRightAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);

    touches.ended(0, kLeftAt);
    EXPECT_EQ(frameOf(hud->getLeftButton()), "u0007.png");
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    EXPECT_EQ(hud->getLeftOrRightWalk(), "none");

    // With the left button released, the same press that was refused above is now accepted.
    touches.began(0, kRightAt);
    EXPECT_EQ(cat->getDir(), Cat::DIR_RIGHT);
    EXPECT_EQ(hud->getLeftOrRightWalk(), "right");
    const float startX = cat->getPositionX();
    // The press sets status and direction at once, but the position changes only as frames run.
    stepFrames(30);
    EXPECT_GT(cat->getPositionX(), startX);
}

TEST_F(UILayerTest, SlidingOffAWalkButtonStandsTheHeroForGood) {
    enableControls();
    touches.began(0, kLeftAt);
    // A move of 50 is still on the button and keeps the walk; a move of 200 is off it and counts
    // as a release.
    touches.moved(0, kLeftAt + engine::Vec2(0, 50));
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);
    touches.moved(0, kLeftAt + engine::Vec2(0, 200));
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    EXPECT_EQ(frameOf(hud->getLeftButton()), "u0007.png");
    // Sliding back on does not resume the walk. It takes a new press.
    touches.moved(0, kLeftAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    EXPECT_EQ(hud->getLeftOrRightWalk(), "none");
}

// The first finger let go of walk left when it slid off; its later moves and its lift leave the
// second finger's walk alone.
TEST_F(UILayerTest, AFingerThatSlidOffOneWalkButtonLeavesTheOtherWalking) {
    enableControls();
    touches.began(0, kLeftAt);
    touches.moved(0, kLeftAt + engine::Vec2(0, 200));
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    touches.began(1, kRightAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);

    // Finger 0 no longer holds a button, so neither this move nor its lift may stand the hero
    // while finger 1 walks him right.
    touches.moved(0, kLeftAt + engine::Vec2(0, 300));
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);
    touches.ended(0, kLeftAt + engine::Vec2(0, 300));
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);
    EXPECT_EQ(cat->getDir(), Cat::DIR_RIGHT);
    EXPECT_EQ(hud->getLeftOrRightWalk(), "right");
    EXPECT_EQ(frameOf(hud->getRightButton()), "u0010.png");

    touches.ended(1, kRightAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
}

// A button is held while any finger that pressed it stays on it: the lift of a finger that slid
// off, or of one of two on it, leaves the walk to the finger still holding it.
TEST_F(UILayerTest, AWalkButtonIsReleasedOnlyByTheFingersHoldingIt) {
    enableControls();
    touches.began(0, kLeftAt);
    touches.moved(0, kLeftAt + engine::Vec2(0, 200));
    // A new finger may press the button again although the one that slid off is still down.
    touches.began(1, kLeftAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);
    touches.ended(0, kLeftAt + engine::Vec2(0, 200));
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);
    EXPECT_EQ(hud->getLeftOrRightWalk(), "left");

    // Fingers 1 and 2 now share the button, so the first lift keeps the walk and the second ends
    // it.
    touches.began(2, kLeftAt);
    touches.ended(1, kLeftAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_WALK);
    touches.ended(2, kLeftAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    EXPECT_EQ(hud->getLeftOrRightWalk(), "none");
}

TEST_F(UILayerTest, ACancelledTouchReleasesItsButtonAndStandsTheHero) {
    enableControls();
    touches.began(0, kRightAt);
    // A cancel names only the finger, with no point, yet must leave the same state as a lift on
    // the button.
    touches.cancelled(0);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    EXPECT_EQ(frameOf(hud->getRightButton()), "u0009.png");
    EXPECT_EQ(hud->getLeftOrRightWalk(), "none");
}

// Once the hero is hurt, the next move or lift of one finger frees both buttons, including the
// jump button held by the other finger. The hero keeps his hurt status instead of being told to
// stand.
TEST_F(UILayerTest, AHurtHeroLetsButtonsGoWithoutBeingCalled) {
    enableControls();
    for (bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "end" : "move");
        // The pass before leaves the hero hurt, and a hurt hero refuses presses, so he has to
        // stand again first.
        cat->setStatus(Cat::STATUS_STAND);
        touches.began(0, kRightAt);
        touches.began(1, kJumpAt);
        cat->setStatus(Cat::STATUS_HURT);
        if (ends) {
            touches.ended(0, kRightAt);
        } else {
            // The finger stays on the button, so the release comes from the hero's status and not
            // from sliding off.
            touches.moved(0, kRightAt);
        }
        EXPECT_EQ(frameOf(hud->getRightButton()), "u0009.png");
        EXPECT_EQ(frameOf(hud->getJumpButton()), "u0011.png");
        EXPECT_EQ(hud->getLeftOrRightWalk(), "none");
        EXPECT_EQ(cat->getStatus(), Cat::STATUS_HURT);
        // Both fingers are closed so that the next pass can begin with the same ids.
        touches.cancelled(0);
        touches.cancelled(1);
    }
}

// A refused press leaves the button's free picture in place. Each condition is undone before the
// next is tried, so that one cause at a time is tested.
TEST_F(UILayerTest, RefusedPresses) {
    enableControls();
    cat->setImprisonTime(3);
    touches.began(0, kRightAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    EXPECT_EQ(frameOf(hud->getRightButton()), "u0009.png");
    touches.ended(0, kRightAt);
    cat->setImprisonTime(0);

    cat->setInDoor(true);
    touches.began(0, kJumpAt);
    EXPECT_EQ(frameOf(hud->getJumpButton()), "u0011.png");
    touches.ended(0, kJumpAt);
    cat->setInDoor(false);

    for (Cat::STATUS status : {Cat::STATUS_HURT, Cat::STATUS_DEAD}) {
        cat->setStatus(status);
        touches.began(0, kLeftAt);
        EXPECT_EQ(frameOf(hud->getLeftButton()), "u0007.png") << status;
        touches.ended(0, kLeftAt);
    }
}

TEST_F(UILayerTest, JumpButtonJumpsTheHero) {
    enableControls();
    stepFrames(5);
    touches.began(0, kJumpAt);
    // Picture and jump both answer to the press itself; the lift only restores the picture.
    EXPECT_EQ(frameOf(hud->getJumpButton()), "u0012.png");
    EXPECT_TRUE(cat->isJump());
    touches.ended(0, kJumpAt);
    EXPECT_EQ(frameOf(hud->getJumpButton()), "u0011.png");
}

TEST_F(UILayerTest, GoldCounterStepsOneUnitATick) {
    hud->modifyGold(100);
    // More ticks than the 100 needed, so the count has settled. The later figures all start from
    // 100, hence the fatal check.
    stepFrames(200, 0.02f);
    ASSERT_EQ(hud->getGoldCount(), 100);
    hud->modifyGold(70);
    // Fifteen ticks towards 70 bring the count from 100 down to 85.
    stepFrames(15, 0.02f);
    EXPECT_EQ(hud->getGoldCount(), 85);
    // A new target in mid-count turns the counter round from the value it has reached: 85 goes to
    // 86.
    hud->modifyGold(90);
    stepFrames(1, 0.02f);
    EXPECT_EQ(hud->getGoldCount(), 86);
    hud->modifyGold(70);
    stepFrames(16, 0.02f);
    EXPECT_EQ(hud->getGoldCount(), 70);
    // The tick that reaches the target does not stop the counter. The following one finds nothing
    // left to do and unschedules it.
    EXPECT_TRUE(hud->isScheduled(&UILayer::modify));
    stepFrames(1, 0.02f);
    EXPECT_FALSE(hud->isScheduled(&UILayer::modify));
}

TEST_F(UILayerTest, ProgressBarFollowsTheHeroToTheEndPoint) {
    engine::ProgressTimer* bar = hud->getMissionProgress();
    const struct {
        float endX;
        float heroX;
        float percent;
    } cases[] = {{2000, 500, 25}, {2000, 2500, 100}, {2000, -100, 0}, {4000, 1000, 25}};
    for (const auto& c : cases) {
        level->endPosX = c.endX;
        cat->setPositionX(c.heroX);
        hud->setMissionProgress(level);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.percent) << c.heroX;
    }
    // An end point of 0.5 hides the bar, and a usable end point set afterwards does not bring it
    // back.
    level->endPosX = 0.5f;
    hud->setMissionProgress(level);
    EXPECT_FALSE(bar->isVisible());
    level->endPosX = 2000;
    hud->setMissionProgress(level);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(UILayerTest, PauseOpensThePanelAndAsksForAnInterstitialUnlessAdFree) {
    // The activity instance and its advert method are registered with the recording bridge, so the
    // call can be counted without a device.
    bridge().addStaticObjectMethod(kActivity, "getInstatnce", "()Ljava/lang/Object;",
                                   engine::testing::RecordingBridge::object(1));
    bridge().addVoidMethod(kActivity, "showInterAd_LM", "()V");
    for (int haveAd : {0, 1}) {
        user()->haveAD = haveAd;
        // Calls are counted per pass, so the first pass's advert must not show up in the second.
        bridge().clear();
        touches.tap(kPauseAt);
        auto* panel = dynamic_cast<PauseLayer*>(scene()->getChildByTag(9));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), 10);
        EXPECT_EQ(bridge().callCount("showInterAd_LM"), haveAd == 0 ? 1u : 0u);
        // The panel is taken away so that the next pass finds a newly opened one under tag 9.
        panel->removeFromParent();
    }
}

TEST_F(UILayerTest, MagicBookOpensTheBookAndRecordsItsTipOnce) {
    putHint(UILayer::TAG_BOOK_HINT, hud->bookHintShown);
    hud->magicBookCallback(nullptr);
    auto* book = dynamic_cast<CardLayer*>(scene()->getChildByTag(7));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getLocalZOrder(), 7);
    EXPECT_EQ(book->getMode(), 1);
    EXPECT_FALSE(hud->bookHintShown);
    EXPECT_EQ(hud->getChildByTag(UILayer::TAG_BOOK_HINT), nullptr);
    EXPECT_EQ(playCount("sound/s025.mp3"), 1);
    hud->closeBookCallback(nullptr);
    EXPECT_EQ(scene()->getChildByTag(7), nullptr);

    // The hint is put up again to give the HUD a second chance to record. Tip 6 and its stored
    // item 156 must still be there just once.
    putHint(UILayer::TAG_BOOK_HINT, hud->bookHintShown);
    hud->magicBookCallback(nullptr);
    EXPECT_EQ(countOf(user()->ownedTips, 6), 1);
    EXPECT_EQ(countOf(storedItems(), 156), 1);
    // The book is open at this point, and neither the scene nor the level is paused by it.
    EXPECT_FALSE(scene()->isPaused());
    EXPECT_FALSE(level->isPaused());
}

TEST_F(UILayerTest, WalkthroughButtonOffersOrPlaysByOwnership) {
    // The unowned case comes first because the ownership added in the second pass is not taken
    // back.
    for (bool owned : {false, true}) {
        if (owned) {
            user()->ownedStrategies.push_back({1, 1});
        }
        hud->strategyCallback(nullptr);
        auto* panel = dynamic_cast<StrategyLayer*>(scene()->getChildByTag(16));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), 16);
        EXPECT_EQ(panel->getVideoPlayer() != nullptr, owned);
        panel->removeFromParent();
    }
}

TEST_F(UILayerTest, AHudWithoutItsPicturesStillRunsTheLevel) {
    for (const char* frame : {"u0007.png", "u0009.png", "u0011.png", "u0051.png", "bookbtn.png", "u0131.png"}) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame);
    }
    // The present HUD was built while the pictures existed, so a new one has to be created after
    // their removal.
    hud->removeFromParent();
    hud = UILayer::create();
    ASSERT_NE(hud, nullptr);
    scene()->addChild(hud, 6, 6);
    hud->controlsEnabled = true;
    touches.tap(kRightAt + engine::Vec2(10, 10));
    // Without its picture the walkthrough button cannot be shown, and asking for it must do no
    // harm.
    hud->setStrategyBtnVisible(true);
    EXPECT_FALSE(hud->isStrategyBtnVisible());
    // Seventy frames of 1/60 second are about 1.17 seconds, so the clock counts one whole second.
    stepFrames(70, 1.0f / 60);
    EXPECT_EQ(hud->getPlayTime(), 1);
}
