/*
 * Checks the view that shows a found item on an open book and hands the item back when it is
 * closed. The fixture places a diary page in the level's map, and the tests pass that page to the
 * view, tap at world positions, and then look at the level, the page's parent and the owned
 * diaries. With a text, a guide's dialog lies above the view and has to be tapped away before the
 * close button responds.
 */
#include <gtest/gtest.h>

#include "PanelTest.h"
#include "hud/DialogLabel.h"
#include "hud/ShowCardLayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "mechanisms/Diary.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "tilemap/TileMap.h"

namespace {

class ShowCardLayerTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine::testing::registerSpriteFrame("m1007.png", engine::Size(60, 80));
        engine::testing::registerSpriteFrame("m1008x2.png", engine::Size(30, 30));
        level = runLevel();
        // The 2 given here is the number the tests later ask isDiaryOwn about. The page goes into
        // the tile map itself, so its parent tells whether it has been collected.
        page = Diary::create(2);
        mapLayerOf(level)->getMap()->addChild(page);
    }

    static MapLayer* mapLayerOf(GameScene* scene) { return dynamic_cast<MapLayer*>(scene->getChildByTag(2)); }

    ShowCardLayer* show(ShowCardLayer* view) {
        // The 14 is both z-order and tag; the tests look the view up by this tag to see whether it
        // has closed.
        level->addChild(view, 14, 14);
        return view;
    }

    // The button is anchored at its top right corner, so its position is a corner and not its
    // middle. The middle of the bounding box, converted from the view's space to the world's,
    // gives a point well inside it. Take it before closing, while the view is still in the level.
    static engine::Vec2 closeButtonAt(ShowCardLayer* view) {
        const engine::Rect box = view->getCloseButton()->getBoundingBox();
        return view->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    }

    // A listener under the view that counts the touches reaching it.
    int* countTouchesBelow() {
        auto* below = engine::TouchListener::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            below, levelPart(GameScene::TAG_UI));
        return &touchesBelow;
    }

    GameScene* level = nullptr;
    Diary* page = nullptr;
    int touchesBelow = 0;
    engine::testing::TouchInjector touches;
};

TEST_F(ShowCardLayerTest, ThePageStandsOnTheOpenBookInTheMiddleOfTheStoppedLevel) {
    ShowCardLayer* view = show(ShowCardLayer::create("magicBook/u1032.png", page));
    std::vector<engine::Sprite*> pictures;
    for (engine::Node* child : view->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // A nine-slice sprite is also a Sprite, so it passes the first cast and has to be excluded
        // by a second one. The remaining pictures keep the order of the children, which the
        // indexes below rely on.
        if (sprite && !dynamic_cast<engine::NineSliceSprite*>(child)) {
            pictures.push_back(sprite);
        }
    }
    // The left and right halves of the book, the item, the close button.
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures[0]->getPosition(), engine::Vec2(1024 - 400, 768));
    EXPECT_EQ(pictures[1]->getPosition(), engine::Vec2(1024 + 400, 768));
    EXPECT_TRUE(pictures[1]->isFlippedX());
    EXPECT_EQ(pictures[2]->getPosition(), engine::Vec2(1024, 768));
    EXPECT_EQ(pictures[3], view->getCloseButton());
    EXPECT_EQ(view->getCloseButton()->getPosition(), engine::Vec2(1024 + 800, 768 + 600));
    EXPECT_EQ(view->getCloseButton()->getAnchorPoint(), engine::Vec2(1, 1));
    EXPECT_TRUE(levelPart(GameScene::TAG_MAP)->isPaused());
    EXPECT_TRUE(levelPart(GameScene::TAG_UI)->isPaused());
}

