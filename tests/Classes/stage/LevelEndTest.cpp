/*
 * Plays a level up to its end point and checks what the win leaves on the result panel, in the
 * profile, in the save, in the analytics records and among the uploads. playFor writes a map and
 * runs the clock, stepOntoEnd moves the hero onto the end for one short frame, and stored reads
 * the databases into a new user object. Because stored throws the old user away, preparePlay has
 * to follow it before the next level is played. The last tests disturb the save by a kill, a
 * failing trigger or refused writes, and compare it with a snapshot taken before the level.
 */
#include <string>
#include <utility>
#include <vector>

#include "../data/KillAtWrite.h"
#include "../data/SaveFailure.h"
#include "StageTest.h"
#include "core/GameConstants.h"
#include "data/MySqlite.h"
#include "hud/ResultLayer.h"
#include "hud/UILayer.h"
#include "platform/analytics/Analytics.h"
#include "resources/FileUtils.h"

namespace {

const char* const kActivityClass = "com/Tovrin/Quellmoor/MainCppActivity";
const int kMapId = 2;
const int kLevelId = 1;
const float kEndX = 1000;

}  // namespace

// Level ends against the shipped databases of this build, with a profile made as on a first
// start; map 2 is the furthest map the player may play.
class LevelEndTest : public StageTest {
protected:
    // The order matters: the profile must exist before its databases are opened, and the play
    // context is set on the user afterwards.
    void SetUp() override {
        StageTest::SetUp();
        createProfile();
        db()->openSqlite();
        // A best time on level 4 of map 1 belongs to what makes map 2 the furthest open map.
        db()->setLevelFastTime(1, 4, 200);
        db()->closeSqlite();
        preparePlay(UserInfo::MODE_RISK);
        // The ad call needs both entries: the static getter supplies the activity object on which
        // showInterAd_LM is then called. Names and signatures have to match character for
        // character.
        bridge().addStaticObjectMethod(kActivityClass, "getInstatnce", "()Ljava/lang/Object;",
                                       engine::testing::RecordingBridge::object(1));
        bridge().addVoidMethod(kActivityClass, "showInterAd_LM", "()V");
    }

    // As the level choice leaves the play context, with the first tutorial tip out of the way.
    static void preparePlay(UserInfo::GAME_MODE mode, int mapId = kMapId, int levelId = kLevelId) {
        user()->setPlayMapId(mapId);
        user()->setPlayLevelId(levelId);
        // These settings live in the user object, so they must be made again after each call of
        // stored.
        user()->ownedTips.push_back(1);
        user()->setPlayFloor("floor");
        user()->setPlayCatType(1);
        user()->setPlayLightType(1);
        user()->setGameMode(mode);
    }

    // Zero for both describes a level not won yet, as in the "first win" case.
    void storeLevel(int seconds, int balls) {
        db()->openSqlite();
        db()->setLevelFastTime(kMapId, kLevelId, seconds);
        db()->setLevelBall(kMapId, kLevelId, balls);
        db()->closeSqlite();
    }

