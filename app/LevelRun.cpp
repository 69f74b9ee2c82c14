#include "LevelRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "FrameClock.h"
#include "LoopbackServer.h"
#include "ScriptedStroke.h"
#include "core/GameConstants.h"
#include "core/StartHook.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "engine.h"
#include "gesture/SampleGestures.h"
#include "hero/Cat.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/ResultLayer.h"
#include "network/HttpClient.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

namespace {

const char* const kModeName = "level";
const char* const kPeerServerOption = "--peer-server";
const char* const kUsage = "usage: %s level [--peer-server] MAP LEVEL FRAMES [JUMP_FRAME | bolt:FRAME ...]\n";
const char* const kBoltPrefix = "bolt:";
constexpr float kFrameTime = 1.0f / 60;
constexpr int kTraceEvery = 10;
const char* const kPlayFloor = "floor";
const char* const kPlayDoor = "door";
constexpr int kCatType = 1;
constexpr int kLightType = 1;
// The profile a first start of the host creates.
const char* const kNickname = "Lumivar";
// The sheets the loading scene would have put in the cache before the level.
const char* const kLevelSheets[] = {"m101_res.plist", "m201_res.plist", "m301_res.plist", "enemyBullet.plist",
                                    "magicCard.plist"};
// Of what the start-up scene puts in the caches, the part a level of the played cat looks up:
// its lightning bolt and the bolt's burst.
const char* const kStartUpSheets[] = {"player/cat01/lightningBullet1.plist", "player/lightning_boom.plist"};
struct StartUpAnimation {
    const char* key;
    // Filled with the frame's counter, from 0.
    const char* frameFormat;
    int frameCount;
    float delay;
};
const StartUpAnimation kStartUpAnimations[] = {
    {ANIM_LIGHTNING_BULLET1, "x090%d.png", 6, 0.1f},
    {ANIM_LIGHTNING_BOOM, "x15%02d.png", 11, 0.05f},
};

// Real time allowed for the server's answers; no game time passes meanwhile.
constexpr auto kAnswerBound = std::chrono::seconds(10);
constexpr auto kAnswerPoll = std::chrono::milliseconds(1);

bool positiveNumber(const char* text, int* value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number <= 0 || number > 1000000) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

void choosePlay(const LevelRun::Script& script) {
    UserInfo* user = UserInfo::getInstance();
    user->setPlayMapId(script.mapId);
    user->setPlayLevelId(script.levelId);
    user->setPlayFloor(kPlayFloor);
    user->setPlayDoor(kPlayDoor);
    user->setPlayCatType(kCatType);
    user->setPlayLightType(kLightType);
    user->setGameMode(UserInfo::MODE_RUNNING);
}

void loadLevelSheets() {
    for (const char* sheet : kLevelSheets) {
        if (engine::FileUtils::getInstance()->isFileExist(sheet)) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
}

// As the HUD's buttons drive the hero.
void walkRight(Cat* cat) {
    cat->setDir(Cat::DIR_RIGHT);
    cat->setAttackStatus(Cat::STATUS_WALK, cat->getAttackStatus());
    cat->setStatus(Cat::STATUS_WALK);
}

void jump(Cat* cat) {
    const bool disabled =
        cat->getStatus() == Cat::STATUS_HURT || cat->getStatus() == Cat::STATUS_DEAD || cat->getImpisonTime() != 0;
    if (!disabled && !cat->isInDoor()) {
        cat->jump();
    }
}

// The scripted run casts with a learnt spell, as a player who has found its card would.
void learnLightning() {
    UserInfo* user = UserInfo::getInstance();
    if (!user->isMagicMaster(Global::MAGIC_LIGHTNING)) {
        user->masteredMagics.push_back(Global::MAGIC_LIGHTNING);
    }
}

size_t boltCount(const Cat* cat) {
    return static_cast<size_t>(
        std::count_if(cat->specialBullets.begin(), cat->specialBullets.end(), [](const MagicSpecialBullet* bullet) {
            return bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_LIGHTNING;
        }));
}

void traceBolt(int frame, const Cat* cat) {
    const MagicSpecialBullet* bolt = cat->specialBullets.back();
    std::printf("%5d  lightning bolt cast at (%.1f, %.1f)\n", frame, bolt->getPositionX(), bolt->getPositionY());
}

void trace(int frame, MapLayer* level) {
    const Cat* cat = level->getCat();
    std::printf("%5d  x %8.1f  y %7.1f  state %d%s  lives %d  hp %4d  camera %9.1f\n", frame, cat->getPositionX(),
                cat->getPositionY(), cat->getStatus(), cat->isAIR() ? " air" : "    ", cat->lifeNum, cat->getHp(),
                level->getMap()->getPositionX());
}

// The uploads' answers arrive on the engine's thread, so frames of no game time deliver them;
// the game prints each answer as it comes.
void awaitAnswers(const char* what) {
    std::printf("%s answered by the server: ", what);
    std::fflush(stdout);
    engine::HttpClient* client = engine::HttpClient::getInstance();
    const auto deadline = std::chrono::steady_clock::now() + kAnswerBound;
    while (client->getPendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->stepFrame(0);
        std::this_thread::sleep_for(kAnswerPoll);
    }
    if (client->getPendingCount() > 0) {
        std::printf("(no answer)\n");
    }
    std::fflush(stdout);
}

// The panel's numbers, then the level's row values and the profile as the next start reads them.
void traceResult(const LevelRun::Script& script, const ResultLayer* panel) {
    if (panel) {
        std::printf("result: time %d s, balls %d, best time %d s\n", panel->getPlayTime(), panel->getBalls(),
                    panel->getBestTime());
    }
    MySqlite* db = MySqlite::getInstance();
    UserInfo* user = UserInfo::getInstance();
    db->openSqlite();
    const int bestTime = db->getLevelFastTime(script.mapId, script.levelId);
    const int score = db->getLevelScore(script.mapId, script.levelId);
    const int balls = db->getLevelBall(script.mapId, script.levelId);
    db->initUserInfoFromDB();
    db->closeSqlite();
    std::printf("saved: level %d-%d best time %d s, score %d, balls %d; player %s gold %d, balls %d, score %d\n",
                script.mapId, script.levelId, bestTime, score, balls, user->name.c_str(), user->getGold(),
                user->getBall(), user->score);
}

// The HTTP client holds the director's scheduler, so it goes first.
void shutDown() {
    engine::HttpClient::destroyInstance();
    delete engine::Application::getInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::destroyInstance();
}

}  // namespace

bool LevelRun::isRequested(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], kModeName) == 0; }

