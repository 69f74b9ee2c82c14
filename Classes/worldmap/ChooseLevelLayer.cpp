#include "worldmap/ChooseLevelLayer.h"

ChooseLevelLayer* ChooseLevelLayer::create(int levelMode, int map) {
    auto* layer = new ChooseLevelLayer();
    if (layer->init(levelMode, map)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ChooseLevelLayer::init(int levelMode, int map) {
    if (!Layer::init()) {
        return false;
    }
    mode = levelMode;
    mapId = map;
    return true;
}

void ChooseLevelLayer::light() { lit = true; }

void ChooseLevelLayer::setBuyNodeVisible(int levelId, bool visible) {
    if (visible) {
        soldLevels.erase(levelId);
    } else {
        soldLevels.insert(levelId);
    }
}

bool ChooseLevelLayer::isBuyNodeVisible(int levelId) const { return soldLevels.count(levelId) == 0; }
