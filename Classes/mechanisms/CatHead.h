#pragma once

#include <string>

#include "base/Size.h"
#include "base/Vec2.h"
#include "nodes/GridNode.h"

namespace engine {
class Sprite;
}  // namespace engine

class MapLayer;

// A cat head hidden in the scenery, a child of the level's tile map. The cat-head spell
// dissolves it tile by tile, and it drops its cat card where it stood.
class CatHead : public engine::GridNode {
public:
    enum TYPE {
        TYPE_TREE = 0,
        TYPE_SOIL = 1,
        TYPE_THORN = 2,
    };

    static CatHead* create(TYPE type, int cardId, const std::string& cardName, const std::string& fallType);
    virtual bool init(TYPE type, int cardId, const std::string& cardName, const std::string& fallType);

    // The picture's size.
    const engine::Size& getContentSize() const override;
    // The approach sound, and on soil the hint of how to find heads.
    void update(float dt) override;

    // In the coordinates of the head's parent, the tile map; the picture is centred on it.
    engine::Vec2 getHeadCenterPos();
    // A second call while the head dissolves does nothing.
    void disappear();
    bool isDisappearing() const { return disappearing; }

    void leafBlownEffect(float dt);
    void createCardEffect();
    void fallCard(float dt);
    void cheakTip(float dt);

    int getCardId() const { return cardId; }
    TYPE getType() const { return type; }

protected:
    CatHead() = default;

private:
    MapLayer* mapLayer() const;
    void addEffect(const char* plist);

    int cardId = 0;
    std::string cardName;
    std::string fallType;
    TYPE type = TYPE_TREE;
    engine::Vec2 centerPos;
    engine::Sprite* headSprite = nullptr;
    bool disappearing = false;
};
