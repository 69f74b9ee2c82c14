/*
 * Supplies what several panels share: the dimmed background, image buttons, touch blocking and the
 * reporting of levels. The functions keep no state, and those that build sprites or items give
 * null or add nothing when a picture is missing, so callers check before use. addButton() and
 * placeTopRight() are made to follow each other, while swallowAllListener() leaves the registering
 * to its caller.
 */
#include "hud/PanelParts.h"

#include <cstdio>

#include "core/Global.h"
#include "core/MyMenuItem.h"
#include "core/UserInfo.h"
#include "input/TouchListener.h"
#include "menus/StartScene.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "platform/analytics/Analytics.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

using namespace engine;

namespace {

const char* const kDimmerFrame = "u0200.png";
const char* const kLevelKeyFormat = "level:%d-%d";
const char* const kButtonSound = "sound/s024.mp3";

}  // namespace

namespace PanelParts {

void addDimmer(Node* parent, int zOrder) {
    NineSliceSprite* dimmer = NineSliceSprite::createWithSpriteFrameName(kDimmerFrame);
    if (!dimmer) {
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    dimmer->setContentSize(window);
    dimmer->setPosition(window.width / 2, window.height / 2);
    parent->addChild(dimmer, zOrder);
}

Sprite* addFrame(Node* parent, const std::string& frame, const Vec2& position) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite) {
        sprite->setPosition(position);
        parent->addChild(sprite);
    }
    return sprite;
}

MyMenuItem* highlightItem(const std::string& frame, const MenuCallback& callback) {
    MyMenuItem* item = MyMenuItem::create();
    // Each state gets a sprite of its own, even from the same frame, because a node can have only
    // one parent.
    Sprite* normal = Sprite::createWithSpriteFrameName(frame);
    Sprite* selected = Sprite::createWithSpriteFrameName(frame);
    if (!item || !normal || !selected) {
        return nullptr;
    }
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setCallback(callback);
    return item;
}

MenuItemImage* imageItem(const std::string& frame, const MenuCallback& callback) {
    return MenuItemImage::createWithSpriteFrameNames(frame, frame, callback);
}

MenuItemImage* addButton(Node* parent, const std::string& normal, const std::string& pressed,
                         const MenuCallback& callback, int zOrder) {
    MenuItemImage* item = MenuItemImage::createWithSpriteFrameNames(normal, pressed, callback);
    Menu* menu = item ? Menu::create(item) : nullptr;
    if (!menu) {
        return nullptr;
    }
    // With the menu at the parent's origin, the item's position reads as a position in the parent,
    // which placeTopRight() builds on.
    menu->setPosition(Vec2::ZERO);
    parent->addChild(menu, zOrder);
    return item;
}

void placeTopRight(Node* item, const Vec2& anchor, const Vec2& inset, float scale) {
    const Size window = Director::getInstance()->getWinSize();
    item->setAnchorPoint(anchor);
    // In a window of 2048 by 1536, an inset of (470, 440) puts the anchor at (1578, 1096).
    item->setPosition(window.width - inset.x, window.height - inset.y);
    item->setScale(scale);
}

MenuCallback closeWithSound(Node* panel) {
    // The panel is held as a plain pointer, so the callback must not run once the panel is gone.
    return [panel](Ref*) {
        Global::playEffect(kButtonSound);
        panel->removeFromParent();
    };
}

void enableStartMenu(bool enabled) {
    // The cast gives null for another scene or none at all, and the call then does nothing.
    if (auto* menu = dynamic_cast<StartScene*>(Director::getInstance()->getRunningScene())) {
        menu->setMenuEnable(enabled);
    }
}

TouchListener* swallowAllListener() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Swallowing only works on a claimed touch, so this has to answer true.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    return listener;
}

void disableMenus(Node* root) {
    if (auto* menu = dynamic_cast<Menu*>(root)) {
        menu->setEnabled(false);
    }
    // The search goes on below a menu as well; root itself must not be null.
    for (Node* child : root->getChildren()) {
        disableMenus(child);
    }
}

std::string levelKey(int mapId, int levelId) {
    // Map 3 and level 4 give "level:3-4". Two ints of up to 11 characters, the fixed text and the
    // end mark need at most 30 bytes.
    char key[32];
    std::snprintf(key, sizeof key, kLevelKeyFormat, mapId, levelId);
    return key;
}

void sendPlayLevelFailure() {
    const UserInfo* user = UserInfo::getInstance();
    Analytics::getInstance()->failLevel(levelKey(user->getPlayMapId(), user->getPlayLevelId()));
}

}  // namespace PanelParts
