/*
 * Takes the player through one boss fight and prints its turning points. step() searches for the
 * boss until it finds one, then moves one way only, from waiting to fighting, beaten and gone.
 * Leaving the level's enemy list ends the fight, while losing its parent node marks the boss as
 * gone, so the two can come frames apart. fire() runs only during the fight and while no dialog
 * shows.
 */
#include "BossFight.h"

#include <cmath>
#include <cstdio>

#include "HudPlayer.h"
#include "ScriptedStroke.h"
#include "ShotLine.h"
#include "enemies/Enemy.h"
#include "enemies/FireBullet.h"
#include "enemies/N00Cat.h"
#include "hero/Cat.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

constexpr int kBossTag = 23;
// Bosses speak to a hero this near ahead, and only then can be fought.
constexpr float kReach = 1000;
// Out of the reach of the dark cat's walks, on either side.
constexpr float kDarkCatReach = 1100;

bool hasBossTag(const Enemy* enemy) { return enemy->getTag() == kBossTag; }

// The difference is signed, so a boss behind the hero passes too: -200 is below 1000.
bool isAhead(const Enemy* boss, const Cat* hero) { return boss->getPositionX() - hero->getPositionX() <= kReach; }

bool isDarkCat(const Enemy* enemy) { return dynamic_cast<const N00Cat*>(enemy) != nullptr; }

bool isFightingNear(const Enemy* boss, const Cat* hero) {
    // The unchecked cast relies on isDarkCat having picked this boss, so the two functions must
    // stay paired in one Foe.
    return static_cast<const N00Cat*>(boss)->isBattleStarted() &&
           std::fabs(boss->getPositionX() - hero->getPositionX()) <= kDarkCatReach;
}
}  // namespace

const BossFight::Foe BossFight::kWaitingBoss = {hasBossTag, isAhead};
const BossFight::Foe BossFight::kDarkCat = {isDarkCat, isFightingNear};

BossFight::BossFight(MapLayer* level, int fromFrame, const Foe& foe)
    : _level(level), _fromFrame(fromFrame), _foe(foe) {}

BossFight::~BossFight() {
    if (_boss) {
        _boss->release();
    }
}

Enemy* BossFight::findBoss() const {
    for (Enemy* enemy : _level->enemies) {
        if (_foe.isBoss(enemy)) {
            return enemy;
        }
    }
    return nullptr;
}

void BossFight::step(int frame, HudPlayer& player) {
    if (frame < _fromFrame) {
        return;
    }
    if (!_boss) {
        _boss = findBoss();
        if (!_boss) {
            return;
        }
        // Balanced by the release in the destructor; the position is read below even after the
        // boss has left the list.
        _boss->retain();
    }
    const bool listed = _level->enemies.contains(_boss);
    const float ahead = _boss->getPositionX() - _level->getCat()->getPositionX();
    if (!_fighting && !_beaten && listed && _foe.isInReach(_boss, _level->getCat())) {
        _fighting = true;
        player.setResting(true);
        std::printf("%5d  the player stops %.0f px before the boss and fires at it\n", frame, ahead);
    }
    if (_fighting && !listed) {
        _fighting = false;
        _beaten = true;
        player.setResting(false);
        std::printf("%5d  the boss is beaten; the player walks on\n", frame);
    }
    if (_beaten && !_gone && !_boss->getParent()) {
        _gone = true;
        std::printf("%5d  the boss has left the map\n", frame);
    }
    traceFireColumns(frame);
    if (_fighting && !_level->isDialogShowing) {
        fire();
    }
}

// A column lives 2 s, so one that is new this frame raises the count.
void BossFight::traceFireColumns(int frame) {
    size_t columns = 0;
    const FireBullet* newest = nullptr;
    for (engine::Node* child : _level->getMap()->getChildren()) {
        if (const auto* column = dynamic_cast<const FireBullet*>(child)) {
            ++columns;
            newest = column;
        }
    }
    // A count above the stored one means at least one column was found, so newest is not null
    // here.
    if (columns > _fireColumns) {
        std::printf("%5d  fire column from (%.0f, %.0f), damage %d\n", frame, newest->getPositionX(),
                    newest->getPositionY(), newest->getEnemyBulletDamage());
    }
    _fireColumns = columns;
}

void BossFight::fire() {
    // The aim is fixed when a stroke is made, and the next one aims afresh at where the boss then
    // stands. A stroke interrupted by a dialog is kept and goes on afterwards.
    if (!_stroke || _stroke->isDone()) {
        _stroke = std::make_unique<ScriptedStroke>(
            ShotLine::at(_level->getCat(), ShotLine::kHandMuzzle, ShotLine::middleOf(_boss)));
    }
    _stroke->step();
}
