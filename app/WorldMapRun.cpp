#include "WorldMapRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "FrameClock.h"
#include "HudPlayer.h"
#include "LevelRun.h"
#include "ScriptedStroke.h"
#include "core/StartHook.h"
#include "core/UserInfo.h"
#include "engine.h"
#include "hero/Cat.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/ChooseMapScene.h"
#include "worldmap/LoadingScene.h"

namespace {

const char* const kModeName = "worldmap";
const char* const kUsage = "usage: %s worldmap MAP LEVEL FRAMES\n";
constexpr float kFrameTime = 1.0f / 60;
constexpr int kTraceEvery = 60;
constexpr int kCatType = 1;
constexpr int kLightType = 1;
// What the start-up scene leaves in the sprite-frame cache for the screens on the way to a level.
const char* const kStartUpSheets[] = {"ui/worldmap_res.plist", "m101_res.plist"};
// The stroke crosses the lamp a sixth of its height below its top, in this many moves.
constexpr int kStrokeSteps = 24;
constexpr float kStrokeOverhang = 100;
constexpr int kFadeFrames = 80;
// Bounds on the waits for a tap's report, a line's growth and the loading.
constexpr int kTapFrames = 60;
constexpr int kLoadingFrames = 600;

bool positiveNumber(const char* text, int* value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number <= 0 || number > 1000000) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

const char* sceneName(engine::Scene* scene) {
    if (dynamic_cast<ChooseMapScene*>(scene)) {
        return "ChooseMapScene";
    }
    if (dynamic_cast<LoadingScene*>(scene)) {
        return "LoadingScene";
    }
    if (dynamic_cast<GameScene*>(scene)) {
        return "GameScene";
    }
    return scene ? typeid(*scene).name() : "none";
}

// Steps frames of the run's clock and prints each scene as it starts to run.
class Frames {
public:
    explicit Frames(FrameClock* clock) : _clock(clock) {}

    void step() {
        engine::Director* director = engine::Director::getInstance();
        // The loader's results then reach the engine in the next frame, however fast it runs.
        director->getTextureCache()->waitForAsyncLoads();
        director->stepFrame(kFrameTime);
        _clock->advanceFrame(kFrameTime);
        ++_frame;
        engine::Scene* running = director->getRunningScene();
        if (running != _scene) {
            _scene = running;
            std::printf("%5d  scene %s\n", _frame, sceneName(running));
        }
    }
    void step(int count) {
        for (int i = 0; i < count; ++i) {
            step();
        }
    }
    // Steps until the running scene is no longer the given one; false when it stays.
    bool stepUntilLeaving(engine::Scene* scene, int bound) {
        for (int i = 0; i < bound && engine::Director::getInstance()->getRunningScene() == scene; ++i) {
            step();
        }
        return engine::Director::getInstance()->getRunningScene() != scene;
    }
    void draw(const FingerRecognizer::Path2D& points) {
        ScriptedStroke stroke(points);
        while (!stroke.isDone()) {
            stroke.step();
            step();
        }
    }
    void tap(const engine::Vec2& point) { draw({toView(point)}); }
    int frame() const { return _frame; }

