/*
 * Checks that starting the app through onEngineStart sets up the view, the director and the logo
 * scene, and that going to the background and back follows the user's sound settings. Each test
 * boots the app through start(), and the fixture deletes it before the engine is torn down. The
 * fixture does not reset UserInfo, so the sound test sets both settings for every case.
 */
#include <gtest/gtest.h>

#include "audio/AudioEngine.h"
#include "core/GameApplication.h"
#include "core/StartHook.h"
#include "core/UserInfo.h"
#include "menus/LogoScene.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/View.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/StartApp.h"

using engine::AudioEngine;
using engine::Director;

class GameApplicationTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        delete engine::Application::getInstance();
        EngineTest::TearDown();
    }

    GameApplication* start() {
        // EXPECT is used because a fatal ASSERT cannot return from a function with a result. An
        // application of another type comes back as null.
        EXPECT_TRUE(engine::testing::startApp(onEngineStart));
        return dynamic_cast<GameApplication*>(engine::Application::getInstance());
    }

    static void playMusic() {
        AudioEngine::getInstance()->playBackgroundMusic("sound/bg.mp3", true);
        // A volume other than 1 shows whether returning to the foreground sets it again.
        AudioEngine::getInstance()->setEffectsVolume(0.25f);
    }
};

TEST_F(GameApplicationTest, StartOpensTheViewAndRunsTheLogoScene) {
    ASSERT_NE(start(), nullptr);
    const engine::ContextAttributes attributes = engine::View::getContextAttributes();
    EXPECT_EQ((std::vector<int>{attributes.red, attributes.green, attributes.blue, attributes.alpha, attributes.depth,
                                attributes.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    Director* director = Director::getInstance();
    engine::View* view = director->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(2048, 1536));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    stepFrames(1);
    EXPECT_NE(dynamic_cast<LogoScene*>(director->getRunningScene()), nullptr);
}

TEST_F(GameApplicationTest, LaunchKeepsAViewThatExists) {
    engine::View* existing = engine::View::create("existing");
    Director* director = Director::getInstance();
    director->setView(existing);
    director->setDisplayStats(true);
    // Size, policy and the stats flag all start out different from what is expected, so the checks
    // pass only if launching changes them.
    existing->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::SHOW_ALL);
    start();
    EXPECT_EQ(director->getView(), existing);
    EXPECT_EQ(existing->getDesignResolutionSize(), engine::Size(2048, 1536));
    EXPECT_EQ(existing->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);
    EXPECT_FALSE(director->isDisplayStats());
}

TEST_F(GameApplicationTest, BackgroundAndForegroundFollowTheSoundSettings) {
    struct Case {
        bool music;
        bool effects;
        bool pausedInBackground;
        bool playingAfterForeground;
        float effectsVolumeAfterForeground;
    };
    // With music on and effects off, the music pauses in the background and plays again
    // afterwards, while the volume stays at 0.25. With music off, the track is not paused at all,
    // so it still counts as playing.
    const Case cases[] = {
        {true, true, true, true, 1.0f},
        {true, false, true, true, 0.25f},
        {false, true, false, true, 1.0f},
        {false, false, false, true, 0.25f},
    };
    GameApplication* app = start();
    ASSERT_NE(app, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        UserInfo::getInstance()->setPlayBgMusic(c.music);
        UserInfo::getInstance()->setPlayEffectMusic(c.effects);
        // Restarts the music and puts the volume back to 0.25, so no case inherits the outcome of
        // the one before.
        playMusic();

        app->enterBackground();
        EXPECT_FALSE(Director::getInstance()->isAnimating());
        EXPECT_EQ(AudioEngine::getInstance()->getMusicState() == AudioEngine::MusicState::PAUSED, c.pausedInBackground);

        app->enterForeground();
        EXPECT_TRUE(Director::getInstance()->isAnimating());
        EXPECT_EQ(AudioEngine::getInstance()->isBackgroundMusicPlaying(), c.playingAfterForeground);
        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), c.effectsVolumeAfterForeground);
    }
}

TEST_F(GameApplicationTest, StartHookHandsTheJavaMachineToAnalytics) {
    // A non-null marker goes in first, so the null found afterwards shows that starting the app
    // replaced it.
    engine::Analytics::getInstance()->setJavaVM(reinterpret_cast<void*>(0x1));
    start();
    EXPECT_EQ(engine::Analytics::getInstance()->getJavaVM(), nullptr);
}
