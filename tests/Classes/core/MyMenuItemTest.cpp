/*
 * Presses a menu item with injected touches and checks that the feedback is a highlight sprite
 * laid over the normal image, not a switch to the selected image. Creation depends on the
 * highlight's frame being registered: the first test registers it before calling create, and the
 * second leaves it out and expects null.
 */
#include <gtest/gtest.h>

#include "core/MyMenuItem.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/TouchInjector.h"
#include "ui/Menu.h"

namespace {

using engine::Size;
using engine::Sprite;
using engine::Vec2;

const char* const kHighlight = "u0151.png";

// Other images of the item can be sprites too, so the highlight is told apart by its frame name.
Sprite* findHighlight(const engine::Node* item) {
    for (engine::Node* child : item->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getSpriteFrameName() == kHighlight) {
            return sprite;
        }
    }
    return nullptr;
}

class MyMenuItemTest : public engine::testing::EngineTest {};

TEST_F(MyMenuItemTest, PressLaysTheHighlightOverTheUnchangedImageAndReleaseHidesIt) {
    engine::testing::registerSpriteFrame(kHighlight, Size(120, 80));
    engine::testing::registerSpriteFrame("card.png", Size(120, 80));
    engine::testing::registerSpriteFrame("card_on.png", Size(120, 80));
    MyMenuItem* item = MyMenuItem::create();
    ASSERT_NE(item, nullptr);
    auto* frames = engine::SpriteFrameCache::getInstance();
    item->setNormalSpriteFrame(frames->getSpriteFrameByName("card.png"));
    item->setSelectedSpriteFrame(frames->getSpriteFrameByName("card_on.png"));
    int fired = 0;
    item->setCallback([&fired](engine::Ref*) { ++fired; });
    scene()->addChild(engine::Menu::create(item));
    Sprite* highlight = findHighlight(item);
    ASSERT_NE(highlight, nullptr);
    EXPECT_FALSE(highlight->isVisible());
    // The middle of the 120 x 80 picture.
    EXPECT_EQ(highlight->getPosition(), Vec2(60, 40));

    engine::testing::TouchInjector touch;
    touch.began(0, Vec2(1024, 768));
    EXPECT_TRUE(highlight->isVisible());
    // The highlight was there before the normal image was set, so its place on top has to come
    // from a higher z-order, not from the order of adding.
    EXPECT_GT(highlight->getLocalZOrder(), item->getNormalImage()->getLocalZOrder());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());

    touch.ended(0, Vec2(1024, 768));
    EXPECT_FALSE(highlight->isVisible());
    EXPECT_EQ(fired, 1);
}

// This holds only if the frame registered by the test above does not carry over.
TEST_F(MyMenuItemTest, WithoutTheHighlightPictureThereIsNoItem) { EXPECT_EQ(MyMenuItem::create(), nullptr); }

}  // namespace
