/*
 * Drives the AudioEngine singleton through its public calls and compares what it reports
 * afterwards: music state and path, volumes, active effects, preload lists and the call log. The
 * tests reach the engine through audio(), which looks the instance up anew, so an instance can be
 * destroyed between cases. Expected effect ids, full volumes and call counts hold for an engine
 * that has taken no earlier calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "testing/EngineTest.h"

using engine::AudioEngine;
using MusicState = engine::AudioEngine::MusicState;

class AudioEngineTest : public engine::testing::EngineTest {
protected:
    // Looked up on each use, not stored: the music state test destroys the instance between cases,
    // and a stored pointer would dangle.
    AudioEngine* audio() { return AudioEngine::getInstance(); }
};

// Pause acts on playing music and resume on paused music; elsewhere both leave the state as it
// was. Play leads to PLAYING from stopped and paused alike.
TEST_F(AudioEngineTest, MusicStateFollowsTheCalls) {
    using Step = std::function<void(AudioEngine*)>;
    const Step play = [](AudioEngine* a) { a->playBackgroundMusic("bgm/forest.mp3", true); };
    const Step pause = [](AudioEngine* a) { a->pauseBackgroundMusic(); };
    const Step resume = [](AudioEngine* a) { a->resumeBackgroundMusic(); };
    const Step stop = [](AudioEngine* a) { a->stopBackgroundMusic(); };
    struct Case {
        const char* name;
        // Run in order on a new engine; an empty list checks the state before the first call.
        std::vector<Step> steps;
        MusicState state;
    };
    const Case cases[] = {
        {"nothing yet", {}, MusicState::STOPPED},
        {"play", {play}, MusicState::PLAYING},
        {"play pause", {play, pause}, MusicState::PAUSED},
        {"play pause resume", {play, pause, resume}, MusicState::PLAYING},
        {"play pause stop", {play, pause, stop}, MusicState::STOPPED},
        {"pause while stopped", {pause}, MusicState::STOPPED},
        {"resume while stopped", {resume}, MusicState::STOPPED},
        {"resume while playing", {play, resume}, MusicState::PLAYING},
        {"resume after stop", {play, pause, stop, resume}, MusicState::STOPPED},
        {"play while paused", {play, pause, play}, MusicState::PLAYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a case would begin in the state left by the one before it, and "nothing
        // yet" would depend on earlier tests.
        AudioEngine::destroyInstance();
        for (const Step& step : c.steps) {
            step(audio());
        }
        EXPECT_EQ(audio()->getMusicState(), c.state);
        // Paused music counts as not playing, so the flag may be true in one state alone.
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), c.state == MusicState::PLAYING);
    }
}

TEST_F(AudioEngineTest, PlayingReplacesTheMusicAndStopKeepsItsPath) {
    audio()->playBackgroundMusic("bgm/forest.mp3", true);
    // The loop argument is left out here and defaults to false, so the looping flag of the first
    // track must not carry over.
    audio()->playBackgroundMusic("bgm/boss.mp3");
    EXPECT_EQ(audio()->getMusicPath(), "bgm/boss.mp3");
    EXPECT_FALSE(audio()->isMusicLooping());
    audio()->stopBackgroundMusic();
    EXPECT_EQ(audio()->getMusicPath(), "bgm/boss.mp3");

    // The music is already stopped, so this shows that an empty path starts nothing and leaves a
    // message in the log.
    audio()->playBackgroundMusic("");
    EXPECT_EQ(audio()->getMusicState(), MusicState::STOPPED);
    EXPECT_TRUE(logCapture().contains("audio: playBackgroundMusic without a path"));
}

TEST_F(AudioEngineTest, VolumesStartFullAndAreClamped) {
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio()->getEffectsVolume(), 1.0f);
    // Each pair is the value set and the value read back, limited to 0..1. NaN compares false with
    // everything, so a simple range check could let it through; it must read back as 0. The
    // numbers are exact in binary, so plain equality works.
    const float cases[][2] = {{0.25f, 0.25f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.5f, 1}, {NAN, 0}, {INFINITY, 1}};
    for (const auto& c : cases) {
        audio()->setBackgroundMusicVolume(c[0]);
        audio()->setEffectsVolume(c[0]);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c[1]) << c[0];
        EXPECT_EQ(audio()->getEffectsVolume(), c[1]) << c[0];
    }
}

TEST_F(AudioEngineTest, OnlyLoopingEffectsStayActiveUntilStopped) {
    const unsigned int jump = audio()->playEffect("sfx/jump.wav");
    // The arguments after the path are loop, pitch, pan and gain, as the checks on the stored
    // effect show.
    const unsigned int wind = audio()->playEffect("sfx/wind.wav", true, 1.5f, -0.5f, 0.8f);
    const unsigned int rain = audio()->playEffect("sfx/rain.wav", true);
    EXPECT_EQ(jump, 1u);
    EXPECT_EQ(wind, 2u);
    EXPECT_EQ(rain, 3u);
    // A one-shot effect gets an id like any other but is not listed as active.
    EXPECT_FALSE(audio()->isEffectActive(jump));
    ASSERT_EQ(audio()->getActiveEffects().size(), 2u);
    // Index 0 is the wind: the jump never enters the list, and the wind started before the rain.
    const AudioEngine::Effect& active = audio()->getActiveEffects()[0];
    EXPECT_EQ(active.path, "sfx/wind.wav");
    EXPECT_EQ(active.pitch, 1.5f);
    EXPECT_EQ(active.pan, -0.5f);
    EXPECT_EQ(active.gain, 0.8f);

    stepFrames(10);
    EXPECT_TRUE(audio()->isEffectActive(wind));
    audio()->stopEffect(wind);
    // An id that was never handed out must leave the other effects alone; the rain is still active
    // below.
    audio()->stopEffect(99);
    EXPECT_FALSE(audio()->isEffectActive(wind));
    EXPECT_TRUE(audio()->isEffectActive(rain));
    audio()->stopAllEffects();
    EXPECT_TRUE(audio()->getActiveEffects().empty());

    // 0 means that nothing was started. The refused call uses up no id, so after 1, 2 and 3 the
    // next effect gets 4.
    EXPECT_EQ(audio()->playEffect(""), 0u);
    EXPECT_EQ(audio()->playEffect("sfx/jump.wav"), 4u);
}

TEST_F(AudioEngineTest, PreloadListsAndUnloading) {
    audio()->preloadBackgroundMusic("bgm/forest.mp3");
    // Preloading the same path again must not add a second entry.
    audio()->preloadBackgroundMusic("bgm/forest.mp3");
    audio()->preloadEffect("sfx/wind.wav");
    audio()->preloadEffect("sfx/jump.wav");
    EXPECT_EQ(audio()->getPreloadedMusic(), std::vector<std::string>{"bgm/forest.mp3"});

    const unsigned int wind = audio()->playEffect("sfx/wind.wav", true);
    // Unloading drops the path from the list and also stops the looping effect that plays from it.
    audio()->unloadEffect("sfx/wind.wav");
    EXPECT_EQ(audio()->getPreloadedEffects(), std::vector<std::string>{"sfx/jump.wav"});
    EXPECT_FALSE(audio()->isEffectActive(wind));

    audio()->playBackgroundMusic("bgm/forest.mp3");
    audio()->stopBackgroundMusic();
    EXPECT_EQ(audio()->getPreloadedMusic().size(), 1u);
    // A plain stop keeps the preloaded music; passing true releases it, even though the music has
    // already stopped by now.
    audio()->stopBackgroundMusic(true);
    EXPECT_TRUE(audio()->getPreloadedMusic().empty());
}

TEST_F(AudioEngineTest, CallLogNamesEachCallWithItsArguments) {
    audio()->playBackgroundMusic("bgm/forest.mp3", true);
    audio()->setEffectsVolume(0.5f);
    audio()->playEffect("sfx/jump.wav", false, 1, 0.25f, 1);
    audio()->pauseBackgroundMusic();
    audio()->stopEffect(1);
    // A refused call is logged too, with the defaults filled in: pitch 1, pan 0, gain 1.
    audio()->playEffect("", true);
    const std::vector<std::string> expected = {"playBackgroundMusic(bgm/forest.mp3, true)",
                                               "setEffectsVolume(0.5)",
                                               "playEffect(sfx/jump.wav, false, 1, 0.25, 1)",
                                               "pauseBackgroundMusic()",
                                               "stopEffect(1)",
                                               "playEffect(, true, 1, 0, 1)"};
    EXPECT_EQ(audio()->getCallLog(), expected);
    audio()->clearCallLog();
    EXPECT_TRUE(audio()->getCallLog().empty());
}

// The log read now and then while calls come shows each call once, in order, also after the
// oldest calls have gone.
TEST_F(AudioEngineTest, CallLogReadBetweenCallsShowsEachKeptCallOnce) {
    // Each round makes two calls, so about five times the kept number are logged and the oldest
    // must go. If 4 were kept, this would be 10 rounds and 20 calls.
    const size_t calls = 5 * AudioEngine::kKeptCalls / 2;
    for (size_t i = 0; i < calls; ++i) {
        audio()->setEffectsVolume(static_cast<float>(i % 2));
        audio()->stopEffect(static_cast<unsigned int>(i));
        // Reading at every seventh round mixes reads with the dropping of old calls, so a read
        // cannot lose or repeat a line unnoticed.
        if (i % 7 == 0) {
            EXPECT_EQ(audio()->getCallLog().back(), "stopEffect(" + std::to_string(i) + ")");
        }
    }
    const std::vector<std::string>& log = audio()->getCallLog();
    ASSERT_GE(log.size(), AudioEngine::kKeptCalls);
    // The number of the oldest line still held, counting calls from 0. With 20 calls made and 6
    // lines held, the first line is call 14.
    const size_t first = 2 * calls - log.size();
    for (size_t k = 0; k < log.size(); ++k) {
        const size_t call = first + k;
        // Even calls set the volume and odd ones stop an effect, both from round call / 2. Call 14
        // is round 7, so it reads setEffectsVolume(1), and call 15 reads stopEffect(7).
        const std::string expected = call % 2 == 0 ? "setEffectsVolume(" + std::to_string(call / 2 % 2) + ")"
                                                   : "stopEffect(" + std::to_string(call / 2) + ")";
        ASSERT_EQ(log[k], expected) << "line " << k;
    }
    audio()->clearCallLog();
    audio()->pauseBackgroundMusic();
    EXPECT_EQ(audio()->getCallLog(), std::vector<std::string>{"pauseBackgroundMusic()"});
}

// A process that plays for hours keeps only the latest calls, while the counts see them all.
TEST_F(AudioEngineTest, CallLogKeepsTheLatestCallsAndCountsEveryOne) {
    const size_t calls = 5 * AudioEngine::kKeptCalls / 2;
    for (size_t i = 0; i < calls; ++i) {
        // The last round has an odd index when calls is even, so the hop is the last effect
        // played. The equal play counts below rest on the same evenness.
        audio()->playEffect(i % 2 == 0 ? "sfx/step.wav" : "sfx/hop.wav");
    }
    audio()->stopEffect(7);
    const std::vector<std::string>& log = audio()->getCallLog();
    EXPECT_GE(log.size(), AudioEngine::kKeptCalls);
    // The log may grow to twice the kept number before old calls are dropped, so its size is
    // checked as a range.
    EXPECT_LE(log.size(), 2 * AudioEngine::kKeptCalls);
    EXPECT_EQ(log.back(), "stopEffect(7)");
    EXPECT_EQ(log[log.size() - 2], "playEffect(sfx/hop.wav, false, 1, 0, 1)");
    // The extra one is the stopEffect call.
    EXPECT_EQ(audio()->getCallCount(), calls + 1);
    EXPECT_EQ(audio()->getPlayCount("sfx/step.wav"), static_cast<int>(calls / 2));
    EXPECT_EQ(audio()->getPlayCount("sfx/hop.wav"), static_cast<int>(calls / 2));
    EXPECT_EQ(audio()->getPlayCount("sfx/none.wav"), 0);

    // Clearing resets the totals as well as the lines.
    audio()->clearCallLog();
    EXPECT_EQ(audio()->getCallCount(), 0u);
    EXPECT_EQ(audio()->getPlayCount("sfx/step.wav"), 0);
}
