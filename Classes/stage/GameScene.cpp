/*
 * Puts a level together and takes its resources down again. init stacks the ground, map, touch and
 * UI layers and sets up the physics; the destructor drops the level's sheets, skeletons and tiles
 * from the caches. Physics starts on the engine's own step. On most maps updateStart takes over
 * after a second, and update then advances the world by a fixed amount per frame. mapId and
 * levelId, set early in init, steer both the building and the cleanup.
 */
#include "stage/GameScene.h"

#include <cstdio>
#include <new>

#include "base/Log.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "gesture/ClickLayer.h"
#include "gesture/NormalTouchLayer.h"
#include "hero/MagicTouchLayer.h"
#include "hud/UILayer.h"
#include "physics/PhysicsWorld.h"
#include "platform/analytics/Analytics.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "stage/GroundLayer.h"
#include "stage/LevelWorld.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const Vec2 kGravity(0, -900);
const float kSubStep = 1.0f / 180;
// Three steps of 1/180 make 1/60 of a second per frame, so the level runs at real speed at 60
// frames a second and at half speed at 30.
const int kSubStepsPerFrame = 3;
const float kManualSteppingDelay = 1.0f;
// These maps keep the engine's own step with the real frame time for the whole level.
const int kAutoStepMaps[] = {4, 7, 10};

// Each sheet's frames go first, then its picture.
const char* const kLevelSheets[][2] = {
    {"m101_res.plist", "m101_res.png"},       {"m201_res.plist", "m201_res.png"},   {"m301_res.plist", "m301_res.png"},
    {"enemyBullet.plist", "enemyBullet.png"}, {"magicCard.plist", "magicCard.png"},
};

const char* const kForestFirstHalfTiles[] = {
    "map/map01/floor1.png", "map/map01/trap1.png",         "map/map01/tree11.png",        "map/map01/m0005_1L_9.png",
    "map/map01/tree12.png", "map/map01/m0010x2_3L_18.png", "map/map01/m0011x2_4L_12.png", "map/map01/m0043.png",
};
const char* const kForestSecondHalfTiles[] = {
    "map/map01/floor2.png", "map/map01/trap2.png",         "map/map01/m0905_1L_9.png",    "map/map01/tree21.png",
    "map/map01/tree22.png", "map/map01/m0910x2_3L_18.png", "map/map01/m0911x2_4L_12.png", "map/map01/m0923.png",
};
const char* const kRockTiles[] = {
    "map/map02/floor.png",  "map/map02/trap.png",   "map/map02/stone1.png",        "map/map02/stone2.png",
    "map/map02/stone3.png", "map/map02/stone4.png", "map/map02/m0119x2_5L_17.png", "map/map02/m0132.png",
};
const char* const kCemeteryTiles[] = {
    "map/map03/floor.png",        "map/map03/trap.png",      "map/map03/cemetery1.png",
    "map/map03/cemetery2.png",    "map/map03/cemetery3.png", "map/map03/cemetery4.png",
    "map/map03/m0221x2_4L_6.png", "map/map03/cemetery5.png", "map/map03/add5.png",
};
const char* const kCastleTiles[] = {
    "map/map04/floor.png",
    "map/map04/add1.png",
    "map/map04/brick1.png",
    "map/map04/brick2.png",
};

// Indexed by the number LevelWorld::of returns, so the order of the folders must follow those
// numbers. Entry 0 is an empty filler.
const char* const kWorldFolders[] = {"", "map/map01", "map/map02", "map/map03", "map/map04"};
const char* const kLevelEventFormat = "level:%d-%d";

bool keepsAutoStep(int mapId) {
    for (int map : kAutoStepMaps) {
        if (map == mapId) {
            return true;
        }
    }
    return false;
}

// The array is taken by reference so that N comes from its type, and lists of different lengths
// need no separate count.
template <size_t N>
void removeTextures(TextureCache* cache, const char* const (&paths)[N]) {
    for (const char* path : paths) {
        cache->removeTextureForKey(path);
    }
}

}  // namespace

GameScene* GameScene::create(int mapId, int levelId) {
    auto* scene = new (std::nothrow) GameScene();
    if (scene != nullptr && scene->init(mapId, levelId)) {
        scene->autorelease();
        return scene;
    }
    // After a failed init this also runs the destructor, so a level that could not be built still
    // goes through the cache cleanup.
    delete scene;
    return nullptr;
}

std::string GameScene::tileMapPath(int mapId, int levelId) {
    char path[64];
    // The zero between the two numbers is fixed: map 1, level 2 ends in "s102.tmx".
    std::snprintf(path, sizeof path, "%s/s%d0%d.tmx", kWorldFolders[LevelWorld::of(mapId)], mapId, levelId);
    return path;
}