    // Plays the level for the clock's seconds, standing, short of its end point.
    MapLayer* playFor(int seconds, int musicTrees) {
        engine::testing::TmxBuilder builder = mapWithLayers(30);
        builder.objectGroup("objects").object(birthPoint());
        builder.objectGroup("items").object(pointAt("end", "endPos", kEndX, 300));
        // The trees stand at x 300, 400 and so on; with the two trees used here they stay well
        // before the end at 1000.
        for (int i = 0; i < musicTrees; ++i) {
            builder.object(pointAt("tree", "musicTree", 300 + 100 * i, 300));
        }
        // Written under the path the scene derives from map and level, so that runLevel loads this
        // map and not a shipped one.
        builder.writeToMemory(GameScene::tileMapPath(kMapId, kLevelId));
        GameScene* scene = runLevel(kMapId, kLevelId);
        MapLayer* level = mapLayerOf(scene);
        if (!level) {
            return nullptr;
        }
        auto* ui = dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI));
        // One frame for each second, so the play time comes out as exactly the number asked for.
        stepFrames(seconds, 1.0f);
        EXPECT_EQ(ui->getPlayTime(), seconds);
        EXPECT_FALSE(level->levelEnded);
        // The gold picked up in the level, which the win pays into the profile; the expected gain
        // of 25 comes from here.
        level->setGoldCount(25);
        return level;
    }

    // The frame of 0.01 s lets the level notice the hero at its end without pushing the clock on
    // to the next second. Gives nullptr if no result panel appeared.
    ResultLayer* stepOntoEnd(MapLayer* level) {
        level->getCat()->setPositionX(kEndX);
        stepFrames(1, 0.01f);
        return dynamic_cast<ResultLayer*>(level->getParent()->getChildByTag(GameScene::TAG_RESULT));
    }

    ResultLayer* winAfter(int seconds, int musicTrees) {
        MapLayer* level = playFor(seconds, musicTrees);
        return level ? stepOntoEnd(level) : nullptr;
    }

    // stored fills this by position, so the order of the fields must stay that of its initializer
    // list.
    struct Stored {
        int bestTime;
        int balls;
        int levelScore;
        int gold;
        int profileBalls;
        int score;
        std::string progress;
    };

    // What the level end left in the databases, read back as the next start would.
    static Stored stored() {
        // Without this the values could come from the profile still in memory and hide a write
        // that did not happen. Pointers to the old user are invalid from here on.
        UserInfo::destroyInstance();
        db()->openSqlite();
        db()->initUserInfoFromDB();
        Stored values{db()->getLevelFastTime(kMapId, kLevelId),
                      db()->getLevelBall(kMapId, kLevelId),
                      db()->getLevelScore(kMapId, kLevelId),
                      user()->getGold(),
                      user()->getBall(),
                      user()->score,
                      db()->getLevelSchedule(kMapId)};
        db()->closeSqlite();
        return values;
    }

    static void expectSameSave(const Stored& actual, const Stored& expected) {
        EXPECT_EQ(actual.bestTime, expected.bestTime);
        EXPECT_EQ(actual.balls, expected.balls);
        EXPECT_EQ(actual.levelScore, expected.levelScore);
        EXPECT_EQ(actual.gold, expected.gold);
        EXPECT_EQ(actual.profileBalls, expected.profileBalls);
        EXPECT_EQ(actual.score, expected.score);
        EXPECT_EQ(actual.progress, expected.progress);
    }

    // Returns the bonus records in the order they were reported and passes over other kinds.
    // Source and price are checked here because they are the same for gold and balls.
    static std::vector<std::pair<std::string, int>> bonuses() {
        std::vector<std::pair<std::string, int>> events;
        for (const auto& record : engine::Analytics::getInstance()->getRecords()) {
            if (record.kind == engine::Analytics::Kind::BONUS) {
                EXPECT_EQ(record.source, 3);
                EXPECT_EQ(record.price, 0);
                events.emplace_back(record.key, record.amount);
            }
        }
        return events;
    }
};

