/*
 * Picks a head's picture and leaf effect from tables keyed by map and level, then takes the head
 * through two phases. While idle, update polls the hero's distance and, on the first approach,
 * plays a sound and stops polling. The second phase is a chain started by disappear: the tile fade
 * leads to createCardEffect, which schedules fallCard, while the leaves are timed separately.
 * Effects and the card become children of the map, not of the head, so they outlast it when
 * fallCard takes it out of the level's list and the tree.
 */
#include "mechanisms/CatHead.h"

#include <new>

#include "actions/CallFunc.h"
#include "actions/Sequence.h"
#include "actions/TilesFadeOut.h"
#include "audio/AudioEngine.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "mechanisms/CatCard.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct HeadLook {
    int map;
    int fromLevel;
    int toLevel;
    const char* tree;
    const char* soil;
};
const int kAnyLevel = 1000;
const HeadLook kHeadLooks[] = {
    {1, 1, 2, "m0042.png", "m0016.png"},         {1, 3, kAnyLevel, "m0921.png", "m0918.png"},
    {2, 1, kAnyLevel, "m0128.png", "m0130.png"}, {6, 1, kAnyLevel, "m0128.png", "m0130.png"},
    {3, 1, kAnyLevel, "m0242.png", "m0245.png"}, {8, 1, kAnyLevel, "m0242.png", "m0245.png"},
    {5, 1, kAnyLevel, "m0042.png", "m0016.png"}, {9, 1, kAnyLevel, "m0921.png", "m0918.png"},
};

struct LeafLook {
    int map;
    int fromLevel;
    int toLevel;
    const char* plist;
};
const LeafLook kLeafLooks[] = {
    {1, 1, 2, "Effect/000.plist"},         {5, 1, kAnyLevel, "Effect/000.plist"}, {1, 3, kAnyLevel, "Effect/026.plist"},
    {9, 1, kAnyLevel, "Effect/026.plist"}, {2, 1, kAnyLevel, "Effect/025.plist"}, {6, 1, kAnyLevel, "Effect/025.plist"},
    {3, 1, kAnyLevel, "Effect/027.plist"}, {8, 1, kAnyLevel, "Effect/027.plist"},
};

// The last map hides its heads among the thorns, in an invisible box.
const int kThornMap = 10;
const Size kThornHeadSize(1400, 1300);

const char* const kApproachSound = "sound/s063.mp3";
// The hero is nearer than this on the head's left, or anywhere on its right.
const float kApproachDistance = 500;
const int kSoilTip = 24;
const float kSoilTipDelay = 0.5f;

const Size kDissolveGrid(32, 24);
const float kDissolveSeconds = 0.9f;
const float kLeavesDelay = 0.4f;
const float kCardDelay = 0.4f;
const char* const kCardEffect = "Effect/007.plist";
const int kEffectZOrder = 10;
const int kCardZOrder = 10;
const float kCardScale = 0.3f;
const char* const kRisingFall = "up";

// Both level bounds are inclusive and the first matching row wins: on map 1, level 2 gives a tree
// m0042.png and level 3 gives m0921.png. A thorn head has no picture here, so it yields null even
// when a row matches.
const char* headFrameOf(CatHead::TYPE type, int map, int level) {
    for (const HeadLook& look : kHeadLooks) {
        if (look.map == map && level >= look.fromLevel && level <= look.toLevel) {
            return type == CatHead::TYPE_TREE ? look.tree : type == CatHead::TYPE_SOIL ? look.soil : nullptr;
        }
    }
    return nullptr;
}

const char* leafPlistOf(int map, int level) {
    for (const LeafLook& look : kLeafLooks) {
        if (look.map == map && level >= look.fromLevel && level <= look.toLevel) {
            return look.plist;
        }
    }
    return nullptr;
}

// Null means this type cannot stand on the current map, and init then fails. On the thorn map only
// TYPE_THORN gets a sprite, an empty one whose set size is what getContentSize reports.
Sprite* headPictureOf(CatHead::TYPE type) {
    const UserInfo* user = UserInfo::getInstance();
    if (user->getPlayMapId() == kThornMap) {
        Sprite* box = type == CatHead::TYPE_THORN ? Sprite::create() : nullptr;
        if (box) {
            box->setContentSize(kThornHeadSize);
        }
        return box;
    }
    const char* frame = headFrameOf(type, user->getPlayMapId(), user->getPlayLevelId());
    return frame ? Sprite::createWithSpriteFrameName(frame) : nullptr;
}

}  // namespace

