#pragma once

#include <cstddef>
#include <memory>

class Cat;
class Enemy;
class HudPlayer;
class MapLayer;
class ScriptedStroke;

// The player's way with the level's boss: from a given frame on, it stops once the boss is
// within its reach and draws bullet lines aimed at the middle of it, one after another, until the
// boss is beaten; then it walks on. The trace shows the stop, the fire columns the boss breathes,
// its defeat and its leaving the map.
class BossFight {
public:
    // Which enemy of the level is the boss, and when the player stops for it.
    struct Foe {
        bool (*isBoss)(const Enemy* enemy);
        bool (*isInReach)(const Enemy* boss, const Cat* hero);
    };
    // The bosses that wait at the end of their level; the dark cat, which fights only once it has
    // called its stones, from as far as its walks take it.
    static const Foe kWaitingBoss;
    static const Foe kDarkCat;

    BossFight(MapLayer* level, int fromFrame, const Foe& foe);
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
    Foe _foe;
    // Held, so that a boss that has left the level can still be asked where it is.
    Enemy* _boss = nullptr;
    bool _fighting = false;
    bool _beaten = false;
    bool _gone = false;
    size_t _fireColumns = 0;
    std::unique_ptr<ScriptedStroke> _stroke;
};
