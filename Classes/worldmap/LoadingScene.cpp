/*
 * Loads what the chosen level needs while a bar fills, then replaces itself with the level. The
 * level's tile map is read first for its enemies, which fixes npcNames and totalCount. Skeletons
 * are then read one folder a tick, and after the last one the pictures are requested
 * asynchronously. Each finished item raises loadedCount, and the level starts when it equals
 * totalCount, so what is counted and what is loaded must stay in step. If the level cannot be
 * created, the world map returns with its level choice open.
 */
#include "worldmap/LoadingScene.h"

#include <iterator>
#include <new>

#include "base/Log.h"
#include "base/Value.h"
#include "core/RingBackdrop.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/GameScene.h"
#include "stage/LevelWorld.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"
#include "tilemap/TileObjectGroup.h"
#include "worldmap/ChooseMapScene.h"

using namespace engine;

namespace {

const char* const kBarFrame = "missionpg.png";
constexpr float kBarY = 50;
const char* const kCatJson = "player/cat01/cat01.json";
const char* const kCatAtlas = "player/cat01/cat01.atlas";
constexpr float kCatScale = 0.85f;
const char* const kCatWalk = "walk";
const char* const kSignFrame = "send.png";

constexpr float kStartDelay = 0.3f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kSkeletonScale = 1.0f;

const char* const kObjectGroup = "objects";
const char* const kEnemyType = "enemy";

// Skeleton folders by enemy name and its "id"; an empty entry is an id the kind lacks. A kind
// with a single folder does not read the id.
struct EnemyFolders {
    const char* name;
    const char* byId[4];
};
const EnemyFolders kEnemyFolders[] = {
    {"egg", {"n01", "n0166", "n0177", ""}},
    {"phantom", {"n02", "n0266", "", ""}},
    {"dragon", {"n03", "n0366", "", ""}},
    {"smallTreeSpirit", {"n04", "n0466", "n0477", ""}},
    {"bigTreeSpirit", {"n05", nullptr, nullptr, nullptr}},
    {"stone", {"n08", nullptr, nullptr, nullptr}},
    {"rabbit", {"n09", "n0966", "", ""}},
    {"roller", {"n10", "n1066", "", ""}},
    {"threeEye", {"n11", "n1166", "", ""}},
    {"flyDragon", {"n07", "n0766", "n0777", "n0788"}},
    {"witch", {"n12", "n1266", "", ""}},
    {"bat", {"n13", "n1366", "n1377", "n1388"}},
    {"dog", {"n14", "n1466", "", ""}},
    {"sorcerer", {"n15", "n1566", "", ""}},
    {"bird", {"n16", "n1666", "", ""}},
    {"frog", {"n17", "n1766", "", ""}},
    {"bigDragon", {"n18", "n1866", "", ""}},
    {"boss", {"n19", "n1966", "", ""}},
};
const char* const kChrysanthemum = "chrysanthemum";
const char* const kCemeteryChrysanthemum = "n00z2";
const char* const kOtherChrysanthemum = "n00z1";

// Sheet picture and the key its frames are registered under.
const char* const kSharedSheets[][2] = {
    {"m101_res.png", "m101_res"},       {"m201_res.png", "m201_res"},   {"m301_res.png", "m301_res"},
    {"enemyBullet.png", "enemyBullet"}, {"magicCard.png", "magicCard"},
};
// A level picture has no frames of its own.
const char* const kPictureKey = "0";
const char* const kPlistSuffix = ".plist";

const std::vector<std::string> kForestFirstPictures = {
    "map/map01/floor1.png", "map/map01/trap1.png",         "map/map01/tree11.png",        "map/map01/m0005_1L_9.png",
    "map/map01/tree12.png", "map/map01/m0010x2_3L_18.png", "map/map01/m0011x2_4L_12.png", "map/map01/m0043.png",
};
const std::vector<std::string> kForestSecondPictures = {
    "map/map01/floor2.png", "map/map01/trap2.png",         "map/map01/m0905_1L_9.png",    "map/map01/tree21.png",
    "map/map01/tree22.png", "map/map01/m0910x2_3L_18.png", "map/map01/m0911x2_4L_12.png", "map/map01/m0923.png",
};
const std::vector<std::string> kRockPictures = {
    "map/map02/floor.png",  "map/map02/trap.png",   "map/map02/stone1.png",        "map/map02/stone2.png",
    "map/map02/stone3.png", "map/map02/stone4.png", "map/map02/m0119x2_5L_17.png", "map/map02/m0132.png",
};
const std::vector<std::string> kCemeteryPictures = {
    "map/map03/floor.png",        "map/map03/trap.png",      "map/map03/cemetery1.png",
    "map/map03/cemetery2.png",    "map/map03/cemetery3.png", "map/map03/cemetery4.png",
    "map/map03/m0221x2_4L_6.png", "map/map03/cemetery5.png", "map/map03/add5.png",
};
const std::vector<std::string> kCastlePictures = {
    "map/map04/floor.png",
    "map/map04/add1.png",
    "map/map04/brick1.png",
    "map/map04/brick2.png",
};
const std::vector<std::string> kNoPictures;

constexpr int kForestMap = 1;
constexpr int kFirstHalfMap = 5;
constexpr int kSecondHalfMap = 9;

// Both the count in readEnemySpineInfo() and the requests in loadMapRes() come from this choice,
// so the two agree as long as map and level stay the same. In the forest, map 5 and levels 1 and 2
// of map 1 take the first set, map 9 and levels 3 and 4 of map 1 the second; another forest level
// has no pictures to load. The other worlds use one set for all their levels.
const std::vector<std::string>& levelPictures(int mapId, int levelId) {
    switch (LevelWorld::of(mapId)) {
        case LevelWorld::FOREST:
            if (mapId == kFirstHalfMap || (mapId == kForestMap && (levelId == 1 || levelId == 2))) {
                return kForestFirstPictures;
            }
            if (mapId == kSecondHalfMap || (mapId == kForestMap && (levelId == 3 || levelId == 4))) {
                return kForestSecondPictures;
            }
            return kNoPictures;
        case LevelWorld::ROCK:
            return kRockPictures;
        case LevelWorld::CEMETERY:
            return kCemeteryPictures;
        case LevelWorld::CASTLE:
            break;
    }
    return kCastlePictures;
}

using mapLayerShared::integerOf;
using mapLayerShared::textOf;

// Empty for a name the table lacks or an id its row lacks.
std::string enemyFolder(const ValueMap& object, int mapId) {
    const std::string name = textOf(object, "name");
    // This kind is chosen by the map's world and not by an id, so it has no row in the table.
    if (name == kChrysanthemum) {
        return LevelWorld::of(mapId) == LevelWorld::CEMETERY ? kCemeteryChrysanthemum : kOtherChrysanthemum;
    }
    for (const EnemyFolders& row : kEnemyFolders) {
        if (name != row.name) {
            continue;
        }
        // A null second entry marks a kind with one folder: "stone" gives "n08" whatever its id.
        if (row.byId[1] == nullptr) {
            return row.byId[0];
        }
        const int id = integerOf(object, "id");
        // The range check comes before the index. For "egg", id 1 gives "n0166", while id 3 finds
        // an empty entry and id 4 lies outside the row; both of those give an empty name, which
        // the caller skips.
        return id >= 0 && id < 4 ? row.byId[id] : "";
    }
    return "";
}

}  // namespace