CatHead* CatHead::create(TYPE type, int cardId, const std::string& cardName, const std::string& fallType) {
    auto* head = new (std::nothrow) CatHead();
    if (head != nullptr && head->init(type, cardId, cardName, fallType)) {
        head->autorelease();
        return head;
    }
    delete head;
    return nullptr;
}

bool CatHead::init(TYPE headType, int id, const std::string& name, const std::string& fall) {
    if (!GridNode::init()) {
        return false;
    }
    headSprite = headPictureOf(headType);
    if (!headSprite) {
        return false;
    }
    addChild(headSprite);
    type = headType;
    cardId = id;
    cardName = name;
    fallType = fall;
    scheduleUpdate();
    return true;
}

const Size& CatHead::getContentSize() const {
    return headSprite ? headSprite->getContentSize() : GridNode::getContentSize();
}

void CatHead::update(float) {
    if (UserInfo::getInstance()->getPlayMapId() == kThornMap) {
        unscheduleUpdate();
        return;
    }
    const MapLayer* level = mapLayer();
    const Cat* hero = level ? level->getCat() : nullptr;
    // The difference is signed: with the head at x 2000, a hero at 1500 is still too far, 1501
    // triggers, and so does 2600 on the other side.
    if (!hero || getPositionX() - hero->getPositionX() >= kApproachDistance) {
        return;
    }
    AudioEngine::getInstance()->playEffect(kApproachSound, false, 1, 0, 1);
    // Polling ends here so that the sound plays once per head.
    unscheduleUpdate();
    if (type == TYPE_SOIL && !UserInfo::getInstance()->isTipOwn(kSoilTip)) {
        scheduleOnce(&CatHead::cheakTip, kSoilTipDelay);
    }
}

Vec2 CatHead::getHeadCenterPos() {
    centerPos = getPosition();
    return centerPos;
}

void CatHead::disappear() {
    // Without this flag a repeated call would start another fade and drop a second card.
    if (disappearing) {
        return;
    }
    disappearing = true;
    runAction(Sequence::create(TilesFadeOut::create(kDissolveSeconds, kDissolveGrid),
                               CallFunc::create([this] { createCardEffect(); })));
    // Counted from the start of the fade, so the leaves fly at 0.4 s while the tiles go on
    // vanishing until 0.9 s; the card follows 0.4 s after that, at about 1.3 s.
    scheduleOnce(&CatHead::leafBlownEffect, kLeavesDelay);
}

void CatHead::leafBlownEffect(float) {
    const UserInfo* user = UserInfo::getInstance();
    const char* plist = type == TYPE_TREE ? leafPlistOf(user->getPlayMapId(), user->getPlayLevelId()) : nullptr;
    if (plist) {
        addEffect(plist);
    }
}

void CatHead::createCardEffect() {
    addEffect(kCardEffect);
    scheduleOnce(&CatHead::fallCard, kCardDelay);
}

// The level's list may hold the last reference but the parent's, so the head is kept alive
// until it has left both.
void CatHead::fallCard(float) {
    Node* map = getParent();
    if (!map) {
        return;
    }
    const CatCard::FALL_TYPE fall = fallType == kRisingFall ? CatCard::FALL_UP : CatCard::FALL_DOWN;
    // The card is placed and scaled before fallToFloor is called. If no card can be made, the head
    // is removed all the same.
    if (CatCard* card = CatCard::create(cardId, cardName, fall)) {
        map->addChild(card, kCardZOrder);
        card->setPosition(getPosition());
        card->setScale(kCardScale);
        card->fallToFloor();
    }
    retain();
    // The level is found through the parent, so the list entry has to go before removeFromParent.
    if (MapLayer* level = mapLayer()) {
        level->catHeads.eraseObject(this);
    }
    removeFromParent();
    release();
}

void CatHead::cheakTip(float) {
    // Looked up afresh, since this runs half a second after update and the hero or the light may
    // be gone by then.
    const MapLayer* level = mapLayer();
    const Cat* hero = level ? level->getCat() : nullptr;
    if (hero && hero->light) {
        hero->light->addTip(kSoilTip);
    }
}

MapLayer* CatHead::mapLayer() const { return MapLayer::ofMap(getParent()); }

void CatHead::addEffect(const char* plist) {
    Node* map = getParent();
    ParticleSystem* effect = map ? ParticleSystem::create(plist) : nullptr;
    if (!effect) {
        return;
    }
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(getPosition());
    map->addChild(effect, kEffectZOrder);
}
