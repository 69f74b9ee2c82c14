/*
 * Takes a card from its drop to the player's collection. fallToFloor starts it: a rising card
 * first climbs to its mark, then falls like the others as a physics body until checkSpeed finds it
 * still. removeBody then drops the body and begins listening for touches. One tap grows the card
 * to the window's centre, the next flies it to the card book, and recordCard stores it if it is
 * new and removes the node. The state field decides what a touch does at each stage.
 */
#include "mechanisms/CatCard.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hud/UILayer.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsMaterial.h"
#include "platform/analytics/Analytics.h"
#include "scene/Director.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"
#include "tilemap/TileObjectGroup.h"

using namespace engine;

namespace {

const char* const kFrame = "c000.png";
const char* const kItemsGroup = "items";
const PhysicsMaterial kCardMaterial(1, 0.5f, 1);
const float kRestCheckInterval = 0.1f;
const float kBodyStays = 0.1f;
// A body slower than this on both axes lies still.
const float kRestSpeed = 0.01f;
const float kRiseSpeed = 800;
// Before the listeners that follow the scene graph.
const int kTouchPriority = -1;

const float kGrowSeconds = 0.3f;
const float kShownScale = 1.0f;
const float kShowDelay = 0.1f;
const float kFlySeconds = 0.3f;
const float kFlyScale = 0.1f;

const int kCardPropOffset = 30;
const char* const kBonusFormat = "card%d";
const int kBonusSource = 3;
const int kCardTip = 19;
const int kRisingCardTip = 25;

// Both forms pad the number to three digits: 7 gives c007.png and 12 gives c012.png.
std::string pictureOf(int cardId) {
    char name[32];
    std::snprintf(name, sizeof name, cardId < 10 ? "c00%d.png" : "c0%d.png", cardId);
    return name;
}

}  // namespace

CatCard* CatCard::create(int cardId, const std::string& cardName, FALL_TYPE fallType) {
    auto* card = new (std::nothrow) CatCard();
    if (card != nullptr && card->init(cardId, cardName, fallType)) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

bool CatCard::init(int id, const std::string& name, FALL_TYPE fall) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    Sprite* frame = Sprite::createWithSpriteFrameName(kFrame);
    cardSprite = Sprite::createWithSpriteFrameName(pictureOf(id));
    if (!frame || !cardSprite) {
        return false;
    }
    addChild(frame);
    addChild(cardSprite);
    cardId = id;
    cardName = name;
    fallType = fall;
    // Kept apart because rise overwrites fallType, while recordCard still needs to know how the
    // card began.
    createFallType = fall;
    return true;
}

// The listener's callbacks hold this card's address, so it must leave the dispatcher before the
// card is gone. The release then gives back the reference taken in removeBody.
CatCard::~CatCard() {
    if (!touchListener) {
        return;
    }
    if (Director* director = Director::getInstanceIfExists()) {
        if (EventDispatcher* dispatcher = director->getEventDispatcher()) {
            dispatcher->removeEventListener(touchListener);
        }
    }
    touchListener->release();
}

const Size& CatCard::getContentSize() const {
    return cardSprite ? cardSprite->getContentSize() : Node::getContentSize();
}

// The box is in the parent's space and follows the scale. A 100 by 140 picture at scale 0.5 and
// position (200, 100) gives x 175, y 65, width 50, height 70.
Rect CatCard::getCardRect() const {
    const Size& size = getContentSize();
    const float width = size.width * getScale();
    const float height = size.height * getScale();
    return Rect(getPositionX() - width / 2, getPositionY() - height / 2, width, height);
}

void CatCard::fallToFloor() {
    if (fallType == FALL_UP) {
        rise();
    } else {
        fall();
    }
}

void CatCard::fall() {
    const Size& size = getContentSize();
    body = PhysicsBody::createBox(Size(size.width * getScale(), size.height * getScale()), kCardMaterial);
    if (!body) {
        return;
    }
    setPhysicsBody(body);
    schedule(&CatCard::checkSpeed, kRestCheckInterval);
}

// A card whose mark is missing falls from where it is.
void CatCard::rise() {
    const TileMap* map = dynamic_cast<TileMap*>(getParent());
    const TileObjectGroup* items = map ? map->getObjectGroup(kItemsGroup) : nullptr;
    const ValueMap mark = items ? items->getObject(cardName) : ValueMap();
    // Set before fallToFloor runs again, which would otherwise come straight back here instead of
    // falling.
    fallType = FALL_DOWN;
    const auto height = mark.find("y");
    if (height == mark.end()) {
        fallToFloor();
        return;
    }
    const float target = static_cast<float>(height->second.asInt());
    // At 800 a second a climb of 400 takes 0.5 seconds; the absolute value keeps the time positive
    // for a mark below the card.
    const float seconds = std::fabs(getPositionY() - target) / kRiseSpeed;
    runAction(Sequence::create(MoveTo::create(seconds, Vec2(getPositionX(), target)),
                               CallFunc::create([this] { fallToFloor(); })));
}

