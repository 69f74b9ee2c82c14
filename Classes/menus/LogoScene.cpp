/*
 * Shows two pictures in turn over a white ground and does the start-up loading before the first of
 * them appears. All loading runs inside init, one step after another: databases, sprite sheets,
 * the animations cut from them, then music and effects. Entering the scene starts two one-shot
 * timers, one swapping the logo for the health tip and one replacing the scene with the menu. The
 * scene tracks the texture of the picture on show, so that each can leave the texture cache once
 * it is no longer needed.
 */
#include "menus/LogoScene.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Color4B.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "base/Vector.h"
#include "core/GameConstants.h"
#include "data/MySqlite.h"
#include "menus/StartScene.h"
#include "nodes/Sprite.h"
#include "resources/Animation.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"

namespace {

const char* const kShippedDatabases[] = {DB_NAME, STRATEGY_DB_NAME};

const char* const kLogoFile = "ui/logo.png";
const char* const kHealthTipFile = "ui/healthtip.png";
constexpr int kLogoTag = 1;
// Both delays count from entering the scene, so the logo stays 1.5 seconds and the tip the 2
// seconds up to 3.5.
constexpr float kHealthTipDelay = 1.5f;
constexpr float kStartGameDelay = 3.5f;
constexpr float kMenuFadeSeconds = 0.3f;

// Frames named in animationSpecs are looked up by name once these sheets are loaded, so a new
// animation needs its sheet listed here.
const char* const kSpriteSheets[] = {
    "start01.plist",
    "start02.plist",
    "start03.plist",
    "start04.plist",
    "ui01.plist",
    "ui02.plist",
    "ui03.plist",
    "catCard01.plist",
    "catCard02.plist",
    "player/cat_normalBullet.plist",
    "player/cat01/moonEffect.plist",
    "player/cat01/lightningBullet1.plist",
    "player/cat02/lightningBullet2.plist",
    "player/cat03/lightningBullet3.plist",
    "player/cat04/lightningBullet4.plist",
    "player/cat05/lightningBullet5.plist",
    "player/lightning_boom.plist",
    "npc/n02/guilder.plist",
    "npc/n03/boom.plist",
    "npc/n07/n07_wind.plist",
    "npc/n15/n15_magic.plist",
    "npc/n16/n16_bullet.plist",
    "npc/n00z1/n00z1boom.plist",
    "map/map02/floorDisappear.plist",
    "map/map02/sand.plist",
    "map/map04/map04_fire.plist",
    "npc/n18/n18_bullet.plist",
};

// A numbered run of frames: `low` names the counters up to 9, `high` those from 10.
struct FrameRun {
    // Both are printf formats taking one int. An empty `high` means `low` serves every counter,
    // and `to` is itself part of the run.
    const char* low;
    const char* high;
    int from;
    int to;
};

// The named frames come first, then the runs in order; delay is the seconds each frame is shown.
struct AnimationSpec {
    const char* key;
    std::vector<const char*> namedFrames;
    std::vector<FrameRun> runs;
    float delay;
};

// The floor's frames step back and forth before the plain run; the order is the look.
const std::vector<AnimationSpec>& animationSpecs() {
    // Built on the first call and kept, so the returned reference stays good. The lightning boom
    // run, 0 to 10, gives x1500.png to x1509.png and then x1510.png: 11 frames at 0.05, or 0.55
    // seconds. The disappearing floor has 11 named frames plus x0105.png to x0114.png, 21 frames
    // in 2.1 seconds.
    static const std::vector<AnimationSpec> kSpecs = {
        {ANIM_MOON_EFFECT, {}, {{"x080%d.png", "", 0, 3}}, 0.15f},
        {ANIM_LIGHTNING_BULLET1, {}, {{"x090%d.png", "", 0, 5}}, 0.1f},
        {ANIM_LIGHTNING_BULLET2, {}, {{"x100%d.png", "", 0, 5}}, 0.1f},
        {ANIM_LIGHTNING_BULLET3, {}, {{"x110%d.png", "", 0, 5}}, 0.1f},
        {ANIM_LIGHTNING_BULLET4, {}, {{"x120%d.png", "", 0, 5}}, 0.1f},
        {ANIM_LIGHTNING_BULLET5, {}, {{"x130%d.png", "", 0, 5}}, 0.1f},
        {ANIM_LIGHTNING_BOOM, {}, {{"x150%d.png", "x15%d.png", 0, 10}}, 0.05f},
        {ANIM_PHANTOM_GUILDER, {"n0202.png", "n0203.png", "n0204.png", "n0205.png", "n0206.png"}, {}, 0.1f},
        {ANIM_N03_DRAGON_BOOM, {}, {{"n030%d.png", "", 1, 6}}, 0.1f},
        {ANIM_WIND, {}, {{"x030%d.png", "", 0, 7}}, 0.02f},
        {ANIM_N15_MAGIC, {}, {{"x050%d.png", "", 0, 7}}, 0.1f},
        {ANIM_N15_FLOOR, {}, {{"x070%d.png", "", 0, 4}}, 0.1f},
        {ANIM_N16_FLOOR, {}, {{"x060%d.png", "", 0, 4}}, 0.1f},
        {ANIM_Z01_CHRYSANTHEMUM_BOOM, {}, {{"n00z10%d.png", "", 1, 6}}, 0.1f},
        {ANIM_FLOOR_DISAPPEAR,
         {"x0100.png", "x0101.png", "x0103.png", "x0102.png", "x0103.png", "x0104.png", "x0106.png", "x0105.png",
          "x0106.png", "x0104.png", "x0106.png"},
         {{"x010%d.png", "x01%d.png", 5, 14}},
         0.1f},
        {ANIM_SAND, {}, {{"x040%d.png", "", 0, 9}}, 0.05f},
        {ANIM_FIRE, {}, {{"x020%d.png", "x02%d.png", 0, 13}}, 0.12f},
        {ANIM_N18_FIRE, {}, {{"x160%d.png", "", 0, 2}}, 0.1f},
        {ANIM_N18_FIRE_FLOOR, {}, {{"x160%d.png", "", 3, 4}}, 0.1f},
        {ANIM_N18_WIND, {}, {{"x180%d.png", "", 0, 5}}, 0.12f},
        {ANIM_N18_BALL_BOOM, {}, {{"x170%d.png", "", 0, 5}}, 0.1f},
    };
    return kSpecs;
}

// Counters run from 0 to one below the count: bgm0 to bgm6 here, and s000 to s074 for the effects.
const char* const kBgMusicFormat = "bgm/bgm%d.mp3";
constexpr int kBgMusicCount = 7;
const char* const kEffectFormatLow = "sound/s00%d.mp3";
const char* const kEffectFormatHigh = "sound/s0%d.mp3";
constexpr int kEffectCount = 75;

// These names follow no unbroken numbering, so they are listed one by one instead of being
// formatted.
const char* const kMusicTreeSounds[] = {
    "musictree/bgm0-0.mp3", "musictree/bgm1-2.mp3", "musictree/bgm1-4.mp3", "musictree/bgm2-2.mp3",
    "musictree/bgm2-4.mp3", "musictree/bgm2-5.mp3", "musictree/bgm3-1.mp3", "musictree/bgm3-2.mp3",
    "musictree/bgm3-6.mp3", "musictree/bgm5-1.mp3", "musictree/bgm5-6.mp3", "musictree/bgm6-4.mp3",
    "musictree/bgm6-5.mp3", "musictree/bgm7-3.mp3", "musictree/bgm8-1.mp3", "musictree/bgm8-2.mp3",
    "musictree/bgm8-6.mp3", "musictree/bgm9-1.mp3", "musictree/bgm9-3.mp3", "musictree/bgm9-4.mp3",
    "musictree/note05.mp3", "musictree/note06.mp3", "musictree/note11.mp3", "musictree/note12.mp3",
    "musictree/note13.mp3", "musictree/note14.mp3", "musictree/note15.mp3", "musictree/note16.mp3",
    "musictree/note17.mp3", "musictree/note21.mp3",
};

std::string formatted(const char* format, int counter) {
    // A result longer than 63 characters would be cut short, not overrun the buffer; the names
    // formatted here are far shorter.
    char name[64];
    std::snprintf(name, sizeof name, format, counter);
    return name;
}

std::string runFrameName(const FrameRun& run, int counter) {
    // The `low` formats carry a padding zero that a two-digit counter replaces: in the fire run, 9
    // gives x0209.png and 10 gives x0210.png.
    const bool twoDigits = counter >= 10 && run.high[0] != '\0';
    return formatted(twoDigits ? run.high : run.low, counter);
}

// A frame missing from the sheets is left out, as the engine's frame list skips it.
engine::Animation* buildAnimation(const AnimationSpec& spec) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::Vector<engine::SpriteFrame*> list;
    // List order is play order, so the named frames must be added before the runs.
    for (const char* name : spec.namedFrames) {
        list.pushBack(frames->getSpriteFrameByName(name));
    }
    for (const FrameRun& run : spec.runs) {
        for (int counter = run.from; counter <= run.to; ++counter) {
            list.pushBack(frames->getSpriteFrameByName(runFrameName(run, counter)));
        }
    }
    return engine::Animation::createWithSpriteFrames(list, spec.delay, 1);
}

