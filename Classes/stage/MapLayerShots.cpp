/*
 * Settles what becomes of enemy shots that leave the window, reach the hero or his glider, or
 * touch the ground. Each pass walks enemyBullets from the back, because an ended shot leaves that
 * list during the walk. On a strike, the shot's tag picks a row of one rule table, which says how
 * the shot ends for that target and which side effects go with it. Ending the shot is the last
 * step of a strike, since the steps before it still read the shot.
 */
#include "stage/MapLayer.h"

#include <string>

#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

// What an enemy shot does where it meets the hero, the moon glider or the ground: burst
// ends it with its explosion, drop takes it away quietly, and a shot that the ground does
// not stop here flies on (the physics contacts burst some of them).
enum class ShotEnd { NONE, BURST, DROP };

// The hero's strike reads the sound and all three flags, the ground's strike reads only the sound,
// and the glider's strike reads neither.
struct ShotRule {
    int tag;
    ShotEnd onHero;
    ShotEnd onGlider;
    ShotEnd onGround;
    const char* sound;
    bool spark;
    bool knockBack;
    bool imprisons;
};

// Tag 7, for example: on the hero it plays its sound, sparks, knocks back and is dropped; on the
// ground it plays the sound and is dropped; on the glider it is dropped without either.
const ShotRule kShotRules[] = {
    {4, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::NONE, nullptr, false, false, false},
    {9, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::NONE, nullptr, false, false, false},
    {5, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s057.mp3", true, false, false},
    {7, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s060.mp3", true, true, false},
    {10, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s061.mp3", true, false, false},
    {11, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s061.mp3", true, false, false},
    {12, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::NONE, nullptr, false, false, false},
    {13, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::NONE, nullptr, false, false, false},
    {14, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, true},
    {15, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s072.mp3", true, false, false},
    {16, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {17, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {19, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {20, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {31, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {30, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, nullptr, true, false, false},
};

const float kImprisonSeconds = 2;

// The result points into the constant table, so it stays valid after the shot is gone. Callers
// must handle nullptr, which stands for a tag without a row.
const ShotRule* shotRuleOf(int tag) {
    for (const ShotRule& rule : kShotRules) {
        if (rule.tag == tag) {
            return &rule;
        }
    }
    return nullptr;
}

// The extra reference keeps the shot alive between the two removals, as the list and the parent
// may hold the last ones.
void dropShot(MapLayer* level, EnemyBullet* shot) {
    shot->retain();
    level->enemyBullets.eraseObject(shot);
    shot->removeFromParent();
    shot->release();
}

// A burst also takes the shot out of the list and the level.
void endShot(MapLayer* level, EnemyBullet* shot, ShotEnd how) {
    // NONE matches neither branch and leaves the shot flying.
    if (how == ShotEnd::BURST) {
        Global::enemyBulletEffect(shot);
    } else if (how == ShotEnd::DROP) {
        dropShot(level, shot);
    }
}

}  // namespace

void MapLayer::removeEnemyBulletOutOfWindow() {
    // Going backwards, an erased entry shifts only entries that were already visited.
    for (size_t i = enemyBullets.size(); i-- > 0;) {
        if (i < enemyBullets.size() && Global::isOutOfWindow(enemyBullets.at(i))) {
            dropShot(this, enemyBullets.at(i));
        }
    }
}

// The glider is the hero's child and takes every shot that reaches it; the hero itself is
// then out of reach.
void MapLayer::collisionEnemyBullet() {
    for (size_t i = enemyBullets.size(); i-- > 0;) {
        // A strike may shorten the list, so an index now past its end is skipped instead of read.
        if (i >= enemyBullets.size()) {
            continue;
        }
        EnemyBullet* shot = enemyBullets.at(i);
        // Held through the strike, which may take the shot out of both the list and the level.
        shot->retain();
        if (cat->getGuilder()) {
            if (cat->isShieldTouchedBy(shot->getBoundingBox())) {
                cat->destroyGuilder();
                hitGlider(shot);
            }
        } else if (shot->getBoundingBox().intersectsRect(cat->getBoundingBox())) {
            hitHero(shot);
        }
        shot->release();
    }
}

// Costs the hero no hp. A shot without a rule flies on, although the caller has already destroyed
// the glider.
void MapLayer::hitGlider(EnemyBullet* shot) {
    if (const ShotRule* rule = shotRuleOf(shot->getTag())) {
        endShot(this, shot, rule->onGlider);
    }
}

// A shot of a kind without a rule stays in flight and hurts again while the boxes overlap.
void MapLayer::hitHero(EnemyBullet* shot) {
    const Vec2 meeting = Global::posRectIntersects(cat->getBoundingBox(), shot->getBoundingBox());
    // Damage comes before the rule check, so a tag without a row costs hp too.
    cat->setHp(cat->getHp() - shot->getEnemyBulletDamage());
    const ShotRule* rule = shotRuleOf(shot->getTag());
    if (!rule) {
        return;
    }
    if (rule->imprisons) {
        cat->setImprisonTime(kImprisonSeconds);
    }
    if (rule->sound) {
        Global::playEffect(rule->sound);
    }
    if (rule->spark) {
        cat->beatEffect(meeting, shot);
    }
    if (rule->knockBack) {
        // The push is a second bullet placed where the shot is now; it is added to the map here,
        // but not to enemyBullets.
        if (EnemyBullet* push = EnemyBullet::create()) {
            map->addChild(push);
            push->setPosition(shot->getPosition());
            push->beat();
        }
    }
    endShot(this, shot, rule->onHero);
}

void MapLayer::floorCollsionEnemyBullet() {
    for (size_t i = enemyBullets.size(); i-- > 0;) {
        if (i >= enemyBullets.size()) {
            continue;
        }
        EnemyBullet* shot = enemyBullets.at(i);
        const ShotRule* rule = shotRuleOf(shot->getTag());
        // The cheap rule test comes first and spares shots that ignore the ground the tile and
        // block tests. No extra reference is needed, because nothing reads the shot after
        // hitGround.
        if (rule && rule->onGround != ShotEnd::NONE && touchesGround(shot)) {
            hitGround(shot);
        }
    }
}

// Looks up the tile under each corner of the box, where gid 0 means an empty cell, then tests the
// whole box against the blocks. The block test holds only while blocks and shots share one
// parent's coordinates.
bool MapLayer::touchesGround(const EnemyBullet* shot) const {
    const Rect box = shot->getBoundingBox();
    const std::string floor = UserInfo::getInstance()->getPlayFloor();
    for (const Vec2& corner : {Vec2(box.getMaxX(), box.getMaxY()), Vec2(box.getMaxX(), box.getMinY()),
                               Vec2(box.getMinX(), box.getMaxY()), Vec2(box.getMinX(), box.getMinY())}) {
        if (Global::convertPosToGid(map, floor, corner) != 0) {
            return true;
        }
    }
    for (const Node* block : blocks) {
        if (block->getBoundingBox().intersectsRect(box)) {
            return true;
        }
    }
    return false;
}

void MapLayer::hitGround(EnemyBullet* shot) {
    const ShotRule* rule = shotRuleOf(shot->getTag());
    if (!rule) {
        return;
    }
    if (rule->sound) {
        Global::playEffect(rule->sound);
    }
    endShot(this, shot, rule->onGround);
}
