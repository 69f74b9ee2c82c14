/*
 * Prints what bosses, frogs, cards, shot bursts and the hero's cage do, by comparing the level at
 * each step() with what the step before stored. Whatever is followed is retained when first seen
 * and released only in the destructor, so it can be known again by its pointer and read after it
 * has left the level. The constructor already collects the enemies present, without printing; a
 * boss's first state appears at the first step(). Bursts and the cage are traced only once a boss
 * has been seen.
 */
#include "BossWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "enemies/N05BigTreeSpirit.h"
#include "enemies/N08Stone.h"
#include "enemies/N12Witch.h"
#include "enemies/N17Frog.h"
#include "hero/Cat.h"
#include "hero/MagicCard.h"
#include "hud/DialogLabel.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

// How the trace names one kind of boss: what it is, its states by number, how it speaks and
// how it leaves the map.
struct BossKind {
    // Gives kNotThisKind for an enemy of another class, otherwise the number that indexes states.
    int (*statusOf)(const Enemy* enemy);
    const char* name;
    const char* const* states;
    std::size_t stateCount;
    const char* speaks;
    const char* leaves;
};

namespace {

constexpr int kNotThisKind = -1;
// Differs from every state number of 0 or more, so a boss's first state counts as a change and is
// printed.
constexpr int kNoStatusYet = -1;

// One instance for each boss class gives the table a plain function pointer, and the cast doubles
// as the test for the class.
template <class Kind>
int statusOf(const Enemy* enemy) {
    const auto* boss = dynamic_cast<const Kind*>(enemy);
    return boss ? static_cast<int>(boss->getStatus()) : kNotThisKind;
}

// The entries of the state tables stand in the order of the status numbers, so a state added to a
// boss needs its name at the same place here.
const char* const kGolemStates[] = {"waiting", "speaking", "asleep",   "stirring", "standing",
                                    "walking", "crashing", "slamming", "dead"};
const char* const kWitchStates[] = {"waiting",   "introducing herself", "standing", "walking",
                                    "summoning", "volleying",           "beaten"};
const char* const kSpiritStates[] = {"waits off the screen", "waits for the hero to introduce itself",
                                     "stands to fight",      "raises its hand to summon",
                                     "slams the ground",     "is beaten"};

const BossKind kBossKinds[] = {
    {statusOf<N08Stone>, "golem", kGolemStates, std::size(kGolemStates), "says line", "is gone from the map"},
    {statusOf<N12Witch>, "witch", kWitchStates, std::size(kWitchStates), "says line", "is gone from the map"},
    {statusOf<N05BigTreeSpirit>, "big tree spirit", kSpiritStates, std::size(kSpiritStates), "speaks text",
     "has faded out"},
};

// The tag of the burst that an enemy shot leaves where it ends.
constexpr int kShotBurstTag = 34;

struct CardName {
    const char* frame;
    const char* spell;
};
const CardName kCardNames[] = {{"m1000.png", "seed"}, {"m1001.png", "star"},      {"m1003.png", "door"},
                               {"m1005.png", "moon"}, {"m1002.png", "hourglass"}, {"m1006.png", "lightning"},
                               {"m1004.png", "stone"}};

constexpr int kRingShots = 8;
constexpr float kDegreesPerRadian = 57.29578f;
// Eight shots 45 degrees apart make the full turn of 360; the minus sign is the direction in which
// the angle runs.
constexpr float kRingStepDegrees = -45;
constexpr float kFullTurn = 360;

// In [0, 360).
float normalDegrees(float degrees) {
    // fmod keeps the sign of its first argument, so -45 stays -45 and needs a turn added to become
    // 315, while 405 becomes 45 at once.
    const float turned = std::fmod(degrees, kFullTurn);
    return turned < 0 ? turned + kFullTurn : turned;
}

// Null for an enemy that is not followed.
const BossKind* kindOf(const Enemy* enemy) {
    for (const BossKind& kind : kBossKinds) {
        if (kind.statusOf(enemy) != kNotThisKind) {
            return &kind;
        }
    }
    return nullptr;
}

const char* stateName(const BossKind& kind, int status) {
    // A status without a name gets a fallback text, so the table is not read past its end.
    return status >= 0 && static_cast<std::size_t>(status) < kind.stateCount ? kind.states[status]
                                                                             : "in an unknown state";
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
            // Children that are not sprites give a null picture, which has to be tested before the
            // frame name is read.
            if (picture && picture->getSpriteFrameName() == name.frame) {
                return name.spell;
            }
        }
    }
    return "unknown";
}