TEST_F(LevelEndTest, ResultsGoToThePanelTheProfileAndTheSave) {
    struct Case {
        const char* name;
        UserInfo::GAME_MODE mode;
        // In running mode each tree adds 180 s: 100 + 2 * 180 = 460, which is beyond 400 s and
        // leaves one ball. In risk mode the same two trees add nothing.
        int musicTrees;
        int storedTime;
        int storedBalls;
        // A win at 0 s counts as 1 s, which keeps the division for the level score defined: 1800 /
        // 1 = 1800.
        int clock;
        // With 0 the level end shows an ad, with 1 it does not.
        int haveAD;
        // The panel: play time, best time, balls.
        int playTime;
        // The smaller of stored and played time, where a stored 0 means no time yet: 350 and 60
        // give 60, 0 and 100 give 100.
        int bestTime;
        // What this play earned. The profile gains just the surplus over the stored balls: 3
        // against 2 adds one, 3 against 3 adds none.
        int balls;
        // What the profile gains.
        int ballsGained;
        // The rise of the level score in whole numbers: going from 350 s to 60 s gives 1800 / 60 -
        // 1800 / 350 = 30 - 5 = 25. A slower replay takes nothing away.
        int scoreGained;
        int storedTimeAfter;
    };
    // Map 2 gives three balls up to 300 s, two up to 400 s. The level score is 1800 / time.
    const Case cases[] = {
        {"first win", UserInfo::MODE_RISK, 0, 0, 0, 100, 0, 100, 100, 3, 3, 18, 100},
        {"slower replay", UserInfo::MODE_RISK, 0, 100, 3, 200, 0, 200, 100, 3, 0, 0, 100},
        {"faster replay, more balls", UserInfo::MODE_RISK, 0, 350, 2, 60, 1, 60, 60, 3, 1, 25, 60},
        {"trees in running mode", UserInfo::MODE_RUNNING, 2, 0, 0, 100, 0, 460, 460, 1, 1, 3, 460},
        {"trees do not count in risk mode", UserInfo::MODE_RISK, 2, 0, 0, 100, 0, 100, 100, 3, 3, 18, 100},
        {"won in its first second", UserInfo::MODE_RISK, 0, 0, 0, 0, 0, 1, 1, 3, 3, 1800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeLevel(c.storedTime, c.storedBalls);
        // Taken before preparePlay, since reading the save replaces the user object that
        // preparePlay and haveAD write to.
        const Stored before = stored();
        preparePlay(c.mode);
        user()->haveAD = c.haveAD;
        engine::Analytics::getInstance()->clearRecords();
        bridge().clear();
        // The transport keeps its requests from case to case, so the upload is counted against
        // this number.
        const size_t uploads = httpTransport().requests().size();

        ResultLayer* panel = winAfter(c.clock, c.musicTrees);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getPlayTime(), c.playTime);
        EXPECT_EQ(panel->getBestTime(), c.bestTime);
        EXPECT_EQ(panel->getBalls(), c.balls);
        EXPECT_EQ(bridge().callCount("showInterAd_LM"), c.haveAD == 0 ? 1u : 0u);
        EXPECT_EQ(user()->getGold(), before.gold + 25);

        // Gold is reported before balls, and a win without new balls reports no ball event at all,
        // not one with amount 0.
        std::vector<std::pair<std::string, int>> events = {{"gold", 25}};
        if (c.ballsGained > 0) {
            events.emplace_back("ball", c.ballsGained);
        }
        EXPECT_EQ(bonuses(), events);
        ASSERT_EQ(httpTransport().requests().size(), uploads + 1);
        EXPECT_EQ(httpTransport().requests().back().tag, "saveUser");
        // Neither database may stay open after the level end, whichever results had to be written.
        EXPECT_FALSE(db()->isSqliteOpen());
        EXPECT_FALSE(db()->isStrategySqliteOpen());

        const Stored after = stored();
        EXPECT_EQ(after.gold, before.gold + 25);
        EXPECT_EQ(after.profileBalls, before.profileBalls + c.ballsGained);
        EXPECT_EQ(after.score, before.score + c.scoreGained);
        EXPECT_EQ(after.bestTime, c.storedTimeAfter);
        // The stored balls of the level change just when the play beat them.
        EXPECT_EQ(after.balls, c.ballsGained > 0 ? c.balls : c.storedBalls);

        // Puts an empty scene in place of the finished level, and one frame makes the switch
        // happen, so the next case starts without the old level running.
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}

TEST_F(LevelEndTest, WinOnTheFrontierMapAdvancesItsProgress) {
    storeLevel(0, 0);
    ASSERT_NE(winAfter(50, 0), nullptr);
    db()->openSqlite();
    // The win on level 1 shows as the 1 in the first place.
    EXPECT_EQ(db()->getLevelSchedule(kMapId), "10000");
    db()->closeSqlite();
}

TEST_F(LevelEndTest, TheFinalLevelsDialogueEndsItByTimer) {
    engine::testing::TmxBuilder builder = mapWithLayers(30);
    // The map has no end object, so the timer is what ends this level.
    builder.objectGroup("objects").object(birthPoint());
    builder.writeToMemory(GameScene::tileMapPath(10, 8));
    preparePlay(UserInfo::MODE_RISK, 10, 8);
    GameScene* scene = runLevel(10, 8);
    MapLayer* level = mapLayerOf(scene);
    ASSERT_NE(level, nullptr);
    // The panel must be absent after 1.9 s and present after 2.1 s, on either side of the 2 s
    // delay.
    level->scheduleOnce(&MapLayer::end, 2);
    stepSeconds(1.9f);
    EXPECT_EQ(scene->getChildByTag(GameScene::TAG_RESULT), nullptr);
    stepSeconds(0.2f);
    auto* panel = dynamic_cast<ResultLayer*>(scene->getChildByTag(GameScene::TAG_RESULT));
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->getPlayTime(), 1);
    db()->openSqlite();
    // Compared with the panel instead of a fixed number, as the whole second on the clock near 2 s
    // is not what is tested.
    EXPECT_EQ(db()->getLevelFastTime(10, 8), panel->getPlayTime());
    db()->closeSqlite();
}

