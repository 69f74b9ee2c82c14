/*
 * Prints each change of the hero's lives and hit points and names the likely cause of a loss. The
 * level gives no cause, so it is worked out from what is near the hero: observe must run before
 * the frame's step to note that, and step after it, when the surroundings are read a second time.
 * A hazard is then chosen by comparing its damage with the loss. The values of the last step are
 * kept as the base for the next comparison.
 */
#include "HeroWatch.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "EnemyWatch.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "enemies/FireBullet.h"
#include "enemies/N05BigTreeSpirit.h"
#include "hero/Cat.h"
#include "mechanisms/Thorn.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

// By the hero's state, which counts from 1.
const char* const kStateNames[] = {"stand", "walk", "run", "run-hurt", "run-fire", "hurt", "dead"};
constexpr int kFirstState = 1;
// A shot or an enemy this near the hero's box counts as touching it: it may have moved onto the
// hero and gone within the frame.
constexpr float kTouchMargin = 40;

// Moves each side out by the margin: a box of 100 by 100 at (200, 50) becomes one of 180 by 180 at
// (160, 10).
engine::Rect widened(const engine::Rect& box) {
    return engine::Rect(box.getMinX() - kTouchMargin, box.getMinY() - kTouchMargin, box.size.width + 2 * kTouchMargin,
                        box.size.height + 2 * kTouchMargin);
}

}  // namespace

HeroWatch::HeroWatch(MapLayer* level, const EnemyWatch& enemies)
    : _level(level),
      _enemies(enemies),
      _hp(level->getCat()->getHp()),
      _lives(level->getCat()->lifeNum),
      _wasFallingOut(level->getCat()->isFallingOut) {}

// State 1 gives the first name; 0 and anything past the table give "unknown".
const char* HeroWatch::stateName(int status) {
    const int index = status - kFirstState;
    return index >= 0 && index < static_cast<int>(std::size(kStateNames)) ? kStateNames[index] : "unknown";
}

// Replaces the previous frame's list. A shot that hits and vanishes during the step is found only
// here, since the lists read afterwards no longer hold it.
void HeroWatch::observe() { _before = touching(); }

std::vector<HeroWatch::Hazard> HeroWatch::touching() const {
    const Cat* cat = _level->getCat();
    const engine::Rect hero = widened(cat->getBoundingBox());
    std::vector<Hazard> hazards;
    for (const EnemyBullet* shot : _level->enemyBullets) {
        if (hero.intersectsRect(shot->getBoundingBox())) {
            hazards.push_back({shot, _enemies.nameOf(shot), shot->getEnemyBulletDamage()});
        }
    }
    for (const Enemy* enemy : _level->enemies) {
        if (hero.intersectsRect(enemy->getBoundingBox())) {
            hazards.push_back({enemy, _enemies.nameOf(enemy), enemy->attack});
        }
        // The spirit's waves are read from the spirit itself, and only while it is in the enemy
        // list.
        if (const auto* spirit = dynamic_cast<const N05BigTreeSpirit*>(enemy)) {
            for (const EnemyBullet* wave : spirit->getWaves()) {
                if (hero.intersectsRect(wave->getBoundingBox())) {
                    hazards.push_back({wave, "the big tree spirit's wave", wave->getEnemyBulletDamage()});
                }
            }
        }
    }
    for (const engine::Node* child : _level->getMap()->getChildren()) {
        const auto* column = dynamic_cast<const FireBullet*>(child);
        // A fire column is judged by its own test against the hero, without the margin.
        if (column && column->isIntersectStone(cat)) {
            hazards.push_back({column, "a fire column", column->getEnemyBulletDamage()});
        }
        const auto* ceiling = dynamic_cast<const Thorn*>(child);
        if (ceiling && cat->getPositionX() >= ceiling->getStartX() && cat->getPositionX() <= ceiling->getEndX()) {
            // The ceiling is matched by the hero's x alone. Its damage of 0 marks it as unknown,
            // so causeOfLoss falls back on it only when no damage fits.
            hazards.push_back({ceiling, "the thorn ceiling", 0});
        }
    }
    return hazards;
}