bool LevelRun::parse(int argc, char** argv, Script* script) {
    int first = 2;
    if (argc > first && std::strcmp(argv[first], kPeerServerOption) == 0) {
        script->peerServer = true;
        ++first;
    }
    bool valid = argc >= first + 3 && positiveNumber(argv[first], &script->mapId) &&
                 positiveNumber(argv[first + 1], &script->levelId) && positiveNumber(argv[first + 2], &script->frames);
    for (int i = first + 3; valid && i < argc; ++i) {
        int frame = 0;
        const bool bolt = std::strncmp(argv[i], kBoltPrefix, std::strlen(kBoltPrefix)) == 0;
        valid = positiveNumber(bolt ? argv[i] + std::strlen(kBoltPrefix) : argv[i], &frame);
        (bolt ? script->boltFrames : script->jumpFrames).push_back(frame);
    }
    if (!valid) {
        std::fprintf(stderr, kUsage, argv[0]);
    }
    return valid;
}

void LevelRun::logIn() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    if (db->isFirstLanding(TABLE_USER)) {
        UserInfo::getInstance()->readUserData(kNickname);
    } else {
        UserInfo::getInstance()->readUserData();
    }
    db->closeSqlite();
}

// Unlike the optional level sheets, every one of these is expected, so a missing sheet or frame
// is logged.
void LevelRun::loadStartUpAnimations() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kStartUpSheets) {
        frames->addSpriteFramesWithFile(sheet);
    }
    for (const StartUpAnimation& animation : kStartUpAnimations) {
        engine::Vector<engine::SpriteFrame*> run;
        for (int counter = 0; counter < animation.frameCount; ++counter) {
            char name[32];
            std::snprintf(name, sizeof name, animation.frameFormat, counter);
            if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) {
                run.pushBack(frame);
            }
        }
        engine::AnimationCache::getInstance()->addAnimation(
            engine::Animation::createWithSpriteFrames(run, animation.delay), animation.key);
    }
}

