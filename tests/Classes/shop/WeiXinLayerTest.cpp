/*
 * Drives a share panel laid over a start menu with injected touches, and reads the outcome from a
 * recording bridge instead of a real Java side. The fixture registers the sprite frames, bridge
 * methods and fairy files before it creates the menu and then the panel, and every test works on
 * that one panel. A tap is judged by the recorded execShareFun calls, by the shareType left in
 * UserInfo, and by whether halo and highlight are visible. UserInfo is shared state, so it is
 * destroyed before and after each test.
 */
#include "shop/WeiXinLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "FairyTest.h"
#include "core/UserInfo.h"
#include "menus/StartScene.h"
#include "nodes/Sprite.h"
#include "shop/AdviewAd.h"
#include "testing/EngineTest.h"
#include "testing/RecordingBridge.h"
#include "testing/RegisterResources.h"
#include "testing/TouchInjector.h"

using engine::Vec2;

namespace {

const char* const kActivity = "com/Tovrin/Quellmoor/MainCppActivity";

}  // namespace

class WeiXinLayerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UserInfo::destroyInstance();
        for (const char* frame :
             {"u3047.png", "u3048.png", "u3049.png", "u3050.png", "u3051.png", "u3052.png", "u3010.png", "u3009.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(200, 200));
        }
        // Object 7 stands in for the activity, so a share call can later be checked to have been
        // made on that very object.
        bridge().addStaticObjectMethod(kActivity, "getInstatnce", "()Ljava/lang/Object;",
                                       engine::testing::RecordingBridge::object(7));
        bridge().addVoidIntIntMethod(kActivity, "execShareFun", "(II)V");
        fairy_test::writeFairySkeleton();
        menu = StartScene::create();
        runScene(menu);
        panel = WeiXinLayer::create();
        menu->addChild(panel, 0, 30);
    }

    void TearDown() override {
        // UserInfo goes after the base tear-down, so whatever that runs still sees the instance
        // the test used.
        EngineTest::TearDown();
        UserInfo::destroyInstance();
    }

    // Where an icon stands on the screen.
    Vec2 iconAt(int target) const {
        // The icon's position is relative to its parent, so the parent has to convert it;
        // converting through the icon itself would apply its own offset twice.
        const engine::Sprite* icon = panel->getIcon(target);
        return icon->getParent()->convertToWorldSpace(icon->getPosition());
    }

    StartScene* menu = nullptr;
    WeiXinLayer* panel = nullptr;
    engine::testing::TouchInjector touches;
};

TEST_F(WeiXinLayerTest, SharesOnlyWhenReleasedOnThePressedIcon) {
    ASSERT_TRUE(panel);
    EXPECT_FALSE(menu->isMenuEnabled());
    touches.began(1, iconAt(WeiXinLayer::SHARE_MOMENTS));
    EXPECT_FALSE(panel->getHalo(WeiXinLayer::SHARE_MOMENTS)->isVisible());
    EXPECT_TRUE(panel->getHighlight()->isVisible());
    // Pressed on one icon and released on another: neither is shared, and the pressed one gets its
    // halo back.
    touches.ended(1, iconAt(WeiXinLayer::SHARE_FAVOURITES));
    EXPECT_EQ(bridge().callCount("execShareFun"), 0u);
    EXPECT_TRUE(panel->getHalo(WeiXinLayer::SHARE_MOMENTS)->isVisible());
    // Exactly one action catches both a halo left standing still and one whose animation was
    // started twice.
    EXPECT_EQ(panel->getHalo(WeiXinLayer::SHARE_MOMENTS)->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(panel->getHighlight()->isVisible());

    // Kept to prove below that later taps reuse this node instead of creating another.
    engine::Sprite* highlight = panel->getHighlight();
    for (int target : {WeiXinLayer::SHARE_FAVOURITES, WeiXinLayer::SHARE_FRIEND}) {
        touches.tap(iconAt(target));
        EXPECT_EQ(UserInfo::getInstance()->shareType, target);
        // The share must be the last call sent over the bridge, since only the newest one is
        // looked at.
        const auto& call = bridge().calls().back();
        EXPECT_EQ(call.methodName, "execShareFun");
        EXPECT_EQ(call.object, engine::testing::RecordingBridge::object(7));
        ASSERT_EQ(call.arguments.size(), 2u);
        EXPECT_EQ(call.arguments[0], target);
        EXPECT_EQ(call.arguments[1], AdviewAd::getLastShareHandle());
    }
    EXPECT_EQ(panel->getHighlight(), highlight);
    EXPECT_EQ(bridge().callCount("execShareFun"), 2u);

    panel->removeFromParent();
    EXPECT_TRUE(menu->isMenuEnabled());
}

TEST_F(WeiXinLayerTest, ACancelledTouchSharesNothingAndTheNextTapShares) {
    ASSERT_TRUE(panel);
    touches.began(1, iconAt(WeiXinLayer::SHARE_MOMENTS));
    // A cancel carries the finger but no position, so it can never count as a release on the icon.
    touches.cancelled(1);
    EXPECT_EQ(bridge().callCount("execShareFun"), 0u);
    EXPECT_FALSE(panel->getHighlight()->isVisible());
    EXPECT_TRUE(panel->getHalo(WeiXinLayer::SHARE_MOMENTS)->isVisible());
    EXPECT_EQ(panel->getHalo(WeiXinLayer::SHARE_MOMENTS)->getNumberOfRunningActions(), 1u);

    touches.tap(iconAt(WeiXinLayer::SHARE_FRIEND));
    EXPECT_EQ(bridge().callCount("execShareFun"), 1u);
    EXPECT_EQ(UserInfo::getInstance()->shareType, WeiXinLayer::SHARE_FRIEND);
}

TEST_F(WeiXinLayerTest, ATouchOffTheIconsIsNotClaimedAndASecondFingerIsRefused) {
    ASSERT_TRUE(panel);
    touches.tap(Vec2(100, 100));
    // Null, not just hidden: the highlight does not exist until an icon has been pressed.
    EXPECT_EQ(panel->getHighlight(), nullptr);
    touches.began(1, iconAt(WeiXinLayer::SHARE_FRIEND));
    // Finger 2 presses and releases on the same icon, which would be a full tap if finger 1 were
    // not already holding the panel.
    touches.began(2, iconAt(WeiXinLayer::SHARE_MOMENTS));
    touches.ended(2, iconAt(WeiXinLayer::SHARE_MOMENTS));
    EXPECT_TRUE(panel->getHalo(WeiXinLayer::SHARE_MOMENTS)->isVisible());
    touches.ended(1, iconAt(WeiXinLayer::SHARE_FRIEND));
    EXPECT_EQ(bridge().callCount("execShareFun"), 1u);
    EXPECT_EQ(UserInfo::getInstance()->shareType, WeiXinLayer::SHARE_FRIEND);
}

TEST_F(WeiXinLayerTest, FourFairiesOverThePanelRelayTheirFlights) {
    ASSERT_TRUE(panel);
    const std::vector<SmallFairy*> fairies = fairy_test::fairiesOn(panel);
    ASSERT_EQ(fairies.size(), 4u);
    for (const SmallFairy* fairy : fairies) {
        EXPECT_EQ(fairy->getLocalZOrder(), 1);
        fairy_test::expectPlacedAndStanding(fairy);
    }
    EXPECT_TRUE(fairy_test::everyFairyRelays(fairies, [this] { stepFrames(1); }));
}