// What touched the hero before or after the step: the one whose damage is the loss, else those
// whose damages add up to it (two shots may land in one frame); a loss to 0 may be less than
// the damage.
std::string HeroWatch::causeOfLoss(int loss, bool ranOut) const {
    std::vector<Hazard> candidates;
    // The list from before the step goes first, and a source found in both is taken once;
    // otherwise its damage would count twice in the sum below.
    for (const std::vector<Hazard>& seen : {_before, touching()}) {
        for (const Hazard& hazard : seen) {
            const bool known = std::any_of(candidates.begin(), candidates.end(),
                                           [&hazard](const Hazard& other) { return other.source == hazard.source; });
            if (!known) {
                candidates.push_back(hazard);
            }
        }
    }
    // A loss of 30 matches a damage of 30. When 20 remaining points drop to 0, the loss is only
    // 20, but a damage of 30 matches as well because the points ran out.
    const auto matches = [loss, ranOut](int damage) { return damage == loss || (ranOut && damage > loss); };
    for (const Hazard& hazard : candidates) {
        if (matches(hazard.damage)) {
            return hazard.name;
        }
    }
    // The sum takes in all candidates: shots of 10 and 15 explain a loss of 25 only if nothing
    // else with a damage was near.
    int total = 0;
    std::string names;
    for (const Hazard& hazard : candidates) {
        total += hazard.damage;
        names += (names.empty() ? "" : " and ") + hazard.name;
    }
    if (total > 0 && matches(total)) {
        return names;
    }
    for (const Hazard& hazard : candidates) {
        if (hazard.damage == 0) {
            return hazard.name;
        }
    }
    return ranOut ? "being caught inside a block" : "a cause the trace did not see";
}

// Lives come first because traceLives needs the hit points of the last step and may set them to 0,
// which keeps traceHp from printing the same loss again. The falling flag is renewed last, as
// traceHp still needs its old value.
void HeroWatch::step(int frame) {
    traceLives(frame);
    traceHp(frame);
    _wasFallingOut = _level->getCat()->isFallingOut;
}

void HeroWatch::traceLives(int frame) {
    const Cat* cat = _level->getCat();
    if (cat->lifeNum == _lives) {
        return;
    }
    // The last blow and the lost life can fall in one frame, so the blow is printed first. Setting
    // the stored points to 0 also selects the right reason in the next line; a fall with points
    // left keeps them above 0.
    if (cat->getHp() == 0 && _hp > 0) {
        std::printf("%5d  hero hp %d -> 0, hurt by %s\n", frame, _hp, causeOfLoss(_hp, true).c_str());
        _hp = 0;
    }
    std::printf("%5d  hero lives %d -> %d: %s\n", frame, _lives, cat->lifeNum,
                _hp == 0 ? "its hit points ran out" : "it fell out of the map");
    _lives = cat->lifeNum;
}

void HeroWatch::traceHp(int frame) {
    const Cat* cat = _level->getCat();
    const int hp = cat->getHp();
    if (hp == _hp) {
        return;
    }
    if (hp > _hp) {
        // A rise in the very step in which the hero stops falling out is taken as the refill for a
        // new life, any other rise as healing.
        std::printf("%5d  hero hp %d -> %d, %s\n", frame, _hp, hp,
                    _wasFallingOut && !cat->isFallingOut ? "full again as its next life begins" : "healed");
    } else {
        // A drop from 60 to 45 looks for a damage of 15; only a drop to 0 lets a larger damage
        // match.
        std::printf("%5d  hero hp %d -> %d, hurt by %s\n", frame, _hp, hp, causeOfLoss(_hp - hp, hp == 0).c_str());
    }
    _hp = hp;
}
