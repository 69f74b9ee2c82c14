/*
 * A menu item that shows a highlight picture over its images while selected; init creates the
 * picture hidden, and selected and unselected only toggle its visibility.
 */
#include "core/MyMenuItem.h"

#include <new>

#include "nodes/Sprite.h"

using namespace engine;

namespace {

const char* const kHighlightFrame = "u0151.png";
// Above the item's images, which sit at z-order 0.
constexpr int kHighlightZOrder = 1;

}  // namespace

MyMenuItem* MyMenuItem::create() {
    auto* item = new (std::nothrow) MyMenuItem();
    if (item == nullptr) {
        return nullptr;
    }
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MyMenuItem::init() {
    if (!MenuItemImage::init()) {
        return false;
    }
    // Without this picture init fails and create returns null, so selected and unselected can use
    // _highlight unchecked.
    _highlight = Sprite::createWithSpriteFrameName(kHighlightFrame);
    if (_highlight == nullptr) {
        return false;
    }
    addChild(_highlight, kHighlightZOrder);
    _highlight->setVisible(false);
    const Size& size = _highlight->getContentSize();
    // Placed by its own size, not the item's: a 100 by 80 highlight goes to (50, 40).
    _highlight->setPosition(size.width / 2, size.height / 2);
    return true;
}

void MyMenuItem::selected() { _highlight->setVisible(true); }

void MyMenuItem::unselected() { _highlight->setVisible(false); }
