#pragma once

#include "base/Vec2.h"
#include "nodes/Sprite.h"

// What the seed spell plants: it flies to the end of an ungrown bridge near the hero, on the
// side it was drawn, and grows a vine from there, or else fades.
class Seed : public engine::Sprite {
public:
    static Seed* create();
    bool init() override;

    void move(float dt);
    // Picks the first bridge end in the hero's reach on the seed's side; true when its bridge
    // has not grown.
    bool canGrowCane();
    void growCane();

    const engine::Vec2& getStart() const { return start; }
    const engine::Vec2& getEnd() const { return end; }
    int getDir() const { return dir; }
    int getIndex() const { return index; }

protected:
    Seed() = default;

private:
    engine::Vec2 start;
    engine::Vec2 end;
    int dir = 0;
    int index = 0;
};