namespace {

// The writes of a level end, as triggers on the save file see them.
const SaveWrite kLevelEndWrites[] = {
    {"progress", DB_NAME, "UPDATE OF schedule ON t_qx_user"},
    {"gold", DB_NAME, "UPDATE OF goldNum ON t_qx_user"},
    {"balls", DB_NAME, "UPDATE OF ballNum ON t_qx_user"},
    {"level balls", DB_NAME, "UPDATE ON t_qx_toll_gate WHEN NEW.backup = '2'"},
    {"score", DB_NAME, "UPDATE OF score ON t_qx_user"},
    {"best time", DB_NAME, "UPDATE ON t_qx_toll_gate WHEN NEW.backup = '1'"},
};

}  // namespace

// Each level end runs in a child process that a trigger kills right after one write; the
// save the next start finds is then the one from before the level.
TEST_F(LevelEndTest, AKillAtAnyWriteLeavesTheSaveFromBeforeTheLevel) {
    // As a first win the level end improves time, balls, score and progress, so each write in the
    // table really takes place and can trigger its kill.
    storeLevel(0, 0);
    const Stored before = stored();
    // Two rows of the table watch the same table, t_qx_toll_gate, and are told apart by the backup
    // value: '2' for the level's balls, '1' for its best time.
    for (const SaveWrite& write : kLevelEndWrites) {
        SCOPED_TRACE(write.name);
        preparePlay(UserInfo::MODE_RISK);
        MapLayer* level = playFor(100, 0);
        ASSERT_NE(level, nullptr);
        // The level is played in this process and just the last step runs in the child, so the
        // kill hits the saving alone. The level here has not ended and is replaced by an empty
        // scene below.
        EXPECT_TRUE(killedAtWrite(saveFile(write.file), write.event, [&] { stepOntoEnd(level); }));
        // Opening the save again lets SQLite roll back what the killed process had not committed.
        // One write left over, such as gold without balls, would show as a difference in one
        // field.
        expectSameSave(stored(), before);
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}

TEST_F(LevelEndTest, AFailedWriteUndoesTheWholeLevelEndYetShowsThePanel) {
    storeLevel(0, 0);
    const Stored before = stored();
    preparePlay(UserInfo::MODE_RISK);
    // Just the score update fails, yet gold, balls, best time and progress must be undone with it,
    // which holds if they share one transaction.
    runSql(DB_NAME,
           "CREATE TRIGGER full_disk BEFORE UPDATE OF score ON t_qx_user BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ResultLayer* panel = winAfter(100, 0);
    ASSERT_NE(panel, nullptr);
    // The panel shows the time just played even though the save did not keep it.
    EXPECT_EQ(panel->getBestTime(), 100);
    EXPECT_TRUE(logCapture().contains("update data t_qx_user error:disk full"));
    EXPECT_FALSE(db()->isSqliteOpen());
    EXPECT_FALSE(db()->isStrategySqliteOpen());
    runSql(DB_NAME, "DROP TRIGGER full_disk");
    expectSameSave(stored(), before);
}

// A save folder that refuses writes: the player still sees the result, is told that it was not
// saved, and the profile in memory stays equal to the save, with nothing reported or uploaded.
TEST_F(LevelEndTest, ARefusedSaveShowsTheResultAndTellsThePlayer) {
    saveFailure::writeNotSavedText();
    storeLevel(0, 0);
    const Stored before = stored();
    preparePlay(UserInfo::MODE_RISK);
    MapLayer* level = playFor(100, 0);
    ASSERT_NE(level, nullptr);
    engine::Analytics::getInstance()->clearRecords();
    const size_t requests = httpTransport().requests().size();
    // Declared outside the block because the panel is examined after the writes are allowed again.
    ResultLayer* panel = nullptr;
    {
        // Writes are refused for the lifetime of this object. The level is played before it and
        // the save is read after it, so the refusal covers the level end alone.
        RefusedWrites refused;
        panel = stepOntoEnd(level);
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPlayTime(), 100);
    EXPECT_EQ(panel->getBalls(), 3);
    EXPECT_TRUE(saveFailure::notSavedShown());
    EXPECT_TRUE(logCapture().contains("attempt to write a readonly database"));
    // The 25 gold of the level must not stay in memory, or a later save would store it although
    // this win was reported as not saved.
    EXPECT_EQ(user()->getGold(), before.gold);
    EXPECT_EQ(user()->getBall(), before.profileBalls);
    EXPECT_EQ(user()->score, before.score);
    EXPECT_TRUE(bonuses().empty());
    EXPECT_EQ(httpTransport().requests().size(), requests);
    EXPECT_FALSE(db()->isSqliteOpen());
    EXPECT_FALSE(db()->isStrategySqliteOpen());
    expectSameSave(stored(), before);
}
