#pragma once

#include <cstddef>
#include <vector>

class MapLayer;
class N05BigTreeSpirit;

namespace engine {
class Node;
}  // namespace engine

// Follows the level's big tree spirit in the trace: each line it speaks, each attack it starts
// and each wave it raises, its defeat and its fade-out; and what its fight does to the hero:
// each enemy shot that bursts, each cage and each change of the hero's hit points.
class BossWatch {
public:
    explicit BossWatch(MapLayer* level);
    ~BossWatch();
    BossWatch(const BossWatch&) = delete;
    BossWatch& operator=(const BossWatch&) = delete;

    void step(int frame);

private:
    void stepSpirit(int frame);
    void stepSpeech(int frame);
    void stepBursts(int frame);
    void stepHero(int frame);

    MapLayer* level;
    // Held, so that it can still be read once it has left the map.
    N05BigTreeSpirit* spirit = nullptr;
    int status = 0;
    int spokenText = 0;
    std::size_t waves = 0;
    bool gone = false;
    // Held once seen, so that a later burst never takes the place of one in memory.
    std::vector<engine::Node*> bursts;
    bool caged = false;
    int hp = 0;
};
