#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchEngine.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "engine.h"
#include "hero/Cat.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

namespace {

// A long level of map 1: 420 columns of 100 px tiles with a ground floor, three backdrop
// layers that scroll, and 200 static floor bodies along the ground.
constexpr int kColumns = 420;
constexpr int kRows = 16;
constexpr int kTile = 100;
constexpr int kFloorBodies = 200;
constexpr int kMapId = 1;
constexpr int kLevelId = 1;
constexpr float kFrame = 1.0f / 60;
// Past the first second, when the level steps its world itself.
constexpr int kWarmUpFrames = 70;
// The hero turns before it reaches either end, so every timed frame is a walking one.
constexpr float kTurnMargin = 1500;
const char* const kFolderTemplate = "/tmp/lumivar-level-bench-XXXXXX";
const char* const kSkeletonKey = "player/cat01/cat01";

const char* const kSkeleton =
    R"({"skeleton":{"hash":"bench","spine":"3.6.53","width":140,"height":240},)"
    R"("bones":[{"name":"root"},{"name":"body","parent":"root","y":120}],)"
    R"("slots":[{"name":"body","bone":"body","attachment":"cat_body"}],)"
    R"("skins":{"default":{"body":{"cat_body":{"width":140,"height":240}}}},"events":{},)"
    R"("animations":{"stand":{},"walk_new":{"bones":{"body":{"rotate":[{"time":0,"angle":0},)"
    R"({"time":0.4,"angle":6},{"time":0.8,"angle":0}]}}},"run":{},"runcry":{},"runfire":{},"cry":{},)"
    R"("jump":{},"walk_hand":{},"fire1_new":{},"fire2_new":{}}})";
const char* const kAtlas =
    "\ncat01.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "cat_body\n  rotate: false\n  xy: 2, 2\n  size: 140, 240\n  orig: 140, 240\n  offset: 0, 0\n  index: -1\n";

std::string csvLayer(const char* name, bool ground) {
    std::string text = std::string(" <layer name=\"") + name + "\" width=\"" + std::to_string(kColumns) +
                       "\" height=\"" + std::to_string(kRows) + "\">\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool solid = ground ? row >= kRows - 2 : row == kRows - 3 && column % 3 == 0;
            text += solid ? std::to_string(1 + column % 10) : "0";
            text += row + 1 < kRows || column + 1 < kColumns ? "," : "";
        }
        text += "\n";
    }
    return text + "</data>\n </layer>\n";
}

std::string levelTmx() {
    const int height = kRows * kTile;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(kColumns) + "\" height=\"" + std::to_string(kRows) + "\" tilewidth=\"" + std::to_string(kTile) +
        "\" tileheight=\"" + std::to_string(kTile) + "\" infinite=\"0\">\n";
    text +=
        " <tileset firstgid=\"1\" name=\"floor1\" tilewidth=\"100\" tileheight=\"100\">\n"
        "  <image source=\"floor1.png\" width=\"500\" height=\"200\"/>\n </tileset>\n";
    for (const char* backdrop : {"bg4", "bg3", "bg2"}) {
        text += csvLayer(backdrop, false);
    }
    text += csvLayer("trap", false) + csvLayer("floor", true);
    text += " <objectgroup name=\"objects\">\n  <object name=\"birthPoint\" x=\"400\" y=\"" +
            std::to_string(height - 260) + "\"><point/></object>\n </objectgroup>\n";
    text += " <objectgroup name=\"physics\">\n";
    const int span = kColumns * kTile / kFloorBodies;
    for (int i = 0; i < kFloorBodies; ++i) {
        text += "  <object type=\"box\" x=\"" + std::to_string(i * span) + "\" y=\"" + std::to_string(height - 200) +
                "\" width=\"" + std::to_string(span - 10) + "\" height=\"200\"/>\n";
    }
    return text + " </objectgroup>\n</map>\n";
}

void walk(Cat* hero, Cat::DIR dir) {
    hero->setDir(dir);
    hero->setAttackStatus(Cat::STATUS_WALK, hero->getAttackStatus());
    hero->setStatus(Cat::STATUS_WALK);
}

class LevelBench : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        std::vector<char> name(kFolderTemplate, kFolderTemplate + std::char_traits<char>::length(kFolderTemplate) + 1);
        if (mkdtemp(name.data()) == nullptr) {
            return;
        }
        _folder = name.data();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(_folder + "/");
        files->addMemoryFile(GameScene::tileMapPath(kMapId, kLevelId), levelTmx());
        files->addMemoryFile(std::string(kSkeletonKey) + ".json", kSkeleton);
        files->addMemoryFile(std::string(kSkeletonKey) + ".atlas", kAtlas);
        engine::View* view = engine::View::create("Lumivar");
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setView(view);

        UserInfo* user = UserInfo::getInstance();
        user->setPlayMapId(kMapId);
        user->setPlayLevelId(kLevelId);
        user->setPlayFloor("floor");
        user->setPlayCatType(1);
        user->setPlayLightType(1);
        user->setGameMode(UserInfo::MODE_RUNNING);
        user->ownedTips.push_back(1);
        user->setPlayDate(Global::getCurrentDate());

        GameScene* level = GameScene::create(kMapId, kLevelId);
        _level = level ? dynamic_cast<MapLayer*>(level->getChildByTag(GameScene::TAG_MAP)) : nullptr;
        if (!_level) {
            return;
        }
        bench::startScene(level);
        walk(_level->getCat(), Cat::DIR_RIGHT);
        for (int frame = 0; frame < kWarmUpFrames; ++frame) {
            engine::Director::getInstance()->stepFrame(kFrame);
        }
    }

    void TearDown(const benchmark::State&) override {
        _level = nullptr;
        bench::resetEngine();
        UserInfo::destroyInstance();
        SpineCache::destroyInstance();
        engine::KeyValueStore::destroyInstance();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

protected:
    MapLayer* _level = nullptr;

private:
    std::string _folder;
};

// Walking scrolls the map; being the physics world's root, it moves no floor body, so a walking
// frame costs about what a standing one does.
BENCHMARK_DEFINE_F(LevelBench, Frame)(benchmark::State& state) {
    if (!_level) {
        state.SkipWithError("the level could not be built");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    Cat* hero = _level->getCat();
    if (state.range(0) == 0) {
        hero->setStatus(Cat::STATUS_STAND);
    }
    const float mapWidth = _level->getMap()->getContentSize().width;
    for (auto _ : state) {
        director->stepFrame(kFrame);
        const float x = hero->getPositionX();
        if (hero->getStatus() != Cat::STATUS_WALK) {
            continue;
        }
        if (hero->getDir() == Cat::DIR_RIGHT && x > mapWidth - kTurnMargin) {
            walk(hero, Cat::DIR_LEFT);
        } else if (hero->getDir() == Cat::DIR_LEFT && x < kTurnMargin) {
            walk(hero, Cat::DIR_RIGHT);
        }
    }
    state.counters["mapX"] = _level->getMap()->getPositionX();
}
BENCHMARK_REGISTER_F(LevelBench, Frame)->ArgName("walking")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
