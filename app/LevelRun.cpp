/*
 * Runs one scripted level from its arguments to its saved result. The run parses the script, opens
 * the session, logs the player in, sets the play choice, loads the sheets and builds the scene, in
 * that order. Then a LevelPlay steps it frame by frame: the fingers act, the engine steps, the
 * clock advances by the same time and the tracers report. The loop ends when the level is won or
 * the script's frames are used up; a won level gets some more frames for its result panel before
 * the result is printed.
 */
#include "LevelRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AimedShots.h"
#include "BossFight.h"
#include "BossWatch.h"
#include "CardWatch.h"
#include "DarkCatWatch.h"
#include "EnemyWatch.h"
#include "FrameClock.h"
#include "HeroWatch.h"
#include "HostJobs.h"
#include "HostSession.h"
#include "HudPlayer.h"
#include "LevelResult.h"
#include "LevelScript.h"
#include "LoopbackServer.h"
#include "MechanismWatch.h"
#include "ScriptedStroke.h"
#include "StrokeFigures.h"
#include "ThornWatch.h"
#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "engine.h"
#include "hero/Cat.h"
#include "hero/MagicBullet.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/GameTime.h"
#include "hud/ResultLayer.h"
#include "hud/UILayer.h"
#include "menus/LogoScene.h"
#include "network/HttpClient.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kTraceEvery = 10;
const char* const kPlayFloor = "floor";
// The maze levels start on the layer their maze swaps away, as the level choice sets it.
const char* const kMazeStartFloor = "floor1";
const int kMazeLevels[][2] = {{4, 4}, {7, 3}, {10, 7}};
const char* const kPlayDoor = "door";
// The sheets the loading scene would have put in the cache before the level.
const char* const kLevelSheets[] = {"m101_res.plist", "m201_res.plist", "m301_res.plist", "enemyBullet.plist",
                                    "magicCard.plist"};
// Frames for the result panel to slide in, a little more than its 0.6 s.
constexpr int kPanelFrames = 40;
// Real time allowed for the server's answers; no game time passes meanwhile.
constexpr auto kAnswerBound = std::chrono::seconds(10);
constexpr auto kAnswerPoll = std::chrono::milliseconds(1);

// Called before the scene is created, so that the level is built with these choices in place.
void choosePlay(const LevelScript& script) {
    UserInfo* user = UserInfo::getInstance();
    user->setPlayMapId(script.mapId);
    user->setPlayLevelId(script.levelId);
    // Both numbers must match: 4-4 is a maze level and starts on "floor1", while 4-1 shares only
    // the map and starts on "floor".
    const bool maze = std::any_of(std::begin(kMazeLevels), std::end(kMazeLevels), [&script](const int* level) {
        return level[0] == script.mapId && level[1] == script.levelId;
    });
    user->setPlayFloor(maze ? kMazeStartFloor : kPlayFloor);
    user->setPlayDoor(kPlayDoor);
    user->setPlayCatType(script.catType);
    user->setPlayLightType(script.lightType);
    user->setGameMode(script.riskMode ? UserInfo::MODE_RISK : UserInfo::MODE_RUNNING);
}

