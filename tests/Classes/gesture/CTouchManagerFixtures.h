/*
 * Provides the recorders and the prepared scenes that touch manager tests run in. Injected touches
 * reach a CTouchManager, which calls back its owner, and the recording owners append what they
 * hear to a CallLog for the test to read. GestureTest readies the engine, profile, effects and
 * clock, and LevelTest adds a map with its hero and a spell layer on top. Each SetUp calls its
 * base first, because the later steps need the engine and the clean profile.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Vec2.h"
#include "core/UserInfo.h"
#include "gesture/CTouchManager.h"
#include "gesture/Point2D.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicSpecialBullet.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/StonePuzzle.h"
#include "nodes/Sprite.h"
#include "scene/Layer.h"
#include "stage/MapLayer.h"
#include "testing/EngineTest.h"
#include "testing/ParticlePlistBuilder.h"
#include "testing/RegisterResources.h"
#include "testing/SkeletonBuilder.h"
#include "testing/TmxBuilder.h"
#include "testing/TouchInjector.h"
#include "tilemap/TileMap.h"
#include "worldmap/ChooseLevelLayer.h"

struct ClickCall {
    int kind;
    engine::Vec2 end;
};

struct GestureCall {
    int kind;
    engine::Vec2 begin;
    engine::Vec2 end;
    // The bounds cover the moves of the stroke only, so begin and end may lie outside them.
    float minX;
    float maxX;
    float minY;
    float maxY;
};

// What an owner heard, in order.
struct CallLog {
    std::vector<ClickCall> clicks;
    std::vector<GestureCall> gestures;
    // "c" for a click, "g" for a gesture.
    std::string order;
};

// An owner of any manager type that only records.
class RecordingLayer : public engine::Layer {
public:
    // The layer is autoreleased, so it has to be added to a parent before the pool is next
    // drained, or it is gone.
    static RecordingLayer* create() {
        auto* layer = new RecordingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }

    CTouchManager* addManager(CTouchManager::TOUCH_TYPE type, int zOrder = 0) {
        // The casts turn pointers to this class's methods into the base types that create takes.
        // Calling them is valid because the target passed along, this, really is a RecordingLayer.
        CTouchManager* manager =
            CTouchManager::create(type, this, static_cast<CTouchManager::ClickCallback>(&RecordingLayer::clickCallback),
                                  static_cast<CTouchManager::GestureCallback>(&RecordingLayer::gestureCallback));
        addChild(manager, zOrder);
        return manager;
    }

    // Each callback goes both into its own list and into order, so a test can check the values and
    // also how clicks and gestures interleave.
    void clickCallback(int kind, engine::Vec2 end) {
        log.clicks.push_back({kind, end});
        log.order += "c";
    }
    void gestureCallback(int kind, engine::Vec2 begin, engine::Vec2 end, float minX, float maxX, float minY,
                         float maxY) {
        log.gestures.push_back({kind, begin, end, minX, maxX, minY, maxY});
        log.order += "g";
    }

    CallLog log;
};

// The level-choice owner of a type-0 manager, recording.
class RecordingChooser : public ChooseLevelLayer {
public:
    static RecordingChooser* create() {
        auto* layer = new RecordingChooser();
        layer->init(1, 1);
        layer->autorelease();
        return layer;
    }

    CTouchManager* addManager() {
        CTouchManager* manager =
            CTouchManager::create(CTouchManager::TOUCH_CHOOSE_LEVEL, this,
                                  static_cast<CTouchManager::ClickCallback>(&RecordingChooser::clickCallback),
                                  static_cast<CTouchManager::GestureCallback>(&RecordingChooser::gestureCallback));
        // Z-order 7 keeps the manager above level buttons, which a test adds to the chooser at 2.
        addChild(manager, 7);
        return manager;
    }

    void clickCallback(int kind, engine::Vec2 end) {
        log.clicks.push_back({kind, end});
        log.order += "c";
    }
    void gestureCallback(int kind, engine::Vec2 begin, engine::Vec2 end, float minX, float maxX, float minY,
                         float maxY) {
        log.gestures.push_back({kind, begin, end, minX, maxX, minY, maxY});
        log.order += "g";
    }

    CallLog log;
};

// A fresh engine and profile, the effect assets in memory, and a wall clock far from zero.
class GestureTest : public engine::testing::EngineTest {
protected:
    // Needs 64 bits: the value is far beyond a 32-bit integer, and a float of this size moves in
    // steps of 131072 ms, so press lengths worked out in either type would come out wrong.
    static constexpr int64_t kStartMillis = 1'700'000'000'000;
    static constexpr float kDesignHeight = 1536;

    void SetUp() override {
        EngineTest::SetUp();
        // The profile is a singleton and would outlive a test. Dropping it here and again in
        // TearDown keeps one test's map, level or light choice out of the next.
        UserInfo::destroyInstance();
        engine::testing::registerImage("Effect/steak.png", engine::Size(16, 16));
        // A duration of -1 emits until the effect is stopped or removed, while the 0.3 s one below
        // runs out by itself, so a test can watch it finish.
        engine::testing::ParticlePlistBuilder().duration(-1).addTo("Effect/TouchEffect.plist");
        engine::testing::ParticlePlistBuilder().duration(0.3f).addTo("Effect/showClick.plist");
        clock().setMillis(kStartMillis);
    }

    void TearDown() override {
        UserInfo::destroyInstance();
        EngineTest::TearDown();
    }

    // A template's view points placed at an offset, as scene points.
    static std::vector<engine::Vec2> toScene(const FingerRecognizer::Path2D& view, const engine::Vec2& offset) {
        std::vector<engine::Vec2> scene;
        for (const FingerRecognizer::Point2D& p : view) {
            scene.emplace_back(static_cast<float>(p.x) + offset.x, kDesignHeight - static_cast<float>(p.y) - offset.y);
        }
        return scene;
    }

    // Down at begin, a move to each point, up at end after the press held millis.
    void stroke(const engine::Vec2& begin, const std::vector<engine::Vec2>& moves, const engine::Vec2& end,
                int64_t millis, int id = 0) {
        touches.began(id, begin);
        for (const engine::Vec2& move : moves) {
            touches.moved(id, move);
        }
        // The clock moves just before the release, so the press lasts exactly millis, which may be
        // negative. No frame is stepped, so a click timer that counts frames does not advance
        // here.
        clock().advance(millis);
        touches.ended(id, end);
    }

    // The default of 30 ms stays under the 100 ms from which a press is reported at once, so such
    // a tap waits for the click timer.
    void tap(const engine::Vec2& at, int64_t millis = 30, int id = 0) { stroke(at, {}, at, millis, id); }

    engine::testing::TouchInjector touches;
};

// A level scene with its map scrolled, the hero and its light, and a recording spell layer at z-order 3 that
// hears every touch the layers above let through. The light is a still 100 px square, so its tap box stays
// where a test measured it.
class LevelTest : public GestureTest {
protected:
    static constexpr int kMapLayerTag = 2;
    static constexpr int kSpellLayerZOrder = 3;
    static constexpr float kLightSize = 100;
    const engine::Vec2 kScroll{-400, -100};

    void SetUp() override {
        GestureTest::SetUp();
        // The profile and the resources come before MapLayer::create, which builds the level out
        // of them. The light's files come after the profile reset because their path depends on
        // the light type stored there.
        UserInfo::getInstance()->setPlayMapId(2);
        UserInfo::getInstance()->setPlayLevelId(1);
        writeStillLight();
        engine::testing::registerSpriteFrame("m0129.png", engine::Size(100, 100));
        engine::testing::registerSpriteFrame("m0025.png", engine::Size(300, 300));
        engine::testing::registerSpriteFrame("m0012.png", engine::Size(120, 120));
        engine::testing::registerSpriteFrame("m0040.png", engine::Size(200, 160));
        engine::testing::ParticlePlistBuilder().duration(-1).addTo("Effect/023.plist");
        const std::string path = engine::testing::TmxBuilder(60, 15, 100, 100)
                                     .objectGroup("objects")
                                     .object({{"name", "birthPoint"}, {"x", "1000"}, {"y", "700"}})
                                     .writeToMemory("map/gesture.tmx");
        mapLayer = MapLayer::create(2, 1, path, nullptr);
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with a null
        // map layer.
        ASSERT_NE(mapLayer, nullptr);
        // The same number serves as z-order and as tag. The spell layer's 3 puts it above the map
        // layer's 2.
        scene()->addChild(mapLayer, kMapLayerTag, kMapLayerTag);
        map()->setPosition(kScroll);
        spellLayer = RecordingLayer::create();
        scene()->addChild(spellLayer, kSpellLayerZOrder, kSpellLayerZOrder);
        spellLayer->addManager(CTouchManager::TOUCH_MAGIC);
    }

    static void writeStillLight() {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root")
            .bone("bone", "root")
            .slot("orb", "bone", "orb")
            .region("orb", "orb", kLightSize, kLightSize);
        // The animation has to exist under this name, but its one key turns the bone by 0 degrees,
        // so playing it leaves the box where it was.
        skeleton.animation("light").rotate("bone", 0, 0);
        const std::string kind = std::to_string(UserInfo::getInstance()->getPlayLightType());
        // The type appears twice: type 1 gives light/light1/light1, followed by .json and .atlas.
        const std::string path = "light/light" + kind + "/light" + kind;
        skeleton.writeToMemory(path + ".json");
        skeleton.atlas().writeToMemory(path + ".atlas");
    }

    engine::TileMap* map() const { return mapLayer->getMap(); }
    Cat* cat() const { return mapLayer->getCat(); }
    // The result includes the map's scroll at the moment of the call, so take it again once the
    // map has moved.
    engine::Vec2 onScreen(const engine::Vec2& onMap) const { return map()->convertToWorldSpace(onMap); }
    // The centre of the light's box, in the map, where the light is now.
    engine::Vec2 lightOnMap() const {
        const engine::Rect box = cat()->light->getBoundingBox();
        return engine::Vec2(box.getMidX(), box.getMidY());
    }

    // Enters the bullet in three places: the map's children, the hero's special bullets and the
    // layer's blocks. It is positioned before the hero and the layer get it.
    MagicSpecialBullet* addSpecialBullet(MagicSpecialBullet::TYPE type, const engine::Vec2& onMap) {
        MagicSpecialBullet* bullet = MagicSpecialBullet::create(type);
        map()->addChild(bullet, 11, 2);
        bullet->setPosition(onMap);
        cat()->addSpecialBullet(bullet);
        mapLayer->blocks.pushBack(bullet);
        return bullet;
    }

    StonePuzzle* addPuzzle(const std::string& name, const engine::Vec2& onMap) {
        StonePuzzle* stone = StonePuzzle::create(name);
        addClickItem(stone, 101, onMap);
        return stone;
    }

    MusicBox* addMusicBox(const std::string& clip, const engine::Vec2& onMap) {
        MusicBox* box = MusicBox::create(clip);
        addClickItem(box, 102, onMap);
        return box;
    }

    const CallLog& spellCalls() const { return spellLayer->log; }

    // Both are set in SetUp and owned by the scene, so they must not be released here or used once
    // the scene is gone.
    MapLayer* mapLayer = nullptr;
    RecordingLayer* spellLayer = nullptr;

private:
    // Puts the item on the map at z-order 10, one below the special bullets, and into the layer's
    // click items. The tag is 101 for puzzles and 102 for music boxes.
    void addClickItem(engine::Sprite* item, int tag, const engine::Vec2& onMap) {
        map()->addChild(item, 10, tag);
        item->setPosition(onMap);
        mapLayer->clickItems.pushBack(item);
    }
};
