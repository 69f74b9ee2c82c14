#pragma once

#include "base/Value.h"
#include "nodes/Sprite.h"

// The base of every enemy of a level: a child of the level's tile map and an entry of the
// level's enemy list.
class Enemy : public engine::Sprite {
public:
    // From one object of the tile map's group "objects"; null for anything but a known kind.
    static Enemy* create(const engine::ValueMap& object);

    // Driven by the level loop alone, once a frame each; an enemy may leave the list in either.
    virtual void move(float dt);
    // Against the hero and the hero's shots.
    virtual void collision(engine::Node* cat);
    // Once true, the level drops the enemy when it falls far behind.
    bool getCatTouch() const { return catTouch; }

    // Into the level's gold, shown on the HUD at once.
    void catGainEnemyGold(int reward);
    // A speech bubble of the line over the enemy's head; kinds 0 to 4 are the speakers' own,
    // any other kind a common one.
    void speak(int speakerKind, int textId);

    // Paid when the enemy is beaten.
    int gold = 0;

protected:
    Enemy() = default;

    // Out of the level's enemy list and off the tile map.
    void leaveLevel();

    bool catTouch = false;
};
