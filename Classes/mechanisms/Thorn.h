#pragma once

#include "base/Value.h"
#include "scene/Node.h"

namespace engine {
class TileLayer;
}  // namespace engine

class MapLayer;

// The falling thorn ceiling of a level.
class Thorn : public engine::Node {
public:
    static Thorn* create(engine::ValueVector& objects, engine::TileLayer* thorn, MapLayer* level);
    virtual bool init(engine::ValueVector& objects, engine::TileLayer* thorn, MapLayer* level);

    // True while the ceiling rests at its lowest point.
    bool isArriveButtom() const { return arriveButtom; }

protected:
    Thorn() = default;

    bool arriveButtom = false;
};
