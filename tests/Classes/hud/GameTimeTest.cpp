/*
 * Steps the engine with frames of chosen length and compares the HUD's minute and second labels
 * with the second counts kept behind them. SetUp builds the level first, because the clock is
 * taken from the HUD that makeLevel creates.
 */
#include <gtest/gtest.h>

#include "HudTest.h"
#include "hud/GameTime.h"
#include "nodes/Label.h"

class GameTimeTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ASSERT_NE(makeLevel(), nullptr);
        clock = hud->getGameTime();
    }

    std::string shown() const {
        return clock->getMinutesLabel()->getString() + ":" + clock->getSecondsLabel()->getString();
    }

    GameTime* clock = nullptr;
};

TEST_F(GameTimeTest, TicksShowMinutesAndSeconds) {
    stepFrames(59, 1.0f);
    EXPECT_EQ(shown(), "00:59");
    stepFrames(1, 1.0f);
    EXPECT_EQ(shown(), "01:00");
    stepFrames(10, 1.0f);
    EXPECT_EQ(shown(), "01:10");
    EXPECT_EQ(clock->getTimeKeeping(), 70);
    EXPECT_EQ(hud->getPlayTime(), 70);
}

TEST_F(GameTimeTest, ALongTickPastTheMinuteDropsTheExtraSecond) {
    stepFrames(58, 1.0f);
    stepFrames(1, 2.5f);
    EXPECT_EQ(shown(), "01:00");
    // The frame takes the time from 58 past the minute: the labels roll to 01:00 while this count
    // reads 59, so each is checked separately.
    EXPECT_EQ(clock->getTimeKeeping(), 59);
    stepFrames(1, 2.5f);
    EXPECT_EQ(shown(), "01:02");
}

TEST_F(GameTimeTest, APausedHudOrClockAddsNothing) {
    stepFrames(5, 1.0f);
    Global::pause(hud);
    stepFrames(10, 1.0f);
    EXPECT_EQ(shown(), "00:05");
    Global::resume(hud);
    stepFrames(1, 1.0f);
    EXPECT_EQ(shown(), "00:06");
    hud->pauseTime();
    stepFrames(10, 1.0f);
    // Five ticks before the scene pause and one after the resume make 6; the ten frames after
    // pauseTime add nothing.
    EXPECT_EQ(hud->getPlayTime(), 6);
}
