/*
 * Checks how a sprite gets its size, texture, rect and frame from each way of making it, and how
 * later changes carry over or leave them alone. A test first registers an image or frame under a
 * name, then makes sprites from that name or from the returned pointer, and compares what the
 * getters answer. Failed lookups by frame name are also looked for in the captured log. The last
 * test takes the frame cache away and checks that a live sprite still has its frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/SpriteSheetBuilder.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture;
using engine::Vec2;
using engine::testing::registerImage;
using engine::testing::registerSpriteFrame;

class SpriteTest : public engine::testing::EngineTest {};

TEST_F(SpriteTest, SizeComesFromTheFrameTheImageOrTheRect) {
    Texture* sheet = registerImage("sheet.png", Size(128, 64));
    // The rect is 20x30 but the size passed last is 24x36, so the two can be told apart: content
    // size must give 24x36 while the texture rect stays (10, 10, 20, 30).
    SpriteFrame* trimmed = SpriteFrame::createWithTexture(sheet, Rect(10, 10, 20, 30), false, Vec2(1, 1), Size(24, 36));
    SpriteFrameCache::getInstance()->addSpriteFrame(trimmed, "trimmed");

    struct Case {
        const char* what;
        Sprite* sprite;
        Size size;
    };
    const Case cases[] = {
        {"empty", Sprite::create(), Size::ZERO},
        {"frame name", Sprite::createWithSpriteFrameName("trimmed"), Size(24, 36)},
        {"frame", Sprite::createWithSpriteFrame(trimmed), Size(24, 36)},
        {"file", Sprite::create("sheet.png"), Size(128, 64)},
        {"file and rect", Sprite::create("sheet.png", Rect(0, 0, 16, 8)), Size(16, 8)},
        {"texture", Sprite::createWithTexture(sheet), Size(128, 64)},
        {"texture and rect", Sprite::createWithTexture(sheet, Rect(4, 4, 5, 6)), Size(5, 6)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.what;
        EXPECT_EQ(c.sprite->getContentSize(), c.size) << c.what;
        EXPECT_EQ(c.sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE) << c.what;
    }
    // These indices pick rows of the table above: 1 is "frame name" and 4 is "file and rect". A
    // row put in before them shifts what is checked here.
    EXPECT_EQ(cases[1].sprite->getTexture(), sheet);
    EXPECT_EQ(cases[1].sprite->getTextureRect(), Rect(10, 10, 20, 30));
    EXPECT_EQ(cases[4].sprite->getTextureRect(), Rect(0, 0, 16, 8));
}

TEST_F(SpriteTest, MissingFramesFilesAndTexturesGiveNull) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    // A null result alone would not tell which frame was wanted, so the log has to hold the name.
    EXPECT_TRUE(logCapture().contains("nothing.png"));
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(Sprite::create("absent.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, FrameNameFollowsHowTheSpriteWasMade) {
    registerSpriteFrame("idle", Size(10, 20));
    SpriteFrame* walk = registerSpriteFrame("walk", Size(30, 40));
    registerImage("plain.png", Size(5, 5));

    Sprite* sprite = Sprite::createWithSpriteFrameName("idle");
    EXPECT_EQ(sprite->getSpriteFrameName(), "idle");
    // Name, frame and size must change together: 10x20 from "idle" becomes 30x40 from "walk".
    sprite->setSpriteFrame(walk);
    EXPECT_EQ(sprite->getSpriteFrameName(), "walk");
    EXPECT_EQ(sprite->getSpriteFrame(), walk);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 40));

    // An unknown name is logged and otherwise has no effect, so the checks below expect the values
    // of "walk" once more.
    sprite->setSpriteFrame("missing");
    EXPECT_TRUE(logCapture().contains("missing"));
    EXPECT_EQ(sprite->getSpriteFrame(), walk);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 40));

    // A sprite made from an image has no frame behind it, which shows as an empty name and a null
    // frame.
    EXPECT_EQ(Sprite::create("plain.png")->getSpriteFrameName(), "");
    EXPECT_EQ(Sprite::create("plain.png")->getSpriteFrame(), nullptr);
}

TEST_F(SpriteTest, TextureAndRectChanges) {
    Texture* big = registerImage("big.png", Size(100, 50));
    Texture* small = registerImage("small.png", Size(10, 10));

    Sprite* empty = Sprite::create();
    // With no earlier rect to keep, the sprite takes the whole texture, 100x50.
    empty->setTexture(big);
    EXPECT_EQ(empty->getTexture(), big);
    EXPECT_EQ(empty->getContentSize(), Size(100, 50));

    Sprite* sprite = Sprite::create("big.png", Rect(0, 0, 20, 20));
    // A sprite that already has a rect keeps it through a change of texture: the size stays 20x20
    // although the new image is only 10x10.
    sprite->setTexture(small);
    EXPECT_EQ(sprite->getTexture(), small);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    sprite->setTextureRect(Rect(1, 2, 3, 4));
    EXPECT_EQ(sprite->getTextureRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(3, 4));

    sprite->setTexture("small.png");
    // A file that can't be found leaves the texture set just before in place.
    sprite->setTexture("absent.png");
    EXPECT_EQ(sprite->getTexture(), small);
}

TEST_F(SpriteTest, FlippingLeavesTheTransformAlone) {
    registerImage("pic.png", Size(40, 20));
    Sprite* sprite = Sprite::create("pic.png");
    sprite->setPosition(Vec2(100, 50));
    const auto before = sprite->getNodeToParentTransform();
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_TRUE(sprite->getNodeToParentTransform() == before);
    // The anchor is the middle, so the 40x20 box starts at 100 - 20 = 80 and 50 - 10 = 40. A flip
    // done through a negative scale would have changed the transform compared above.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(80, 40, 40, 20));
    sprite->setFlippedX(false);
    EXPECT_FALSE(sprite->isFlippedX());
}

TEST_F(SpriteTest, SpritesKeepTheirFramesAfterTheCacheDropsThem) {
    engine::testing::SpriteSheetBuilder().frame("f", Rect(0, 0, 6, 7)).addTo("s.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("f");
    // The scene's reference keeps the sprite alive through the frame stepped below.
    scene()->addChild(sprite);
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("s.plist");
    // The frames are removed and then the cache itself goes; the step after that lets autoreleased
    // objects be freed. What the sprite still answers then rests on its own hold on the frame.
    SpriteFrameCache::destroyInstance();
    stepFrames(1);
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(0, 0, 6, 7));
}
