/*
 * Covers the start-up scene: it installs missing databases, fills the shared animation cache,
 * preloads sheets and sounds, and shows two pictures before the menu. SetUp registers both
 * pictures and puts the shipped databases into memory files. The tests then compare the writable
 * folder, the caches and the audio engine's lists with what is expected. The database test only
 * creates the scene, as the copies are in place when create returns, while the others run it
 * through startLogo.
 */
#include "menus/LogoScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "core/GameConstants.h"
#include "menus/StartScene.h"
#include "resources/Animation.h"
#include "resources/AnimationCache.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"
#include "testing/RegisterResources.h"
#include "testing/SpriteSheetBuilder.h"

using engine::AnimationCache;
using engine::AudioEngine;
using engine::Director;
using engine::testing::MemoryFiles;

namespace {

const char* const kLogo = "ui/logo.png";
const char* const kHealthTip = "ui/healthtip.png";

// A file that cannot be opened reads as an empty string, so a database that was not installed
// shows up as a mismatch in the comparison.
std::string readWritable(const std::string& name) {
    std::ifstream in(engine::FileUtils::getInstance()->getWritablePath() + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opening truncates what was there, and the temporary stream is flushed and closed at the end of
// the statement, so the text can be read back straight away.
void writeWritable(const std::string& name, const std::string& text) {
    std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + name, std::ios::binary) << text;
}

// Every frame the start-up animations name: "x" and two-digit families, plus the enemies' frames.
void registerAnimationFrames() {
    char name[32];
    // Both numbers are padded to two digits: family 2 with counter 13 gives "x0213.png". The
    // ranges cover more names than the animations use, which does no harm.
    for (int family = 1; family <= 18; ++family) {
        for (int counter = 0; counter <= 19; ++counter) {
            std::snprintf(name, sizeof name, "x%02d%02d.png", family, counter);
            engine::testing::registerSpriteFrame(name, engine::Size(4, 4));
        }
    }
    // These names end in a single unpadded digit, so the counter is simply appended and must stay
    // below 10.
    for (int counter = 1; counter <= 6; ++counter) {
        engine::testing::registerSpriteFrame("n020" + std::to_string(counter) + ".png", engine::Size(4, 4));
        engine::testing::registerSpriteFrame("n030" + std::to_string(counter) + ".png", engine::Size(4, 4));
        engine::testing::registerSpriteFrame("n00z10" + std::to_string(counter) + ".png", engine::Size(4, 4));
    }
}

// An unknown key gives an empty list, so comparing whole lists fails cleanly. Calling front or
// back on the result needs a key already known to have frames.
std::vector<std::string> frameNames(const std::string& key) {
    std::vector<std::string> names;
    const engine::Animation* animation = AnimationCache::getInstance()->getAnimation(key);
    if (animation == nullptr) {
        return names;
    }
    for (engine::SpriteFrame* frame : animation->getFrames()) {
        names.push_back(frame->getName());
    }
    return names;
}

}  // namespace

class LogoSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::testing::registerImage(kLogo, engine::Size(200, 100));
        engine::testing::registerImage(kHealthTip, engine::Size(300, 100));
        // The two databases get different texts, so that a copy under the wrong name would be
        // noticed.
        MemoryFiles::add(DB_NAME, std::string("shipped main"));
        MemoryFiles::add(STRATEGY_DB_NAME, std::string("shipped strategy"));
    }

    LogoScene* startLogo() {
        LogoScene* logo = LogoScene::create();
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one, hence EXPECT here.
        EXPECT_NE(logo, nullptr);
        runScene(logo);
        return logo;
    }
};

TEST_F(LogoSceneTest, InstallsOnlyTheMissingDatabases) {
    struct Case {
        bool mainSaved;
        bool strategySaved;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        // The writable folder keeps its files between rounds, so both are deleted first. Deleting
        // one that is not there merely returns an error code, which is ignored.
        std::remove((engine::FileUtils::getInstance()->getWritablePath() + DB_NAME).c_str());
        std::remove((engine::FileUtils::getInstance()->getWritablePath() + STRATEGY_DB_NAME).c_str());
        if (c.mainSaved) {
            writeWritable(DB_NAME, "saved main");
        }
        if (c.strategySaved) {
            writeWritable(STRATEGY_DB_NAME, "saved strategy");
        }
        ASSERT_NE(LogoScene::create(), nullptr);
        // A saved file must come through unchanged, and the shipped text appears only where
        // nothing was saved. The mixed cases show that each file is decided on its own.
        EXPECT_EQ(readWritable(DB_NAME), c.mainSaved ? "saved main" : "shipped main");
        EXPECT_EQ(readWritable(STRATEGY_DB_NAME), c.strategySaved ? "saved strategy" : "shipped strategy");
        // The scene was never run or added to anything, so draining the pool lets go of it before
        // the next round.
        drainPool();
    }
}

