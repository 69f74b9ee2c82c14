/*
 * Builds image items by turning up to three names into sprites and handing them to
 * initWithNormalSprite. Picture files and sprite frame names take the same path and differ in the
 * load function given to loadImages. The arrays keep the order normal, selected, disabled from the
 * names through to the images. A failed load ends creation before the item has taken an image.
 */
#include "ui/MenuItemImage.h"

#include "nodes/Sprite.h"

namespace engine {

namespace {

// Takes over a new item, runs the given init on it, and returns it autoreleased or deletes it. The
// callers write the new expression themselves, because the constructor is protected and this free
// function cannot reach it.
template <class Init>
MenuItemImage* createImageItem(MenuItemImage* item, Init init) {
    if (init(item)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

// Loads each named image; false when one of them cannot be found.
template <class Load>
bool loadImages(const std::string (&names)[3], Node* (&images)[3], Load load) {
    // An empty name leaves null in its slot. The loop stops at the first image it cannot load and
    // leaves the later slots unset, so a caller must not read the array after false.
    for (int i = 0; i < 3; ++i) {
        images[i] = nullptr;
        if (!names[i].empty()) {
            images[i] = load(names[i]);
            if (!images[i]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

MenuItemImage* MenuItemImage::create() {
    // The inherited init gives the item no images; they can be set afterwards.
    return createImageItem(new MenuItemImage(), [](MenuItemImage* item) { return item->init(); });
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const MenuCallback& callback) {
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const MenuCallback& callback) {
    // Capturing by reference is enough, because createImageItem runs the lambda before it returns.
    return createImageItem(new MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithNormalImage(normalFile, selectedFile, disabledFile, callback);
    });
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalName, const std::string& selectedName,
                                                         const MenuCallback& callback) {
    return createWithSpriteFrameNames(normalName, selectedName, "", callback);
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalName, const std::string& selectedName,
                                                         const std::string& disabledName,
                                                         const MenuCallback& callback) {
    return createImageItem(new MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithSpriteFrameNames(normalName, selectedName, disabledName, callback);
    });
}

bool MenuItemImage::initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, const MenuCallback& callback) {
    const std::string names[3] = {normalFile, selectedFile, disabledFile};
    Node* images[3];
    if (!loadImages(names, images, [](const std::string& file) { return Sprite::create(file); })) {
        return false;
    }
    // The base class makes each sprite a child and sizes the item after the normal one.
    return initWithNormalSprite(images[0], images[1], images[2], callback);
}

bool MenuItemImage::initWithSpriteFrameNames(const std::string& normalName, const std::string& selectedName,
                                             const std::string& disabledName, const MenuCallback& callback) {
    const std::string names[3] = {normalName, selectedName, disabledName};
    Node* images[3];
    // Follows the same steps as initWithNormalImage, with each name looked up as a sprite frame.
    if (!loadImages(names, images, [](const std::string& name) { return Sprite::createWithSpriteFrameName(name); })) {
        return false;
    }
    return initWithNormalSprite(images[0], images[1], images[2], callback);
}

}  // namespace engine
