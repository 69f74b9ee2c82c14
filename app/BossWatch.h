#pragma once

#include <vector>

#include "base/Vec2.h"

class DialogLabel;
class Enemy;
class MagicCard;
class MapLayer;
class N17Frog;

// Follows, in the trace, what the level's bosses and frogs do beyond their hit points: each
// change of the stone golem's and the witch's state, each line a boss speaks, a boss leaving the
// map, each shot of a frog's ring and the ring's end, and each spell card that drops and where
// it comes to rest.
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
        int status;
        const DialogLabel* bubble;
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
    void traceFrog(int frame, Frog& frog);
    void watchNewCards(int frame);
    void traceCard(int frame, Card& card);

    MapLayer* level;
    std::vector<Boss> bosses;
    std::vector<Frog> frogs;
    std::vector<Card> cards;
};