void loadLevelSheets() {
    for (const char* sheet : kLevelSheets) {
        // A sheet that is not there is left out without ending the run.
        if (engine::FileUtils::getInstance()->isFileExist(sheet)) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
}

// The scripted run casts with a learnt spell, as a player who has found its card would.
void learn(Global::MAGIC_TYPE spell) {
    UserInfo* user = UserInfo::getInstance();
    // The saved player may know the spell already; the test keeps it from being listed twice.
    if (!user->isMagicMaster(spell)) {
        user->masteredMagics.push_back(spell);
    }
}

bool isAt(const std::vector<int>& frames, int frame) {
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

void printFrames(const char* what, const std::vector<int>& frames) {
    if (frames.empty()) {
        return;
    }
    std::printf(", %s at", what);
    for (int frame : frames) {
        std::printf(" %d", frame);
    }
}

// The script's first line, which learns the spells its figures cast.
void announce(const LevelScript& script) {
    std::printf("level %d-%d (%s), %d frames at 60 fps, walking right on the HUD, jumps at", script.mapId,
                script.levelId, GameScene::tileMapPath(script.mapId, script.levelId).c_str(), script.frames);
    for (int frame : script.jumpFrames) {
        std::printf(" %d", frame);
    }
    // Ties each list of frames to the spell its figure needs, so that a spell is learnt only when
    // the script draws it. The lists are references into the script, not copies.
    const struct {
        const char* what;
        const std::vector<int>& frames;
        Global::MAGIC_TYPE spell;
    } figures[] = {{"lightning drawn", script.boltFrames, Global::MAGIC_LIGHTNING},
                   {"door drawn", script.doorFrames, Global::MAGIC_DOOR},
                   {"seed drawn", script.seedFrames, Global::MAGIC_SEED}};
    for (const auto& figure : figures) {
        if (!figure.frames.empty()) {
            learn(figure.spell);
        }
        printFrames(figure.what, figure.frames);
    }
    // Shots stand outside the table because no spell is learnt for them.
    printFrames("shots drawn", script.shotFrames);
    // Frames are counted from 1, so 0 can mean that the script does not ask for this; the fight
    // and aim frames below work the same way.
    if (script.catHeadFrame > 0) {
        std::printf(", the cat-head figure drawn at %d", script.catHeadFrame);
    }
    if (script.fightFrame > 0) {
        std::printf(", the boss fought from %d", script.fightFrame);
    }
    if (script.aimFrame > 0) {
        std::printf(", standing and shooting at the nearest enemy from %d", script.aimFrame);
    }
    std::printf("; every tip is read and tapped closed\n");
}

// Counts the lightning alone, so that a special bullet of another type is not reported by
// drawStroke as a bolt.
size_t boltCount(const Cat* cat) {
    return static_cast<size_t>(
        std::count_if(cat->specialBullets.begin(), cat->specialBullets.end(), [](const MagicSpecialBullet* bullet) {
            return bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_LIGHTNING;
        }));
}

// The clock as the HUD shows it.
std::string clockText(const UILayer* hud) {
    const GameTime* clock = hud ? hud->getGameTime() : nullptr;
    return clock ? clock->getMinutesLabel()->getString() + ":" + clock->getSecondsLabel()->getString() : "--:--";
}

// The level played by the script, frame by frame: the player's fingers, then the frame, then
// what every tracer saw in it.
class LevelPlay {
public:
    // The hero must exist, which LevelRun::play checks first. A fight frame in the script takes
    // precedence over the dark cat, whose fight is set from frame 1; with neither there is no
    // BossFight.
    LevelPlay(const LevelScript& script, GameScene* scene, MapLayer* level)
        : _script(script),
          _level(level),
          _cat(level->getCat()),
          _hud(dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI))),
          _player(scene),
          _enemies(level),
          _hero(level, _enemies),
          _mechanisms(level),
          _thorns(level),
          _bosses(level),
          _aimer(level),
          _darkCat(level),
          // The dark cat is fought wherever it stands, on any run of its level.
          _bossFight(script.fightFrame > 0
                         ? std::make_unique<BossFight>(level, script.fightFrame, BossFight::kWaitingBoss)
                     : _darkCat.isWatching() ? std::make_unique<BossFight>(level, 1, BossFight::kDarkCat)
                                             : nullptr) {}

    // False once the level is won.
    bool step(int frame, FrameClock& clock) {
        // With aim:370 this is false at frame 369 and true from 370 to the end; with an aim frame
        // of 0 it stays false.
        const bool aims = _script.aimFrame > 0 && frame >= _script.aimFrame;
        // Comes before the player's step, so that a rest set here lifts the walk finger in this
        // same frame.
        startStroke(frame, aims);
        drawStroke(frame);
        if (_bossFight) {
            _bossFight->step(frame, _player);
        }
        // The aimer is asked for a jump only while it is in use and the script has none on this
        // frame.
        const bool jumps = isAt(_script.jumpFrames, frame) || (aims && _aimer.shouldJump());
        if (const int closed = _player.step(jumps)) {
            std::printf("%5d  tip %d read and tapped closed\n", frame, closed);
        }
        // Must come before the engine's step: what touches the hero now may be gone once the frame
        // has hurt it, and the loss could not be given its cause.
        _hero.observe();
        engine::Director::getInstance()->stepFrame(kFrameTime);
        // The clock moves by exactly the time the engine was stepped, so 60 frames make one second
        // whatever the real time taken.
        clock.advanceFrame(kFrameTime);
        observe(frame);
        // Asked on its own line so that it runs every frame; inside the condition,
        // short-circuiting would skip it on frames that are traced anyway, such as every tenth.
        const bool changed = _mechanisms.changed();
        // Between the regular lines, a jump, a changed mechanism, the script's last frame or the
        // level's end gets a line at once.
        if (frame % kTraceEvery == 0 || jumps || changed || frame == _script.frames || _level->levelEnded) {
            traceFrame(frame);
        }
        return !_level->levelEnded;
    }

private:
    // A new stroke takes the place of one still being drawn, as a player's finger would.
    void startStroke(int frame, bool aims) {
        if (frame == _script.aimFrame) {
            _player.setResting(true);
            std::printf("%5d  the player stops to fight\n", frame);
        }
        // An aimed stroke waits until the one before is finished, unlike the script's figures
        // below, which replace it. They come later in this function, so they also win over an
        // aimed stroke begun on the same frame.
        if (aims && (!_stroke || _stroke->isDone())) {
            const FingerRecognizer::Path2D line = _aimer.nextStroke();
            // An empty path means the aimer has nothing to draw now; it is asked again on the next
            // frame.
            if (!line.empty()) {
                _stroke = std::make_unique<ScriptedStroke>(line);
            }
        }
        if (frame == _script.catHeadFrame) {
            _player.setResting(true);
            std::printf("%5d  the player stops; the cat-head figure begins\n", frame);
            _stroke = std::make_unique<ScriptedStroke>(StrokeFigures::catHead(_level));
        }
        const struct {
            const std::vector<int>& frames;
            FingerRecognizer::Path2D (*figure)();
        } figures[] = {{_script.boltFrames, StrokeFigures::lightning},
                       {_script.doorFrames, StrokeFigures::door},
                       {_script.seedFrames, StrokeFigures::seed},
                       {_script.shotFrames, StrokeFigures::shot}};
        // When several lists name one frame, the last entry of the table wins: with a bolt and a
        // shot both at 300, the shot is drawn.
        for (const auto& entry : figures) {
            if (isAt(entry.frames, frame)) {
                _stroke = std::make_unique<ScriptedStroke>(entry.figure());
            }
        }
    }

    void drawStroke(int frame) {
        // Both counts are taken just before the stroke moves on, so a rise can only come from this
        // step, and the new bullet is looked for at the back of its list.
        const size_t boltsBefore = boltCount(_cat);
        const size_t bulletsBefore = _cat->normalBullets.size();
        if (_stroke && !_stroke->isDone()) {
            _stroke->step();
        }
        if (boltCount(_cat) > boltsBefore) {
            const MagicSpecialBullet* bolt = _cat->specialBullets.back();
            std::printf("%5d  lightning bolt cast at (%.1f, %.1f)\n", frame, bolt->getPositionX(),
                        bolt->getPositionY());
        }
        if (_cat->normalBullets.size() > bulletsBefore) {
            const MagicBullet* bullet = _cat->normalBullets.back();
            std::printf("%5d  bullet fired at (%.1f, %.1f), damage %d\n", frame, bullet->getPositionX(),
                        bullet->getPositionY(), bullet->getDamage());
        }
    }

    void observe(int frame) {
        // The enemies report first, because the hero's step names the cause of a loss with the
        // help of that watch.
        _enemies.report(frame);
        _hero.step(frame);
        _aimer.observe();
        _cards.step(frame, _level, _player);
        _thorns.step(frame);
        _bosses.step(frame);
        _darkCat.step(frame);
    }

    void traceFrame(int frame) const {
        // Without a HUD the line is still printed, with "--:--" for the clock and 0 for the gold.
        std::printf("%5d  x %8.1f  y %7.1f  %-8s%s  lives %d  hp %4d  camera %9.1f  clock %s  gold %d  enemies %zu",
                    frame, _cat->getPositionX(), _cat->getPositionY(), HeroWatch::stateName(_cat->getStatus()),
                    _cat->isAIR() ? " air" : "    ", _cat->lifeNum, _cat->getHp(), _level->getMap()->getPositionX(),
                    clockText(_hud).c_str(), _hud ? _hud->getGoldCount() : 0, _level->enemies.size());
        _mechanisms.print();
        std::printf("\n");
    }

    // A reference, as the script is long: the caller's script must outlive this object.
    const LevelScript& _script;
    MapLayer* _level;
    Cat* _cat;
    const UILayer* _hud;
    HudPlayer _player;
    // Must stay declared before _hero, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    EnemyWatch _enemies;
    HeroWatch _hero;
    MechanismWatch _mechanisms;
    CardWatch _cards;
    ThornWatch _thorns;
    BossWatch _bosses;
    AimedShots _aimer;
    // Must stay declared before _bossFight, whose initialiser asks it whether it is watching.
    DarkCatWatch _darkCat;
    std::unique_ptr<BossFight> _bossFight;
    // Null until the first stroke begins. A finished stroke stays here until the next one replaces
    // it.
    std::unique_ptr<ScriptedStroke> _stroke;
};

}  // namespace

