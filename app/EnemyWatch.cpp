/*
 * Keeps a numbered list of enemies and a list of their shots, and prints what changed since the
 * last report. The constructor takes in those present at the start; report then adds newcomers,
 * runs the tracer of each enemy's kind and compares hit points, list membership and gold with the
 * stored values, which it brings up to date. Entries are retained when added and released only in
 * the destructor, so numbers and pointers hold for the watch's whole life. The nameOf methods give
 * other code names from the same lists.
 */
#include "EnemyWatch.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "enemies/N00Cat.h"
#include "enemies/N01Egg.h"
#include "enemies/N02Phantom.h"
#include "enemies/N03Dragon.h"
#include "enemies/N04SmallTreeSpirit.h"
#include "enemies/N05BigTreeSpirit.h"
#include "enemies/N07FlyDragon.h"
#include "enemies/N08Stone.h"
#include "enemies/N09Rabbit.h"
#include "enemies/N10Roller.h"
#include "enemies/N11ThreeEye.h"
#include "enemies/N12Witch.h"
#include "enemies/N13Bat.h"
#include "enemies/N14Dog.h"
#include "enemies/N15Sorcerer.h"
#include "enemies/N16IceBird.h"
#include "enemies/N17Frog.h"
#include "enemies/N18BigDragon.h"
#include "enemies/N19Boss.h"
#include "enemies/Z01Chrysanthemum.h"
#include "stage/MapLayer.h"

// How the trace names one kind of enemy and follows what it does of its own: the tracer gets
// what it saw last frame as a mark (-1 at first) and returns what it sees now.
struct EnemyKind {
    // Tells whether the enemy is of this kind. It is null only in the fallback entry, which kindOf
    // returns without calling it.
    bool (*is)(const Enemy* enemy);
    const char* name;
    // Null for a kind with nothing of its own to follow; reportEnemy checks this before the call.
    int (*trace)(int frame, size_t number, const Enemy* enemy, int mark);
};

namespace {

// Differs from the 0 and 1 that the yes-or-no tracers return and from each state the final boss's
// table names, so whatever holds at first sight is still printed.
constexpr int kNotSeen = -1;

// The dynamic cast also accepts classes derived from Kind.
template <class Kind>
bool is(const Enemy* enemy) {
    return dynamic_cast<const Kind*>(enemy) != nullptr;
}

// The static cast relies on this tracer being reached only through the table row whose test has
// already found a bat; the other tracers rely on their rows in the same way. The mark is 1 while
// the bat splits, so marks of -1, 0, 1, 1 in turn print one line, at the first 1.
int traceBurst(int frame, size_t number, const Enemy* enemy, int mark) {
    const bool splitting = static_cast<const N13Bat*>(enemy)->isSplitting();
    if (splitting && mark != 1) {
        std::printf("%5d  enemy %zu (bat) bursts under a weak bullet\n", frame, number);
    }
    return splitting ? 1 : 0;
}

// The mark falls back to 0 when the spirit stops firing, so its next halt to shoot is printed
// again.
int traceFiring(int frame, size_t number, const Enemy* enemy, int mark) {
    const bool firing = static_cast<const N04SmallTreeSpirit*>(enemy)->getStatus() == N04SmallTreeSpirit::STATUS_FIRE;
    if (firing && mark != 1) {
        std::printf("%5d  enemy %zu (small tree spirit) stops to shoot\n", frame, number);
    }
    return firing ? 1 : 0;
}

int traceLantern(int frame, size_t number, const Enemy* enemy, int mark) {
    const bool hung = static_cast<const N02Phantom*>(enemy)->getLantern() != nullptr;
    if (hung && mark != 1) {
        std::printf("%5d  enemy %zu (phantom) hangs its lantern at (%.0f, %.0f)\n", frame, number,
                    enemy->getPositionX(), enemy->getPositionY());
    }
    return hung ? 1 : 0;
}

// The final boss's moves, by its state.
const char* const kMoves[] = {"waits",
                              "speaks its intro",
                              "fights",
                              "jumps back",
                              "opens its door and summons",
                              "teleports beside the hero",
                              "breathes fire",
                              "fans a gust",
                              "is beaten"};

// The status itself is the mark here. One outside the table prints nothing but is still
// remembered, so coming back from it to a named move is printed.
int traceBossMove(int frame, size_t number, const Enemy* enemy, int mark) {
    const int status = static_cast<const N19Boss*>(enemy)->getStatus();
    if (status != mark && status >= 0 && status < static_cast<int>(std::size(kMoves))) {
        std::printf("%5d  enemy %zu (final boss) %s\n", frame, number, kMoves[status]);
    }
    return status;
}

// kindOf takes the first row that matches, so a row for a derived class would have to stand before
// the row of its base class.
const EnemyKind kKinds[] = {
    {is<N09Rabbit>, "rabbit", nullptr},
    {is<N03Dragon>, "small dragon", nullptr},
    {is<Z01Chrysanthemum>, "flower", nullptr},
    {is<N01Egg>, "egg", nullptr},
    {is<N02Phantom>, "phantom", traceLantern},
    {is<N04SmallTreeSpirit>, "small tree spirit", traceFiring},
    {is<N05BigTreeSpirit>, "big tree spirit", nullptr},
    {is<N07FlyDragon>, "fly dragon", nullptr},
    {is<N13Bat>, "bat", traceBurst},
    {is<N16IceBird>, "ice bird", nullptr},
    {is<N15Sorcerer>, "sorcerer", nullptr},
    {is<N18BigDragon>, "big dragon", nullptr},
    {is<N19Boss>, "final boss", traceBossMove},
    {is<N00Cat>, "dark cat", nullptr},
    {is<N08Stone>, "stone golem", nullptr},
    {is<N10Roller>, "roller", nullptr},
    {is<N11ThreeEye>, "three-eye", nullptr},
    {is<N17Frog>, "frog", nullptr},
    {is<N12Witch>, "witch", nullptr},
    {is<N14Dog>, "dog", nullptr},
};
const EnemyKind kUnknownKind = {nullptr, "enemy", nullptr};

// The result points into a table that lives as long as the program, so entries can keep it without
// owning it.
const EnemyKind* kindOf(const Enemy* enemy) {
    for (const EnemyKind& kind : kKinds) {
        if (kind.is(enemy)) {
            return &kind;
        }
    }
    return &kUnknownKind;
}

}  // namespace

