#pragma once

#include <cstddef>
#include <memory>

class Enemy;
class HudPlayer;
class MapLayer;
class ScriptedStroke;

// The player's way with the level's boss: from a given frame on, it stops once the boss stands
// within reach ahead and draws bullet lines at it, one after another, until the boss is beaten;
// then it walks on. The trace shows the stop, the fire columns the boss breathes, its defeat and
// its leaving the map.
class BossFight {
public:
    BossFight(MapLayer* level, int fromFrame);
    ~BossFight();
    BossFight(const BossFight&) = delete;
    BossFight& operator=(const BossFight&) = delete;

    // Before the frame's step.
    void step(int frame, HudPlayer& player);

private:
    Enemy* findBoss() const;
    void fire();
    void traceFireColumns(int frame);

    MapLayer* _level;
    int _fromFrame;
    // Held, so that a boss that has left the level can still be asked where it is.
    Enemy* _boss = nullptr;
    bool _fighting = false;
    bool _beaten = false;
    bool _gone = false;
    size_t _fireColumns = 0;
    std::unique_ptr<ScriptedStroke> _stroke;
};