bool GameScene::init(int map, int level) {
    if (!Scene::initWithPhysics()) {
        return false;
    }
    // Stored first because the layers and the path below are made from them, and removeMapRes
    // needs them at the end.
    mapId = map;
    levelId = level;
    UserInfo::getInstance()->toastCount = 0;
    getPhysicsWorld()->setGravity(kGravity);

    addLayer(GroundLayer::create(mapId, levelId), TAG_GROUND);
    MapLayer* mapLayer = MapLayer::create(mapId, levelId, tileMapPath(mapId, levelId), getPhysicsWorld());
    // The map is the one layer the scene cannot do without; addLayer quietly skips any other that
    // is null.
    if (!mapLayer) {
        log("GameScene: level %d-%d cannot be built", mapId, levelId);
        return false;
    }
    addLayer(mapLayer, TAG_MAP);
    // The camera scrolls the map, so the level simulates in the map's own space.
    getPhysicsWorld()->setRoot(mapLayer->getMap());
    addLayers();
    // Has to follow addLayers, which creates the UI. If it is missing, the lookup gives null, the
    // cast keeps it null, and the level runs without progress or life list.
    if (auto* ui = dynamic_cast<UILayer*>(getChildByTag(TAG_UI))) {
        ui->setMissionProgress(mapLayer);
        ui->addLifeList(mapLayer);
    }

    // Maps 4, 7 and 10 skip this, so updateStart is not scheduled for them and they stay on the
    // automatic step.
    if (!keepsAutoStep(mapId)) {
        scheduleOnce(&GameScene::updateStart, kManualSteppingDelay);
    }
    char event[32];
    std::snprintf(event, sizeof event, kLevelEventFormat, mapId, levelId);
    Analytics::getInstance()->startLevel(event);
    return true;
}

void GameScene::addLayers() {
    addLayer(MagicTouchLayer::create(), TAG_MAGIC_TOUCH);
    addLayer(NormalTouchLayer::create(), TAG_NORMAL_TOUCH);
    addLayer(ClickLayer::create(), TAG_CLICK);
    addLayer(UILayer::create(), TAG_UI);
}

void GameScene::addLayer(Node* layer, int tag) {
    if (layer) {
        // The tag is also the z order, so the tag values decide which layer lies on top as well as
        // how getChildByTag finds it.
        addChild(layer, tag, tag);
    }
}

void GameScene::updateStart(float) {
    // The automatic step goes off before update is scheduled; with both running, the world would
    // advance twice per frame.
    getPhysicsWorld()->setAutoStep(false);
    scheduleUpdate();
}

// A slow frame slows the physics down rather than letting bodies jump.
void GameScene::update(float) {
    for (int i = 0; i < kSubStepsPerFrame; ++i) {
        getPhysicsWorld()->step(kSubStep);
    }
}

GameScene::~GameScene() {
    // The scene may be destroyed when there is no director any more. Textures are then left alone,
    // here and in removeMapRes, while the other cleanup still runs.
    Director* director = Director::getInstanceIfExists();
    TextureCache* textures = director ? director->getTextureCache() : nullptr;
    for (const auto& sheet : kLevelSheets) {
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet[0]);
        if (textures) {
            textures->removeTextureForKey(sheet[1]);
        }
    }
    // Only the cache's references go: this scene's skeleton nodes, and those of a restart
    // made before this scene went, keep their data until they are gone themselves.
    if (SpineCache* skeletons = SpineCache::getInstance()) {
        skeletons->removeAllSkeletonData();
    }
    if (UserInfo* user = UserInfo::getInstance()) {
        // UserInfo is not owned by the scene, so the pointer is reset here to keep the next level
        // from finding one left by this one.
        user->guidePhantom = nullptr;
    }
    removeMapRes();
}

void GameScene::removeMapRes() {
    Director* director = Director::getInstanceIfExists();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    if (!cache) {
        return;
    }
    switch (LevelWorld::of(mapId)) {
        case LevelWorld::FOREST:
            // Forest tiles come in two sets. Map 5 and levels 1-1 and 1-2 drop the first, map 9
            // and levels 1-3 and 1-4 the second; another forest level matches neither branch and
            // removes nothing.
            if (mapId == 5 || (mapId == 1 && (levelId == 1 || levelId == 2))) {
                removeTextures(cache, kForestFirstHalfTiles);
            } else if (mapId == 9 || (mapId == 1 && (levelId == 3 || levelId == 4))) {
                removeTextures(cache, kForestSecondHalfTiles);
            }
            break;
        case LevelWorld::ROCK:
            removeTextures(cache, kRockTiles);
            break;
        case LevelWorld::CEMETERY:
            removeTextures(cache, kCemeteryTiles);
            break;
        case LevelWorld::CASTLE:
            removeTextures(cache, kCastleTiles);
            break;
    }
}
