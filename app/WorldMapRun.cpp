/*
 * Takes the game from the world map into a level by simulated touches and plays it for a given
 * number of frames, with the trace on stdout and the reasons for a failure on stderr. run checks
 * the arguments and sets up the session and the profile, then runScript shows the world map, has
 * openLevel reach the level and passes it to play. The steps share one SceneFrames, so each begins
 * on the frame where the one before it stopped.
 */
#include "WorldMapRun.h"

#include <cstdio>
#include <string>
#include <vector>

#include "FrameClock.h"
#include "HeroWatch.h"
#include "HostJobs.h"
#include "HostSession.h"
#include "HudPlayer.h"
#include "LevelRun.h"
#include "SceneFrames.h"
#include "ScriptArguments.h"
#include "core/UserInfo.h"
#include "engine.h"
#include "hero/Cat.h"
#include "menus/LogoScene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/ChooseMapScene.h"
#include "worldmap/LoadingScene.h"

namespace {

constexpr int kTraceEvery = 60;
constexpr int kCatType = 1;
constexpr int kLightType = 1;
// The stroke crosses the lamp a sixth of its height below its top, in this many moves.
constexpr int kStrokeSteps = 24;
// Added on both sides of the lamp, so the stroke begins and ends outside it.
constexpr float kStrokeOverhang = 100;
constexpr int kFadeFrames = 80;
// Bounds on the waits for a tap's report, a line's growth and the loading.
constexpr int kTapFrames = 60;
constexpr int kLoadingFrames = 600;

// As the play-mode chooser leaves the profile before the world map.
void choosePlayMode() {
    UserInfo* user = UserInfo::getInstance();
    user->setGameMode(UserInfo::MODE_RUNNING);
    user->setPlayCatType(kCatType);
    user->setPlayLightType(kLightType);
}

// Gives 25 evenly spaced points for 24 moves, converted to view coordinates. For a lamp from x 300
// to 540 with its top at 500 and a height of 120, the stroke runs from x 200 to 640 at y 480.
FingerRecognizer::Path2D strokeAcross(const engine::Rect& lamp) {
    const float y = lamp.getMaxY() - lamp.size.height / 6;
    const float from = lamp.getMinX() - kStrokeOverhang;
    const float to = lamp.getMaxX() + kStrokeOverhang;
    FingerRecognizer::Path2D points;
    for (int i = 0; i <= kStrokeSteps; ++i) {
        points.push_back(SceneFrames::toView(engine::Vec2(from + (to - from) * i / kStrokeSteps, y)));
    }
    return points;
}

// Map ids start at 1 and the paws at index 0, so map 3 is paw 2. The result is null when no level
// choice hangs under its tag after the tap.
ChooseLevelLayer* chooseMap(SceneFrames& frames, ChooseMapScene* worldMap, int mapId) {
    const engine::Vec2 paw = worldMap->getPaws().at(mapId - 1)->getPosition();
    std::printf("%5d  tap the paw of map %d at (%.1f, %.1f)\n", frames.frame(), mapId, paw.x, paw.y);
    frames.tap(paw);
    return dynamic_cast<ChooseLevelLayer*>(worldMap->getChildByTag(ChooseMapScene::kLevelChoiceTag));
}

bool lightLamp(SceneFrames& frames, ChooseLevelLayer* choice) {
    std::printf("%5d  stroke across the lamp\n", frames.frame());
    frames.draw(strokeAcross(choice->getLamp()->getBoundingBox()));
    // The lamp's state is read only after these frames, so the result reflects what the stroke has
    // led to by then.
    frames.step(kFadeFrames);
    std::printf("%5d  lamp %s, %zu level buttons\n", frames.frame(), choice->isLampLit() ? "lit" : "unlit",
                choice->levelSprites.size());
    return choice->isLampLit();
}

bool chooseLevel(SceneFrames& frames, ChooseMapScene* worldMap, ChooseLevelLayer* choice, int levelId) {
    // The size is tested first, so that at() is not asked for a button past the end; a button that
    // exists but cannot be clicked is refused in the same way.
    if (levelId > static_cast<int>(choice->levelSprites.size()) || !choice->levelSprites.at(levelId - 1)->canClick()) {
        std::fprintf(stderr, "level %d of this map is not open\n", levelId);
        return false;
    }
    const engine::Vec2 button = choice->levelSprites.at(levelId - 1)->getPosition();
    std::printf("%5d  tap level %d at (%.1f, %.1f)\n", frames.frame(), levelId, button.x, button.y);
    frames.tap(button);
    return frames.stepUntilLeaving(worldMap, kTapFrames);
}

// Returns without running a frame when the scene has no map layer or no hero. Otherwise it stops
// after count frames or as soon as the level has ended, whichever comes first.
void play(SceneFrames& frames, GameScene* level, int count) {
    auto* stage = dynamic_cast<MapLayer*>(level->getChildByTag(GameScene::TAG_MAP));
    Cat* cat = stage ? stage->getCat() : nullptr;
    if (!cat) {
        return;
    }
    HudPlayer player(level);
    for (int i = 1; i <= count && !stage->levelEnded; ++i) {
        // The player acts before the frame is stepped, so its touches belong to the frame that
        // follows; a nonzero result is the number of the tip it closed.
        if (const int closed = player.step(false)) {
            std::printf("%5d  tip %d read and tapped closed\n", frames.frame(), closed);
        }
        frames.step();
        // The second test adds a line for the last frame: 150 frames are traced at 60, 120 and
        // 150.
        if (i % kTraceEvery == 0 || i == count) {
            std::printf("%5d  hero x %8.1f  y %7.1f  %s\n", frames.frame(), cat->getPositionX(), cat->getPositionY(),
                        HeroWatch::stateName(cat->getStatus()));
        }
    }
    if (stage->levelEnded) {
        std::printf("%5d  level won\n", frames.frame());
    }
}

// The exit status is 1 only when the level could not be opened; a level that is not won still
// gives 0.
int runScript(SceneFrames& frames, const WorldMapRun::Script& script) {
    ChooseMapScene* worldMap = ChooseMapScene::create(ChooseMapScene::kPlayMode);
    engine::Director::getInstance()->replaceScene(worldMap);
    // Gives the director a frame to switch to the world map before openLevel reads and taps it.
    frames.step();
    GameScene* level = WorldMapRun::openLevel(frames, worldMap, script.mapId, script.levelId);
    if (!level) {
        return 1;
    }
    play(frames, level, script.frames);
    return 0;
}

// Fills the fields from left to right, so a failed parse can leave the script half filled and it
// must not be used. The level has no upper bound here, because the number of levels is known only
// once the map's choice is open; chooseLevel tests it.
bool parse(const std::vector<std::string>& arguments, WorldMapRun::Script* script) {
    return arguments.size() == 3 && ScriptArguments::positiveNumber(arguments[0].c_str(), &script->mapId) &&
           ScriptArguments::positiveNumber(arguments[1].c_str(), &script->levelId) &&
           ScriptArguments::positiveNumber(arguments[2].c_str(), &script->frames) &&
           script->mapId <= ChooseMapScene::kMapCount;
}

}  // namespace

