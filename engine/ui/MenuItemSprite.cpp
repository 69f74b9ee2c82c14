/*
 * Keeps up to three image nodes as children and shows at most one of them. New images pass through
 * replaceImage, which swaps the child and updates the item's size, while a new frame reuses the
 * slot's sprite when there is one. Changes of state set the base class's flag first and then
 * recompute which image is visible from the flags and the filled slots.
 */
#include "ui/MenuItemSprite.h"

#include "base/Log.h"
#include "nodes/Sprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create() { return create(nullptr, nullptr, nullptr, nullptr); }

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    auto* item = new MenuItemSprite();
    if (item->initWithNormalSprite(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::init() { return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr); }

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    if (!MenuItem::initWithCallback(callback)) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // The same image set again must stop here: this item is already its parent, so the next test
    // would refuse it.
    if (image == slot) {
        return;
    }
    // Tested before the old image is removed, so a refusal leaves the slot as it was.
    if (image && image->getParent()) {
        log("menu: image refused, it already has a parent");
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    slot = image;
    if (image) {
        // Anchor and position at zero put the image's corner on the item's corner, so the normal
        // image covers exactly the item's box.
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image);
    }
    // Removing the normal image leaves the item with its last size.
    if (_normalImage) {
        setContentSize(_normalImage->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) { replaceImage(_normalImage, image); }

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabledImage, image); }

void MenuItemSprite::showFrame(Node*& slot, SpriteFrame* frame) {
    if (!frame) {
        log("menu: null sprite frame for an image item");
        return;
    }
    // A sprite already in the slot keeps its place as a child and just changes its frame. A node
    // of another kind is replaced by a new sprite.
    if (auto* sprite = dynamic_cast<Sprite*>(slot)) {
        sprite->setSpriteFrame(frame);
        // This path does not go through replaceImage, so a normal frame of another size has to
        // resize the item here.
        if (slot == _normalImage) {
            setContentSize(sprite->getContentSize());
        }
        return;
    }
    replaceImage(slot, Sprite::createWithSpriteFrame(frame));
}

void MenuItemSprite::setNormalSpriteFrame(SpriteFrame* frame) { showFrame(_normalImage, frame); }

void MenuItemSprite::setSelectedSpriteFrame(SpriteFrame* frame) { showFrame(_selectedImage, frame); }

void MenuItemSprite::setDisabledSpriteFrame(SpriteFrame* frame) { showFrame(_disabledImage, frame); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The two flags cannot both be true, since one needs the item disabled and the other enabled.
    // A pressed item that is disabled and has no disabled image falls back to the normal one.
    const bool showDisabled = !isEnabled() && _disabledImage;
    const bool showSelected = isEnabled() && isSelected() && _selectedImage;
    if (_normalImage) {
        _normalImage->setVisible(!showDisabled && !showSelected);
    }
    if (_selectedImage) {
        _selectedImage->setVisible(showSelected);
    }
    if (_disabledImage) {
        _disabledImage->setVisible(showDisabled);
    }
}

}  // namespace engine
