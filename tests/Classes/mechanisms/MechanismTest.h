#pragma once

#include <functional>
#include <string>

#include "../stage/StageTest.h"
#include "base/Vector.h"
#include "hero/MagicSpecialBullet.h"
#include "testing/RegisterResources.h"

// Levels of a castle map with the mechanisms a test writes into the tile map, platform
// pictures of 300 × 100 px and button pictures of 120 × 40 px. The hero stands on the ground
// at the birth point unless a test puts it elsewhere.
class MechanismTest : public StageTest {
protected:
    static constexpr float kFloorWidth = 300;
    static constexpr float kFloorHeight = 100;
    static constexpr float kButtonWidth = 120;
    static constexpr float kButtonHeight = 40;
    static constexpr int kColumns = 120;
    static constexpr float kMargin = 0.001f;

    void SetUp() override {
        StageTest::SetUp();
        user()->setGameMode(UserInfo::MODE_RISK);
        user()->setPlayEffectMusic(true);
        user()->setPlayDoor("door");
        engine::testing::registerImage("floor.png", engine::Size(kFloorWidth, kFloorHeight));
        for (const char* frame : {"m0342.png", "m0343.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(kButtonWidth, kButtonHeight));
        }
        for (const char* frame : {"m0341.png", "m0129.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(100, 100));
        }
        for (const char* frame : {"m0036.png", "m0037.png", "m0038x2.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(150, 250));
        }
    }

    // Runs the level of (map, 1) whose map the callback fills with object groups after the
    // "objects" group.
    MapLayer* startLevel(int mapId, const std::function<void(engine::testing::TmxBuilder&)>& groups = {}) {
        engine::testing::TmxBuilder builder = mapWithLayers(kColumns);
        builder.objectGroup("objects").object(birthPoint());
        if (groups) {
            groups(builder);
        }
        user()->setPlayMapId(mapId);
        user()->setPlayLevelId(1);
        builder.writeToMemory(GameScene::tileMapPath(mapId, 1));
        level = mapLayerOf(runLevel(mapId, 1));
        hero = level ? level->getCat() : nullptr;
        return level;
    }

    // A point object with the given custom properties; y is the map's, growing upwards.
    static void addObject(engine::testing::TmxBuilder& builder, const std::string& name, const std::string& type,
                          float x, float y, const Attributes& properties = {}) {
        builder.object(pointAt(name, type, x, y));
        for (const auto& property : properties) {
            builder.objectProperty(property.first, property.second);
        }
    }

    template <class T>
    T* childOf() const {
        for (engine::Node* child : level->getMap()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    int countOf() const {
        int count = 0;
        for (engine::Node* child : level->getMap()->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }

    bool isBlock(const engine::Node* node) const {
        for (engine::Node* block : level->blocks) {
            if (block == node) {
                return true;
            }
        }
        return false;
    }

    // A stone of the hero's with its box's bottom at y.
    MagicSpecialBullet* addStone(float x, float bottom) {
        MagicSpecialBullet* stone = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_STONE);
        level->getMap()->addChild(stone);
        stone->setTag(2);
        stone->setPosition(x, bottom + stone->getBoundingBox().size.height / 2);
        hero->addSpecialBullet(stone);
        return stone;
    }

    // The hero's feet just above a floor, where a landing or a lowering leaves them.
    void standOn(const engine::Node* floor, float gap = 0.1f) {
        const engine::Rect box = floor->getBoundingBox();
        hero->setPosition(box.getMidX(), box.getMaxY() + gap);
    }

    static float top(const engine::Node* node) { return node->getBoundingBox().getMaxY(); }
    static float bottom(const engine::Node* node) { return node->getBoundingBox().getMinY(); }

    MapLayer* level = nullptr;
    Cat* hero = nullptr;
};