// The uploads' answers arrive on the engine's thread, so frames of no game time deliver them;
// the game prints each answer as it comes, a line of its own on whichever frame delivered it,
// so this line only says whether every answer is in.
void LevelRun::awaitUploads(const char* what) {
    std::printf("%s %s\n", what, awaitReplies() ? "answered by the server" : "not answered by the server");
}

bool LevelRun::awaitReplies() {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Measured on the steady clock, because the engine's own clock is replaced by the frame clock,
    // which does not advance during this wait.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerBound;
    while (client->getPendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->stepFrame(0);
        std::this_thread::sleep_for(kAnswerPoll);
    }
    // Counted once more rather than judged by the deadline, so that answers delivered by the last
    // frame still count.
    return client->getPendingCount() == 0;
}

const char* const LevelRun::kNickname = "Lumivar";

// The nickname is handed over only when the user table reports a first landing; otherwise the
// saved player is read. The database is open for the question and for the reading.
void LevelRun::logIn() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    if (db->isFirstLanding(TABLE_USER)) {
        UserInfo::getInstance()->readUserData(LevelRun::kNickname);
    } else {
        UserInfo::getInstance()->readUserData();
    }
    db->closeSqlite();
}

int LevelRun::run(const JobStart& start) {
    LevelScript script;
    // Parsed before anything is opened, so a bad script costs no launch; HostJobs::run answers
    // this status with the usage.
    if (!LevelScript::parse(start.arguments, &script)) {
        return HostJobs::kBadArguments;
    }
    // Declared before the session and so destroyed after it: the engine has shut down before the
    // server goes away.
    LoopbackServer server;
    if (script.peerServer && !server.start()) {
        return 1;
    }
    // Must outlive the session, which installs it and gives it back only in its destructor.
    FrameClock clock(start.clockStart);
    const HostSession session(&clock);
    if (!session.isStarted()) {
        return 1;
    }
    logIn();
    if (script.peerServer) {
        awaitUploads("log-in upload");
    }
    choosePlay(script);
    // The torch's flames are frames of the level's sheet.
    loadLevelSheets();
    LogoScene::preloadSheetsAndAnimations();
    GameScene* scene = GameScene::create(script.mapId, script.levelId);
    auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    // Covers a scene that was not created, one without a map layer and a map without a hero. The
    // return also closes the session, as every return after its opening does.
    if (!level || !level->getCat()) {
        std::fprintf(stderr, "level %d-%d could not be built\n", script.mapId, script.levelId);
        return 1;
    }
    engine::Director::getInstance()->replaceScene(scene);
    play(script, scene, clock);
    return 0;
}

