#pragma once

#include <string>

#include "base/Vec2.h"
#include "nodes/Sprite.h"

class CatHead : public engine::Sprite {
public:
    enum TYPE {
        TYPE_TREE = 0,
        TYPE_SOIL = 1,
        TYPE_THORN = 2,
    };

    static CatHead* create(TYPE type, int cardId, const std::string& cardName, const std::string& fallType);
    virtual bool init(TYPE type, int cardId, const std::string& cardName, const std::string& fallType);

    // In the coordinates of the head's parent, the tile map.
    engine::Vec2 getHeadCenterPos() const;
    void disappear();

protected:
    CatHead() = default;
};
