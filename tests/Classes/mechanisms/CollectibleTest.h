#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../data/StoredItems.h"
#include "../hero/MagicTest.h"
#include "core/GameConstants.h"
#include "data/MySqlite.h"
#include "nodes/ParticleSystem.h"
#include "resources/FileUtils.h"
#include "testing/TouchInjector.h"

// The spell level of MagicTest over a stored profile of a new player in the real databases,
// for the things a level gives: cat cards, diary pages and jigsaw rewards.
class CollectibleTest : public MagicTest {
protected:
    void SetUp() override {
        MagicTest::SetUp();
        MySqlite::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        createProfile();
    }

    void TearDown() override {
        MySqlite::destroyInstance();
        MagicTest::TearDown();
    }

    static MySqlite* db() { return MySqlite::getInstance(); }

    void createProfile() {
        ASSERT_TRUE(db()->copyData(DB_NAME));
        ASSERT_TRUE(db()->copyData(STRATEGY_DB_NAME));
        db()->openSqlite();
        db()->openStrategySqlite();
        db()->initDB("Mira");
        db()->initUserInfoFromDB();
        db()->initStrategyDB(user()->uid);
        db()->closeSqlite();
        db()->closeStrategySqlite();
    }

    int uploads() {
        const auto& sent = httpTransport().requests();
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [](const auto& request) { return request.tag == "saveUser"; }));
    }

    // The particle systems on the tile map, by the texture their file names.
    std::vector<std::string> effectsOnMap() const {
        std::vector<std::string> found;
        for (engine::Node* child : map()->getChildren()) {
            if (auto* effect = dynamic_cast<engine::ParticleSystem*>(child)) {
                found.push_back(effect->getTextureFileName());
            }
        }
        return found;
    }

    // The level's own ambient effects stay out of the count.
    void markEffects() { effectsBefore = effectsOnMap().size(); }
    std::vector<std::string> newEffects() const {
        const std::vector<std::string> all = effectsOnMap();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(effectsBefore, all.size())),
                                        all.end());
    }

    engine::Vec2 onScreen(const engine::Vec2& mapPoint) const { return map()->convertToWorldSpace(mapPoint); }

    engine::testing::TouchInjector touches;
    size_t effectsBefore = 0;
};
