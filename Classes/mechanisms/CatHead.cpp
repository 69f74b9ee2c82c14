#include "mechanisms/CatHead.h"

#include <new>

#include "stage/MapLayer.h"

CatHead* CatHead::create(TYPE type, int cardId, const std::string& cardName, const std::string& fallType) {
    auto* head = new (std::nothrow) CatHead();
    if (head != nullptr && head->init(type, cardId, cardName, fallType)) {
        head->autorelease();
        return head;
    }
    delete head;
    return nullptr;
}

bool CatHead::init(TYPE, int, const std::string&, const std::string&) { return Sprite::init(); }

engine::Vec2 CatHead::getHeadCenterPos() const {
    const engine::Rect box = getBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}

// The level's list may hold the last reference but the parent's, so the head is kept alive
// until it has left both.
void CatHead::disappear() {
    retain();
    engine::Node* map = getParent();
    if (auto* level = map ? dynamic_cast<MapLayer*>(map->getParent()) : nullptr) {
        level->catHeads.eraseObject(this);
    }
    removeFromParent();
    release();
}
