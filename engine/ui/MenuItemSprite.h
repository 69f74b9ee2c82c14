#pragma once

#include "ui/MenuItem.h"

namespace engine {

class SpriteFrame;

// A menu item showing an image node: the normal one, the selected one while pressed and
// the disabled one while disabled, when they exist. Its size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create();
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);
    bool init() override;
    virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    // Each image becomes a child placed at the item's corner; null removes it.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    // Shows the frame in the image's sprite, or in a new sprite when the image is none.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void showFrame(Node*& slot, SpriteFrame* frame);
    void updateImagesVisibility();

    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

}  // namespace engine
