#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hud/UILayer.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "stage/MapLayer.h"
#include "testing/AudioCalls.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/SkeletonBuilder.h"
#include "testing/TmxBuilder.h"
#include "tilemap/TileMap.h"

using engine::testing::playCount;

// A level of 64 px tiles on map 1 (every GID from 1 to 10 is solid) with the hero standing on
// the ground, and skeletons of our own for the five cats. Each cat's file sets its body bone
// 100 px up, so the skeleton scale shows in the loaded bone.
class HeroTest : public engine::testing::EngineTest {
protected:
    using Rows = engine::testing::TmxBuilder::Rows;

    static constexpr int kTile = 64;
    static constexpr int kColumns = 40;
    static constexpr int kRows = 12;
    static constexpr float kGroundY = 2 * kTile;
    // Just above the ground, where the sideways probes at the feet miss the ground row.
    static constexpr float kStandY = kGroundY + 1;
    static constexpr float kBirthX = 300;
    static constexpr float kBodyBoneY = 100;
    static constexpr float kBodyHeight = 200;
    static constexpr uint32_t kSolid = 1;

    void SetUp() override {
        EngineTest::SetUp();
        UserInfo::destroyInstance();
        SpineCache::destroyInstance();
        for (int type = 1; type <= 5; ++type) {
            const std::string key = "player/cat0" + std::to_string(type) + "/cat0" + std::to_string(type);
            const engine::testing::SkeletonBuilder skeleton = heroSkeleton();
            skeleton.writeToMemory(key + ".json");
            skeleton.atlas().writeToMemory(key + ".atlas");
        }
        for (const char* frame : {"u0206.png", "u0207.png", "n1601.png", "m2003.png", "n1101x2.png", "n116601x2.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(100, 20));
        }
        user()->setPlayMapId(1);
        user()->setPlayLevelId(1);
        user()->setPlayFloor("floor");
        user()->setPlayCatType(1);
        user()->setPlayLightType(1);
        user()->setPlayEffectMusic(true);
        // The first tutorial tip and the daily gold stay out of the way.
        user()->ownedTips.push_back(1);
        user()->setPlayDate(Global::getCurrentDate());
    }

    void TearDown() override {
        EngineTest::TearDown();
        SpineCache::destroyInstance();
        UserInfo::destroyInstance();
    }

    static UserInfo* user() { return UserInfo::getInstance(); }

    // Bottom rows 10 and 11 are ground, y 0 to 128, except where a test digs a pit.
    static Rows groundRows() {
        Rows rows(kRows, std::vector<uint32_t>(kColumns, 0));
        for (int row = kRows - 2; row < kRows; ++row) {
            std::fill(rows[row].begin(), rows[row].end(), kSolid);
        }
        return rows;
    }

    // Solid cells from column first to last and from y bottom (a multiple of the tile) up.
    static void fill(Rows& rows, int firstColumn, int lastColumn, float bottom, int tiles) {
        const int lowestRow = kRows - 1 - static_cast<int>(bottom / kTile);
        for (int row = lowestRow; row > lowestRow - tiles; --row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                rows[row][column] = kSolid;
            }
        }
    }

    static void dig(Rows& rows, int firstColumn, int lastColumn) {
        for (auto& row : rows) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                row[column] = 0;
            }
        }
    }

    // The level scene's layers as the hero finds them: the map layer (tag 2) and the HUD (tag 6).
    Cat* makeLevel(const Rows& floor = groundRows(), engine::Vec2 birth = engine::Vec2(kBirthX, kStandY)) {
        const float mapHeight = kRows * kTile;
        const std::string path = engine::testing::TmxBuilder(kColumns, kRows, kTile, kTile)
                                     .tileSet("tiles", 1, "tiles.png", engine::Size(10 * kTile, kTile))
                                     .layer("floor", floor)
                                     .objectGroup("objects")
                                     .object({{"name", "birthPoint"},
                                              {"x", std::to_string(birth.x)},
                                              {"y", std::to_string(mapHeight - birth.y)}})
                                     .writeToMemory("map/hero" + std::to_string(++levels) + ".tmx");
        level = MapLayer::create(1, 1, path, nullptr);
        if (!level) {
            return nullptr;
        }
        hudLayer = UILayer::create();
        scene()->addChild(level, 2, 2);
        scene()->addChild(hudLayer, 6, 6);
        return level->getCat();
    }

    static std::string animationOn(const Cat* hero, int track) {
        const engine::TrackEntry* entry = hero->getCat()->getCurrent(track);
        return entry ? entry->getAnimationName() : std::string();
    }

    // The frame sprite above the hero that holds the bar (tag 1).
    static engine::ProgressTimer* hpBar(const Cat* hero) {
        for (engine::Node* child : hero->getChildren()) {
            if (auto* bar = dynamic_cast<engine::ProgressTimer*>(child->getChildByTag(1))) {
                return bar;
            }
        }
        return nullptr;
    }

    static int childrenShowing(const engine::Node* parent, const std::string& frame) {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            count += sprite && sprite->getSpriteFrameName() == frame ? 1 : 0;
        }
        return count;
    }

    MapLayer* level = nullptr;
    UILayer* hudLayer = nullptr;

private:
    static engine::testing::SkeletonBuilder heroSkeleton() {
        engine::testing::BoneSetup body;
        body.y = kBodyBoneY;
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").bone("body", "root", body).bone("arm", "body");
        skeleton.slot("body", "body", "body").region("body", "body", 140, kBodyHeight);
        struct Clip {
            const char* name;
            const char* bone;
            float seconds;
        };
        const Clip clips[] = {
            {"stand", "body", 1.0f},    {"walk_new", "body", 0.5f}, {"run", "body", 0.4f},  {"runcry", "body", 0.5f},
            {"runfire", "body", 0.3f},  {"cry", "body", 0.5f},      {"jump", "body", 0.6f}, {"walk_hand", "arm", 0.5f},
            {"fire1_new", "arm", 0.3f}, {"fire2_new", "arm", 0.5f},
        };
        for (const Clip& clip : clips) {
            skeleton.animation(clip.name).rotate(clip.bone, 0, 0).rotate(clip.bone, clip.seconds, 90);
        }
        return skeleton;
    }

    int levels = 0;
};
