#pragma once

#include "base/Vec2.h"
#include "scene/Layer.h"

namespace engine {
class TileMap;
}  // namespace engine

class MapLayer;

// The level's spell-drawing layer. A wide stroke fires the hero's bullet; a recognised figure
// casts its spell while the hero's arms are free. Every spell object goes on the tile map, so
// it scrolls with the level.
class MagicTouchLayer : public engine::Layer {
public:
    static MagicTouchLayer* create();
    bool init() override;

    void clickCallback(int kind, engine::Vec2 point);
    // Window coordinates; the bounds are those of the points recorded while the finger moved.
    void gestureCallback(int kind, engine::Vec2 begin, engine::Vec2 end, float minX, float maxX, float minY,
                         float maxY);

    // The box operations take the drawing's bounds cut to whole pixels.
    void createNormalBullet(int kind, engine::Vec2 begin, engine::Vec2 end);
    void removeNormalBullet(engine::Node* bullet);
    void drawSeed(int maxX, int minX, int maxY, int minY);
    void drawCatHead(engine::Vec2 begin);
    void drawStar(int maxX, int minX, int maxY, int minY);
    void starTip(float dt);
    void drawDoor(int maxX, int minX, int maxY, int minY);
    void createDoor(engine::Node* holder, int index, engine::Vec2 left, engine::Vec2 right);
    void drawStone(int maxX, int minX, int maxY, int minY);
    void fallStone(float dt);
    void drawHourGlass();
    void drawMoon(int maxX, int minX, int maxY, int minY);
    void createGuilder(engine::Node* particle);
    void drawLightning(int kind, engine::Vec2 begin, engine::Vec2 end);
    void removeLightningBullet(engine::Node* bolt);

    // Where the announced stone will fall, in the tile map.
    engine::Vec2 stonePos;
    // Each tutorial hint waits for the first success of its spell.
    bool isBulletGuide = false;
    bool isSeedGuide = false;
    bool isStarGuide = false;
    bool isCatHeadGuide = false;

protected:
    MagicTouchLayer() = default;

private:
    // Null unless the level has its hero and tile map.
    MapLayer* mapLayer() const;
    static engine::Vec2 drawingCentre(const engine::TileMap* map, int maxX, int minX, int maxY, int minY);
    bool isStonePlaceFree(const MapLayer* level, const engine::Vec2& centre) const;
    void dropOldestStone(MapLayer* level);
    void removeStandingDoors(MapLayer* level);
    void completeGuide(bool& guide, int tip, engine::Node* hintParent, int hintTag);
};