int LevelRun::run(const Script& script) {
    // The engine logs to stderr; whole lines keep the two in order when both go to one place.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::unique_ptr<LoopbackServer> server;
    if (script.peerServer) {
        server = std::make_unique<LoopbackServer>();
        if (!server->start()) {
            std::fprintf(stderr, "the peer game server could not start on %s\n", LoopbackServer::host());
            return 1;
        }
        std::printf("peer game server on %s:%d\n", LoopbackServer::host(), server->port());
    }
    FrameClock clock;
    engine::Clock::install(&clock);
    engine::AppHost host;
    if (!host.start(onEngineStart)) {
        std::fprintf(stderr, "the application did not launch\n");
        engine::Clock::install(nullptr);
        return 1;
    }
    logIn();
    if (server) {
        awaitAnswers("log-in upload");
    }
    choosePlay(script);
    loadStartUpAnimations();
    loadLevelSheets();
    GameScene* scene = GameScene::create(script.mapId, script.levelId);
    auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    if (!level || !level->getCat()) {
        std::fprintf(stderr, "level %d-%d could not be built\n", script.mapId, script.levelId);
        shutDown();
        engine::Clock::install(nullptr);
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(scene);
    std::printf("level %d-%d (%s), %d frames at 60 fps, walking right, jumps at", script.mapId, script.levelId,
                GameScene::tileMapPath(script.mapId, script.levelId).c_str(), script.frames);
    for (int frame : script.jumpFrames) {
        std::printf(" %d", frame);
    }
    if (!script.boltFrames.empty()) {
        learnLightning();
        std::printf(", lightning drawn at");
        for (int frame : script.boltFrames) {
            std::printf(" %d", frame);
        }
    }
    std::printf("\nframe  hero x      hero y     state      lives    hp     camera x\n");

    Cat* cat = level->getCat();
    std::unique_ptr<ScriptedStroke> stroke;
    for (int frame = 1; frame <= script.frames; ++frame) {
        if (frame == 1) {
            walkRight(cat);
        }
        if (std::find(script.boltFrames.begin(), script.boltFrames.end(), frame) != script.boltFrames.end()) {
            stroke = std::make_unique<ScriptedStroke>(FingerRecognizer::SampleGestures().getGestureLightningL_R());
        }
        const size_t boltsBefore = boltCount(cat);
        if (stroke && !stroke->isDone()) {
            stroke->step();
        }
        if (boltCount(cat) > boltsBefore) {
            traceBolt(frame, cat);
        }
        const bool jumps =
            std::find(script.jumpFrames.begin(), script.jumpFrames.end(), frame) != script.jumpFrames.end();
        if (jumps) {
            jump(cat);
        }
        director->stepFrame(kFrameTime);
        clock.advanceFrame(kFrameTime);
        if (frame % kTraceEvery == 0 || jumps || frame == script.frames || level->levelEnded) {
            trace(frame, level);
        }
        if (level->levelEnded) {
            std::printf("level won at frame %d\n", frame);
            break;
        }
    }
    if (level->levelEnded) {
        traceResult(script, dynamic_cast<ResultLayer*>(scene->getChildByTag(GameScene::TAG_RESULT)));
        if (server) {
            awaitAnswers("level-end upload");
        }
    }
    shutDown();
    engine::Clock::install(nullptr);
    return 0;
}
