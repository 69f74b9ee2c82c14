#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "resources/FileUtils.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/SkeletonBuilder.h"
#include "testing/SqlFile.h"
#include "testing/TmxBuilder.h"
#include "tilemap/TileMap.h"

// Levels of 100 px tiles whose bottom two rows are ground (top at y 200), built from maps the
// tests write, with a hero skeleton of our own. The daily gold and the first tutorial tip are
// out of the way unless a test asks for them.
class StageTest : public engine::testing::EngineTest {
protected:
    using Rows = engine::testing::TmxBuilder::Rows;
    using Attributes = engine::testing::TmxBuilder::Attributes;

    static constexpr int kTile = 100;
    static constexpr int kRows = 16;
    static constexpr float kMapHeight = kRows * kTile;
    static constexpr float kGroundTop = 2 * kTile;
    static constexpr float kBirthX = 400;
    // Just above the ground, where the hero's sideways probes miss the ground row.
    static constexpr float kStandY = kGroundTop + 1;
    static constexpr uint32_t kSolid = 1;

    void SetUp() override {
        EngineTest::SetUp();
        UserInfo::destroyInstance();
        MySqlite::destroyInstance();
        SpineCache::destroyInstance();
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 140, 240);
        for (const char* name :
             {"stand", "walk_new", "run", "runcry", "runfire", "cry", "jump", "walk_hand", "fire1_new", "fire2_new"}) {
            skeleton.animation(name).rotate("root", 0, 0).rotate("root", 0.5f, 0);
        }
        skeleton.writeToMemory("player/cat01/cat01.json");
        skeleton.atlas().writeToMemory("player/cat01/cat01.atlas");
        for (const char* frame : {"u0206.png", "u0207.png", "bookbtn.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(100, 20));
        }
        user()->setPlayFloor("floor");
        user()->setPlayCatType(1);
        user()->setPlayLightType(1);
        user()->ownedTips.push_back(1);
        user()->setPlayDate(Global::getCurrentDate());
    }

    void TearDown() override {
        EngineTest::TearDown();
        SpineCache::destroyInstance();
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
    }

    static UserInfo* user() { return UserInfo::getInstance(); }
    static MySqlite* db() { return MySqlite::getInstance(); }

    // The shipped databases of this build with a profile made as on a first start.
    static void createProfile() {
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        ASSERT_TRUE(db()->copyData(DB_NAME));
        ASSERT_TRUE(db()->copyData(STRATEGY_DB_NAME));
        db()->openSqlite();
        user()->readUserData("Mira");
        db()->closeSqlite();
        ASSERT_EQ(user()->uid.size(), MySqlite::kUidLength);
    }

    static std::string saveFile(const char* name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }

    // SQL on a save file behind the game's back.
    static void runSql(const char* file, const std::string& sql) {
        EXPECT_EQ(engine::testing::runSql(saveFile(file), sql), "") << sql;
    }

    static Rows groundRows(int columns) {
        Rows rows(kRows, std::vector<uint32_t>(columns, 0));
        for (int row = kRows - 2; row < kRows; ++row) {
            rows[row].assign(columns, kSolid);
        }
        return rows;
    }

    // A map with a ground floor and, in file order, the other tile layers named; object groups
    // follow, the "objects" group with the birth point among them.
    static engine::testing::TmxBuilder mapWithLayers(int columns, const std::vector<std::string>& otherLayers = {}) {
        engine::testing::TmxBuilder builder(columns, kRows, kTile, kTile);
        builder.tileSet("tiles", 1, "tiles.png", engine::Size(10 * kTile, kTile));
        const Rows empty(kRows, std::vector<uint32_t>(columns, 0));
        for (const std::string& name : otherLayers) {
            builder.layer(name, empty);
        }
        builder.layer("floor", groundRows(columns));
        return builder;
    }

    static Attributes birthPoint(float x = kBirthX, float y = kStandY) {
        return {{"name", "birthPoint"}, {"x", number(x)}, {"y", number(kMapHeight - y)}};
    }

    // A point object at (x, y) of the map, y up, in the editor's own coordinates.
    static Attributes pointAt(const std::string& name, const std::string& type, float x, float y) {
        return {{"name", name}, {"type", type}, {"x", number(x)}, {"y", number(kMapHeight - y)}};
    }

    static std::string number(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    // A plain level of map 1 at the path of (map, level).
    static void writeLevel(int mapId, int levelId, int columns = 60) {
        mapWithLayers(columns)
            .objectGroup("objects")
            .object(birthPoint())
            .writeToMemory(GameScene::tileMapPath(mapId, levelId));
    }

    // The level scene as the loading scene starts it: made, then run.
    GameScene* runLevel(int mapId, int levelId) {
        GameScene* level = GameScene::create(mapId, levelId);
        if (level) {
            runScene(level);
        }
        return level;
    }

    static MapLayer* mapLayerOf(engine::Scene* level) {
        return level ? dynamic_cast<MapLayer*>(level->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    }
};