    static FingerRecognizer::Point2D toView(const engine::Vec2& point) {
        const engine::Vec2 view = engine::Director::getInstance()->convertToUI(point);
        return FingerRecognizer::Point2D(view.x, view.y);
    }

private:
    FrameClock* _clock;
    int _frame = 0;
    engine::Scene* _scene = nullptr;
};

// As the play-mode chooser leaves the profile before the world map.
void choosePlayMode() {
    UserInfo* user = UserInfo::getInstance();
    user->setGameMode(UserInfo::MODE_RUNNING);
    user->setPlayCatType(kCatType);
    user->setPlayLightType(kLightType);
}

void loadStartUpSheets() {
    for (const char* sheet : kStartUpSheets) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    LevelRun::loadStartUpAnimations();
}

FingerRecognizer::Path2D strokeAcross(const engine::Rect& lamp) {
    const float y = lamp.getMaxY() - lamp.size.height / 6;
    const float from = lamp.getMinX() - kStrokeOverhang;
    const float to = lamp.getMaxX() + kStrokeOverhang;
    FingerRecognizer::Path2D points;
    for (int i = 0; i <= kStrokeSteps; ++i) {
        points.push_back(Frames::toView(engine::Vec2(from + (to - from) * i / kStrokeSteps, y)));
    }
    return points;
}

ChooseLevelLayer* chooseMap(Frames& frames, ChooseMapScene* worldMap, int mapId) {
    const engine::Vec2 paw = worldMap->getPaws().at(mapId - 1)->getPosition();
    std::printf("%5d  tap the paw of map %d at (%.1f, %.1f)\n", frames.frame(), mapId, paw.x, paw.y);
    frames.tap(paw);
    return dynamic_cast<ChooseLevelLayer*>(worldMap->getChildByTag(ChooseMapScene::kLevelChoiceTag));
}

bool lightLamp(Frames& frames, ChooseLevelLayer* choice) {
    std::printf("%5d  stroke across the lamp\n", frames.frame());
    frames.draw(strokeAcross(choice->getLamp()->getBoundingBox()));
    frames.step(kFadeFrames);
    std::printf("%5d  lamp %s, %zu level buttons\n", frames.frame(), choice->isLampLit() ? "lit" : "unlit",
                choice->levelSprites.size());
    return choice->isLampLit();
}

bool chooseLevel(Frames& frames, ChooseMapScene* worldMap, ChooseLevelLayer* choice, int levelId) {
    if (levelId > static_cast<int>(choice->levelSprites.size()) || !choice->levelSprites.at(levelId - 1)->canClick()) {
        std::fprintf(stderr, "level %d of this map is not open\n", levelId);
        return false;
    }
    const engine::Vec2 button = choice->levelSprites.at(levelId - 1)->getPosition();
    std::printf("%5d  tap level %d at (%.1f, %.1f)\n", frames.frame(), levelId, button.x, button.y);
    frames.tap(button);
    return frames.stepUntilLeaving(worldMap, kTapFrames);
}

void play(Frames& frames, GameScene* level, int count) {
    auto* stage = dynamic_cast<MapLayer*>(level->getChildByTag(GameScene::TAG_MAP));
    Cat* cat = stage ? stage->getCat() : nullptr;
    if (!cat) {
        return;
    }
    HudPlayer player(level);
    for (int i = 1; i <= count && !stage->levelEnded; ++i) {
        if (const int closed = player.step(false)) {
            std::printf("%5d  tip %d read and tapped closed\n", frames.frame(), closed);
        }
        frames.step();
        if (i % kTraceEvery == 0 || i == count) {
            std::printf("%5d  hero x %8.1f  y %7.1f  state %d\n", frames.frame(), cat->getPositionX(),
                        cat->getPositionY(), cat->getStatus());
        }
    }
    if (stage->levelEnded) {
        std::printf("%5d  level won\n", frames.frame());
    }
}

int runScript(Frames& frames, const WorldMapRun::Script& script) {
    engine::Director* director = engine::Director::getInstance();
    ChooseMapScene* worldMap = ChooseMapScene::create(ChooseMapScene::kPlayMode);
    director->replaceScene(worldMap);
    frames.step();
    if (script.mapId > worldMap->getFrontierMap()) {
        std::fprintf(stderr, "map %d is past the furthest map reached (%d)\n", script.mapId,
                     worldMap->getFrontierMap());
        return 1;
    }
    ChooseLevelLayer* choice = chooseMap(frames, worldMap, script.mapId);
    if (!choice) {
        std::fprintf(stderr, "the level choice of map %d did not open\n", script.mapId);
        return 1;
    }
    if (!lightLamp(frames, choice) || !chooseLevel(frames, worldMap, choice, script.levelId)) {
        std::fprintf(stderr, "level %d-%d was not started\n", script.mapId, script.levelId);
        return 1;
    }
    auto* loading = dynamic_cast<LoadingScene*>(director->getRunningScene());
    if (loading) {
        std::printf("%5d  loading %d resources\n", frames.frame(), loading->getTotalCount());
        frames.stepUntilLeaving(loading, kLoadingFrames);
    }
    auto* level = dynamic_cast<GameScene*>(director->getRunningScene());
    if (!level) {
        std::fprintf(stderr, "level %d-%d was not reached\n", script.mapId, script.levelId);
        return 1;
    }
    play(frames, level, script.frames);
    return 0;
}

void shutDown() {
    engine::HttpClient::destroyInstance();
    delete engine::Application::getInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::destroyInstance();
}

}  // namespace

bool WorldMapRun::isRequested(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], kModeName) == 0; }

bool WorldMapRun::parse(int argc, char** argv, Script* script) {
    const bool valid = argc == 5 && positiveNumber(argv[2], &script->mapId) &&
                       positiveNumber(argv[3], &script->levelId) && positiveNumber(argv[4], &script->frames) &&
                       script->mapId <= ChooseMapScene::kMapCount;
    if (!valid) {
        std::fprintf(stderr, kUsage, argv[0]);
    }
    return valid;
}

int WorldMapRun::run(const Script& script) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    FrameClock clock;
    engine::Clock::install(&clock);
    engine::AppHost host;
    if (!host.start(onEngineStart)) {
        std::fprintf(stderr, "the application did not launch\n");
        engine::Clock::install(nullptr);
        return 1;
    }
    LevelRun::logIn();
    choosePlayMode();
    loadStartUpSheets();
    std::printf(
        "world map to level %d-%d, then %d frames of play walking right on the HUD, every tip read and tapped closed\n",
        script.mapId, script.levelId, script.frames);
    Frames frames(&clock);
    const int status = runScript(frames, script);
    shutDown();
    engine::Clock::install(nullptr);
    return status;
}
