#pragma once

#include <string>
#include <vector>

#include "../stage/StageTest.h"
#include "audio/AudioEngine.h"
#include "base/Vec2.h"
#include "nodes/ProgressTimer.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "testing/RegisterResources.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/ChooseMapScene.h"
#include "worldmap/LoadingScene.h"

// A first-start profile on the shipped databases, the screens' frames in the cache, and the
// level choices' own sizes: a lamp of 200 x 300 and level buttons of 150 x 150.
class WorldMapTest : public StageTest {
protected:
    static constexpr float kLampWidth = 200;
    static constexpr float kLampHeight = 300;
    static constexpr float kButtonSize = 150;
    static constexpr float kPawWidth = 100;
    static constexpr float kPawHeight = 80;
    static inline const engine::Vec2 kLampCentre{330, 625.5f};

    void SetUp() override {
        StageTest::SetUp();
        createProfile();
        using engine::Size;
        using engine::testing::registerSpriteFrame;
        registerSpriteFrame("u1010.png", Size(kLampWidth, kLampHeight));
        registerSpriteFrame("u1011.png", Size(kLampWidth, kLampHeight));
        registerSpriteFrame("u0013.png", Size(kButtonSize, kButtonSize));
        registerSpriteFrame("u0014.png", Size(kButtonSize, kButtonSize));
        registerSpriteFrame("u0204.png", Size(kPawWidth, kPawHeight));
        for (const char* frame : {"u0205.png", "u0015.png", "u0200.png", "u0052.png", "u0053.png", "buystrategy.png",
                                  "strategylabel.png", "send.png"}) {
            registerSpriteFrame(frame, Size(40, 40));
        }
        registerSpriteFrame("missionpg.png", Size(1200, 40));
    }

    // A small skeleton under key + ".json" and key + ".atlas".
    static void writeSkeleton(const std::string& key) {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 40, 60);
        skeleton.animation("walk").rotate("root", 0, 0).rotate("root", 0.5f, 90);
        skeleton.writeToMemory(key + ".json");
        skeleton.atlas().writeToMemory(key + ".atlas");
    }

    // Best times and balls of the levels named, written as a won level writes them.
    static void win(const std::vector<std::pair<int, int>>& levels, int balls = 1) {
        db()->openSqlite();
        for (const auto& [map, level] : levels) {
            db()->setLevelFastTime(map, level, 60);
            db()->setLevelBall(map, level, balls);
        }
        db()->closeSqlite();
    }

    static void winMapsBefore(int mapId) {
        std::vector<std::pair<int, int>> levels;
        for (int map = 1; map < mapId; ++map) {
            for (int level = 1; level <= ChooseLevelLayer::levelCount(map); ++level) {
                levels.emplace_back(map, level);
            }
        }
        win(levels);
    }

    static std::vector<engine::ProgressTimer*> linesOf(engine::Node* layer) {
        std::vector<engine::ProgressTimer*> lines;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* line = dynamic_cast<engine::ProgressTimer*>(child)) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // A layer of the world map in play mode, run, and lit without the stroke; the world map
    // has made its map the play map.
    ChooseLevelLayer* litChoice(int mapId) {
        user()->setPlayMapId(mapId);
        auto* choice = ChooseLevelLayer::create(ChooseLevelLayer::kPlayMode, mapId);
        engine::Director::getInstance()->getRunningScene()->addChild(choice);
        choice->light();
        stepSeconds(1.3f);
        return choice;
    }

    static void tapLevel(ChooseLevelLayer* choice, int level) {
        choice->clickCallback(0, choice->levelSprites.at(level - 1)->getPosition());
    }

    static bool played(const std::string& call) {
        for (const std::string& line : engine::AudioEngine::getInstance()->getCallLog()) {
            if (line.find(call) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Steps frames, letting the texture loader finish between them, until the running scene changes.
    void stepUntilSceneChanges(int maxFrames = 120) {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* start = director->getRunningScene();
        for (int frame = 0; frame < maxFrames && director->getRunningScene() == start; ++frame) {
            director->getTextureCache()->waitForAsyncLoads();
            stepFrames(1);
        }
    }
};
