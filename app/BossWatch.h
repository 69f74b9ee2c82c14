#pragma once

#include <cstddef>
#include <vector>

struct BossKind;
class DialogLabel;
class Enemy;
class MagicCard;
class MapLayer;
class N17Frog;

namespace engine {
class Node;
}  // namespace engine

// Follows, in the trace, what the level's bosses and frogs do beyond their hit points: each
// change of the stone golem's, the witch's and the big tree spirit's state, each line a boss
// speaks, each wave the spirit raises, a boss leaving the map, each shot of a frog's ring and
// the ring's end, and each spell card that drops and where it comes to rest; and, while a boss
// is followed, what its fight does around the hero: each enemy shot that bursts and each cage.
class BossWatch {
public:
    explicit BossWatch(MapLayer* level);
    ~BossWatch();
    BossWatch(const BossWatch&) = delete;
    BossWatch& operator=(const BossWatch&) = delete;

    // After the frame's step.
    void step(int frame);

private:
    struct Boss {
        Enemy* enemy;
        const BossKind* kind;
        int status;
        const DialogLabel* bubble;
        int textId;
        std::size_t waves;
        bool onMap;
    };
    struct Frog {
        N17Frog* frog;
        int shotCount;
        float shotAngle;
    };
    struct Card {
        MagicCard* card;
        bool resting;
    };

    void watchNewcomers();
    void traceBoss(int frame, Boss& boss);
    static void traceSpeech(int frame, Boss& boss);
    static void traceWaves(int frame, Boss& boss);
    void traceFrog(int frame, Frog& frog);
    void watchNewCards(int frame);
    void traceCard(int frame, Card& card);
    void traceBursts(int frame);
    void traceCage(int frame);

    MapLayer* level;
    std::vector<Boss> bosses;
    std::vector<Frog> frogs;
    std::vector<Card> cards;
    // Held once seen, so that a later burst never takes the place of one in memory.
    std::vector<engine::Node*> bursts;
    bool caged = false;
};
