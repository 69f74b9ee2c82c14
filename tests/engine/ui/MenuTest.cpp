/*
 * Sends touches through a TouchInjector to a menu of two items and checks which item is
 * highlighted, which callback runs and whether the touch goes on to a listener below the menu. A
 * touch is claimed when it begins on a usable item, follows the finger while it moves, and
 * activates the item under it on release. SetUp builds the menu and resets the records, and one
 * test calls it again for each of its cases. The later tests create items and menus of their own
 * to check alignment, images and toggles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/TouchInjector.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/MenuItemImage.h"
#include "ui/MenuItemSprite.h"
#include "ui/MenuItemToggle.h"

using engine::Director;
using engine::Event;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::MenuItemSprite;
using engine::MenuItemToggle;
using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Touch;
using engine::TouchListener;
using engine::Vec2;
using engine::Vector;

namespace {

// Items stand centred on their position, so one reaches 50 to each side and 25 up and down. The
// two items, 100 apart, leave a gap between them, and a point 300 to the side misses both.
const Size kItemSize(100, 50);
// The menu's origin is the window centre; item A sits there, item B 100 above.
const Vec2 kCentre(1024, 768);
const Vec2 kOnA = kCentre;
const Vec2 kOnB = kCentre + Vec2(0, 100);
const Vec2 kOffItems = kCentre + Vec2(300, 0);

// A plain node with a size is enough here, since the tests look at sizes and visibility and never
// at pixels.
Node* image(const Size& size) {
    Node* node = Node::create();
    node->setContentSize(size);
    return node;
}

}  // namespace

class MenuTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared by hand because SetUp can run more than once on the same fixture object.
        activated.clear();
        reachedBelow = 0;
        a = MenuItemSprite::create(image(kItemSize), image(kItemSize), [this](Ref*) { activated.push_back("a"); });
        // b has no selected image, unlike a, which one of the tests below relies on.
        b = MenuItemSprite::create(image(kItemSize), nullptr, [this](Ref*) { activated.push_back("b"); });
        b->setPosition(0, 100);
        menu = Menu::create(a, b);
        scene()->addChild(menu);
        // Below the menu, to see whether it let a touch through.
        below = TouchListener::create();
        // Counts the touch and returns false, so the listener never claims it and sees nothing of
        // its later moves or its end.
        below->onTouchBegan = [this](Touch*, Event*) {
            ++reachedBelow;
            return false;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    }

    MenuItemSprite* a = nullptr;
    MenuItemSprite* b = nullptr;
    Menu* menu = nullptr;
    TouchListener* below = nullptr;
    int reachedBelow = 0;
    std::vector<std::string> activated;
    engine::testing::TouchInjector touch;
};

TEST_F(MenuTest, StartsAtWindowCentreAndIgnoresItsAnchor) {
    EXPECT_EQ(menu->getPosition(), kCentre);
    EXPECT_EQ(menu->getContentSize(), Director::getInstance()->getWinSize());
    // The menu is as large as the window. Were its anchor applied, its origin would shift by part
    // of that size and item a would not land on the centre.
    EXPECT_EQ(a->convertToWorldSpaceAR(Vec2::ZERO), kCentre);
}

TEST_F(MenuTest, PressShowsSelectedImageAndReleaseActivates) {
    touch.began(0, kOnA);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    // Pressing must only highlight; the callback waits for the release.
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(reachedBelow, 0);

    touch.ended(0, kOnA);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, ItemWithoutSelectedImageKeepsShowingItsNormalOne) {
    touch.began(0, kOnB);
    EXPECT_TRUE(b->isSelected());
    // There is nothing to switch to, so hiding the normal image would make the item vanish while
    // pressed.
    EXPECT_TRUE(b->getNormalImage()->isVisible());
}

TEST_F(MenuTest, SlidingFollowsTheItemUnderTheFinger) {
    touch.began(0, kOnA);
    touch.moved(0, kOffItems);
    EXPECT_FALSE(a->isSelected());
    // Off the items nothing is selected, yet the menu keeps the touch, which is why moving on to B
    // still selects it.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touch.moved(0, kOnB);
    EXPECT_TRUE(b->isSelected());
    touch.ended(0, kOnB);
    // What counts is the item under the finger at release, not the one where the touch began.
    EXPECT_EQ(activated, std::vector<std::string>{"b"});

    touch.drag(kOnA, kOffItems, 3);
    // Still only the earlier "b": a touch let go away from the items activates nothing.
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, CancelUnselectsWithoutActivating) {
    touch.began(0, kOnA);
    touch.cancelled(0);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(menu->isTrackingTouch());
}

TEST_F(MenuTest, WhenTheMenuClaimsTheTouch) {
    struct Case {
        const char* label;
        std::function<void()> apply;
        Vec2 point;
        bool claimed;
    };
    // The item's edge at 50, 25 counts as inside and half a unit further does not. At scale 2 the
    // item reaches 100 to the side, so a point at 90 hits it, though it would miss at normal size.
    const std::vector<Case> cases = {
        {"on the item's edge", [] {}, kCentre + Vec2(50, 25), true},
        {"just outside the item", [] {}, kCentre + Vec2(50.5f, 0), false},
        {"menu hidden", [this] { menu->setVisible(false); }, kOnA, false},
        {"ancestor hidden", [this] { scene()->setVisible(false); }, kOnA, false},
        {"menu disabled", [this] { menu->setEnabled(false); }, kOnA, false},
        {"item disabled", [this] { a->setEnabled(false); }, kOnA, false},
        {"item hidden", [this] { a->setVisible(false); }, kOnA, false},
        {"item scaled up", [this] { a->setScale(2); }, kCentre + Vec2(90, 0), true},
        {"menu paused", [this] { menu->pause(); }, kOnA, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case changes the menu, the item or the scene, so each starts from a fresh fixture.
        // The lambdas capture this and not the pointers, and so act on the menu and item that
        // SetUp has just made.
        TearDown();
        SetUp();
        c.apply();
        touch.began(0, c.point);
        EXPECT_EQ(menu->isTrackingTouch(), c.claimed);
        // A touch the menu turns down must reach the listener below exactly once.
        EXPECT_EQ(reachedBelow, c.claimed ? 0 : 1);
        touch.ended(0, c.point);
        EXPECT_EQ(activated.size(), c.claimed ? 1u : 0u);
    }
}

TEST_F(MenuTest, TakesOneTouchAtATime) {
    touch.began(0, kOnA);
    touch.began(1, kOnB);
    // The second finger is on an item, but the menu is busy with the first, so the touch passes
    // through. Its release must not end the first touch either.
    EXPECT_EQ(reachedBelow, 1);
    touch.ended(1, kOnB);
    EXPECT_FALSE(b->isSelected());
    touch.ended(0, kOnA);
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuAndItsItems) {
    // Takes away both the item that is being activated and its menu while the menu is still
    // handling the release.
    a->setCallback([this](Ref*) {
        menu->removeAllChildren();
        menu->removeFromParent();
    });
    // Drained before the tap so that references waiting in the pool do not keep the menu alive and
    // hide a use after removal.
    drainPool();
    touch.tap(kOnA);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    drainPool();
    touch.tap(kOnA);
    // The first tap was claimed and the second went through, so the removed menu no longer
    // listens.
    EXPECT_EQ(reachedBelow, 1);
}

TEST_F(MenuTest, SceneChangeDropsTheTrackedTouch) {
    // Kept alive past the old scene, to look at them afterwards.
    Vector<Node*> kept{menu, a};
    touch.began(0, kOnA);
    runScene(engine::Scene::create());
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(menu->isTrackingTouch());
    // The release arrives after the scene change and must find no item to activate.
    touch.ended(0, kOnA);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, AlignsByScaledSizesAroundTheOrigin) {
    MenuItem* small = MenuItem::create();
    small->setContentSize(Size(20, 10));
    MenuItem* large = MenuItem::create();
    large->setContentSize(Size(40, 30));
    large->setScale(2);
    Menu* column = Menu::create({small, large});
    column->alignItemsVerticallyWithPadding(10);
    // Heights 10 and 60 plus 10 between: 80 in all, from 40 down to -40.
    EXPECT_EQ(small->getPosition(), Vec2(0, 35));
    // The first item takes 40 to 30, the padding goes down to 20, and the large one fills 20 to
    // -20 - 20, which puts its middle at -10.
    EXPECT_EQ(large->getPosition(), Vec2(0, -10));
    column->alignItemsHorizontallyWithPadding(10);
    // Widths 20 and 80 plus 10: 110 in all, from -55 to 55.
    EXPECT_EQ(small->getPosition(), Vec2(-45, 0));
    // Small runs from -55 to -35 and large from -25 to 55, hence the middles -45 and 15. Aligning
    // along one axis also sets the other back to 0, so nothing is left of the column.
    EXPECT_EQ(large->getPosition(), Vec2(15, 0));

    Menu* fromArray = Menu::createWithArray(Vector<MenuItem*>{MenuItem::create(), MenuItem::create()});
    EXPECT_EQ(fromArray->getChildrenCount(), 2u);
    EXPECT_EQ(Menu::create()->getChildrenCount(), 0u);
}

TEST_F(MenuTest, DisabledImageReplacesTheOthers) {
    MenuItemSprite* item = MenuItemSprite::create(image(kItemSize), image(kItemSize), image(kItemSize), nullptr);
    // Disabling swaps the visible image and enabling swaps it back; the item's size stays that of
    // its images throughout.
    item->setEnabled(false);
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getDisabledImage()->isVisible());
    EXPECT_EQ(item->getContentSize(), kItemSize);
    EXPECT_EQ(MenuItemSprite::create()->getContentSize(), Size::ZERO);
}

TEST_F(MenuTest, ToggleAdvancesBeforeCallingBack) {
    MenuItem* off = MenuItem::create();
    off->setContentSize(Size(30, 30));
    MenuItem* on = MenuItem::create();
    on->setContentSize(Size(60, 40));
    std::vector<unsigned int> seen;
    MenuItemToggle* toggle = nullptr;
    // The callback needs the toggle that create is only about to return, so it captures the
    // variable by reference. That works because it first runs in activate(), after the assignment.
    toggle = MenuItemToggle::create([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); }, off, on);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);

    toggle->activate();
    toggle->activate();
    // The callback already sees the new index: 0 goes to 1, then 1 wraps round to 0.
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 0}));
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getContentSize(), Size(60, 40));
    EXPECT_EQ(on->getPosition(), Vec2(30, 20));
    // Only the current item is a child of the toggle, placed at half its size, here 30, 20; the
    // other one is detached.
    EXPECT_EQ(off->getParent(), nullptr);

    // With two items 2 is out of range, so the index stays at 1 and the problem is logged.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_TRUE(logCapture().contains("toggle index"));

    toggle->setEnabled(false);
    toggle->activate();
    // Still the two calls from before: setSelectedIndex does not call back, and neither does a
    // disabled toggle. Disabling also passes on to the item shown.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(on->isEnabled());
}

TEST_F(MenuTest, ImageItemFromFramesOrFiles) {
    engine::testing::registerSpriteFrame("play.png", Size(120, 60));
    engine::testing::registerSpriteFrame("play_on.png", Size(120, 60));
    MenuItemImage* fromFrames = MenuItemImage::createWithSpriteFrameNames("play.png", "play_on.png");
    ASSERT_NE(fromFrames, nullptr);
    EXPECT_EQ(fromFrames->getContentSize(), Size(120, 60));
    EXPECT_NE(fromFrames->getSelectedImage(), nullptr);

    // A selected frame that cannot be found makes the whole creation fail, rather than giving an
    // item without a selected image.
    EXPECT_EQ(MenuItemImage::createWithSpriteFrameNames("play.png", "missing.png"), nullptr);
    EXPECT_EQ(MenuItemImage::create("missing.png", ""), nullptr);

    engine::testing::registerImage("button.png", Size(80, 40));
    MenuItemImage* fromFile = MenuItemImage::create("button.png", "");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(80, 40));
    // An item can do without a selected image and still takes its size from the normal one.
    EXPECT_EQ(fromFile->getSelectedImage(), nullptr);
}
