#pragma once

#include <string>

#include "ui/MenuItemSprite.h"

namespace engine {

// An image item built from picture files or from sprite frame names. An empty name means no
// such image; a name that cannot be found makes creation fail (null, with the log line of
// the missing image).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const MenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const MenuCallback& callback);
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalName, const std::string& selectedName,
                                                     const MenuCallback& callback = nullptr);
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalName, const std::string& selectedName,
                                                     const std::string& disabledName, const MenuCallback& callback);

    virtual bool initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const MenuCallback& callback);
    virtual bool initWithSpriteFrameNames(const std::string& normalName, const std::string& selectedName,
                                          const std::string& disabledName, const MenuCallback& callback);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
