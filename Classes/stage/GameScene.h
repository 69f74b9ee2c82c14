#pragma once

#include <string>

#include "scene/Scene.h"

// The scene of one level: its physics world and the level's six layers, each under a tag
// equal to its z-order, through which the layers and overlays find one another.
class GameScene : public engine::Scene {
public:
    enum LAYER_TAG {
        TAG_GROUND = 1,
        TAG_MAP = 2,
        TAG_MAGIC_TOUCH = 3,
        TAG_NORMAL_TOUCH = 4,
        TAG_CLICK = 5,
        TAG_UI = 6,
        TAG_RESULT = 8,
    };

    static GameScene* create(int mapId, int levelId);
    virtual bool init(int mapId, int levelId);
    ~GameScene() override;

    // The level's tile-map file, inside the folder of the map's world.
    static std::string tileMapPath(int mapId, int levelId);

    int getMapId() const { return mapId; }
    int getLevelId() const { return levelId; }

    void updateStart(float dt);
    void update(float dt) override;
    void removeMapRes();

protected:
    GameScene() = default;

private:
    void addLayers();
    void addLayer(engine::Node* layer, int tag);

    int mapId = 0;
    int levelId = 0;
};