engine::Vec2 windowCentre() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

engine::TextureCache* textureCache() {
    // The scene's destructor comes through here as well, so this asks only for a director that
    // already exists; callers must accept null.
    engine::Director* director = engine::Director::getInstanceIfExists();
    return director != nullptr ? director->getTextureCache() : nullptr;
}

}  // namespace

LogoScene* LogoScene::create() {
    auto* scene = new (std::nothrow) LogoScene();
    if (scene != nullptr && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// The health tip is still on show when the menu takes over, so its texture is dropped here.
LogoScene::~LogoScene() { dropShownTexture(); }

bool LogoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255)), 0);
    // The logo loads from its own image file and needs none of the sheets, so it can come before
    // the preloading.
    showLogo();
    installDatabases();
    preloadSheetsAndAnimations();
    loadBgMusic();
    loadEffectMusic();
    return true;
}

void LogoScene::onEnter() {
    Scene::onEnter();
    scheduleOnce(&LogoScene::addHealthTip, kHealthTipDelay);
    scheduleOnce(&LogoScene::startGame, kStartGameDelay);
}

void LogoScene::showLogo() {
    engine::Sprite* logo = engine::Sprite::create(kLogoFile);
    // A missing logo only leaves the white ground; shownTexture stays null and the rest of the
    // start-up goes on.
    if (logo == nullptr) {
        return;
    }
    logo->setPosition(windowCentre());
    addChild(logo, 0, kLogoTag);
    shownTexture = logo->getTexture();
}

