/*
 * Prepares what a HUD test needs before a level exists: fresh singletons, a hero skeleton, sprite
 * frames and a stored profile. SetUp does this for each test but builds no level; a test calls
 * makeLevel when its own profile changes are in place. Until then level and hud are null. Touches
 * are sent through the shared injector at the fixed screen points declared at the top of the
 * fixture.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../data/StoredItems.h"
#include "audio/AudioEngine.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "hud/UILayer.h"
#include "resources/FileUtils.h"
#include "stage/MapLayer.h"
#include "testing/AudioCalls.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/SkeletonBuilder.h"
#include "testing/TmxBuilder.h"
#include "testing/TouchInjector.h"

using engine::testing::playCount;

// A level of 100 px tiles with the hero on the ground (tag 2) and its HUD (tag 6) on the
// running scene, a new player's profile in the real databases, and pictures of our own sizes
// for every frame the HUD and its overlays show.
class HudTest : public engine::testing::EngineTest {
protected:
    static constexpr int kTile = 100;
    static constexpr int kColumns = 60;
    static constexpr int kRows = 12;
    static constexpr float kBirthX = 400;
    // The two ground rows are 2 * 100 = 200 px thick, so 201 puts the hero one pixel above their
    // surface.
    static constexpr float kStandY = 2 * kTile + 1;
    // The walk and jump buttons are 150 px squares: left at (150, 220), right at (340, 220)
    // and jump at (1898, 220).
    static constexpr float kButton = 150;
    // Being inline, these static members can be defined here although several test sources include
    // the header.
    inline static const engine::Vec2 kLeftAt{150, 220};
    inline static const engine::Vec2 kRightAt{340, 220};
    inline static const engine::Vec2 kJumpAt{1898, 220};
    // Far above the three buttons, which lie around y = 220, so a touch here presses none of them.
    inline static const engine::Vec2 kFreeAt{1000, 700};
    // Measured from the top right corner of a 2048 by 1536 screen, which gives (1953, 1406).
    inline static const engine::Vec2 kPauseAt{2048 - 95, 1536 - 130};

    void SetUp() override {
        EngineTest::SetUp();
        // Singletons outlive a single test, so they are dropped here to keep one test's profile,
        // skeletons or open databases from reaching the next.
        UserInfo::destroyInstance();
        SpineCache::destroyInstance();
        MySqlite::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        writeHeroSkeleton();
        registerFrames();
        createProfile();
        // These follow createProfile so that nothing it loads can overwrite them.
        user()->setPlayMapId(1);
        user()->setPlayLevelId(1);
        // Must match the name of the tile layer that makeLevel writes into the map.
        user()->setPlayFloor("floor");
        user()->setPlayCatType(1);
        user()->setPlayLightType(1);
        user()->setPlayEffectMusic(true);
        user()->setPlayDate(Global::getCurrentDate());
    }

    void TearDown() override {
        // The base class tears down first, so whatever it still runs meets the same singletons the
        // test used.
        EngineTest::TearDown();
        MySqlite::destroyInstance();
        SpineCache::destroyInstance();
        UserInfo::destroyInstance();
    }

    static UserInfo* user() { return UserInfo::getInstance(); }
    static MySqlite* db() { return MySqlite::getInstance(); }

    // The level's layers on the running scene; the hero stands at its birth point.
    Cat* makeLevel(float endX = 5000) {
        const float mapHeight = kRows * kTile;
        engine::testing::TmxBuilder::Rows rows(kRows, std::vector<uint32_t>(kColumns, 0));
        // Rows are listed from the top, so the last two, 10 and 11, form the ground; the others
        // keep tile 0, which is empty.
        for (int row = kRows - 2; row < kRows; ++row) {
            rows[row].assign(kColumns, 1);
        }
        // Map objects measure y downwards from the top, so the birth point is written as 1200 -
        // 201 = 999. The running number in the path, starting at hud1, gives a second level in the
        // same test a map of its own.
        const std::string path = engine::testing::TmxBuilder(kColumns, kRows, kTile, kTile)
                                     .tileSet("tiles", 1, "tiles.png", engine::Size(10 * kTile, kTile))
                                     .layer("floor", rows)
                                     .objectGroup("objects")
                                     .object({{"name", "birthPoint"},
                                              {"x", std::to_string(kBirthX)},
                                              {"y", std::to_string(mapHeight - kStandY)}})
                                     .objectGroup("items")
                                     .object({{"name", "end"}, {"type", "endPos"}, {"x", std::to_string(endX)}})
                                     .writeToMemory("map/hud" + std::to_string(++levels) + ".tmx");
        level = MapLayer::create(1, 1, path, nullptr);
        if (!level) {
            return nullptr;
        }
        hud = UILayer::create();
        // The second argument is the drawing order and the third the tag, so the HUD lies above
        // the map and each can be found by its number.
        scene()->addChild(level, 2, 2);
        scene()->addChild(hud, 6, 6);
        return level->getCat();
    }

    engine::testing::TouchInjector touches;
    MapLayer* level = nullptr;
    UILayer* hud = nullptr;

private:
    static void writeHeroSkeleton() {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 140, 240);
        for (const char* name :
             {"stand", "walk_new", "run", "runcry", "runfire", "cry", "jump", "walk_hand", "fire1_new", "fire2_new"}) {
            // Two keys with the same angle, at 0 and 0.5 s, give each animation a length of half a
            // second without turning the bone.
            skeleton.animation(name).rotate("root", 0, 0).rotate("root", 0.5f, 0);
        }
        skeleton.writeToMemory("player/cat01/cat01.json");
        skeleton.atlas().writeToMemory("player/cat01/cat01.atlas");
    }

    static void registerFrames() {
        const engine::Size button(kButton, kButton);
        for (const char* frame : {"u0007.png", "u0008.png", "u0009.png", "u0010.png", "u0011.png", "u0012.png"}) {
            engine::testing::registerSpriteFrame(frame, button);
        }
        const struct {
            const char* frame;
            engine::Size size;
        } others[] = {
            {"u0051.png", {120, 140}},      {"bookbtn.png", {200, 120}},    {"u3008.png", {60, 60}},
            {"u0131.png", {110, 110}},      {"u0151.png", {110, 110}},      {"missionpg.png", {800, 30}},
            {"u0200.png", {64, 64}},        {"u0052.png", {80, 80}},        {"u0053.png", {80, 80}},
            {"u0103.png", {200, 200}},      {"u0121.png", {200, 200}},      {"u0141.png", {200, 200}},
            {"u0206.png", {100, 20}},       {"u0207.png", {100, 20}},       {"helptipbg.png", {64, 64}},
            {"u0100.png", {64, 64}},        {"u3047.png", {64, 64}},        {"surebtn.png", {200, 90}},
            {"cancelbtn.png", {200, 90}},   {"lifebg.png", {64, 64}},       {"exitgame.png", {600, 300}},
            {"exitgame01.png", {600, 300}}, {"exitgame02.png", {600, 300}}, {"exitgame03.png", {600, 300}},
            {"u3005.png", {60, 60}},        {"u3006.png", {60, 60}},        {"u3007.png", {60, 60}},
        };
        for (const auto& other : others) {
            engine::testing::registerSpriteFrame(other.frame, other.size);
        }
    }

    // A failed copy ends this function before either database is opened. Both are closed again at
    // the end, so a test starts with the profile in memory and no database left open by this step.
    void createProfile() {
        ASSERT_TRUE(db()->copyData(DB_NAME));
        ASSERT_TRUE(db()->copyData(STRATEGY_DB_NAME));
        db()->openSqlite();
        db()->openStrategySqlite();
        db()->initDB("Mira");
        db()->initUserInfoFromDB();
        // Takes the uid from the profile, so initUserInfoFromDB has to run before it.
        db()->initStrategyDB(user()->uid);
        db()->closeSqlite();
        db()->closeStrategySqlite();
    }

    // Counts the maps written by this fixture object; a test gets a new object, so the count
    // starts at 0 again.
    int levels = 0;
};
