/*
 * Covers three node kinds that draw from a texture: nine-slice sprites, motion streaks and render
 * textures. The first two look up an image or sprite frame by name, so a test registers it
 * beforehand, and an unregistered name makes create() return null. A render texture makes its own
 * texture from the requested size and tracks whether it is between begin() and end().
 */
#include <gtest/gtest.h>

#include "nodes/MotionStreak.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "resources/Texture.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"

using engine::MotionStreak;
using engine::NineSliceSprite;
using engine::RenderTexture;
using engine::Size;

class TexturedNodesTest : public engine::testing::EngineTest {};

TEST_F(TexturedNodesTest, NineSliceStretchesToItsContentSize) {
    engine::testing::registerSpriteFrame("panel.png", Size(32, 32));
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName("panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(32, 32));
    // Stretching changes the content size alone; the original size stays that of the source frame,
    // 32 by 32.
    panel->setContentSize(Size(300, 120));
    EXPECT_EQ(panel->getContentSize(), Size(300, 120));
    EXPECT_EQ(panel->getOriginalSize(), Size(32, 32));

    engine::testing::registerImage("ui/box.png", Size(20, 10));
    NineSliceSprite* box = NineSliceSprite::create("ui/box.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getOriginalSize(), Size(20, 10));

    // Neither name was registered, so both the frame lookup and the file lookup give null.
    EXPECT_EQ(NineSliceSprite::createWithSpriteFrameName("absent.png"), nullptr);
    EXPECT_EQ(NineSliceSprite::create("ui/absent.png"), nullptr);
}

TEST_F(TexturedNodesTest, MotionStreakKeepsItsParametersAndNeedsATexture) {
    engine::testing::registerImage("fx/streak.png", Size(16, 16));
    MotionStreak* streak = MotionStreak::create(0.4f, 2, 12, engine::Color3B::YELLOW, "fx/streak.png");
    ASSERT_NE(streak, nullptr);
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 0.4f);
    EXPECT_FLOAT_EQ(streak->getMinSegment(), 2);
    EXPECT_FLOAT_EQ(streak->getStroke(), 12);
    EXPECT_EQ(streak->getColor(), engine::Color3B::YELLOW);
    // Asserted rather than expected, because the next line dereferences the texture.
    ASSERT_NE(streak->getTexture(), nullptr);
    EXPECT_EQ(streak->getTexture()->getPath(), "fx/streak.png");

    // The streak is refused outright without its texture, and the log names the path.
    EXPECT_EQ(MotionStreak::create(0.4f, 2, 12, engine::Color3B::WHITE, "fx/absent.png"), nullptr);
    EXPECT_TRUE(logCapture().contains("fx/absent.png"));
}

TEST_F(TexturedNodesTest, RenderTextureHasASpriteOfItsSize) {
    RenderTexture* target = RenderTexture::create(256, 128);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->getSprite(), nullptr);
    // The sprite's size and the texture's pixel size both equal the requested 256 by 128.
    EXPECT_EQ(target->getSprite()->getContentSize(), Size(256, 128));
    ASSERT_NE(target->getSprite()->getTexture(), nullptr);
    EXPECT_EQ(target->getSprite()->getTexture()->getPixelsWide(), 256);
    EXPECT_EQ(target->getSprite()->getTexture()->getPixelsHigh(), 128);
    EXPECT_EQ(RenderTexture::create(-1, 4), nullptr);
}

TEST_F(TexturedNodesTest, RenderTextureBeginAndEndPair) {
    RenderTexture* target = RenderTexture::create(64, 64);
    target->begin();
    // A second begin() is logged and does not nest, so the one end() below is enough to stop
    // rendering.
    target->begin();
    EXPECT_TRUE(logCapture().contains("begin while already rendering"));
    EXPECT_TRUE(target->isRendering());
    target->end();
    EXPECT_FALSE(target->isRendering());
    // Rendering has already stopped, so this call changes nothing but the log.
    target->end();
    EXPECT_TRUE(logCapture().contains("end without begin"));
}
