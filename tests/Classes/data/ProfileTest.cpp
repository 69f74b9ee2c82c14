/*
 * Checks how a player's profile is created, stored, loaded and gathered into a save record.
 * Reading user data creates the rows on a first start, fills the profile object from both
 * databases and uploads the save. Tests destroy the profile object to make the next read come from
 * the files, and look at raw columns through a separate connection. The failure tests make SQLite
 * refuse a write and check what is left behind.
 */
#include <string>
#include <vector>

#include "DatabaseTest.h"
#include "data/SynchroizeData.h"

class ProfileTest : public DatabaseTest {
protected:
    // A new run: the profile object is made again and loads from the files.
    void reloadProfile() {
        // Only the main database is opened again, because readUserData() opens and closes the
        // strategy database itself.
        closeBoth();
        UserInfo::destroyInstance();
        db()->openSqlite();
        user()->readUserData();
        db()->closeSqlite();
    }
};

namespace {

// The quotes and the semicolon would break or extend a statement built by joining strings, so this
// name survives only if it is bound as a value.
const char* const kHostileNickname = "O'Brien, \"x\"; DROP TABLE t_qx_user;--";
// One digit per level, with the maps separated by slashes: 1 marks a bought walkthrough. The
// schedule below has the same groups, but uses commas, also at both ends.
const std::string kNothingBought = "0000/00000/000000/0000/000000/00000/00000/000000/00000/00000000";
const std::string kInitialSchedule = ",0000,00000,000000,0000,000000,00000,00000,000000,00000,00000000,";

}  // namespace

TEST_F(ProfileTest, FirstStartStoresTheNicknameExactlyAndReadsBackANewProfile) {
    installDatabases();
    db()->openSqlite();
    ASSERT_TRUE(db()->isFirstLanding(TABLE_USER));
    user()->readUserData(kHostileNickname);
    EXPECT_FALSE(db()->isFirstLanding(TABLE_USER));
    db()->closeSqlite();
    EXPECT_EQ(user()->name, kHostileNickname);

    // Everything below is checked on a new profile object, so the values come from the files and
    // not from the first start's memory.
    reloadProfile();
    UserInfo* u = user();
    EXPECT_EQ(u->name, kHostileNickname);
    EXPECT_EQ(u->uid.size(), MySqlite::kUidLength);
    EXPECT_EQ(u->gold, 0);
    EXPECT_EQ(u->diamond, 0);
    EXPECT_EQ(u->ball, 0);
    EXPECT_EQ(u->cardNum, 0);
    EXPECT_EQ(u->score, 0);
    EXPECT_EQ(u->haveAD, 0);
    EXPECT_EQ(u->catType, 1);
    // A new player owns item ids 1 and 11, which load as player 1 and light 1.
    EXPECT_EQ(u->ownedPlayers, std::vector<int>{1});
    EXPECT_EQ(u->ownedLights, std::vector<int>{1});
    EXPECT_TRUE(u->ownedCards.empty());
    EXPECT_TRUE(u->masteredMagics.empty());
    EXPECT_TRUE(u->ownedDiaries.empty());
    EXPECT_TRUE(u->ownedTips.empty());
    EXPECT_TRUE(u->ownedStrategies.empty());
    EXPECT_EQ(u->buyStrategyTimes, 0);
    EXPECT_EQ(u->lastBuyStrategyTime, "2026-03-14");
    // The times follow the fixed clock of the base class. This one keeps the time of day, while
    // the other two hold only the day.
    EXPECT_EQ(u->lastWatchAdsTime, "2026-03-14 09:26:53");
    EXPECT_EQ(u->lastWinRewardTime, "2026-03-14");
    // Both columns hold a single space rather than an empty text, so joined they give two.
    EXPECT_EQ(querySql(DB_NAME, "SELECT email || upass FROM t_qx_user"), "  ");
}