// Expects the scene to be the director's already, since stepping the director is what moves it.
// LevelPlay keeps plain pointers into the scene, which must therefore last until the end of this
// function.
void LevelRun::play(const LevelScript& script, GameScene* scene, FrameClock& clock) {
    auto* level = dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP));
    if (!level || !level->getCat()) {
        std::fprintf(stderr, "level %d-%d has no hero\n", script.mapId, script.levelId);
        return;
    }
    announce(script);
    auto played = std::make_unique<LevelPlay>(script, scene, level);
    std::printf("frame  hero x      hero y     state         lives    hp     camera x      clock      gold  enemies\n");
    for (int frame = 1; frame <= script.frames; ++frame) {
        if (!played->step(frame, clock)) {
            std::printf("level won at frame %d\n", frame);
            break;
        }
    }
    // A level that was not won has no result, so neither the panel frames nor the level-end upload
    // is waited for.
    if (!level->levelEnded) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    // 40 frames at 60 fps are about 0.67 s. They bypass LevelPlay::step, so no finger acts and no
    // tracer prints, but the clock still has to advance with them.
    for (int frame = 0; frame < kPanelFrames; ++frame) {
        director->stepFrame(kFrameTime);
        clock.advanceFrame(kFrameTime);
    }
    // A missing result layer is passed on as null, and then only the saved values are printed.
    LevelResult::trace(script.mapId, script.levelId,
                       dynamic_cast<ResultLayer*>(scene->getChildByTag(GameScene::TAG_RESULT)));
    if (script.peerServer) {
        awaitUploads("level-end upload");
    }
}
