#pragma once

#include "base/Rect.h"
#include "base/Value.h"
#include "scene/Node.h"

namespace engine {
class Action;
class TileLayer;
}  // namespace engine

class Cat;
class MapLayer;

// The falling thorn ceiling of a level: the "thorn" tile layer and this node fall and rise
// together while the hero walks under them. The node carries the ceiling's solid blocks and
// thorn boxes; a thorn costs the hero hit points once per contact.
class Thorn : public engine::Node {
public:
    static Thorn* create(engine::ValueVector& objects, engine::TileLayer* thorn, MapLayer* level);
    virtual bool init(engine::ValueVector& objects, engine::TileLayer* thorn, MapLayer* level);

    // The cycle and the contact test.
    void update(float dt) override;

    // True while the ceiling rests at its lowest point.
    bool isArriveButtom() const { return resting; }
    bool isActive() const { return active; }
    float getStartX() const { return startX; }
    float getEndX() const { return endX; }

protected:
    Thorn() = default;

    bool resting = false;

private:
    void addBox(const engine::ValueMap& object, bool isThorn);
    void runCycle();
    void stopCycle();
    void touchThorns(Cat* hero);
    engine::Rect boxOnMap(const engine::Node* box) const;
    engine::Action* cycle();

    float startX = 0;
    float endX = 0;
    engine::TileLayer* layer = nullptr;
    bool active = false;
    bool touching = false;
    int damage = 50;
    // The ceiling is a child of this level's tile map, so the level outlives it.
    MapLayer* level = nullptr;
};