TEST_F(ProfileTest, ReadUserDataLoadsOncePerRunAndUploadsTheStoredSave) {
    createProfile();
    db()->setGoldNum(250);
    closeBoth();

    UserInfo::destroyInstance();
    db()->openSqlite();
    user()->readUserData();
    EXPECT_EQ(user()->gold, 250);
    EXPECT_FALSE(db()->isStrategySqliteOpen());
    ASSERT_EQ(httpTransport().requests().size(), 1u);
    EXPECT_EQ(httpTransport().requests()[0].tag, "saveUser");
    // The body is form-encoded, so the JSON piece is encoded the same way before the search. Its
    // closing comma keeps a longer number such as 2500 from matching.
    EXPECT_NE(httpTransport().requests()[0].body.find(SynchroizeData::encodeFormValue("\"goldNum\":250,")),
              std::string::npos);

    // The file now holds 900, but the second read neither loads it nor uploads again. It does
    // still set the play map back to 0.
    db()->setGoldNum(900);
    user()->setPlayMapId(4);
    user()->readUserData();
    db()->closeSqlite();
    EXPECT_EQ(user()->gold, 250);
    EXPECT_EQ(user()->getPlayMapId(), 0);
    EXPECT_EQ(httpTransport().requests().size(), 1u);
}

TEST_F(ProfileTest, StoredItemIdsAreFiledIntoTheirLists) {
    createProfile();
    // Holds the edges of each id range and ids between the ranges. Ids 1 to 5 are players, 11 to
    // 16 lights, 31 to 72 cards, 100 to 106 magics, 121 to 150 diaries, and tips start at 151.
    // Lists other than magics hold the id less the range's offset, so 72 becomes card 42 and 400
    // becomes tip 250. Ids outside, such as 0, 17 or 107, are left out.
    const int stored[] = {0,  -3, 5,  6,   8,   10,  11,  16,  17,  20,  30,  31,  31,  72,
                          73, 80, 99, 100, 103, 105, 106, 107, 110, 120, 121, 150, 151, 400};
    for (int propId : stored) {
        db()->insertToProp(propId);
    }
    UserInfo::destroyInstance();
    db()->initUserInfoFromDB();

    UserInfo* u = user();
    EXPECT_EQ(u->ownedPlayers, (std::vector<int>{1, 5}));
    // Duplicates are kept: light 1 comes from the new profile and again from the stored 11.
    EXPECT_EQ(u->ownedLights, (std::vector<int>{1, 1, 6}));
    EXPECT_EQ(u->ownedCards, (std::vector<int>{1, 1, 42}));
    EXPECT_EQ(u->masteredMagics, (std::vector<Global::MAGIC_TYPE>{Global::MAGIC_SEED, Global::MAGIC_STONE,
                                                                  Global::MAGIC_MOON, Global::MAGIC_LIGHTNING}));
    EXPECT_EQ(u->ownedDiaries, (std::vector<int>{1, 30}));
    EXPECT_EQ(u->ownedTips, (std::vector<int>{1, 250}));

    // The opposite direction: each magic must give the id under which it is stored, or a bought
    // magic would load as another one.
    const std::pair<Global::MAGIC_TYPE, int> spells[] = {
        {Global::MAGIC_SEED, 100},      {Global::MAGIC_STAR, 101},      {Global::MAGIC_DOOR, 102},
        {Global::MAGIC_STONE, 103},     {Global::MAGIC_HOURGLASS, 104}, {Global::MAGIC_MOON, 105},
        {Global::MAGIC_LIGHTNING, 106},
    };
    for (const auto& [magic, propId] : spells) {
        EXPECT_EQ(MySqlite::magicPropId(magic), propId);
    }
    closeBoth();
}

TEST_F(ProfileTest, NumbersAreStoredScrambledAndReadBackSigned) {
    createProfile();
    db()->setGoldNum(-750);
    db()->setDiamondNum(123456);
    db()->setBallNum(7);
    db()->setCardNum(3);
    // The largest 32-bit int, to show that no digit is lost on the way through the scrambled text.
    db()->setScore(2147483647);
    EXPECT_EQ(querySql(DB_NAME, "SELECT diamondNum FROM t_qx_user"), MySqlite::encryData("123456"));

    UserInfo::destroyInstance();
    db()->initUserInfoFromDB();
    EXPECT_EQ(user()->gold, -750);
    EXPECT_EQ(user()->diamond, 123456);
    EXPECT_EQ(user()->ball, 7);
    EXPECT_EQ(user()->cardNum, 3);
    EXPECT_EQ(user()->score, 2147483647);
    closeBoth();
}

