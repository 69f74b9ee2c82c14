#pragma once

#include <string>
#include <vector>

class EnemyWatch;
class MapLayer;

// Follows the hero's hit points and lives in the trace, each change with its cause: the enemy,
// the enemy shot, the fire column, the wave or the thorn ceiling that touched the hero as it
// was hurt (the one whose damage matches the loss first), a fall out of the map, or the return
// of a new life.
class HeroWatch {
public:
    HeroWatch(MapLayer* level, const EnemyWatch& enemies);

    // Before the frame's step: what touches the hero.
    void observe();
    // After the frame's step and the enemies' report.
    void step(int frame);
    // The trace's name of a state of the hero.
    static const char* stateName(int status);

private:
    // Something that touches the hero and may hurt it; damage 0 when the trace cannot read it.
    // The source is only compared, never read: it may be gone by the time it is.
    struct Hazard {
        const void* source;
        std::string name;
        int damage;
    };

    std::vector<Hazard> touching() const;
    std::string causeOfLoss(int loss, bool ranOut) const;
    void traceLives(int frame);
    void traceHp(int frame);

    MapLayer* _level;
    const EnemyWatch& _enemies;
    std::vector<Hazard> _before;
    int _hp;
    int _lives;
    bool _wasFallingOut;
};