void CatCard::checkSpeed(float) {
    // A card without a body counts as still.
    const Vec2 velocity = body ? body->getVelocity() : Vec2::ZERO;
    if (std::fabs(velocity.x) >= kRestSpeed || std::fabs(velocity.y) >= kRestSpeed) {
        return;
    }
    unschedule(&CatCard::checkSpeed);
    scheduleOnce(&CatCard::removeBody, kBodyStays);
}

// Listening starts only here, so a card in the air cannot be tapped. With the body gone, the later
// moves are driven by actions alone.
void CatCard::removeBody(float) {
    removeFromPhysicsWorld();
    body = nullptr;
    state = STATE_RESTING;
    touchListener = TouchListener::create();
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, kTouchPriority);
}

// While the card is shown large it takes every touch, so nothing else reacts.
bool CatCard::onTouchBegan(Touch* touch, Event*) {
    const Node* parent = getParent();
    if (!parent) {
        return false;
    }
    if (state != STATE_RESTING) {
        return true;
    }
    return getCardRect().containsPoint(parent->convertTouchToNodeSpace(touch));
}

void CatCard::onTouchMoved(Touch*, Event*) {}

// A tap on a resting card counts only if the finger also lifts on it; a shown card accepts a lift
// anywhere. While the card grows or flies, the touch is taken but has no effect.
void CatCard::onTouchEnded(Touch* touch, Event*) {
    const Node* parent = getParent();
    if (!parent) {
        return;
    }
    if (state == STATE_RESTING && getCardRect().containsPoint(parent->convertTouchToNodeSpace(touch))) {
        growToCentre();
    } else if (state == STATE_SHOWN) {
        flyToBook();
    }
}

// The window's centre is converted because the card moves in its parent's space. STATE_SHOWN comes
// after 0.3 + 0.1 seconds, so taps in those 0.4 seconds do nothing.
void CatCard::growToCentre() {
    state = STATE_GROWING;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre = getParent()->convertToNodeSpace(Vec2(window.width / 2, window.height / 2));
    runAction(Sequence::create(
        Spawn::create(MoveTo::create(kGrowSeconds, centre), ScaleTo::create(kGrowSeconds, kShownScale)),
        DelayTime::create(kShowDelay), CallFunc::create([this] { state = STATE_SHOWN; })));
}

// The flight has begun once the state has left "shown", so a tap during it does nothing.
void CatCard::flyToBook() {
    state = STATE_GROWING;
    // If the level, its UI or the book is missing, the card shrinks where it stands and is still
    // recorded.
    Vec2 target = getPosition();
    const MapLayer* level = mapLayer();
    const Node* levelScene = level ? level->getParent() : nullptr;
    const auto* ui = levelScene ? dynamic_cast<UILayer*>(levelScene->getChildByTag(GameScene::TAG_UI)) : nullptr;
    if (const Node* book = ui ? ui->getCardBook() : nullptr) {
        target = getParent()->convertToNodeSpace(book->getPosition());
    }
    runAction(
        Sequence::create(Spawn::create(MoveTo::create(kFlySeconds, target), ScaleTo::create(kFlySeconds, kFlyScale)),
                         CallFunc::create([this] { recordCard(); })));
}

void CatCard::recordCard() {
    const UserInfo* user = UserInfo::getInstance();
    if (!user->isCardOwn(cardId)) {
        storeCard();
    }
    askTipOnce(kCardTip);
    if (createFallType == FALL_UP) {
        askTipOnce(kRisingCardTip);
    }
    // This comes last, since the tips find the hero through the parent and the card may be
    // destroyed once removed.
    removeFromParent();
}

// Memory is updated first because the database change reads the new count from user. A fifth card
// makes the count 5, and card 7 is written as prop 37.
void CatCard::storeCard() {
    UserInfo* user = UserInfo::getInstance();
    user->ownedCards.push_back(cardId);
    user->setCardNum(static_cast<int>(user->ownedCards.size()));
    // The count and the card's row are one change, so the stored count always matches the rows.
    MySqlite::getInstance()->storeChange([this, user] {
        MySqlite* db = MySqlite::getInstance();
        db->setCardNum(user->getCardNum());
        db->insertToProp(cardId + kCardPropOffset);
    });
    char item[32];
    std::snprintf(item, sizeof item, kBonusFormat, cardId);
    Analytics::getInstance()->bonus(item, 1, 0, kBonusSource);
}

MapLayer* CatCard::mapLayer() const { return MapLayer::ofMap(getParent()); }

// A missing level, hero or light drops the request silently.
void CatCard::askTipOnce(int tipId) const {
    const MapLayer* level = mapLayer();
    const Cat* hero = level ? level->getCat() : nullptr;
    if (hero && hero->light && !UserInfo::getInstance()->isTipOwn(tipId)) {
        hero->light->addTip(tipId);
    }
}
