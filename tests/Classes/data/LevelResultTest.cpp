/*
 * Checks how results stored for single levels decide scores, the furthest map reached, the
 * order-of-wins text and which levels are open. The tests store times, balls and schedule entries
 * through the database object and read the derived answers back from it. Each starts from a new
 * profile with both connections open. Wins add up within a test, so the order of its steps
 * matters.
 */
#include <string>
#include <utility>
#include <vector>

#include "DatabaseTest.h"

class LevelResultTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        createProfile();
    }

    void TearDown() override {
        // createProfile() leaves both connections open, so they are closed before the base class
        // destroys the database object.
        closeBoth();
        DatabaseTest::TearDown();
    }

    // Covers maps 1 to mapId - 1, so 11 finishes the whole game. Only times are stored; the
    // schedule text stays as it was.
    void winAllLevelsOfMapsBefore(int mapId) {
        for (int map = 1; map < mapId; ++map) {
            for (int level = 1; level <= MySqlite::levelCountOfMap(map); ++level) {
                db()->setLevelFastTime(map, level, 60);
            }
        }
    }

    // Bypasses setLevelSchedule() so that malformed text can be stored; it is scrambled first
    // because the column holds scrambled text.
    void storeSchedule(const std::string& schedule) {
        runSql(DB_NAME, "UPDATE t_qx_user SET schedule = ?", {MySqlite::encryData(schedule.c_str())});
    }

    std::vector<bool> openLevels(int mapId) {
        const int levels = MySqlite::levelCountOfMap(mapId);
        // The -1 fill counts as open below, so a level reads as closed only if getMapInfo() wrote
        // a 0 for it.
        std::vector<int> flags(levels, -1);
        std::vector<int> balls(levels, -1);
        db()->getMapInfo(mapId, flags.data(), balls.data());
        std::vector<bool> open;
        for (int flag : flags) {
            open.push_back(flag != 0);
        }
        return open;
    }
};

TEST_F(LevelResultTest, ScoreAndBestTimeFollowTheStoredTime) {
    // The scores fit 1800 divided by the seconds, rounded down: 1800 / 7 gives 257, and 1801 gives
    // 0. Zero and negative times score 0 instead of dividing.
    const std::pair<int, int> scores[] = {{45, 40}, {7, 257}, {1800, 1}, {1801, 0}, {0, 0}, {-5, 0}};
    for (const auto& [seconds, score] : scores) {
        db()->setLevelFastTime(3, 2, seconds);
        EXPECT_EQ(db()->getLevelFastTime(3, 2), seconds);
        EXPECT_EQ(db()->getLevelScore(3, 2), score) << seconds << " s";
    }

    // A stored 0 means no time yet, so even 5000 s is a best time. Once 60 is stored, an equal
    // time no longer counts.
    db()->setLevelFastTime(3, 2, 0);
    EXPECT_TRUE(db()->isLevelFastTime(3, 2, 5000));
    db()->setLevelFastTime(3, 2, 60);
    EXPECT_TRUE(db()->isLevelFastTime(3, 2, 59));
    EXPECT_FALSE(db()->isLevelFastTime(3, 2, 60));

    db()->setLevelBall(10, 8, 3);
    EXPECT_EQ(db()->getLevelBall(10, 8), 3);
    EXPECT_EQ(db()->getLevelFastTime(10, 8), 0);

    // Map 1 has four levels. Asking for a fifth is logged and gives 0, but unlike a failed
    // statement it leaves the connection open.
    EXPECT_EQ(db()->getLevelFastTime(1, 5), 0);
    EXPECT_TRUE(logCapture().contains("select data t_qx_toll_gate error:no such level"));
    EXPECT_TRUE(db()->isSqliteOpen());
}

