/*
 * Keeps a list of sub-items and attaches the one at the selected index as a child. Index changes
 * go through showSelectedItem, which swaps the child and takes over its size, with _shownItem
 * recording what is attached. Activation moves the index and then runs the toggle's own callback,
 * not the sub-item's. Selection is passed to the current sub-item, enabling to the whole list.
 */
#include "ui/MenuItemToggle.h"

#include "base/Log.h"

namespace engine {

MenuItemToggle* MenuItemToggle::create() { return createWithCallback(nullptr, Vector<MenuItem*>()); }

MenuItemToggle* MenuItemToggle::createWithCallback(const MenuCallback& callback, const Vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    if (toggle->initWithCallback(callback, items)) {
        toggle->autorelease();
        return toggle;
    }
    delete toggle;
    return nullptr;
}

bool MenuItemToggle::init() { return initWithCallback(nullptr, Vector<MenuItem*>()); }

bool MenuItemToggle::initWithCallback(const MenuCallback& callback, const Vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) {
        return false;
    }
    _subItems = items;
    _selectedIndex = 0;
    showSelectedItem();
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) {
        log("menu: null sub-item refused");
        return;
    }
    _subItems.pushBack(item);
    // The first sub-item of an empty toggle is shown at once; later ones wait for the index to
    // reach them.
    if (_subItems.size() == 1) {
        showSelectedItem();
    }
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // The range test also covers an empty list, where index 0 is already outside.
    return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= _subItems.size()) {
        log("menu: toggle index %u out of %zu sub-items", index, _subItems.size());
        return;
    }
    _selectedIndex = index;
    showSelectedItem();
}

void MenuItemToggle::showSelectedItem() {
    MenuItem* item = getSelectedItem();
    if (item == _shownItem) {
        return;
    }
    if (_shownItem) {
        // Removed without cleanup, because the sub-item stays in the list and may be shown again.
        removeChild(_shownItem, false);
    }
    _shownItem = item;
    if (!item) {
        return;
    }
    const Size& size = item->getContentSize();
    setContentSize(size);
    // A sub-item is centred on its position, so half its size puts its corner on the toggle's
    // corner.
    item->setPosition(size.width / 2, size.height / 2);
    addChild(item);
}

void MenuItemToggle::activate() {
    if (!isEnabled()) {
        return;
    }
    ScopedRetain hold(this);
    if (!_subItems.empty()) {
        // With three sub-items, index 2 becomes (2 + 1) % 3 = 0. The empty test above keeps the
        // divisor from being zero.
        setSelectedIndex(static_cast<unsigned int>((_selectedIndex + 1) % _subItems.size()));
    }
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Menu calls this before activate, so the sub-item released here is the one that was pressed,
    // not the next one.
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Reaches the hidden sub-items too, so that one shown later already matches the toggle.
    for (MenuItem* item : _subItems) {
        item->setEnabled(enabled);
    }
}

}  // namespace engine