EnemyWatch::EnemyWatch(MapLayer* level) : _level(level), _gold(level->getGoldCount()) {
    for (Enemy* enemy : level->enemies) {
        watch(enemy);
        std::printf("enemy %zu: %s at (%.0f, %.0f), hp %d, gold %d\n", _watched.size(), _watched.back().kind->name,
                    enemy->getPositionX(), enemy->getPositionY(), enemy->hp, enemy->gold);
    }
    // Shots already in flight are stored with frame 0, which nameOf reads as having no known
    // firing frame; they are not printed as new ones.
    for (EnemyBullet* shot : level->enemyBullets) {
        shot->retain();
        _shots.push_back({shot, 0});
    }
}

EnemyWatch::~EnemyWatch() {
    for (const Watched& entry : _watched) {
        entry.enemy->release();
    }
    for (const Shot& entry : _shots) {
        entry.shot->release();
    }
}

const char* EnemyWatch::kindName(const Enemy* enemy) { return kindOf(enemy)->name; }

// The number is the place in the list plus one. Nothing is removed from the list, so a beaten
// enemy keeps its number and a later one cannot take it over.
std::string EnemyWatch::nameOf(const Enemy* enemy) const {
    for (size_t i = 0; i < _watched.size(); ++i) {
        if (_watched[i].enemy == enemy) {
            return "enemy " + std::to_string(i + 1) + " (" + _watched[i].kind->name + ")";
        }
    }
    return std::string("a ") + kindName(enemy);
}

std::string EnemyWatch::nameOf(const EnemyBullet* shot) const {
    const std::string name = "the enemy shot of tag " + std::to_string(shot->getTag());
    for (const Shot& entry : _shots) {
        if (entry.shot == shot && entry.frame > 0) {
            return name + " fired at frame " + std::to_string(entry.frame);
        }
    }
    return name;
}

// Newcomers and shots come first, so an enemy that joins in this frame has its number and its
// joining line before its tracer can print anything about it.
void EnemyWatch::report(int frame) {
    reportNewcomers(frame);
    reportShots(frame);
    for (size_t i = 0; i < _watched.size(); ++i) {
        reportEnemy(frame, i + 1, _watched[i]);
    }
    if (_level->getGoldCount() != _gold) {
        std::printf("%5d  gold +%d, level gold %d\n", frame, _level->getGoldCount() - _gold, _level->getGoldCount());
        _gold = _level->getGoldCount();
    }
}

void EnemyWatch::reportEnemy(int frame, size_t number, Watched& entry) {
    if (entry.kind->trace) {
        entry.mark = entry.kind->trace(frame, number, entry.enemy, entry.mark);
    }
    // The hit is compared before the list membership, so a last blow is printed ahead of the
    // enemy's leaving. An enemy that has left is still checked for hits and by its tracer.
    if (entry.enemy->hp != entry.hp) {
        std::printf("%5d  hit: enemy %zu (%s) hp %d -> %d\n", frame, number, entry.kind->name, entry.hp,
                    entry.enemy->hp);
        entry.hp = entry.enemy->hp;
    }
    if (entry.listed && !_level->enemies.contains(entry.enemy)) {
        entry.listed = false;
        std::printf("%5d  enemy %zu (%s) leaves the fight\n", frame, number, entry.kind->name);
    }
}

// Stores the present hit points as the base for the next comparison, so a newcomer's first report
// shows no hit for damage taken before it was seen.
void EnemyWatch::watch(Enemy* enemy) {
    enemy->retain();
    _watched.push_back({enemy, kindOf(enemy), enemy->hp, true, kNotSeen});
}

bool EnemyWatch::isWatched(const Enemy* enemy) const {
    return std::any_of(_watched.begin(), _watched.end(),
                       [enemy](const Watched& entry) { return entry.enemy == enemy; });
}

void EnemyWatch::reportNewcomers(int frame) {
    for (Enemy* enemy : _level->enemies) {
        if (!isWatched(enemy)) {
            watch(enemy);
            std::printf("%5d  enemy %zu: %s joins at (%.0f, %.0f), hp %d\n", frame, _watched.size(),
                        _watched.back().kind->name, enemy->getPositionX(), enemy->getPositionY(), enemy->hp);
        }
    }
}

// Each shot is held once seen, so a later shot never takes its place in memory.
void EnemyWatch::reportShots(int frame) {
    for (EnemyBullet* shot : _level->enemyBullets) {
        const bool seen =
            std::any_of(_shots.begin(), _shots.end(), [shot](const Shot& entry) { return entry.shot == shot; });
        if (seen) {
            continue;
        }
        shot->retain();
        _shots.push_back({shot, frame});
        std::printf("%5d  enemy shot of tag %d at (%.0f, %.0f), damage %d\n", frame, shot->getTag(),
                    shot->getPositionX(), shot->getPositionY(), shot->getEnemyBulletDamage());
    }
}
