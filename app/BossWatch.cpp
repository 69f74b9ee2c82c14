#include "BossWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "enemies/Enemy.h"
#include "enemies/N08Stone.h"
#include "enemies/N12Witch.h"
#include "enemies/N17Frog.h"
#include "hero/MagicCard.h"
#include "hud/DialogLabel.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

// The bosses' states by number, as the trace names them.
const char* const kGolemStates[] = {"waiting", "speaking", "asleep",   "stirring", "standing",
                                    "walking", "crashing", "slamming", "dead"};
const char* const kWitchStates[] = {"waiting",   "introducing herself", "standing", "walking",
                                    "summoning", "volleying",           "beaten"};

struct CardName {
    const char* frame;
    const char* spell;
};
const CardName kCardNames[] = {{"m1000.png", "seed"}, {"m1001.png", "star"},      {"m1003.png", "door"},
                               {"m1005.png", "moon"}, {"m1002.png", "hourglass"}, {"m1006.png", "lightning"},
                               {"m1004.png", "stone"}};

constexpr int kRingShots = 8;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRingStepDegrees = -45;
constexpr float kFullTurn = 360;

// In [0, 360).
float normalDegrees(float degrees) {
    const float turned = std::fmod(degrees, kFullTurn);
    return turned < 0 ? turned + kFullTurn : turned;
}

template <size_t N>
const char* stateName(const char* const (&names)[N], int status) {
    return status >= 0 && static_cast<size_t>(status) < N ? names[status] : "in an unknown state";
}

// The boss's state, its name and the name of its state; false for an enemy that is not followed.
bool describe(const Enemy* enemy, int* status, const char** name, const char** state) {
    if (const auto* golem = dynamic_cast<const N08Stone*>(enemy)) {
        *status = golem->getStatus();
        *name = "golem";
        *state = stateName(kGolemStates, *status);
        return true;
    }
    if (const auto* witch = dynamic_cast<const N12Witch*>(enemy)) {
        *status = witch->getStatus();
        *name = "witch";
        *state = stateName(kWitchStates, *status);
        return true;
    }
    return false;
}

const DialogLabel* bubbleOf(const Enemy* enemy) {
    for (const engine::Node* child : enemy->getChildren()) {
        if (const auto* bubble = dynamic_cast<const DialogLabel*>(child)) {
            return bubble;
        }
    }
    return nullptr;
}

const char* spellOf(const MagicCard* card) {
    for (const engine::Node* child : card->getChildren()) {
        const auto* picture = dynamic_cast<const engine::Sprite*>(child);
        for (const CardName& name : kCardNames) {
            if (picture && picture->getSpriteFrameName() == name.frame) {
                return name.spell;
            }
        }
    }
    return "unknown";
}

bool isResting(const MagicCard* card) {
    const engine::PhysicsBody* body = card->getPhysicsBody();
    return body && !body->getWorld();
}

}  // namespace

BossWatch::BossWatch(MapLayer* mapLayer) : level(mapLayer) { watchNewcomers(); }

BossWatch::~BossWatch() {
    for (const Boss& boss : bosses) {
        boss.enemy->release();
    }
    for (const Frog& frog : frogs) {
        frog.frog->release();
    }
    for (const Card& card : cards) {
        card.card->release();
    }
}

void BossWatch::step(int frame) {
    watchNewcomers();
    for (Boss& boss : bosses) {
        traceBoss(frame, boss);
    }
    for (Frog& frog : frogs) {
        traceFrog(frame, frog);
    }
    watchNewCards(frame);
    for (Card& card : cards) {
        traceCard(frame, card);
    }
}

// Held once seen, so that a boss that has left the level can still be read.
void BossWatch::watchNewcomers() {
    for (Enemy* enemy : level->enemies) {
        int status = 0;
        const char* name = nullptr;
        const char* state = nullptr;
        if (describe(enemy, &status, &name, &state)) {
            const bool seen =
                std::any_of(bosses.begin(), bosses.end(), [enemy](const Boss& boss) { return boss.enemy == enemy; });
            if (!seen) {
                enemy->retain();
                bosses.push_back({enemy, -1, nullptr, true});
            }
        } else if (auto* frog = dynamic_cast<N17Frog*>(enemy)) {
            const bool seen =
                std::any_of(frogs.begin(), frogs.end(), [frog](const Frog& known) { return known.frog == frog; });
            if (!seen) {
                frog->retain();
                frogs.push_back({frog, frog->getShotCount(), frog->getShotAngle()});
            }
        }
    }
}

void BossWatch::traceBoss(int frame, Boss& boss) {
    int status = 0;
    const char* name = nullptr;
    const char* state = nullptr;
    describe(boss.enemy, &status, &name, &state);
    if (status != boss.status) {
        boss.status = status;
        std::printf("%5d  %s %s at (%.0f, %.0f)\n", frame, name, state, boss.enemy->getPositionX(),
                    boss.enemy->getPositionY());
    }
    const DialogLabel* bubble = bubbleOf(boss.enemy);
    if (bubble && bubble != boss.bubble) {
        std::printf("%5d  %s says line %d\n", frame, name, bubble->getTextId());
    }
    boss.bubble = bubble;
    if (boss.onMap && !boss.enemy->getParent()) {
        std::printf("%5d  %s is gone from the map\n", frame, name);
    }
    boss.onMap = boss.enemy->getParent() != nullptr;
}

// The ring's counter starts again once its last shot is out.
void BossWatch::traceFrog(int frame, Frog& frog) {
    const int count = frog.frog->getShotCount();
    if (count == frog.shotCount) {
        return;
    }
    const int shot = count == 0 ? kRingShots : count;
    const float degrees = count == 0 ? frog.shotAngle * kDegreesPerRadian + kRingStepDegrees
                                     : frog.frog->getShotAngle() * kDegreesPerRadian;
    std::printf("%5d  frog shot %d of its ring at %.0f degrees%s\n", frame, shot, normalDegrees(degrees),
                shot == kRingShots ? ": the ring of 8 shots is complete" : "");
    frog.shotCount = count;
    frog.shotAngle = frog.frog->getShotAngle();
}

void BossWatch::watchNewCards(int frame) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        auto* card = dynamic_cast<MagicCard*>(child);
        if (!card ||
            std::any_of(cards.begin(), cards.end(), [card](const Card& known) { return known.card == card; })) {
            continue;
        }
        card->retain();
        cards.push_back({card, false});
        std::printf("%5d  %s card drops at (%.0f, %.0f)\n", frame, spellOf(card), card->getPositionX(),
                    card->getPositionY());
    }
}

void BossWatch::traceCard(int frame, Card& card) {
    if (!card.resting && isResting(card.card)) {
        card.resting = true;
        std::printf("%5d  %s card rests at (%.0f, %.0f)\n", frame, spellOf(card.card), card.card->getPositionX(),
                    card.card->getPositionY());
    }
}