TEST_F(ProfileTest, WalkthroughRowIsCreatedWhenMissingAndItsCountersAreStored) {
    createProfile();
    // The second digit of the first group and the last digit of the tenth are set, which must load
    // as map 1, level 2 and map 10, level 8.
    db()->setStrategyInfo("0100/00000/000000/0000/000000/00000/00000/000000/00000/00000001");
    db()->setBuyStrategyTimes(2, "2026-03-13");
    db()->setWatchAdsTimes(3, "2026-03-13 20:00:01");
    db()->setWinRewardTimes(4, "2026-03-12");
    UserInfo::destroyInstance();
    db()->initUserInfoFromStrategyDB();
    EXPECT_EQ(user()->ownedStrategies, (std::vector<UserInfo::StrategyInfo>{{1, 2}, {10, 8}}));
    EXPECT_EQ(user()->buyStrategyTimes, 2);
    EXPECT_EQ(user()->lastBuyStrategyTime, "2026-03-13");
    EXPECT_EQ(user()->watchAdsTimes, 3);
    EXPECT_EQ(user()->lastWatchAdsTime, "2026-03-13 20:00:01");
    EXPECT_EQ(user()->winRewardTimes, 4);
    EXPECT_EQ(user()->lastWinRewardTime, "2026-03-12");

    // With its row gone, the next start must create it again with nothing bought and zero
    // counters, although the main profile still exists.
    runSql(STRATEGY_DB_NAME, "DELETE FROM t_qx_user_strategy");
    reloadProfile();
    EXPECT_TRUE(user()->ownedStrategies.empty());
    EXPECT_EQ(user()->buyStrategyTimes, 0);
    EXPECT_EQ(user()->watchAdsTimes, 0);
    EXPECT_EQ(user()->winRewardTimes, 0);
    EXPECT_EQ(querySql(STRATEGY_DB_NAME, "SELECT strategy FROM t_qx_user_strategy"), kNothingBought);
}

TEST_F(ProfileTest, FailedProfileCreationLeavesNoRowBehind) {
    installDatabases();
    // Makes creation fail partway, at the level times.
    runSql(DB_NAME, "DROP TABLE t_qx_toll_gate");
    db()->openSqlite();
    db()->initDB("Mira");
    EXPECT_TRUE(logCapture().contains("insert time t_qx_toll_gate error:no such table: t_qx_toll_gate"));
    EXPECT_FALSE(db()->isSqliteOpen());

    // The failure closed the connection, so it is opened again. Both tables must be empty: with a
    // user row left over, isFirstLanding() would be false and the next start would not count as a
    // first one.
    db()->openSqlite();
    EXPECT_TRUE(db()->isFirstLanding(TABLE_USER));
    EXPECT_TRUE(db()->isFirstLanding(TABLE_USER_PROPS));
    db()->closeSqlite();
}