TEST_F(ShowCardLayerTest, WithATextTheBookTouchesTheTopAndTheGuideSpeaksBelowIt) {
    ShowCardLayer* view = show(ShowCardLayer::create("magicBook/u1031.png", 81, page));
    EXPECT_EQ(view->getTextId(), 81);
    // Without a text the button stands at 768 + 600 = 1368. Here it is at 1536, so the book has
    // moved up by 168 px to make room for the guide.
    EXPECT_EQ(view->getCloseButton()->getPositionY(), 1536);
    DialogLabel* help = nullptr;
    for (engine::Node* child : level->getChildren()) {
        // The dialog is a child of the level and not of the view, one z-step above it at 15. The
        // conditional keeps the first match.
        help = help ? help : dynamic_cast<DialogLabel*>(child);
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getTextId(), 81);
    EXPECT_EQ(help->getLocalZOrder(), 15);
    EXPECT_EQ(help->getPositionX(), 1024);

    // The guide's panel takes every touch until it is tapped away; then the close button works.
    const engine::Vec2 close = closeButtonAt(view);
    touches.tap(close);
    EXPECT_EQ(level->getChildByTag(14), view);
    const engine::Node* panel = help->getChildByTag(DialogLabel::kPanelTag);
    // The panel's position is relative to the dialog, so the dialog converts it to world space for
    // the tap.
    touches.tap(help->convertToWorldSpace(panel->getPosition()));
    stepSeconds(0.25f);
    touches.tap(close);
    stepSeconds(0.35f);
    EXPECT_EQ(level->getChildByTag(14), nullptr);
    EXPECT_TRUE(user()->isDiaryOwn(2));
}

TEST_F(ShowCardLayerTest, OnlyTheCloseButtonClosesAndTheItemIsHandedBackOnce) {
    ShowCardLayer* view = show(ShowCardLayer::create("magicBook/u1032.png", page));
    // The extra reference keeps the view alive after it leaves the level, so that it can be
    // inspected and tapped at again. The release at the end balances it.
    view->retain();
    countTouchesBelow();
    for (const engine::Vec2 at : {engine::Vec2(10, 10), engine::Vec2(1024, 768), engine::Vec2(2040, 1530)}) {
        touches.tap(at);
    }
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(view->getParent(), level);
    EXPECT_EQ(page->getParent(), mapLayerOf(level)->getMap());

    const engine::Vec2 close = closeButtonAt(view);
    touches.tap(close);
    stepSeconds(0.35f);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(view->getCloseButton()->getSpriteFrameName(), "u0053.png");
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_TRUE(user()->isDiaryOwn(2));
    EXPECT_FALSE(levelPart(GameScene::TAG_MAP)->isPaused());
    EXPECT_FALSE(levelPart(GameScene::TAG_UI)->isPaused());

    // The view, still held, hears no more touches.
    touches.tap(close);
    // The number is counted and not just looked for, because a second hand-over would leave the
    // diary owned as well and go unnoticed.
    EXPECT_EQ(std::count(user()->ownedDiaries.begin(), user()->ownedDiaries.end(), 2), 1);
    view->release();
}

TEST_F(ShowCardLayerTest, ACancelledTouchLeavesTheViewAndTheNextTapOnCloseClosesIt) {
    ShowCardLayer* view = show(ShowCardLayer::create("magicBook/u1032.png", page));
    touches.began(0, engine::Vec2(10, 10));
    touches.cancelled(0);
    EXPECT_EQ(view->getParent(), level);
    touches.tap(closeButtonAt(view));
    // No time is stepped after the tap, so the view has to leave the level within the touch
    // itself.
    EXPECT_EQ(level->getChildByTag(14), nullptr);
}

TEST_F(ShowCardLayerTest, TheItemIsHeldWhileTheViewIsUp) {
    ShowCardLayer* view = show(ShowCardLayer::create("magicBook/u1032.png", page));
    const engine::Vec2 close = closeButtonAt(view);
    // The level lets go of the page meanwhile.
    page->removeFromParent();
    drainPool();
    touches.tap(close);
    EXPECT_TRUE(user()->isDiaryOwn(2));
    EXPECT_EQ(level->getChildByTag(14), nullptr);
}

TEST_F(ShowCardLayerTest, AnotherSourceIsLeftAloneAndTheViewStillCloses) {
    // A plain node is not a diary page, so closing must leave it under its parent.
    engine::Node* other = engine::Node::create();
    level->addChild(other);
    ShowCardLayer* view = show(ShowCardLayer::create("magicBook/u1032.png", other));
    touches.tap(closeButtonAt(view));
    EXPECT_EQ(level->getChildByTag(14), nullptr);
    EXPECT_EQ(other->getParent(), level);
    // A picture that cannot be found makes create return null instead of an empty book.
    EXPECT_EQ(ShowCardLayer::create("magicBook/missing.png", page), nullptr);
}

}  // namespace
