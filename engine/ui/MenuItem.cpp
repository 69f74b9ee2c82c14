/*
 * Holds an item's callback with its enabled and selected flags, and runs the callback on
 * activation with the item as sender. The flag setters are virtual, so that a subclass can change
 * what it shows along with the state.
 */
#include "ui/MenuItem.h"

namespace engine {

MenuItem::MenuItem() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new MenuItem();
    if (item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    _callback = callback;
    return true;
}

void MenuItem::activate() {
    // Calling an empty std::function throws, so an item without a callback stops here.
    if (!_enabled || !_callback) {
        return;
    }
    // A copy, so that the callback may replace itself or free the item.
    MenuCallback callback = _callback;
    ScopedRetain hold(this);
    callback(this);
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace engine