LoadingScene* LoadingScene::create() {
    auto* scene = new (std::nothrow) LoadingScene();
    if (scene != nullptr && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool LoadingScene::init() {
    if (!Scene::init()) {
        return false;
    }
    addBackGround();
    addProgress();
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* sign = Sprite::createWithSpriteFrameName(kSignFrame)) {
        sign->setPosition(window.width / 2, window.height / 2);
        addChild(sign);
    }
    // Must run before the choice below, which depends on npcNames, and before the first tick,
    // which compares against totalCount.
    readEnemySpineInfo();
    // loadEnemyAndMapUpdate() requests the pictures when it has read the last folder. With no
    // folders that moment would not come, so a level without enemies takes a path of its own.
    if (npcNames.empty()) {
        scheduleOnce(&LoadingScene::loadMapUpdate, kStartDelay);
    } else {
        // An interval of 0 means a call every frame once the delay has passed.
        schedule(&LoadingScene::loadEnemyAndMapUpdate, 0, Scheduler::REPEAT_FOREVER, kStartDelay);
    }
    return true;
}

// Drops the textures of the backdrop that addBackGround() put up.
LoadingScene::~LoadingScene() { RingBackdrop::removeTextures(); }

void LoadingScene::addBackGround() { RingBackdrop::addTo(this); }

void LoadingScene::addProgress() {
    const Size window = Director::getInstance()->getWinSize();
    progressBar = ProgressTimer::create(Sprite::createWithSpriteFrameName(kBarFrame));
    // Without a bar there is no cat either, as the cat's height is measured from the bar.
    if (!progressBar) {
        return;
    }
    progressBar->setPosition(window.width / 2, kBarY);
    progressBar->setType(ProgressTimer::Type::BAR);
    // The bar fills from its left end along x, the direction in which showProgress() moves the
    // cat.
    progressBar->setMidpoint(Vec2(0, 0.5f));
    progressBar->setBarChangeRate(Vec2(1, 0));
    progressBar->setPercentage(0);
    addChild(progressBar);

    walkingCat = SkeletonNode::createWithFiles(kCatJson, kCatAtlas, kCatScale);
    if (walkingCat) {
        walkingCat->setPosition(0, progressBar->getPositionY() - progressBar->getContentSize().height / 2);
        walkingCat->setAnimation(0, kCatWalk, true);
        addChild(walkingCat);
    }
}

void LoadingScene::readEnemySpineInfo() {
    const UserInfo* user = UserInfo::getInstance();
    const int mapId = user->getPlayMapId();
    const int levelId = user->getPlayLevelId();
    const std::string path = GameScene::tileMapPath(mapId, levelId);
    TileMap* map = TileMap::create(path);
    TileObjectGroup* objects = map ? map->getObjectGroup(kObjectGroup) : nullptr;
    // A missing map or object group is logged and leaves the enemy list empty. Loading goes on
    // with the sheets and pictures, and startGame() finds out whether the level can be played.
    if (!map) {
        log("LoadingScene: level %d-%d has no tile map \"%s\"", mapId, levelId, path.c_str());
    } else if (!objects) {
        log("LoadingScene: level %d-%d has no object group \"%s\"", mapId, levelId, kObjectGroup);
    }
    if (objects) {
        for (const Value& entry : objects->getObjects()) {
            const ValueMap& object = entry.asValueMap();
            if (textOf(object, "type") != kEnemyType) {
                continue;
            }
            const std::string folder = enemyFolder(object, mapId);
            // Several enemies may share a folder, and each folder is listed once: five eggs with
            // id 0 add a single "n01" and count as one item.
            if (!folder.empty() && !isNpcNameExist(folder)) {
                npcNames.push_back(folder);
            }
        }
    }
    // Three folders, the five shared sheets and the eight pictures of level 1-1 make 16. An item
    // counted here but not loaded would keep loadedCount short of the total, and the level would
    // not start.
    totalCount = static_cast<int>(npcNames.size() + std::size(kSharedSheets) + levelPictures(mapId, levelId).size());
}

bool LoadingScene::isNpcNameExist(const std::string& name) const {
    for (const std::string& known : npcNames) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

void LoadingScene::loadEnemyAndMapUpdate(float) {
    const int folders = static_cast<int>(npcNames.size());
    // loadedCount serves as the index into npcNames as well. That works because no picture is
    // requested, and so none counted, before the last folder is done.
    if (loadedCount < folders) {
        const std::string& folder = npcNames[loadedCount];
        // The folder "n01" becomes the key "npc/n01/n01", which is also the path of its two files
        // without their endings.
        const std::string key = "npc/" + folder + "/" + folder;
        SpineCache::getInstance()->readSkeletonDataToCache(key, key + ".json", key + ".atlas", kSkeletonScale);
        ++loadedCount;
        // Reached in the tick that reads the last folder and not again, so the pictures are
        // requested once. The later ticks just wait for them through showProgress().
        if (loadedCount == folders) {
            loadMapRes();
        }
    }
    if (showProgress()) {
        // Unscheduled before the level starts, or the next tick would find the count still
        // complete and call startGame() a second time. update() keeps the same order.
        unschedule(&LoadingScene::loadEnemyAndMapUpdate);
        startGame();
    }
}

// Runs once after the delay; from then on update() watches the count each frame.
void LoadingScene::loadMapUpdate(float) {
    loadMapRes();
    scheduleUpdate();
}

void LoadingScene::update(float) {
    if (showProgress()) {
        unscheduleUpdate();
        startGame();
    }
}

void LoadingScene::loadMapRes() {
    TextureCache* textures = Director::getInstance()->getTextureCache();
    // A picture can finish loading after the scene is gone. The callback holds a weak pointer to
    // alive and checks it before touching this; a strong one would keep the value alive and make
    // the check useless.
    const std::weak_ptr<int> sceneAlive = alive;
    const auto load = [this, textures, sceneAlive](const std::string& path, const std::string& key) {
        textures->addImageAsync(path, [this, sceneAlive, path, key](Texture* texture) {
            if (!sceneAlive.expired()) {
                loadResCallback(texture, key, path);
            }
        });
    };
    for (const auto& sheet : kSharedSheets) {
        load(sheet[0], sheet[1]);
    }
    const UserInfo* user = UserInfo::getInstance();
    for (const std::string& picture : levelPictures(user->getPlayMapId(), user->getPlayLevelId())) {
        // The shared key tells loadResCallback() to register no frames for the picture.
        load(picture, kPictureKey);
    }
}

// A picture that failed to load still counts, or the scene would wait for ever; a sheet's
// frames need their texture, so a failed sheet registers none.
void LoadingScene::loadResCallback(Texture* texture, const std::string& key, const std::string& path) {
    if (!texture) {
        log("LoadingScene: \"%s\" failed to load%s", path.c_str(),
            key == kPictureKey ? "" : ", its sheet's frames are skipped");
    } else if (key != kPictureKey) {
        // The key is the sheet's name without its ending, so "m101_res" reads "m101_res.plist" and
        // cuts its frames from the texture just loaded.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(key + kPlistSuffix, texture);
    }
    ++loadedCount;
}

bool LoadingScene::showProgress() {
    // With 4 of 16 items done the ratio is 0.25: the bar shows 25 percent, and on a bar 1000 wide
    // the cat stands at x = 250. A total of 0 counts as finished and avoids a division by zero.
    const float ratio = totalCount > 0 ? static_cast<float>(loadedCount) / static_cast<float>(totalCount) : 1.0f;
    if (progressBar) {
        progressBar->setPercentage(ratio * 100);
        if (walkingCat) {
            walkingCat->setPositionX(progressBar->getContentSize().width * ratio);
        }
    }
    // The return value is the signal to start, so the callers also depend on this when there is no
    // bar to move.
    return loadedCount == totalCount;
}

void LoadingScene::startGame() {
    const UserInfo* user = UserInfo::getInstance();
    GameScene* level = GameScene::create(user->getPlayMapId(), user->getPlayLevelId());
    // The level is created before the scene is replaced, so a failure still leaves this scene
    // running and able to go back.
    if (!level) {
        backToLevelChoice();
        return;
    }
    Director::getInstance()->replaceScene(level, kFadeSeconds);
}

void LoadingScene::backToLevelChoice() {
    const UserInfo* user = UserInfo::getInstance();
    log("LoadingScene: level %d-%d cannot be played, back to the level choice of map %d", user->getPlayMapId(),
        user->getPlayLevelId(), user->getPlayMapId());
    ChooseMapScene* worldMap = ChooseMapScene::create(ChooseMapScene::kPlayMode);
    if (!worldMap) {
        return;
    }
    // The level choice is opened before the switch, so the world map appears with it already lit.
    worldMap->openLevelChoice(user->getPlayMapId());
    Director::getInstance()->replaceScene(worldMap);
}
