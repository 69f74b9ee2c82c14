#pragma once

#include <string>

#include "base/Vector.h"
#include "scene/Layer.h"

namespace engine {
class PhysicsWorld;
class Sprite;
class TileMap;
}  // namespace engine

class Cat;

class MapLayer : public engine::Layer {
public:
    static MapLayer* create(int mapId, int levelId, const std::string& tmxPath, engine::PhysicsWorld* world);
    virtual bool init(int mapId, int levelId, const std::string& tmxPath, engine::PhysicsWorld* world);

    engine::TileMap* getMap() const { return map; }
    Cat* getCat() const { return cat; }
    void addCat();

    int mapId = 0;
    int levelId = 0;
    // Nodes that stop walking bodies: placed floors and the hero's stones.
    engine::Vector<engine::Node*> blocks;
    // Puzzle stones and music boxes, the things a tap acts on.
    engine::Vector<engine::Sprite*> clickItems;

protected:
    MapLayer() = default;

private:
    engine::TileMap* map = nullptr;
    Cat* cat = nullptr;
    engine::PhysicsWorld* physicsWorld = nullptr;
};
