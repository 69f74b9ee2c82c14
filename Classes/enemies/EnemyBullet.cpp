/*
 * Creates enemy shots and carries out their knock-back: beat moves the hero 200 to the left if
 * canKnockBack finds the tiles, items and grown vines out of the way, and removes the shot in
 * either case.
 */
#include "enemies/EnemyBullet.h"

#include "core/Global.h"
#include "hero/Cat.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const float kKnockBack = 200;

}  // namespace

EnemyBullet* EnemyBullet::create() {
    auto* bullet = new EnemyBullet();
    if (bullet->init()) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return nullptr;
}

EnemyBullet* EnemyBullet::create(const std::string& frameName) {
    auto* bullet = new EnemyBullet();
    if (bullet->initWithSpriteFrameName(frameName)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return nullptr;
}

void EnemyBullet::beat() {
    auto* level = MapLayer::ofMap(getParent());
    Cat* cat = level ? level->getCat() : nullptr;
    if (cat && canKnockBack(level, cat)) {
        cat->setPositionX(cat->getPositionX() - kKnockBack);
        // The map scrolls by the same distance as the hero was moved, so the two amounts have to
        // stay equal.
        level->scrollMapBack(kKnockBack);
    }
    removeFromParent();
}

// A grown vine bridge anywhere across the strip the hero would be pushed through stops it.
bool EnemyBullet::canKnockBack(MapLayer* level, Cat* cat) {
    if (!Global::canWalkLeft(level->getMap(), cat, kKnockBack) || Global::isItemBlockedLeft(cat, kKnockBack)) {
        return false;
    }
    const Rect box = cat->getBoundingBox();
    // Covers the hero's box at the start, at the end and in between: a box from 500 to 580 gives a
    // strip from 300 to 580.
    const Rect sweep(box.getMinX() - kKnockBack, box.getMinY(), box.size.width + kKnockBack, box.size.height);
    for (const CaneInfo& site : level->getCaneInfo()) {
        if (site.grown && Global::rectIntersectsLine(sweep, site.left, site.right)) {
            return false;
        }
    }
    return true;
}
