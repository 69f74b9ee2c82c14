#include "LevelRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/StartHook.h"
#include "core/UserInfo.h"
#include "engine.h"
#include "hero/Cat.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

namespace {

const char* const kModeName = "level";
const char* const kUsage = "usage: %s level MAP LEVEL FRAMES [JUMP_FRAME ...]\n";
constexpr float kFrameTime = 1.0f / 60;
constexpr int kTraceEvery = 10;
const char* const kPlayFloor = "floor";
const char* const kPlayDoor = "door";
constexpr int kCatType = 1;
constexpr int kLightType = 1;
// The sheets the loading scene would have put in the cache before the level.
const char* const kLevelSheets[] = {"m101_res.plist", "m201_res.plist", "m301_res.plist", "enemyBullet.plist",
                                    "magicCard.plist"};

bool positiveNumber(const char* text, int* value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number <= 0 || number > 1000000) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

void choosePlay(const LevelRun::Script& script) {
    UserInfo* user = UserInfo::getInstance();
    user->setPlayMapId(script.mapId);
    user->setPlayLevelId(script.levelId);
    user->setPlayFloor(kPlayFloor);
    user->setPlayDoor(kPlayDoor);
    user->setPlayCatType(kCatType);
    user->setPlayLightType(kLightType);
    user->setGameMode(UserInfo::MODE_RUNNING);
}

void loadLevelSheets() {
    for (const char* sheet : kLevelSheets) {
        if (engine::FileUtils::getInstance()->isFileExist(sheet)) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
}

// As the HUD's buttons drive the hero.
void walkRight(Cat* cat) {
    cat->setDir(Cat::DIR_RIGHT);
    cat->setAttackStatus(Cat::STATUS_WALK, cat->getAttackStatus());
    cat->setStatus(Cat::STATUS_WALK);
}

void jump(Cat* cat) {
    const bool disabled =
        cat->getStatus() == Cat::STATUS_HURT || cat->getStatus() == Cat::STATUS_DEAD || cat->getImpisonTime() != 0;
    if (!disabled && !cat->isInDoor()) {
        cat->jump();
    }
}

void trace(int frame, MapLayer* level) {
    const Cat* cat = level->getCat();
    std::printf("%5d  x %8.1f  y %7.1f  state %d%s  lives %d  hp %4d  camera %9.1f\n", frame, cat->getPositionX(),
                cat->getPositionY(), cat->getStatus(), cat->isAIR() ? " air" : "    ", cat->lifeNum, cat->getHp(),
                level->getMap()->getPositionX());
}

void shutDown() {
    delete engine::Application::getInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::destroyInstance();
}

}  // namespace

bool LevelRun::isRequested(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], kModeName) == 0; }

bool LevelRun::parse(int argc, char** argv, Script* script) {
    bool valid = argc >= 5 && positiveNumber(argv[2], &script->mapId) && positiveNumber(argv[3], &script->levelId) &&
                 positiveNumber(argv[4], &script->frames);
    for (int i = 5; valid && i < argc; ++i) {
        int frame = 0;
        valid = positiveNumber(argv[i], &frame);
        script->jumpFrames.push_back(frame);
    }
    if (!valid) {
        std::fprintf(stderr, kUsage, argv[0]);
    }
    return valid;
}

int LevelRun::run(const Script& script) {
    engine::AppHost host;
    if (!host.start(onEngineStart)) {
        std::fprintf(stderr, "the application did not launch\n");
        return 1;
    }
    choosePlay(script);
    loadLevelSheets();
    GameScene* scene = GameScene::create(script.mapId, script.levelId);
    auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    if (!level || !level->getCat()) {
        std::fprintf(stderr, "level %d-%d could not be built\n", script.mapId, script.levelId);
        shutDown();
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(scene);
    std::printf("level %d-%d (%s), %d frames at 60 fps, walking right, jumps at", script.mapId, script.levelId,
                GameScene::tileMapPath(script.mapId, script.levelId).c_str(), script.frames);
    for (int frame : script.jumpFrames) {
        std::printf(" %d", frame);
    }
    std::printf("\nframe  hero x      hero y     state      lives    hp     camera x\n");

    Cat* cat = level->getCat();
    for (int frame = 1; frame <= script.frames; ++frame) {
        if (frame == 1) {
            walkRight(cat);
        }
        const bool jumps =
            std::find(script.jumpFrames.begin(), script.jumpFrames.end(), frame) != script.jumpFrames.end();
        if (jumps) {
            jump(cat);
        }
        director->stepFrame(kFrameTime);
        if (frame % kTraceEvery == 0 || jumps || frame == script.frames) {
            trace(frame, level);
        }
    }
    shutDown();
    return 0;
}
