/*
 * Scrolls the map under the hero and shifts the backdrop layers so that they appear farther away.
 * Apart from scrollMapBack, the moves ask scrollMapTo, which accepts or refuses a new map
 * position, and the backdrop is shifted only after an accepted move. Timed moves give the layers a
 * speed, moves by a distance give them a share of the shift. Left and right name the map's
 * direction, so the map moves left while the hero advances to the right.
 */
#include "stage/MapLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hero/Cat.h"
#include "hud/UILayer.h"
#include "stage/LevelWorld.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

template <class T, size_t N>
std::vector<T> listOf(const T (&table)[N]) {
    return std::vector<T>(table, table + N);
}

// How the backdrop layers of a world lag behind the map: a world speed for the timed moves,
// a share of the shift for the moves by a distance.
struct ParallaxLayer {
    const char* layer;
    float speed;
    float share;
};

const ParallaxLayer kForestParallax[] = {{"bg2", 200, 0.55f}, {"bg3", 100, 0.27f}, {"bg4", 50, 0.15f}};

const ParallaxLayer kRockParallax[] = {
    {"bg2", 200, 0.55f}, {"bg3", 100, 0.27f}, {"bg4", 50, 0.15f}, {"bg5", 10, 0.03f}};

const ParallaxLayer kCemeteryParallax[] = {
    {"bg2", 200, 0.55f},   {"bg3", 100, 0.27f}, {"bg4", 50, 0.15f},
    {"bgadd4", 50, 0.15f}, {"bg5", 10, 0.03f},  {"bgadd5", 10, 0.03f},
};

const ParallaxLayer kCastleParallax[] = {{"bg2", 200, 0.55f}};
const float kFrameTime = 1.0f / 60;

// A world without a table gives an empty list, so the parallax loops then do nothing.
std::vector<ParallaxLayer> parallaxOf(int mapId) {
    switch (LevelWorld::of(mapId)) {
        case LevelWorld::FOREST:
            return listOf(kForestParallax);
        case LevelWorld::ROCK:
            return listOf(kRockParallax);
        case LevelWorld::CEMETERY:
            return listOf(kCemeteryParallax);
        case LevelWorld::CASTLE:
            return listOf(kCastleParallax);
    }
    return {};
}

}  // namespace

float MapLayer::heroScreenX() const { return map->convertToWorldSpace(cat->getPosition()).x; }

bool MapLayer::scrollMapTo(float x, bool towardLeft) {
    // A NaN would pass both range checks below, since every comparison with it is false, and would
    // end up as the map's position.
    if (!map || !cat || !std::isfinite(x)) {
        return false;
    }
    // The map's x runs from 0 at the level's start down to this negative value at its end: a
    // window of 1000 and a map of 4000 give -3000. A target past the edge is refused, not clamped.
    const float rightEndX = windowWidth() - map->getContentSize().width;
    if (towardLeft ? x < rightEndX : x > 0) {
        return false;
    }
    // The map follows only when the hero is past cameraX in the direction of travel. With cameraX
    // 300, a hero at screen x 320 lets the map move left; at exactly 300 it stays.
    if (towardLeft ? heroScreenX() <= cameraX : heroScreenX() >= cameraX) {
        return false;
    }
    map->setPositionX(x);
    return true;
}

// Each layer keeps its own world speed, whatever the map's speed; the ambient particles keep
// their place on screen.
void MapLayer::moveParallaxBySpeed(float dt, float mapShift, bool towardLeft) {
    const float sign = towardLeft ? -1.0f : 1.0f;
    for (const ParallaxLayer& entry : parallaxOf(mapId)) {
        if (TileLayer* layer = map->getLayer(entry.layer)) {
            // The layers ride on the map, so its shift is taken back before their own speed is
            // applied. If the map moves left by 40 in 0.1 s, bg2 gets 20 - 40 with the sign
            // turned, +20 inside the map, and so moves 20 left on screen.
            layer->setPositionX(layer->getPositionX() + sign * (entry.speed * dt - mapShift));
        }
    }
    if (hasAmbientParticles(mapId, levelId)) {
        if (Node* particles = map->getChildByTag(kAmbientTag)) {
            particles->setPositionX(particles->getPositionX() - sign * mapShift);
        }
    }
}

void MapLayer::moveParallaxByShare(float mapShift, bool towardLeft) {
    const float sign = towardLeft ? 1.0f : -1.0f;
    for (const ParallaxLayer& entry : parallaxOf(mapId)) {
        if (TileLayer* layer = map->getLayer(entry.layer)) {
            // The share is the part of the shift that is held back: for a map move of 100 to the
            // left, bg2 gets +55 and moves only 45 on screen.
            layer->setPositionX(layer->getPositionX() + sign * entry.share * mapShift);
        }
    }
}

void MapLayer::mapMoveLeft(float dt, float speed) {
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    const float step = speed * dt;
    if (scrollMapTo(map->getPositionX() - step, true)) {
        moveParallaxBySpeed(dt, step, true);
    }
}

void MapLayer::mapMoveRight(float dt, float speed) {
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    const float step = speed * dt;
    if (scrollMapTo(map->getPositionX() + step, false)) {
        moveParallaxBySpeed(dt, step, false);
    }
}

void MapLayer::mapMoveLeft(float distance) {
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    if (scrollMapTo(map->getPositionX() - distance, true)) {
        moveParallaxByShare(distance, true);
    }
}

void MapLayer::mapMoveRight(float distance) {
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    if (scrollMapTo(map->getPositionX() + distance, false)) {
        moveParallaxByShare(distance, false);
    }
}

void MapLayer::scrollMapBack(float distance) {
    if (!map) {
        return;
    }
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    // Stops at the level's start instead of refusing, and ignores where the hero stands. The
    // backdrop gets no shift of its own, so it moves rigidly with the map.
    map->setPositionX(std::min(map->getPositionX() + distance, 0.0f));
}

// The shift is cut to what is left before the map's end, and the map is put exactly there,
// so a long jump never leaves the map a rounding error short of its edge and refused.
void MapLayer::catchUpCamera(float shift, float frameTime) {
    if (shift == 0 || !map) {
        return;
    }
    const float dt = frameTime > 0 ? frameTime : kFrameTime;
    const float mapX = map->getPositionX();
    const bool towardLeft = shift < 0;
    const float rightEndX = windowWidth() - map->getContentSize().width;
    // With the map at -2900, its end at -3000 and a shift of -200, the target is -3000.
    const float target = towardLeft ? std::max(mapX + shift, rightEndX) : std::min(mapX + shift, 0.0f);
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    if (scrollMapTo(target, towardLeft)) {
        // The layers are given the distance really covered, 100 in that case, not the requested
        // 200; otherwise they would make up for a shift the map never made.
        moveParallaxBySpeed(dt, std::fabs(target - mapX), towardLeft);
    }
}
