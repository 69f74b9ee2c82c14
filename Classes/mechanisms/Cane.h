#pragma once

#include <string>

#include "base/Size.h"
#include "base/Vec2.h"
#include "nodes/ProgressTimer.h"

namespace engine {
class ParticleSystem;
class Sprite;
class TileMap;
}  // namespace engine

class MapLayer;

// A vine bridge between the two ends of a bridge site, uncovered from its start end. The
// picture is drawn once into one texture; the hero walks on a separate edge segment.
class Cane : public engine::ProgressTimer {
public:
    static Cane* create(const std::string& type, int index, const engine::Vec2& start, const engine::Vec2& end,
                        int dir);
    // Grows a bridge of the site into the level's tile map and marks the site grown; null
    // (logged) when the site is not one of the level's or the bridge cannot be made.
    static Cane* grow(MapLayer* level, const std::string& type, int index, const engine::Vec2& start,
                      const engine::Vec2& end, int dir);
    virtual bool init(const std::string& type, int index, const engine::Vec2& start, const engine::Vec2& end, int dir);

    const engine::Size& getContentSize() const override { return stripSize; }
    void update(float dt) override;

    // From the midpoint its creator gave it to where its uncovered part begins at the start.
    void adjustPosition();
    void getEffect(engine::ParticleSystem* first, engine::ParticleSystem* second);
    void getPhySprite(engine::Sprite* support);
    void remove();

    const std::string& getCaneType() const { return type; }
    int getCount() const { return count; }
    int getIndex() const { return index; }
    int getDir() const { return dir; }
    float getAngle() const { return angle; }
    float getLength() const { return length; }
    const engine::Vec2& getStart() const { return start; }
    const engine::Vec2& getEnd() const { return end; }
    engine::Sprite* getSupport() const { return phySprite; }
    // The share of the picture uncovered once grown, and the time the growth takes.
    int grownPercent() const;
    float growSeconds() const;

protected:
    Cane() = default;

private:
    engine::Sprite* renderStrip() const;
    bool isFarOffScreen() const;
    void clearSite();
    void startGrowth(engine::TileMap* map);
    engine::Sprite* addSupport(engine::TileMap* map);

    std::string type;
    int count = 0;
    engine::Vec2 start;
    engine::Vec2 end;
    int dir = 0;
    float angle = 0;
    float length = 0;
    int index = 0;
    bool removing = false;
    engine::ParticleSystem* startEffect = nullptr;
    engine::ParticleSystem* endEffect = nullptr;
    engine::Sprite* phySprite = nullptr;
    engine::Size stripSize;
};
