/*
 * Generates a tile map, a skeleton and an atlas as text, registers them as memory files and lets
 * the game's own GameScene load them, so that a benchmark runs real level code on a level of known
 * size. build must come before stepFrames, which drives whatever scene the director is running.
 * The engine, the profile and the caches are singletons shared by the whole process, and the
 * destructor destroys them, so two levels must not be alive at once.
 */
#include "BenchLevel.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "BenchEngine.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "engine.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

namespace bench {

namespace {

constexpr int kRows = 16;
constexpr int kFloorBodies = 200;
constexpr int kMapId = 1;
constexpr int kLevelId = 1;
const char* const kFolderTemplate = "/tmp/lumivar-level-bench-XXXXXX";
const char* const kSkeletonKey = "player/cat01/cat01";

// One bone carries one attachment. Only walk_new has keyframes; the other animations are empty and
// exist so that they can be found by name.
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

// Past the hero's stretch, a gap comes before every ledge, so that nothing walking a ledge
// reaches the hero.
bool isGap(int column, const BenchLevel::Shape& shape) {
    // With no ledge columns the ground is one unbroken run, and the hero's first 30 columns are
    // solid in either case.
    if (shape.ledgeColumns <= 0 || column < BenchLevel::kHeroColumns) {
        return false;
    }
    // Each gap and its ledge form a period of ledgeColumns + 1. With 12 ledge columns, column 30
    // is a gap, 31 to 42 are a ledge and 43 is the next gap.
    return (column - BenchLevel::kHeroColumns) % (shape.ledgeColumns + 1) == 0;
}

std::string csvLayer(const char* name, bool ground, const BenchLevel::Shape& shape) {
    const int columns = BenchLevel::kColumns;
    std::string text = std::string(" <layer name=\"") + name + "\" width=\"" + std::to_string(columns) +
                       "\" height=\"" + std::to_string(kRows) + "\">\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The ground fills the two bottom rows, 14 and 15, except at the gaps; a backdrop gets
            // a tile in every third column of row 13.
            const bool solid = ground ? row >= kRows - 2 && !isGap(column, shape) : row == kRows - 3 && column % 3 == 0;
            // Ids cycle from 1 to 10 along the row, which matches the ten 100 px tiles of the 500
            // by 200 image; 0 marks an empty cell.
            text += solid ? std::to_string(1 + column % 10) : "0";
            // Every cell but the very last is followed by a comma, including those at the end of a
            // row.
            text += row + 1 < kRows || column + 1 < columns ? "," : "";
        }
        text += "\n";
    }
    return text + "</data>\n </layer>\n";
}

std::string levelTmx(const BenchLevel::Shape& shape) {
    const int tile = BenchLevel::kTile;
    const int height = kRows * tile;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(BenchLevel::kColumns) + "\" height=\"" + std::to_string(kRows) + "\" tilewidth=\"" +
        std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\" infinite=\"0\">\n";
    text +=
        " <tileset firstgid=\"1\" name=\"floor1\" tilewidth=\"100\" tileheight=\"100\">\n"
        "  <image source=\"floor1.png\" width=\"500\" height=\"200\"/>\n </tileset>\n";
    for (const char* backdrop : {"bg4", "bg3", "bg2"}) {
        text += csvLayer(backdrop, false, shape);
    }
    text += csvLayer("trap", false, shape) + csvLayer("floor", true, shape);
    // The y of a map file counts down from the top: in a map 1600 high this is 1340, which is 260
    // above the bottom and 60 above the ground's top.
    text += " <objectgroup name=\"objects\">\n  <object name=\"birthPoint\" x=\"400\" y=\"" +
            std::to_string(height - 260) + "\"><point/></object>\n </objectgroup>\n";
    text += " <objectgroup name=\"physics\">\n";
    // 42000 px over 200 bodies gives 210 each, so a box is 200 wide with 10 px before the next.
    // The shape is not consulted, so gaps between ledges exist in the floor tiles and not in these
    // boxes.
    const int span = BenchLevel::kColumns * tile / kFloorBodies;
    for (int i = 0; i < kFloorBodies; ++i) {
        text += "  <object type=\"box\" x=\"" + std::to_string(i * span) + "\" y=\"" + std::to_string(height - 200) +
                "\" width=\"" + std::to_string(span - 10) + "\" height=\"200\"/>\n";
    }
    return text + " </objectgroup>\n</map>\n";
}

}  // namespace

BenchLevel::~BenchLevel() {
    resetEngine();
    UserInfo::destroyInstance();
    SpineCache::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    // The name is empty when build never ran or could not make its folder, and then there is
    // nothing to remove.
    if (!_folder.empty()) {
        std::error_code error;
        // The overload with an error code reports a failure there and does not throw, which
        // matters in a destructor.
        std::filesystem::remove_all(_folder, error);
    }
}

MapLayer* BenchLevel::build(const Shape& shape) {
    // mkdtemp writes the final name over the template, so it needs a writable copy, and the extra
    // 1 brings the terminating null along.
    std::vector<char> name(kFolderTemplate, kFolderTemplate + std::char_traits<char>::length(kFolderTemplate) + 1);
    if (mkdtemp(name.data()) == nullptr) {
        return nullptr;
    }
    _folder = name.data();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(_folder + "/");
    // The files have to be registered before GameScene::create below, which loads the level.
    files->addMemoryFile(GameScene::tileMapPath(kMapId, kLevelId), levelTmx(shape));
    files->addMemoryFile(std::string(kSkeletonKey) + ".json", kSkeleton);
    files->addMemoryFile(std::string(kSkeletonKey) + ".atlas", kAtlas);
    engine::View* view = engine::View::create("Lumivar");
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    engine::Director::getInstance()->setView(view);

    // The profile is filled in before the scene is created, with the same map and level ids as the
    // registered tile map.
    UserInfo* user = UserInfo::getInstance();
    user->setPlayMapId(kMapId);
    user->setPlayLevelId(kLevelId);
    user->setPlayFloor("floor");
    user->setPlayCatType(1);
    user->setPlayLightType(1);
    user->setGameMode(UserInfo::MODE_RUNNING);
    user->ownedTips.push_back(1);
    user->setPlayDate(Global::getCurrentDate());

    GameScene* scene = GameScene::create(kMapId, kLevelId);
    auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    if (level) {
        // The first frame is run only when the map layer was found; otherwise the caller gets null
        // and no scene is started.
        startScene(scene);
    }
    return level;
}

void BenchLevel::stepFrames(int count) {
    engine::Director* director = engine::Director::getInstance();
    for (int frame = 0; frame < count; ++frame) {
        // Each frame advances a fixed sixtieth of a second however long it takes to compute, so 60
        // frames are one second of game time.
        director->stepFrame(kFrame);
    }
}

}  // namespace bench