TEST_F(LevelResultTest, FrontierMapAndCompletedGame) {
    struct Case {
        std::vector<std::pair<int, int>> won;
        int frontier;
    };
    // Winning a map's last level moves the frontier to the next map, even with earlier maps
    // unfinished: level 5 of map 9 alone gives 10. Level 3 of map 1 is not its last, so the
    // frontier stays at 1.
    const Case cases[] = {
        {{}, 1},        {{{1, 3}}, 1},   {{{1, 4}}, 2},           {{{1, 4}, {2, 5}}, 3},
        {{{9, 5}}, 10}, {{{10, 1}}, 10}, {{{2, 5}, {10, 1}}, 10},
    };
    for (const Case& c : cases) {
        // Clears the wins of the previous case. Column names join a two-digit map and the level,
        // so time095 is map 9, level 5; a new level in the cases needs its column here.
        runSql(DB_NAME, "UPDATE t_qx_toll_gate SET time013 = ?, time014 = ?, time025 = ?, time095 = ?, time101 = ?",
               {MySqlite::encryData("0"), MySqlite::encryData("0"), MySqlite::encryData("0"), MySqlite::encryData("0"),
                MySqlite::encryData("0")});
        for (const auto& [map, level] : c.won) {
            db()->setLevelFastTime(map, level, 30);
        }
        EXPECT_EQ(db()->mapPlaySchedule(), c.frontier) << "case with " << c.won.size() << " levels won";
    }

    winAllLevelsOfMapsBefore(10);
    for (int level = 1; level < 8; ++level) {
        db()->setLevelFastTime(10, level, 60);
    }
    EXPECT_EQ(db()->missionCompletedTime(), 0);
    db()->setLevelFastTime(10, 8, 6);
    // The total stays 0 until the last level of map 10 is won. Then it sums all 54 levels: 53 at
    // 60 s and one at 6 s, 3186 s.
    EXPECT_EQ(db()->missionCompletedTime(), 53 * 60 + 6);
}

TEST_F(LevelResultTest, ScheduleGroupAdvancesOnInOrderWinsOfTheFrontierMap) {
    winAllLevelsOfMapsBefore(2);
    // A win out of order clears the group, as 4 after 2 does, and so does repeating 3. Winning
    // level 1 starts again at "10000" instead. Once 4 has been reached in order, "12340" survives
    // a wrong win, and only level 5 still changes it.
    const std::pair<int, const char*> steps[] = {
        {1, "10000"}, {2, "12000"}, {4, "00000"}, {1, "10000"}, {2, "12000"}, {3, "12300"},
        {1, "10000"}, {2, "12000"}, {3, "12300"}, {3, "00000"}, {1, "10000"}, {2, "12000"},
        {3, "12300"}, {4, "12340"}, {2, "12340"}, {5, "12345"}, {1, "12345"},
    };
    for (const auto& [level, group] : steps) {
        db()->setLevelSchedule(2, level);
        EXPECT_EQ(db()->getLevelSchedule(2), group) << "after winning level " << level;
    }
    EXPECT_EQ(db()->getLevelSchedule(3), "000000");

    winAllLevelsOfMapsBefore(3);
    for (int level = 1; level <= 6; ++level) {
        db()->setLevelSchedule(3, level);
    }
    EXPECT_EQ(db()->getLevelSchedule(3), "123456");
    EXPECT_EQ(db()->getLevelSchedule(0), "");
    EXPECT_EQ(db()->getLevelSchedule(11), "");
}

TEST_F(LevelResultTest, ScheduleIsLeftAloneOffTheFrontierAfterTheGameOrWhenMalformed) {
    const std::string initial = ",0000,00000,000000,0000,000000,00000,00000,000000,00000,00000000,";
    db()->setLevelSchedule(2, 1);
    db()->setLevelSchedule(1, 1);
    EXPECT_EQ(db()->getLevelSchedule(2), "00000");

    // Map 2 needs five digits but has four here, so a win of level 5 has no place to go. The
    // second text lacks the group altogether.
    const std::string shortGroup = ",0000,1234,000000,0000,000000,00000,00000,000000,00000,00000000,";
    const std::string tooFewSeparators = ",0000,";
    winAllLevelsOfMapsBefore(2);
    for (const std::string& schedule : {shortGroup, tooFewSeparators}) {
        storeSchedule(schedule);
        db()->setLevelSchedule(2, 5);
        db()->setLevelSchedule(2, 1);
        // encryData() also undoes its own scrambling, so applying it to the stored text gives the
        // plain schedule.
        EXPECT_EQ(MySqlite::encryData(querySql(DB_NAME, "SELECT schedule FROM t_qx_user").c_str()), schedule);
    }

    storeSchedule(initial);
    winAllLevelsOfMapsBefore(11);
    db()->setLevelSchedule(10, 1);
    db()->setLevelSchedule(2, 1);
    EXPECT_EQ(MySqlite::encryData(querySql(DB_NAME, "SELECT schedule FROM t_qx_user").c_str()), initial);
}

