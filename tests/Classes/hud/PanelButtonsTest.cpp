/*
 * Checks that a button which sends its panel away does its work once, that a cancelled press does
 * nothing, and that a panel already leaving ignores taps. The cases are tables of functions: one
 * opens a panel on a fresh level and returns the button, another reports how often that button's
 * work was done. Each run opens the panel, waits for it to settle, clears the records and sounds,
 * and then touches the button. Counts read afterwards therefore belong to those touches.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PanelTest.h"
#include "core/MyButton.h"
#include "hud/NotEnough.h"
#include "hud/PauseLayer.h"
#include "hud/ReviveLayer.h"
#include "hud/StrategyLayer.h"
#include "hud/TipLayer.h"
#include "platform/analytics/Analytics.h"
#include "testing/AudioCalls.h"
#include "worldmap/ChooseLevelLayer.h"

using engine::testing::playCount;

namespace {

constexpr int kPauseTag = 9;
constexpr int kReviveTag = 11;
constexpr int kStrategyTag = 16;
constexpr int kNoticeTag = 1000;
constexpr int kLevelChoiceTag = 10;
const char* const kClick = "sound/s024.mp3";
// With a price of 10, one purchase leaves 20 and (30 - 20) / 10 counts as 1. The purse also covers
// a second purchase, so a doubled tap would show as 2.
constexpr int kDiamonds = 30;
constexpr int kUnlockPrice = 10;

// Panels whose button sends them away with a slide or a fade, on the level scene of map 1.
class PanelButtonsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Frames for the pause panel and the notices that PanelTest does not register itself.
        for (const char* frame :
             {"u0121.png", "u0131.png", "surebtn.png", "cancelbtn.png", "exitgame.png", "exitgame01.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(200, 100));
        }
        user()->setPlayEffectMusic(true);
    }

    // Where a finger presses the item: the middle of its box.
    static engine::Vec2 centreOf(const engine::Node* item) {
        // The box is in the parent's coordinates, so the parent converts its middle. Using the box
        // instead of the position gives the middle whatever the item's anchor is.
        const engine::Rect box = item->getBoundingBox();
        return item->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    }

    // Null when the holder has no menu, or when its first menu has no item at that index.
    static engine::MenuItem* firstMenuItem(engine::Node* holder, size_t index) {
        for (engine::Node* child : holder->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                return itemOf(menu, index);
            }
        }
        return nullptr;
    }

    // Only starts the slide-in. The button is still moving when it is returned, so callers step
    // time before they measure where it stands.
    engine::MenuItem* openWalkthroughOffer(bool close) {
        StrategyLayer* panel = StrategyLayer::create(StrategyLayer::kOfferMode, 1, 1);
        level->addChild(panel, kStrategyTag, kStrategyTag);
        panel->moveIn();
        if (close) {
            return panel->getCloseButton();
        }
        return panel->getBuyButton();
    }

    engine::MenuItem* openPauseLevelList() {
        PauseLayer* panel = PauseLayer::create();
        level->addChild(panel, 10, kPauseTag);
        return itemOf(panel->getButtonMenu(), 0);
    }

    engine::MenuItem* openReviveLevelList() {
        ReviveLayer* panel = ReviveLayer::create(ReviveLayer::kLastDeathType);
        level->addChild(panel, kReviveTag, kReviveTag);
        panel->moveIn();
        return itemOf(panel->getPanelMenu(), 0);
    }

    // The notice is put on the running scene by Global::getTip, so a level must be running first.
    // It is found again by tag and type, and a missing notice gives null.
    engine::MenuItem* openNotice(int kind, size_t button) {
        Global::getTip(kind);
        auto* notice = dynamic_cast<TipLayer*>(running()->getChildByTag(kNoticeTag));
        return notice ? firstMenuItem(notice->getPanelHolder(), button) : nullptr;
    }

    static int failures() {
        int count = 0;
        for (const auto& record : engine::Analytics::getInstance()->getRecords()) {
            count += record.kind == engine::Analytics::Kind::FAIL_LEVEL ? 1 : 0;
        }
        return count;
    }

    // Counts by type, so two lists opened by a doubled tap would give 2 even if they shared a tag.
    static int levelChoices() {
        int count = 0;
        for (engine::Node* child : running()->getChildren()) {
            count += dynamic_cast<ChooseLevelLayer*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }

    GameScene* level = nullptr;
};

// Two taps in consecutive frames: the first sends the panel away, the second meets dead buttons.
TEST_F(PanelButtonsTest, AButtonThatSendsItsPanelAwayActsOnce) {
    // The functions capture the fixture rather than a level, because each case replaces the level
    // before open is called.
    const struct {
        const char* name;
        std::function<engine::MenuItem*()> open;
        // How many times the button's own work was done.
        std::function<int()> acted;
        // The number of level lists expected on the scene at the end: 1 for the buttons that open
        // one, 0 for the rest.
        int levelChoices;
    } kCases[] = {
        {"walkthrough offer, ten diamonds", [this] { return openWalkthroughOffer(false); },
         [] { return (kDiamonds - UserInfo::getInstance()->getDiamond()) / kUnlockPrice; }, 0},
        {"walkthrough offer, close", [this] { return openWalkthroughOffer(true); }, [] { return playCount(kClick); },
         0},
        {"pause panel, level list", [this] { return openPauseLevelList(); }, failures, 1},
        {"revive panel, level list", [this] { return openReviveLevelList(); }, failures, 1},
        {"empty-nickname notice, sure", [this] { return openNotice(3, 0); }, [] { return playCount(kClick); }, 0},
        {"exit notice, cancel", [this] { return openNotice(1, 1); }, [] { return playCount(kClick); }, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The first case spends diamonds and unlocks a walkthrough, so purse, purchase count and
        // unlocked list are reset to give each case the same start.
        user()->setDiamond(kDiamonds);
        user()->buyStrategyTimes = 0;
        user()->ownedStrategies.clear();
        level = runLevel();
        ASSERT_NE(level, nullptr);
        engine::MenuItem* button = c.open();
        ASSERT_NE(button, nullptr);
        // Lets the panel finish sliding in; the button's middle is measured only after this.
        stepSeconds(0.5f);
        engine::Analytics::getInstance()->clearRecords();
        audio()->clearCallLog();
        // Kept as a fixed point, so the second tap lands where the button stood even though the
        // panel has begun to move.
        const engine::Vec2 at = centreOf(button);

        engine::testing::TouchInjector touches;
        touches.tap(at);
        // A single frame, far shorter than the slide or fade, so the second tap arrives while the
        // panel is still leaving.
        stepFrames(1);
        touches.tap(at);
        // Gives the panel time to leave and a level list time to open, before the lists are
        // counted.
        stepSeconds(0.5f);

        EXPECT_EQ(c.acted(), 1);
        // The click sounds once in each case, also where the button's work is measured by
        // something else.
        EXPECT_EQ(playCount(kClick), 1);
        EXPECT_EQ(levelChoices(), c.levelChoices);
    }
}

// A press the engine cancels does nothing, and leaves the button answering the next tap.
TEST_F(PanelButtonsTest, APressTheEngineCancelsDoesNothingAndTheNextTapActs) {
    const struct {
        const char* name;
        std::function<engine::MenuItem*()> open;
        std::function<int()> acted;
    } kCases[] = {
        {"walkthrough offer, close", [this] { return openWalkthroughOffer(true); }, [] { return playCount(kClick); }},
        {"pause panel, level list", [this] { return openPauseLevelList(); }, failures},
        {"revive panel, level list", [this] { return openReviveLevelList(); }, failures},
        {"empty-nickname notice, sure", [this] { return openNotice(3, 0); }, [] { return playCount(kClick); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        level = runLevel();
        ASSERT_NE(level, nullptr);
        engine::MenuItem* button = c.open();
        ASSERT_NE(button, nullptr);
        stepSeconds(0.5f);
        engine::Analytics::getInstance()->clearRecords();
        audio()->clearCallLog();
        const engine::Vec2 at = centreOf(button);

        engine::testing::TouchInjector touches;
        touches.began(0, at);
        // The finger goes down on the button and is withdrawn by the engine instead of being
        // lifted, so the press never completes.
        touches.cancelled(0);
        stepFrames(1);
        EXPECT_EQ(c.acted(), 0);
        // Uses the point measured before the cancelled press: the panel must not have moved. The
        // work is checked straight after the tap, with no frame between, because it is done at the
        // tap itself.
        touches.tap(at);
        EXPECT_EQ(c.acted(), 1);
    }
}

// A touch the engine cancels leaves the not-enough popup standing; the next tap inside closes it.
TEST_F(PanelButtonsTest, ACancelledTouchLeavesTheNotEnoughPopupAndTheNextTapClosesIt) {
    // Neither this fixture nor PanelTest registers this frame, so it is added before the popup is
    // created.
    engine::testing::registerSpriteFrame("u3007.png", engine::Size(60, 60));
    level = runLevel();
    ASSERT_NE(level, nullptr);
    NotEnough* popup = NotEnough::create(2);
    ASSERT_NE(popup, nullptr);
    popup->setPosition(1024, 768);
    level->addChild(popup, 17);
    engine::testing::TouchInjector touches;
    touches.began(0, engine::Vec2(1024, 600));
    touches.cancelled(0);
    // This is as long as the wait after the real tap below, which is enough for the popup to
    // close; still having its parent shows that the cancelled touch started nothing.
    stepSeconds(0.3f);
    EXPECT_EQ(popup->getParent(), level);
    touches.tap(engine::Vec2(1024, 768));
    stepSeconds(0.3f);
    // Once removed, the popup may already be freed, so the children are searched by type instead
    // of reading the old pointer.
    for (engine::Node* child : level->getChildren()) {
        EXPECT_EQ(dynamic_cast<NotEnough*>(child), nullptr);
    }
}

// A rewarded video's unlock sends the offer away; its buttons are dead while it slides out.
TEST_F(PanelButtonsTest, TheWalkthroughOfferAnswersNoButtonAfterAVideoUnlock) {
    user()->setDiamond(kDiamonds);
    level = runLevel();
    ASSERT_NE(openWalkthroughOffer(false), nullptr);
    // openWalkthroughOffer hands back only a button, so the panel itself is fetched by its tag.
    auto* panel = dynamic_cast<StrategyLayer*>(level->getChildByTag(kStrategyTag));
    stepSeconds(0.5f);
    // Measured before the unlock, while the panel is at rest, so the later tap aims at the spot
    // where the buy button stood.
    const engine::Vec2 buyAt = centreOf(panel->getBuyButton());

    // Calls the video's success handler directly, so no video has to be played.
    panel->watchAdsSuccess(0);
    stepFrames(1);
    engine::testing::TouchInjector().tap(buyAt);
    stepSeconds(0.5f);

    EXPECT_EQ(user()->buyStrategyTimes, 1);
    // Still 30: neither the unlock nor the tap on the buy button has cost anything. Together with
    // a purchase count of 1, this shows that the tap was ignored.
    EXPECT_EQ(user()->getDiamond(), kDiamonds);
    EXPECT_EQ(user()->ownedStrategies.size(), 1u);
    EXPECT_EQ(level->getChildByTag(kStrategyTag), nullptr);
}

}  // namespace
