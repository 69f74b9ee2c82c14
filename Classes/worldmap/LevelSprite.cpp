/*
 * Builds a level button from a picture, up to three balls and a sign, and reports a touch area
 * taken from the picture. The open flag given to init() picks the picture and decides whether
 * balls are shown.
 */
#include "worldmap/LevelSprite.h"

#include <cstdio>

#include "nodes/Label.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

const char* const kOpenFrame = "u0013.png";
const char* const kClosedFrame = "u0014.png";
const char* const kBallFrame = "u0205.png";
// Balls by count won, from the button's centre.
const Vec2 kBallPlaces[] = {{-85, -60}, {85, -60}, {0, 88}};
constexpr int kMaxBalls = 3;

const char* const kDigitSheet = "number/u0001.png";
constexpr int kDigitWidth = 51;
constexpr int kDigitHeight = 68;
constexpr char kFirstDigit = '1';
const Vec2 kSignPlace(0, -10);

}  // namespace

LevelSprite* LevelSprite::create(int unlockedFlag, int balls, int sign) {
    auto* button = new LevelSprite();
    if (button->init(unlockedFlag, balls, sign)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool LevelSprite::init(int unlockedFlag, int balls, int sign) {
    if (!Node::init()) {
        return false;
    }
    unlocked = unlockedFlag;
    ballCount = balls;
    picture = Sprite::createWithSpriteFrameName(unlocked != 0 ? kOpenFrame : kClosedFrame);
    // A closed level shows no balls whatever its count, and a count outside 1 to 3 shows none,
    // which keeps the index inside kBallPlaces. A count of 2 fills the two lower places.
    if (unlocked != 0 && ballCount >= 1 && ballCount <= kMaxBalls) {
        for (int ball = 0; ball < ballCount; ++ball) {
            addBall(kBallPlaces[ball]);
        }
    }
    // Added after the balls, so the picture is drawn over them where they overlap.
    if (picture) {
        addChild(picture);
    }
    addSign(sign);
    return true;
}

void LevelSprite::addBall(const Vec2& position) {
    if (Sprite* ball = Sprite::createWithSpriteFrameName(kBallFrame)) {
        ball->setPosition(position);
        addChild(ball);
    }
}

void LevelSprite::addSign(int sign) {
    // Room for four characters and the closing zero; snprintf cuts a longer number.
    char text[5];
    std::snprintf(text, sizeof text, "%d", sign);
    if (Label* label = Label::createWithCharMap(text, kDigitSheet, kDigitWidth, kDigitHeight, kFirstDigit)) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(kSignPlace);
        addChild(label);
    }
}

// A picture of 100 by 80 on a button at (300, 200) gives a box from (250, 160) to (350, 240).
// Without a picture the box has no size.
Rect LevelSprite::getBoundingBox() const {
    const Size size = picture ? picture->getContentSize() : Size();
    const Vec2& centre = getPosition();
    return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}
