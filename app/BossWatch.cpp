#include "BossWatch.h"

#include <algorithm>
#include <cstdio>

#include "enemies/N05BigTreeSpirit.h"
#include "hero/Cat.h"
#include "hud/DialogLabel.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

// The tag of the burst that an enemy shot leaves where it ends.
constexpr int kShotBurstTag = 34;

struct StatusLine {
    N05BigTreeSpirit::STATUS status;
    const char* line;
};
const StatusLine kStatusLines[] = {
    {N05BigTreeSpirit::STATUS_INTRO, "waits for the hero to introduce itself"},
    {N05BigTreeSpirit::STATUS_BATTLE, "stands to fight"},
    {N05BigTreeSpirit::STATUS_HAND, "raises its hand to summon"},
    {N05BigTreeSpirit::STATUS_FIRE, "slams the ground"},
    {N05BigTreeSpirit::STATUS_BEATEN, "is beaten"},
};

N05BigTreeSpirit* spiritOf(MapLayer* level) {
    for (Enemy* enemy : level->enemies) {
        if (auto* spirit = dynamic_cast<N05BigTreeSpirit*>(enemy)) {
            return spirit;
        }
    }
    return nullptr;
}

}  // namespace

BossWatch::BossWatch(MapLayer* mapLayer) : level(mapLayer), spirit(spiritOf(mapLayer)) {
    if (!spirit) {
        return;
    }
    spirit->retain();
    status = spirit->getStatus();
    hp = level->getCat() ? level->getCat()->getHp() : 0;
}

BossWatch::~BossWatch() {
    if (spirit) {
        spirit->release();
    }
    for (engine::Node* burst : bursts) {
        burst->release();
    }
}

void BossWatch::step(int frame) {
    if (!spirit) {
        return;
    }
    stepSpirit(frame);
    stepSpeech(frame);
    stepBursts(frame);
    stepHero(frame);
}

// A slam or a summon goes back to battle without its entry, so only the way out is traced.
void BossWatch::stepSpirit(int frame) {
    if (spirit->getStatus() != status) {
        status = spirit->getStatus();
        for (const StatusLine& entry : kStatusLines) {
            if (entry.status == status) {
                std::printf("%5d  big tree spirit %s\n", frame, entry.line);
            }
        }
    }
    if (spirit->getWaves().size() > waves) {
        const engine::Node* wave = spirit->getWaves().back();
        std::printf("%5d  big tree spirit raises a wave at x %.0f\n", frame, wave->getPositionX());
    }
    waves = spirit->getWaves().size();
    if (!gone && !spirit->getParent()) {
        gone = true;
        std::printf("%5d  big tree spirit has faded out\n", frame);
    }
}

void BossWatch::stepSpeech(int frame) {
    for (engine::Node* child : spirit->getChildren()) {
        const auto* bubble = dynamic_cast<const DialogLabel*>(child);
        if (bubble && bubble->getTextId() != spokenText) {
            spokenText = bubble->getTextId();
            std::printf("%5d  big tree spirit speaks text %d\n", frame, spokenText);
        }
    }
}

void BossWatch::stepBursts(int frame) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (child->getTag() != kShotBurstTag || std::find(bursts.begin(), bursts.end(), child) != bursts.end()) {
            continue;
        }
        child->retain();
        bursts.push_back(child);
        std::printf("%5d  enemy shot bursts at (%.0f, %.0f)\n", frame, child->getPositionX(), child->getPositionY());
    }
}

void BossWatch::stepHero(int frame) {
    const Cat* cat = level->getCat();
    if (!cat) {
        return;
    }
    const bool nowCaged = cat->getImpisonTime() > 0;
    if (nowCaged && !caged) {
        std::printf("%5d  hero caged for %.1f s\n", frame, cat->getImpisonTime());
    }
    caged = nowCaged;
    if (cat->getHp() != hp) {
        std::printf("%5d  hero hp %d -> %d\n", frame, hp, cat->getHp());
        hp = cat->getHp();
    }
}