TEST_F(LevelResultTest, OpenLevelsOfAFrontierMapAFinishedMapAndTheLastMap) {
    db()->setLevelFastTime(1, 1, 50);
    db()->setLevelFastTime(1, 2, 70);
    EXPECT_EQ(openLevels(1), (std::vector<bool>{true, true, true, false}));

    winAllLevelsOfMapsBefore(2);
    EXPECT_EQ(openLevels(1), std::vector<bool>(4, true));
    // In maps 1 to 9 all levels but the last start open. The last opens through the in-order
    // schedule, as below, or once the map is finished.
    EXPECT_EQ(openLevels(2), (std::vector<bool>{true, true, true, true, false}));
    for (int level = 1; level <= 4; ++level) {
        db()->setLevelSchedule(2, level);
    }
    EXPECT_EQ(openLevels(2), std::vector<bool>(5, true));
    EXPECT_EQ(openLevels(3), (std::vector<bool>{true, true, true, true, true, false}));

    winAllLevelsOfMapsBefore(10);
    // Map 10 differs: only levels 1 and 4 start open. Later levels open with wins, so level 7
    // needs level 6 and level 8 stays closed until after that.
    EXPECT_EQ(openLevels(10), (std::vector<bool>{true, false, false, true, false, false, false, false}));
    for (int level : {1, 2, 3}) {
        db()->setLevelFastTime(10, level, 80);
    }
    EXPECT_EQ(openLevels(10), (std::vector<bool>{true, true, true, true, false, false, false, false}));
    db()->setLevelFastTime(10, 4, 80);
    db()->setLevelFastTime(10, 5, 80);
    EXPECT_EQ(openLevels(10), (std::vector<bool>{true, true, true, true, true, true, false, false}));
    db()->setLevelFastTime(10, 6, 80);
    EXPECT_EQ(openLevels(10), (std::vector<bool>{true, true, true, true, true, true, true, false}));
    db()->setLevelFastTime(10, 7, 80);
    db()->setLevelFastTime(10, 8, 80);
    EXPECT_EQ(openLevels(3), std::vector<bool>(6, true));
}

TEST_F(LevelResultTest, MapInfoReportsBallsAndIgnoresMapsTheGameDoesNotHave) {
    db()->setLevelBall(4, 2, 2);
    db()->setLevelBall(4, 4, 3);
    int flags[4] = {-1, -1, -1, -1};
    int balls[4] = {-1, -1, -1, -1};
    db()->getMapInfo(4, flags, balls);
    EXPECT_EQ(std::vector<int>(balls, balls + 4), (std::vector<int>{0, 2, 0, 3}));

    // Eight entries are enough for the largest map, so a mistaken write would stay inside the
    // array.
    int untouched[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    db()->getMapInfo(11, untouched, untouched);
    db()->getMapInfo(0, untouched, untouched);
    EXPECT_EQ(untouched[0], -1);
}

TEST_F(LevelResultTest, FailedReadInsideTheFlagReadClosesTheConnectionAfterIt) {
    winAllLevelsOfMapsBefore(2);
    runSql(DB_NAME, "DROP TABLE t_qx_user");
    int flags[5] = {-1, -1, -1, -1, -1};
    int balls[5] = {-1, -1, -1, -1, -1};
    db()->getMapInfo(2, flags, balls);
    EXPECT_TRUE(logCapture().contains("select data t_qx_user error:no such table: t_qx_user"));
    EXPECT_FALSE(db()->isSqliteOpen());
    // The schedule is in the dropped table, so level 5 stays closed while the first four flags are
    // still set. The balls keep their -1 because they are not read after the failure.
    EXPECT_EQ(std::vector<int>(flags, flags + 5), (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(std::vector<int>(balls, balls + 5), std::vector<int>(5, -1));
}
