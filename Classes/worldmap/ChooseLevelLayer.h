#pragma once

#include <set>

#include "base/Vector.h"
#include "scene/Layer.h"
#include "worldmap/LevelSprite.h"

class ChooseLevelLayer : public engine::Layer {
public:
    static ChooseLevelLayer* create(int mode, int mapId);
    virtual bool init(int mode, int mapId);

    // Shows the map lit, as the stroke over its candle does.
    void light();
    bool isLit() const { return lit; }
    int getMode() const { return mode; }
    int getMapId() const { return mapId; }
    // The marker that offers a level's walkthrough for sale.
    void setBuyNodeVisible(int levelId, bool visible);
    bool isBuyNodeVisible(int levelId) const;

    // In level order; exactly the buttons on screen, read by the touch manager at each touch's begin.
    engine::Vector<LevelSprite*> levelSprites;

protected:
    ChooseLevelLayer() = default;

private:
    int mode = 0;
    int mapId = 0;
    bool lit = false;
    std::set<int> soldLevels;
};
