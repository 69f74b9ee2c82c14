#pragma once

#include "base/Value.h"
#include "scene/Node.h"

class MapLayer;

// One group of moving platforms: it builds its platforms from the tile map's objects and moves
// them while the hero stands inside the group's range. It stands at the tile map's origin, so
// its platforms' positions are map positions.
class MoveFloorInfo : public engine::Node {
public:
    static MoveFloorInfo* create(MapLayer* level, const engine::ValueVector& objects, int groupId, float fromX,
                                 float toX);
    virtual bool init(MapLayer* level, const engine::ValueVector& objects, int groupId, float fromX, float toX);

    void update(float dt) override;

protected:
    MoveFloorInfo() = default;

private:
    void addFloor(MapLayer* level, const engine::ValueMap& object);

    int groupId = 0;
    float fromX = 0;
    float toX = 0;
    MapLayer* level = nullptr;
};
