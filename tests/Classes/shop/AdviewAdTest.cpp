/*
 * Checks how the Android side's reports on reward videos reach the layers that wait for them. A
 * report enters through a JNI function on a Java-side thread but takes effect only once frames are
 * stepped: the first frame handles the report, and rewards and failure tips follow about 0.3
 * seconds later. The waiting layers are found by tag and type in the running scene. Later tests go
 * the other way, from a press on the result panel through an HTTP check to the Java method, with
 * RecordingBridge playing the Java side.
 */
#include <gtest/gtest.h>

#include "../hud/PanelTest.h"
#include "hud/ResultLayer.h"
#include "hud/StrategyLayer.h"
#include "menus/StartScene.h"
#include "shop/AdviewAd.h"
#include "testing/RecordingBridge.h"
#include "worldmap/ChooseMapScene.h"

namespace {

using engine::testing::RecordingBridge;

// The Android side's two reports, made from a thread of the Java side.
void reportLoaded(int ok) {
    // The tests pass 1 for a loaded video and 0 for one that could not be loaded.
    RecordingBridge::callFromJavaThread([ok] { Java_com_Tovrin_utils_JNIObject_adLoadEnd(nullptr, nullptr, ok); });
}

void reportWatched() {
    RecordingBridge::callFromJavaThread([] { Java_com_Tovrin_utils_JNIObject_adPlayEnd(nullptr, nullptr); });
}

class AdviewAdTest : public PanelTest {
protected:
    // A level with its walkthrough offer (tag 16) and its result panel (tag 8), both paused for
    // a video, and the wait panel up.
    void runLevelWithBothClients() {
        GameScene* level = runLevel();
        walkthrough = StrategyLayer::create(StrategyLayer::kOfferMode, 1, 1);
        level->addChild(walkthrough, 16, 16);
        // The last argument is the number of balls the video earns: with 2 here, 4 balls become 6
        // in the reward test below, and with 3 a later test goes from 1 to 4.
        result = ResultLayer::create(1, 1, 40, 35, 2);
        level->addChild(result, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
        level->addChild(WaitLayer::create(), kWaitTag, kWaitTag);
        // Pausing blocks the touches of both layers until a report releases them, which is what
        // isAdTouchBlocked shows in the tests.
        walkthrough->pauseGame();
        result->pauseGame();
    }

    // Both layers belong to the level they were added to, so neither pointer may be used once its
    // layer has been removed.
    StrategyLayer* walkthrough = nullptr;
    ResultLayer* result = nullptr;
};

TEST_F(AdviewAdTest, AVideoThatCouldNotBeLoadedResumesEveryClientAndTellsEachAfterAMoment) {
    runLevelWithBothClients();
    reportLoaded(0);
    // Nothing has changed yet, because the report came from another thread and waits for the next
    // frame of the game.
    EXPECT_TRUE(waitPanelShown());
    stepFrames(1);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_FALSE(walkthrough->isAdTouchBlocked());
    EXPECT_FALSE(result->isAdTouchBlocked());
    // The layers are released in the first frame, but their tips are only scheduled then.
    EXPECT_TRUE(walkthrough->isScheduled(&StrategyLayer::showAdFailTip));
    EXPECT_TRUE(result->isScheduled(&ResultLayer::showAdFailTip));
    EXPECT_FALSE(toastShown(87));

    // Long enough for the delayed tips to run; each runs once and is then no longer scheduled.
    stepSeconds(0.32f);
    EXPECT_FALSE(walkthrough->isScheduled(&StrategyLayer::showAdFailTip));
    EXPECT_FALSE(result->isScheduled(&ResultLayer::showAdFailTip));
    EXPECT_TRUE(toastShown(87));
}

TEST_F(AdviewAdTest, ALoadedVideoOnlyTakesTheWaitPanelAway) {
    runLevelWithBothClients();
    reportLoaded(1);
    // Half a second is longer than the delay of rewards and tips, so one scheduled by mistake
    // would have shown by now. The layers stay blocked because the video is still to be watched.
    stepSeconds(0.5f);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_TRUE(walkthrough->isAdTouchBlocked());
    EXPECT_TRUE(result->isAdTouchBlocked());
    EXPECT_TRUE(toasts().empty());
}

TEST_F(AdviewAdTest, AWatchedVideoRewardsTheClientsAfterAMomentAndOnlyThen) {
    runLevelWithBothClients();
    user()->setBall(4);
    reportWatched();
    stepFrames(1);
    // The report has been handled by now, but the reward waits for its delay and the layers stay
    // blocked until then.
    EXPECT_TRUE(result->isAdTouchBlocked());
    EXPECT_TRUE(waitPanelShown());
    stepSeconds(0.32f);
    EXPECT_FALSE(result->isAdTouchBlocked());
    EXPECT_FALSE(walkthrough->isAdTouchBlocked());
    EXPECT_EQ(user()->getBall(), 6);
    EXPECT_TRUE(user()->isStrategyOwn(1, 1));
    // The report removes no wait panel of its own.
    EXPECT_TRUE(waitPanelShown());
}

TEST_F(AdviewAdTest, AReportFindsOnlyTheClientsOfTheRunningScene) {
    // The map scene's walkthrough panel was closed.
    ChooseMapScene* map = ChooseMapScene::create(1);
    runScene(map);
    // A plain node takes the place of the walkthrough panel at tag 12, so the lookup has to check
    // the type and not only the tag.
    map->addChild(engine::Node::create(), 12, 12);
    reportWatched();
    reportLoaded(0);
    stepSeconds(0.5f);
    EXPECT_TRUE(toasts().empty());

    // A panel of the walkthrough on a level scene answers at tag 16 only.
    GameScene* level = runLevel();
    auto* misplaced = StrategyLayer::create(StrategyLayer::kOfferMode, 1, 1);
    // Tag 12 is the panel's place on the map scene. On a level it is not searched, so the panel
    // gets no reward even though its type is right.
    level->addChild(misplaced, 12, 12);
    reportWatched();
    stepSeconds(0.5f);
    EXPECT_FALSE(user()->isStrategyOwn(1, 1));
}

TEST_F(AdviewAdTest, AClientGoneBeforeItsHandlerRunsTakesTheHandlerWithIt) {
    runLevelWithBothClients();
    user()->setBall(4);
    reportWatched();
    stepFrames(1);
    // The panel goes after the report was handled but before the delayed reward is due. The
    // handler is scheduled on the panel and ends with it, so the balls stay at 4.
    result->removeFromParent();
    stepSeconds(0.5f);
    EXPECT_EQ(user()->getBall(), 4);
}

TEST_F(AdviewAdTest, TheMainMenuIsEnabledAgainWhenNoVideoCouldBeLoaded) {
    StartScene* menu = StartScene::create();
    runScene(menu);
    menu->setMenuEnable(false);
    menu->addChild(WaitLayer::create(), kWaitTag, kWaitTag);
    // A loaded video takes the wait panel away but leaves the menu disabled; only the failure
    // below enables it again.
    reportLoaded(1);
    stepFrames(1);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_FALSE(menu->isMenuEnabled());

    reportLoaded(0);
    stepFrames(1);
    EXPECT_TRUE(menu->isMenuEnabled());
    stepSeconds(0.32f);
    EXPECT_TRUE(toastShown(87));
}

TEST_F(AdviewAdTest, TheWholeVideoCycleOfTheResultPanelThroughTheAndroidSide) {
    // The Android side loads each requested video and reports it, then the viewer watches it.
    bridge().addStaticVoidMethod(kActivityClass, kRequestVideo, "()V", [] { reportLoaded(1); });
    GameScene* level = runLevel();
    ResultLayer* panel = ResultLayer::create(1, 1, 40, 35, 3);
    level->addChild(panel, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
    user()->setBall(1);

    press(itemOf(panel->getResultBoard()->getChildByTag(ResultLayer::kVideoMenuTag), 0));
    EXPECT_TRUE(waitPanelShown());
    httpTransport().replyNext(200, "A");
    // This frame delivers the HTTP reply, which leads to the Java call. The Java side answers with
    // its own report during that call, so the wait panel is still up afterwards and goes in the
    // next frame.
    stepFrames(1);
    EXPECT_EQ(bridge().callCount(kRequestVideo), 1u);
    EXPECT_TRUE(panel->isAdTouchBlocked());
    EXPECT_TRUE(waitPanelShown());
    stepFrames(1);
    EXPECT_FALSE(waitPanelShown());
    EXPECT_TRUE(panel->isAdTouchBlocked());

    reportWatched();
    stepSeconds(0.35f);
    EXPECT_FALSE(panel->isAdTouchBlocked());
    EXPECT_EQ(user()->getBall(), 4);
    EXPECT_TRUE(toastShown(86));
    // The video button goes with the reward, so one result cannot be rewarded twice.
    EXPECT_EQ(panel->getResultBoard()->getChildByTag(ResultLayer::kVideoMenuTag), nullptr);
}

TEST_F(AdviewAdTest, WithoutTheJavaMethodTheRequestFailsAtOnceAsAnUnloadedVideo) {
    GameScene* level = runLevel();
    ResultLayer* panel = ResultLayer::create(1, 1, 40, 35, 3);
    level->addChild(panel, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
    press(itemOf(panel->getResultBoard()->getChildByTag(ResultLayer::kVideoMenuTag), 0));
    httpTransport().replyNext(200, "A");
    // With no Java method registered the failure is handled in the same frame as the reply, where
    // a report from the Java side would need one frame more.
    stepFrames(1);
    EXPECT_TRUE(logCapture().contains("jni:requestVideoStatic false"));
    EXPECT_FALSE(waitPanelShown());
    EXPECT_FALSE(panel->isAdTouchBlocked());
    stepSeconds(0.32f);
    EXPECT_TRUE(toastShown(87));
    // The button stays after a failure, so the player can ask for a video again.
    EXPECT_NE(panel->getResultBoard()->getChildByTag(ResultLayer::kVideoMenuTag), nullptr);
}

TEST_F(AdviewAdTest, AnyReplyButExactlyAToTheCheckIsNoConnection) {
    // The method is registered so that the count of 0 at the end means it was not called, and not
    // that it was missing.
    bridge().addStaticVoidMethod(kActivityClass, kRequestVideo, "()V");
    GameScene* level = runLevel();
    ResultLayer* panel = ResultLayer::create(1, 1, 40, 35, 3);
    level->addChild(panel, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
    for (const char* reply : {"A\n", "a", "A "}) {
        SCOPED_TRACE(reply);
        press(itemOf(panel->getResultBoard()->getChildByTag(ResultLayer::kVideoMenuTag), 0));
        httpTransport().replyNext(200, reply);
        stepFrames(1);
        EXPECT_TRUE(toastShown(88));
        EXPECT_FALSE(waitPanelShown());
        EXPECT_FALSE(panel->isAdTouchBlocked());
    }
    EXPECT_EQ(bridge().callCount(kRequestVideo), 0u);
}

TEST_F(AdviewAdTest, InterstitialsAndSharesAreCalledOnTheActivityObject) {
    engine::JObject activity = RecordingBridge::object(0x51);
    // Until the bridge knows the getter of the activity object there is nothing to call, and both
    // functions return without a recorded call.
    AdviewAd::showInterAd_LM();
    AdviewAd::execShareFun(1);
    EXPECT_TRUE(bridge().calls().empty());

    bridge().addStaticObjectMethod(kActivityClass, "getInstatnce", "()Ljava/lang/Object;", activity);
    bridge().addVoidMethod(kActivityClass, "showInterAd_LM", "()V");
    bridge().addVoidIntIntMethod(kActivityClass, "execShareFun", "(II)V");
    AdviewAd::showInterAd_LM();
    AdviewAd::execShareFun(2);
    AdviewAd::execShareFun(0);
    // Each of the three functions fetches the activity first, so the getter is at 0, 2 and 4 and
    // the calls themselves are at 1, 3 and 5.
    ASSERT_EQ(bridge().calls().size(), 6u);
    EXPECT_EQ(bridge().calls().at(1).methodName, "showInterAd_LM");
    EXPECT_EQ(bridge().calls().at(1).object, activity);
    const auto& first = bridge().calls().at(3);
    const auto& second = bridge().calls().at(5);
    EXPECT_EQ(first.methodName, "execShareFun");
    EXPECT_EQ(first.object, activity);
    EXPECT_EQ(first.arguments.at(0), 2);
    EXPECT_EQ(second.arguments.at(0), 0);
    // Each share carries a handle of its own, the one the game last handed out.
    EXPECT_NE(first.arguments.at(1), second.arguments.at(1));
    EXPECT_EQ(second.arguments.at(1), AdviewAd::getLastShareHandle());
}

}  // namespace
