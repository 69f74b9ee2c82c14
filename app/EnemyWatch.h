#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Enemy;
class EnemyBullet;
class MapLayer;
struct EnemyKind;

// The level's enemies from its start and those that join it later (split, hatched or summoned),
// held until the run ends so that a beaten one can still be read; each frame reports the hits
// they took, what each kind does of its own (from one table of kinds: the bats that burst, the
// small tree spirits that stop to shoot, the phantoms' lanterns, the final boss's moves), those
// that left the level, the enemy shots fired and the gold paid.
class EnemyWatch {
public:
    explicit EnemyWatch(MapLayer* level);
    ~EnemyWatch();
    EnemyWatch(const EnemyWatch&) = delete;
    EnemyWatch& operator=(const EnemyWatch&) = delete;

    // After the frame's step.
    void report(int frame);
    // As the trace names it: "enemy 3 (rabbit)", or "a rabbit" before it is reported.
    std::string nameOf(const Enemy* enemy) const;
    // "the enemy shot of tag 10 fired at frame 312", or without its frame before it is reported.
    std::string nameOf(const EnemyBullet* shot) const;
    // The trace's name of the enemy's kind.
    static const char* kindName(const Enemy* enemy);

private:
    struct Watched {
        Enemy* enemy;
        const EnemyKind* kind;
        int hp;
        bool listed;
        // What the kind's own tracer last saw.
        int mark;
    };
    struct Shot {
        EnemyBullet* shot;
        int frame;
    };

    void watch(Enemy* enemy);
    bool isWatched(const Enemy* enemy) const;
    void reportNewcomers(int frame);
    void reportShots(int frame);
    void reportEnemy(int frame, size_t number, Watched& entry);

    MapLayer* _level;
    int _gold;
    std::vector<Watched> _watched;
    std::vector<Shot> _shots;
};