// An installed database is the player's progress: only a missing one is copied.
void LogoScene::installDatabases() {
    MySqlite* db = MySqlite::getInstance();
    for (const char* name : kShippedDatabases) {
        if (!db->isFileExist(name)) {
            db->copyData(name);
        }
    }
    // Runs on every start, after the copies, whether or not a file had to be copied.
    db->prepareFiles();
}

void LogoScene::addHealthTip(float) {
    engine::Sprite* tip = engine::Sprite::create(kHealthTipFile);
    if (tip != nullptr) {
        tip->setPosition(windowCentre());
        addChild(tip, 0);
    }
    // The logo sprite goes first, then its texture, and only then is the tip's texture recorded.
    // Recording it earlier would make dropShownTexture remove the tip's texture and leave the
    // logo's in the cache.
    removeChildByTag(kLogoTag, true);
    dropShownTexture();
    shownTexture = tip != nullptr ? tip->getTexture() : nullptr;
}

void LogoScene::startGame(float) {
    StartScene* menu = StartScene::create();
    // The timer fires once, so if the menu cannot be made the scene stays on the health tip.
    if (menu != nullptr) {
        engine::Director::getInstance()->replaceScene(menu, kMenuFadeSeconds);
    }
}

void LogoScene::dropShownTexture() {
    engine::TextureCache* cache = textureCache();
    if (cache != nullptr && shownTexture != nullptr) {
        cache->removeTexture(shownTexture);
    }
    // Cleared even when there was no cache, so a second call, such as the destructor's, finds
    // nothing left to remove.
    shownTexture = nullptr;
}

void LogoScene::preloadSheetsAndAnimations() {
    // The order matters: the animations look up their frames in the cache that the sheets fill.
    loadingRes();
    loadAnimation();
}

void LogoScene::loadingRes() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSpriteSheets) {
        frames->addSpriteFramesWithFile(sheet);
    }
}

void LogoScene::loadAnimation() {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    for (const AnimationSpec& spec : animationSpecs()) {
        // The key is what other code asks the cache for, so it has to stay unique among the specs.
        cache->addAnimation(buildAnimation(spec), spec.key);
    }
}

void LogoScene::loadBgMusic() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (int i = 0; i < kBgMusicCount; ++i) {
        audio->preloadBackgroundMusic(formatted(kBgMusicFormat, i));
    }
}

void LogoScene::loadEffectMusic() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (int i = 0; i < kEffectCount; ++i) {
        // 9 gives s009.mp3 and 10 gives s010.mp3, so the names keep three digits.
        audio->preloadEffect(formatted(i < 10 ? kEffectFormatLow : kEffectFormatHigh, i));
    }
    for (const char* sound : kMusicTreeSounds) {
        audio->preloadEffect(sound);
    }
}