TEST_F(LogoSceneTest, BuildsExactlyTheSharedAnimations) {
    // The frames have to be registered before the scene starts, because it builds its animations
    // from them.
    registerAnimationFrames();
    // Only the increase is compared, so animations that were cached earlier do not matter.
    const size_t before = AnimationCache::getInstance()->getAnimationCount();
    startLogo();
    struct Case {
        const char* key;
        size_t frames;
        float delay;
    };
    const Case cases[] = {
        {"moonEffect", 4, 0.15f},      {"lightningBullet1", 6, 0.1f},
        {"lightningBullet2", 6, 0.1f}, {"lightningBullet3", 6, 0.1f},
        {"lightningBullet4", 6, 0.1f}, {"lightningBullet5", 6, 0.1f},
        {"lightning_boom", 11, 0.05f}, {"phantom_guilder", 5, 0.1f},
        {"n03Dragon_boom", 6, 0.1f},   {"wind", 8, 0.02f},
        {"n15_magic", 8, 0.1f},        {"n15_floor", 5, 0.1f},
        {"n16_floor", 5, 0.1f},        {"z01Chrysanthemum_boom", 6, 0.1f},
        {"floorDisappear", 21, 0.1f},  {"sand", 10, 0.05f},
        {"fire", 14, 0.12f},           {"n18_fire", 3, 0.1f},
        {"n18_fire_floor", 2, 0.1f},   {"n18_wind", 6, 0.12f},
        {"n18_ball_boom", 6, 0.1f},
    };
    // With the lookups below, a matching increase rules out an extra animation that the table does
    // not list.
    EXPECT_EQ(AnimationCache::getInstance()->getAnimationCount() - before, std::size(cases));
    for (const Case& c : cases) {
        const engine::Animation* animation = AnimationCache::getInstance()->getAnimation(c.key);
        ASSERT_NE(animation, nullptr) << c.key;
        EXPECT_EQ(animation->getFrames().size(), c.frames) << c.key;
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.delay) << c.key;
        EXPECT_EQ(animation->getLoops(), 1u) << c.key;
    }
    // This order is not a plain count: around x0102 and x0105 it swings back and forth, so 15
    // different frames make up 21 steps. The whole list is compared because its length and ends
    // would not reveal a swapped step.
    EXPECT_EQ(frameNames("floorDisappear"),
              (std::vector<std::string>{"x0100.png", "x0101.png", "x0103.png", "x0102.png", "x0103.png", "x0104.png",
                                        "x0106.png", "x0105.png", "x0106.png", "x0104.png", "x0106.png", "x0105.png",
                                        "x0106.png", "x0107.png", "x0108.png", "x0109.png", "x0110.png", "x0111.png",
                                        "x0112.png", "x0113.png", "x0114.png"}));
    EXPECT_EQ(frameNames("lightning_boom").front(), "x1500.png");
    EXPECT_EQ(frameNames("lightning_boom").back(), "x1510.png");
    EXPECT_EQ(frameNames("fire").back(), "x0213.png");
    EXPECT_EQ(frameNames("n18_fire_floor"), (std::vector<std::string>{"x1603.png", "x1604.png"}));
}

TEST_F(LogoSceneTest, PreloadsTheSheetsMusicAndEffectsInOrder) {
    const char* const sheets[] = {"start01.plist", "npc/n18/n18_bullet.plist", "map/map02/floorDisappear.plist"};
    for (const char* sheet : sheets) {
        // Each sheet gets a single one-pixel frame, just enough to load, and must be added before
        // the scene starts preloading.
        engine::testing::SpriteSheetBuilder().frame("only.png", engine::Rect(0, 0, 1, 1)).addTo(sheet);
    }
    startLogo();
    for (const char* sheet : sheets) {
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    const std::vector<std::string>& music = AudioEngine::getInstance()->getPreloadedMusic();
    ASSERT_EQ(music.size(), 7u);
    EXPECT_EQ(music.front(), "bgm/bgm0.mp3");
    EXPECT_EQ(music.back(), "bgm/bgm6.mp3");
    const std::vector<std::string>& effects = AudioEngine::getInstance()->getPreloadedEffects();
    // The numbered sounds s000 to s074 fill places 0 to 74 and the 30 music tree sounds follow
    // from place 75. Places 9 and 10 check that the padding stays at three digits when the number
    // grows.
    ASSERT_EQ(effects.size(), 75u + 30u);
    EXPECT_EQ(effects[0], "sound/s000.mp3");
    EXPECT_EQ(effects[9], "sound/s009.mp3");
    EXPECT_EQ(effects[10], "sound/s010.mp3");
    EXPECT_EQ(effects[74], "sound/s074.mp3");
    EXPECT_EQ(effects[75], "musictree/bgm0-0.mp3");
    EXPECT_EQ(effects.back(), "musictree/note21.mp3");
}

TEST_F(LogoSceneTest, ShowsTheHealthTipThenFadesToTheMenuOnTheSceneClock) {
    LogoScene* logo = startLogo();
    engine::TextureCache* textures = Director::getInstance()->getTextureCache();
    EXPECT_NE(logo->getChildByTag(1), nullptr);
    // The steps add up to 1.45 s with the logo still up, 1.55 s with the health tip in its place,
    // 3.45 s with the scene still running and 3.55 s, plus a frame, with the menu taking over.
    stepSeconds(1.45f);
    EXPECT_NE(logo->getChildByTag(1), nullptr);
    EXPECT_NE(textures->getTextureForKey(kLogo), nullptr);
    stepSeconds(0.1f);
    EXPECT_EQ(logo->getChildByTag(1), nullptr);
    // The logo's texture leaves the cache together with its node, while the tip's must still be
    // there for display.
    EXPECT_EQ(textures->getTextureForKey(kLogo), nullptr);
    EXPECT_NE(textures->getTextureForKey(kHealthTip), nullptr);
    stepSeconds(1.9f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), logo);
    stepSeconds(0.1f);
    stepFrames(1);
    EXPECT_NE(dynamic_cast<StartScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_FLOAT_EQ(Director::getInstance()->fadeDuration(), 0.3f);
    // Half a second outlasts the 0.3 s fade. Draining the pool then completes the old scene's
    // release, after which the tip's texture must be gone too. The logo pointer is not used from
    // here on.
    stepSeconds(0.5f);
    drainPool();
    EXPECT_EQ(textures->getTextureForKey(kHealthTip), nullptr);
}
