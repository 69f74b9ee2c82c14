/*
 * Lays items out in a row or column and turns one touch into selection and activation. A touch
 * that begins on an item starts tracking, moves shift the selection to the item under the finger
 * or to none, and the end stops tracking before it activates the item selected at that moment.
 * Tracking and selection are separate state, because a tracked finger may be off the items.
 * Cancelling the touch or leaving the scene drops both without activating.
 */
#include "ui/Menu.h"

#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "scene/Director.h"
#include "ui/MenuItem.h"
#include "ui/VisibleInTree.h"

namespace engine {

namespace {

constexpr float kDefaultPadding = 5;

}  // namespace

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(Vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

// The menu retains its selected item, so that hold has to be given up here.
Menu::~Menu() { setSelectedItem(nullptr); }

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    const Size window = Director::getInstance()->getWinSize();
    setPosition(window.width / 2, window.height / 2);
    for (MenuItem* item : items) {
        addChild(item);
    }

    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const Vector<Node*>& children = getChildren();
    // Starts one padding short because the loop adds a padding for each child. Widths of 40 and 60
    // with padding 5 give -5 + 45 + 65 = 105.
    float width = -padding;
    for (Node* child : children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // In the same example x starts at -52.5 and the centres land at -32.5 and 22.5. This relies on
    // children anchored at their middle, as MenuItem's constructor sets them.
    float x = -width / 2;
    for (Node* child : children) {
        const float itemWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + itemWidth / 2, 0);
        x += itemWidth + padding;
    }
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const Vector<Node*>& children = getChildren();
    float height = -padding;
    for (Node* child : children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    // The first child gets the highest y. Heights of 20 and 30 with padding 5 total 55, so y
    // starts at 27.5 and the centres land at 17.5 and -12.5.
    float y = height / 2;
    for (Node* child : children) {
        const float itemHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - itemHeight / 2);
        y -= itemHeight + padding;
    }
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const Vector<Node*>& children = getChildren();
    // Walks backwards, so that where two items overlap the later child takes the touch. Children
    // that are not menu items are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        const Size& size = item->getContentSize();
        // The touch is brought into the item's own space, so the box starts at (0, 0) wherever the
        // item stands.
        if (Rect(0, 0, size.width, size.height).containsPoint(item->convertTouchToNodeSpace(touch))) {
            return item;
        }
    }
    return nullptr;
}

void Menu::setSelectedItem(MenuItem* item) { setRetained(_selectedItem, item); }

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is tracked, and returning false leaves the touch
    // unclaimed.
    if (!_enabled || _tracking || !isVisibleInTree(this)) {
        return false;
    }
    MenuItem* item = getItemForTouch(touch);
    if (!item) {
        return false;
    }
    _tracking = true;
    setSelectedItem(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    // Tracking may have stopped while the finger was still down, as in onExit; without this test a
    // move would select an item again.
    if (!_tracking) {
        return;
    }
    MenuItem* item = getItemForTouch(touch);
    if (item == _selectedItem) {
        return;
    }
    if (_selectedItem) {
        _selectedItem->unselected();
    }
    // Stores null when the finger is off the items. Tracking goes on, so sliding back onto an item
    // selects it again.
    setSelectedItem(item);
    if (item) {
        item->selected();
    }
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!_tracking) {
        return;
    }
    MenuItem* item = _selectedItem;
    // The callback may remove the menu, the item or both.
    ScopedRetain holdMenu(this);
    // stopTracking gives up the menu's own hold on the item, so it needs another one until
    // activate returns.
    ScopedRetain holdItem(item);
    stopTracking();
    if (item) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) { stopTracking(); }

void Menu::onExit() {
    Layer::onExit();
    stopTracking();
}

void Menu::stopTracking() {
    if (_selectedItem) {
        // Called while the menu still holds the item, before the hold is released below.
        _selectedItem->unselected();
    }
    setSelectedItem(nullptr);
    _tracking = false;
}

}  // namespace engine
