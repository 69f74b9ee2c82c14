#pragma once

#include <string>

#include "base/Rect.h"
#include "base/Vec2.h"
#include "hero/Cat.h"
#include "nodes/Sprite.h"

class MapLayer;

// The four-bell tree, rung in its order by the hero's bullets to grow its vine on a bridge
// site; 180 s after the first bell the vine grows anyway.
class MusicTree : public engine::Sprite {
public:
    static constexpr int kBellCount = 4;

    static MusicTree* create(const std::string& musicOrder, int bridgeIndex);
    virtual bool init(const std::string& musicOrder, int bridgeIndex);

    void update(float dt) override;

    // In the tile map's space, for the bullets that fly there.
    engine::Rect getBellBoundingBox(engine::Sprite* bell) const;
    void bellRotate(engine::Sprite* bell, Cat::DIR dir);
    void compareMusicOrder(engine::Sprite* bell);
    void playMusicEffect(int bell);
    // Picks the ends so that the vine grows toward the hero's facing; false once it stands.
    bool canGrowCane();
    void growCane();
    void growCaneUpdate(float dt);
    void treeDisappear();

    engine::Sprite* getBell(int number) const;
    const std::string& getTyped() const { return typed; }
    const engine::Vec2& getStart() const { return start; }
    const engine::Vec2& getEnd() const { return end; }
    int getDir() const { return dir; }

protected:
    MusicTree() = default;

private:
    bool placeBells();
    void ringBellsWithBullets(Cat* hero);
    void dropMoonCard();
    MapLayer* mapLayer() const;

    engine::Sprite* bells[kBellCount] = {};
    std::string typed;
    std::string order;
    engine::Vec2 start;
    engine::Vec2 end;
    int dir = 0;
    int bridgeIndex = 0;
};
