/*
 * Builds the backdrop once, in init, and leaves it still. LevelWorld groups the map number into a
 * world, and that choice decides which full pictures, corner piece, sun or particles are added.
 * Children are added from back to front, so the order of the add calls is the drawing order. A
 * picture or effect that fails to load is left out and the level still starts.
 */
#include "stage/GroundLayer.h"

#include <new>

#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "stage/LevelWorld.h"

using namespace engine;

namespace {

const char* const kDawnSky = "m0000.png";
const char* const kDawnSun = "m0034.png";
const char* const kDawnGlow = "m0035.png";
const char* const kNightSky = "m0900.png";
const char* const kRockSky = "m0100.png";
const char* const kRockCorner = "m0126x4.png";
const char* const kCemeterySky = "m0200.png";
const char* const kSkyParticles = "Effect/012.plist";
const float kSkyParticleScale = 1.3f;
const float kDawnSunScale = 2;
const Vec2 kDawnSunOffset(150, 70);
const Vec2 kRockCornerAnchor(1, 1);
const float kRockCornerScale = 4;

// Maps 1, 5 and 9 share the forest, but dawn covers the whole of map 5 and just 1-1 and 1-2; level
// 1-3 and map 9 get the night sky.
bool isDawnLevel(int mapId, int levelId) { return mapId == 5 || (mapId == 1 && (levelId == 1 || levelId == 2)); }

Vec2 windowCentre() {
    const Size window = Director::getInstance()->getWinSize();
    return Vec2(window.width / 2, window.height / 2);
}

}  // namespace

GroundLayer* GroundLayer::create(int mapId, int levelId) {
    auto* layer = new (std::nothrow) GroundLayer();
    if (layer != nullptr && layer->init(mapId, levelId)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool GroundLayer::init(int map, int level) {
    if (!Layer::init()) {
        return false;
    }
    mapId = map;
    switch (LevelWorld::of(mapId)) {
        case LevelWorld::FOREST:
            if (isDawnLevel(mapId, level)) {
                addForestDawn();
            } else {
                addWidePicture(kNightSky);
            }
            break;
        case LevelWorld::ROCK:
            addWidePicture(kRockSky);
            addRockCorner();
            break;
        case LevelWorld::CEMETERY:
            addWidePicture(kCemeterySky);
            break;
        case LevelWorld::CASTLE:
            addWidePicture(kDawnSky);
            addSkyParticles();
            break;
    }
    return true;
}

void GroundLayer::addForestDawn() {
    addWidePicture(kDawnSky);
    addSkyParticles();
    Sprite* sun = Sprite::createWithSpriteFrameName(kDawnSun);
    Sprite* glow = Sprite::createWithSpriteFrameName(kDawnGlow);
    const Size window = Director::getInstance()->getWinSize();
    Vec2 position;
    if (sun) {
        sun->setScale(kDawnSunScale);
        // The box is read after scaling, so it already has the doubled size. With a 100 by 100 sun
        // and a window 640 high, the box is 200 by 200 and the centre lands at (250, 610), partly
        // above the top edge.
        const Size box = sun->getBoundingBox().size;
        position = Vec2(box.width / 2 + kDawnSunOffset.x, window.height - box.height / 2 + kDawnSunOffset.y);
        sun->setPosition(position);
        addChild(sun);
    }
    if (glow) {
        glow->setScale(kDawnSunScale);
        // The glow shares the sun's centre, which is why the sun is placed first.
        glow->setPosition(position);
        addChild(glow);
    }
}

void GroundLayer::addRockCorner() {
    Sprite* corner = Sprite::createWithSpriteFrameName(kRockCorner);
    if (!corner) {
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    // Anchoring at the top right pins that corner to the window's corner, so the enlargement grows
    // left and down.
    corner->setAnchorPoint(kRockCornerAnchor);
    corner->setPosition(window.width, window.height);
    corner->setScale(kRockCornerScale);
    addChild(corner);
}

void GroundLayer::addSkyParticles() {
    ParticleSystem* particles = ParticleSystem::create(kSkyParticles);
    if (!particles) {
        return;
    }
    particles->setPosition(windowCentre());
    particles->setScale(kSkyParticleScale);
    addChild(particles);
}

void GroundLayer::addWidePicture(const char* frameName) {
    Sprite* picture = Sprite::createWithSpriteFrameName(frameName);
    if (!picture) {
        return;
    }
    picture->setPosition(windowCentre());
    const float width = picture->getContentSize().width;
    // Guards the division. A 500 wide picture in a 1000 wide window gets a scale of 4 and spans
    // -500 to 1500.
    if (width > 0) {
        picture->setScaleX(2 * Director::getInstance()->getWinSize().width / width);
    }
    addChild(picture);
}