GameScene* WorldMapRun::openLevel(SceneFrames& frames, ChooseMapScene* worldMap, int mapId, int levelId) {
    if (mapId > worldMap->getFrontierMap()) {
        std::fprintf(stderr, "map %d is past the furthest map reached (%d)\n", mapId, worldMap->getFrontierMap());
        return nullptr;
    }
    ChooseLevelLayer* choice = chooseMap(frames, worldMap, mapId);
    if (!choice) {
        std::fprintf(stderr, "the level choice of map %d did not open\n", mapId);
        return nullptr;
    }
    // The order matters: no level is tapped unless the lamp is lit.
    if (!lightLamp(frames, choice) || !chooseLevel(frames, worldMap, choice, levelId)) {
        std::fprintf(stderr, "level %d-%d was not started\n", mapId, levelId);
        return nullptr;
    }
    engine::Director* director = engine::Director::getInstance();
    // A tap that leads to some other scene skips this wait, and the cast below decides whether
    // that scene is a level.
    if (auto* loading = dynamic_cast<LoadingScene*>(director->getRunningScene())) {
        std::printf("%5d  loading %d resources\n", frames.frame(), loading->getTotalCount());
        frames.stepUntilLeaving(loading, kLoadingFrames);
    }
    // The running scene is asked for again because the loading scene may have given way to the
    // level; if it has not, the cast gives null.
    auto* level = dynamic_cast<GameScene*>(director->getRunningScene());
    if (!level) {
        std::fprintf(stderr, "level %d-%d was not reached\n", mapId, levelId);
    }
    return level;
}

int WorldMapRun::run(const JobStart& start) {
    Script script;
    if (!parse(start.arguments, &script)) {
        return HostJobs::kBadArguments;
    }
    // Declared before the session, which is given its address, so the clock is destroyed after it.
    FrameClock clock(start.clockStart);
    const HostSession session(&clock);
    if (!session.isStarted()) {
        return 1;
    }
    LevelRun::logIn();
    // The profile is set before runScript creates the world map.
    choosePlayMode();
    LogoScene::preloadSheetsAndAnimations();
    std::printf(
        "world map to level %d-%d, then %d frames of play walking right on the HUD, every tip read and tapped closed\n",
        script.mapId, script.levelId, script.frames);
    SceneFrames frames(&clock);
    return runScript(frames, script);
}