TEST_F(ProfileTest, FailedFirstStartStoresNothingAndIsTriedAgainAtTheNextStart) {
    installDatabases();
    // The trigger is stored in the database file, so it also fires for the game's own connection.
    // It aborts the insert with a chosen message; no disk is really full.
    runSql(DB_NAME,
           "CREATE TRIGGER full_disk BEFORE INSERT ON t_qx_toll_gate BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    db()->openSqlite();
    user()->readUserData("Mira");
    db()->closeSqlite();
    EXPECT_TRUE(logCapture().contains("insert time t_qx_toll_gate error:disk full"));
    // The failed creation must stop the rest of the start too: no walkthrough row, no open
    // strategy connection and no upload.
    EXPECT_EQ(querySql(STRATEGY_DB_NAME, "SELECT COUNT(*) FROM t_qx_user_strategy"), "0");
    EXPECT_FALSE(db()->isStrategySqliteOpen());
    EXPECT_TRUE(httpTransport().requests().empty());

    runSql(DB_NAME, "DROP TRIGGER full_disk");
    // Destroying both objects stands in for a new process, so no state in memory carries over to
    // the second try.
    MySqlite::destroyInstance();
    UserInfo::destroyInstance();
    db()->openSqlite();
    ASSERT_TRUE(db()->isFirstLanding(TABLE_USER));
    user()->readUserData("Mira");
    db()->closeSqlite();
    ASSERT_EQ(user()->uid.size(), MySqlite::kUidLength);
    // One row with the new profile's uid shows that the two databases belong together and that
    // nothing remains of the failed attempt.
    EXPECT_EQ(querySql(STRATEGY_DB_NAME, "SELECT COUNT(*) FROM t_qx_user_strategy"), "1");
    EXPECT_EQ(querySql(STRATEGY_DB_NAME, "SELECT uid FROM t_qx_user_strategy"), user()->uid);
    EXPECT_EQ(httpTransport().requests().size(), 1u);
}

TEST_F(ProfileTest, SaveRecordHoldsWhatIsStored) {
    createProfile();
    MySqlite::UserData record;
    ASSERT_TRUE(db()->assembleUserData(record));
    EXPECT_EQ(record.id, 1);
    EXPECT_EQ(record.uid, user()->uid);
    EXPECT_EQ(record.name, "Mira");
    EXPECT_EQ(record.email, " ");
    EXPECT_EQ(record.upass, " ");
    EXPECT_EQ(record.goldNum + record.diamondNum + record.ballNum + record.cardNum + record.score + record.haveAD, 0);
    EXPECT_EQ(record.catType, 1);
    EXPECT_EQ(record.propsIds, (std::vector<int>{1, 11}));
    EXPECT_EQ(record.schedule, kInitialSchedule);
    EXPECT_EQ(record.gate.uid, user()->uid);
    EXPECT_EQ(record.ball.uid, user()->uid);
    // Times and balls are flat arrays over all maps in order, so index 0 is map 1, level 1 and the
    // last index is map 10, level 8.
    for (int level = 0; level < MySqlite::kLevelCount; ++level) {
        EXPECT_EQ(record.gate.values[level], 0);
        EXPECT_EQ(record.ball.values[level], 0);
    }
    EXPECT_EQ(record.strategyInfo, kNothingBought);
    EXPECT_EQ(record.lastWatchAdsTime, "2026-03-14 09:26:53");

    db()->insertToProp(MySqlite::magicPropId(Global::MAGIC_STONE));
    db()->insertToProp(121);
    db()->setLevelFastTime(10, 8, 95);
    db()->setLevelBall(1, 1, 3);
    // From here each update of the user row fails, so the 40 gold must not reach the record. The
    // failed update also closes the connection, which is why it is reopened before the record is
    // built.
    runSql(DB_NAME, "CREATE TRIGGER refuse BEFORE UPDATE ON t_qx_user BEGIN SELECT RAISE(ABORT, 'refused'); END");
    db()->setGoldNum(40);
    EXPECT_TRUE(logCapture().contains("update data t_qx_user error:refused"));
    ASSERT_FALSE(db()->isSqliteOpen());
    db()->openSqlite();
    ASSERT_TRUE(db()->assembleUserData(record));
    EXPECT_EQ(record.goldNum, 0);
    // The same record is filled a second time, so its list must be replaced and not appended to.
    EXPECT_EQ(record.propsIds, (std::vector<int>{1, 11, 103, 121}));
    EXPECT_EQ(record.gate.values[MySqlite::kLevelCount - 1], 95);
    EXPECT_EQ(record.ball.values[0], 3);

    // The record needs both databases; with the strategy connection closed it is refused, even
    // though the main one is open.
    db()->closeStrategySqlite();
    EXPECT_FALSE(db()->assembleUserData(record));
    db()->closeSqlite();
}
