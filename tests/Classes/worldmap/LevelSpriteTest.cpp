/*
 * Checks a level button, which is built from an open flag, a number of balls and a sign. It
 * consists of child nodes: the balls, the picture above them and a label for the sign. The button
 * has no size of its own, so its hit area comes from the picture.
 */
#include <vector>

#include "WorldMapTest.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "worldmap/LevelSprite.h"

namespace {

// Balls are the sprites other than the picture. The label is no sprite, so it drops out at the
// cast, and the places keep the order in which the balls were added.
std::vector<engine::Vec2> ballPlaces(const LevelSprite* button) {
    std::vector<engine::Vec2> places;
    for (engine::Node* child : button->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite != button->getPicture()) {
            places.push_back(sprite->getPosition());
        }
    }
    return places;
}

}  // namespace

class LevelSpriteTest : public WorldMapTest {};

TEST_F(LevelSpriteTest, ClosedLevelShowsNoBallsAndCannotBeTapped) {
    // Three balls are asked for, but a closed button shows none.
    LevelSprite* closed = LevelSprite::create(0, 3, 2);
    ASSERT_NE(closed, nullptr);
    EXPECT_FALSE(closed->canClick());
    EXPECT_EQ(closed->getPicture()->getSpriteFrame()->getName(), "u0014.png");
    EXPECT_TRUE(ballPlaces(closed).empty());
}

TEST_F(LevelSpriteTest, BallsByCountLieBeneathThePicture) {
    // Balls fill these places in order: one stands at the lower left, the second at the lower
    // right, the third at the top.
    const std::vector<engine::Vec2> all = {{-85, -60}, {85, -60}, {0, 88}};
    for (int balls = 0; balls <= 4; ++balls) {
        LevelSprite* open = LevelSprite::create(1, balls, 1);
        ASSERT_NE(open, nullptr);
        EXPECT_TRUE(open->canClick());
        EXPECT_EQ(open->getPicture()->getSpriteFrame()->getName(), "u0013.png");
        // Counts outside 1 to 3 show no balls, so 4 gives none and not three.
        const size_t shown = balls >= 1 && balls <= 3 ? static_cast<size_t>(balls) : 0;
        EXPECT_EQ(ballPlaces(open), std::vector<engine::Vec2>(all.begin(), all.begin() + shown)) << balls;
        // Children draw in the order added: the balls first.
        EXPECT_EQ(open->getChildren().at(shown), open->getPicture()) << balls;
    }
}

TEST_F(LevelSpriteTest, SignIsOneGlyphOfTheDigitSheetAndTheHitAreaIsThePicture) {
    LevelSprite* button = LevelSprite::create(1, 0, 7);
    engine::Label* sign = nullptr;
    for (engine::Node* child : button->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            sign = label;
        }
    }
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->getString(), "7");
    // Glyphs count from 0 and the digit sheet begins with 1, so the digit 7 is glyph 6.
    EXPECT_EQ(sign->getGlyphIndices(), std::vector<int>{6});
    EXPECT_EQ(sign->getPosition(), engine::Vec2(0, -10));

    button->setPosition(1000, 500);
    // With a size of zero the node's own box would hold no area. The picture's box reaches 75 px
    // from the centre: 74 px is inside and 76 px outside.
    EXPECT_EQ(button->getContentSize(), engine::Size::ZERO);
    EXPECT_TRUE(button->getBoundingBox().containsPoint(engine::Vec2(1000 + 74, 500 - 74)));
    EXPECT_FALSE(button->getBoundingBox().containsPoint(engine::Vec2(1000 + 76, 500)));
}