bool isResting(const MagicCard* card) {
    const engine::PhysicsBody* body = card->getPhysicsBody();
    // A card whose body exists but belongs to no physics world counts as resting; one without a
    // body does not.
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
    for (engine::Node* burst : bursts) {
        burst->release();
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
    if (!bosses.empty()) {
        traceBursts(frame);
        traceCage(frame);
    }
}

// Held once seen, so that a boss that has left the level can still be read.
void BossWatch::watchNewcomers() {
    for (Enemy* enemy : level->enemies) {
        if (const BossKind* kind = kindOf(enemy)) {
            const bool seen =
                std::any_of(bosses.begin(), bosses.end(), [enemy](const Boss& boss) { return boss.enemy == enemy; });
            if (!seen) {
                enemy->retain();
                // No bubble and no waves are stored at first, so those already there are reported
                // at the next step.
                bosses.push_back({enemy, kind, kNoStatusYet, nullptr, 0, 0, true});
            }
        } else if (auto* frog = dynamic_cast<N17Frog*>(enemy)) {
            const bool seen =
                std::any_of(frogs.begin(), frogs.end(), [frog](const Frog& known) { return known.frog == frog; });
            if (!seen) {
                frog->retain();
                // Starting from the frog's present count keeps shots fired before it was seen out
                // of the trace.
                frogs.push_back({frog, frog->getShotCount(), frog->getShotAngle()});
            }
        }
    }
}

void BossWatch::traceBoss(int frame, Boss& boss) {
    const char* name = boss.kind->name;
    const int status = boss.kind->statusOf(boss.enemy);
    if (status != boss.status) {
        boss.status = status;
        std::printf("%5d  %s %s at (%.0f, %.0f)\n", frame, name, stateName(*boss.kind, status),
                    boss.enemy->getPositionX(), boss.enemy->getPositionY());
    }
    traceSpeech(frame, boss);
    traceWaves(frame, boss);
    // Printed only at the step where the parent is lost, since onMap is brought up to date right
    // after.
    if (boss.onMap && !boss.enemy->getParent()) {
        std::printf("%5d  %s %s\n", frame, name, boss.kind->leaves);
    }
    boss.onMap = boss.enemy->getParent() != nullptr;
}

// A boss may open a new bubble for each line or speak its next line in the one it has open.
void BossWatch::traceSpeech(int frame, Boss& boss) {
    const DialogLabel* bubble = bubbleOf(boss.enemy);
    // Either a different bubble or a new text in the same one counts as a line. Once a bubble has
    // closed, the stored pointer is null, so the next one is reported even with the same text.
    if (bubble && (bubble != boss.bubble || bubble->getTextId() != boss.textId)) {
        std::printf("%5d  %s %s %d\n", frame, boss.kind->name, boss.kind->speaks, bubble->getTextId());
    }
    boss.bubble = bubble;
    boss.textId = bubble ? bubble->getTextId() : 0;
}

void BossWatch::traceWaves(int frame, Boss& boss) {
    const auto* spirit = dynamic_cast<const N05BigTreeSpirit*>(boss.enemy);
    if (!spirit) {
        return;
    }
    // Several waves raised since the last step give one line, for the last in the list. The stored
    // size also follows the list down, so growth after waves have ended is noticed.
    if (spirit->getWaves().size() > boss.waves) {
        const engine::Node* wave = spirit->getWaves().back();
        std::printf("%5d  %s raises a wave at x %.0f\n", frame, boss.kind->name, wave->getPositionX());
    }
    boss.waves = spirit->getWaves().size();
}

// The ring's counter starts again once its last shot is out.
void BossWatch::traceFrog(int frame, Frog& frog) {
    const int count = frog.frog->getShotCount();
    if (count == frog.shotCount) {
        return;
    }
    // A count that falls from 7 to 0 means the eighth shot is out, so 0 is reported as shot 8.
    const int shot = count == 0 ? kRingShots : count;
    // For the eighth shot the angle is worked out from the one stored with the shot before: 0
    // degrees gives -45, printed as 315. The other shots use the angle the frog holds now.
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
    // The flag is never cleared, so each card's rest is printed once, with the place where it was
    // first found resting.
    if (!card.resting && isResting(card.card)) {
        card.resting = true;
        std::printf("%5d  %s card rests at (%.0f, %.0f)\n", frame, spellOf(card.card), card.card->getPositionX(),
                    card.card->getPositionY());
    }
}

void BossWatch::traceBursts(int frame) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (child->getTag() != kShotBurstTag || std::find(bursts.begin(), bursts.end(), child) != bursts.end()) {
            continue;
        }
        // Holding the node also keeps its address from being used again, so a later burst cannot
        // be taken for a known one.
        child->retain();
        bursts.push_back(child);
        std::printf("%5d  enemy shot bursts at (%.0f, %.0f)\n", frame, child->getPositionX(), child->getPositionY());
    }
}

void BossWatch::traceCage(int frame) {
    const Cat* cat = level->getCat();
    if (!cat) {
        return;
    }
    // Only the change from free to caged prints, with the time left at that step; the hero must be
    // seen free before another cage is reported.
    const bool nowCaged = cat->getImpisonTime() > 0;
    if (nowCaged && !caged) {
        std::printf("%5d  hero caged for %.1f s\n", frame, cat->getImpisonTime());
    }
    caged = nowCaged;
}
