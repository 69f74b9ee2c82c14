/*
 * Checks the player's state held in UserInfo: the text form of the owned walkthroughs, the
 * ownership queries and the loading of user data. The walkthrough tests go from the list to text,
 * from text to a list, and through both in turn. The loading tests rely on isDataRead: the first
 * readUserData loads the saved choices, and a later call in the same run resets the play context
 * alone. A last test covers the cat names.
 */
#include <ostream>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/GameConstants.h"

using Strategy = UserInfo::StrategyInfo;

namespace {

// One group per map from 1 to 10 and one digit per level, so the group lengths are the level
// counts: map 1 has 4 levels, map 2 has 5 and map 10 has 8.
const std::string kNothingOwned = "0000/00000/000000/0000/000000/00000/00000/000000/00000/00000000";

}  // namespace

// GoogleTest finds this printer by argument-dependent lookup, which would not see it inside the
// anonymous namespace; failed comparisons then show the two ids.
void PrintTo(const UserInfo::StrategyInfo& strategy, std::ostream* out) {
    *out << "(" << strategy.mapId << ", " << strategy.levelId << ")";
}

class UserInfoTest : public CoreTest {};

TEST_F(UserInfoTest, WalkthroughTextMarksOwnedLevelsInTheirMapGroups) {
    EXPECT_EQ(user()->convertStrategeListToString(), kNothingOwned);

    // The pair {2, 3} sets the third digit of the second group, and listing it twice still gives a
    // single 1.
    user()->ownedStrategies = {{2, 3}, {10, 8}, {2, 3}};
    EXPECT_EQ(user()->convertStrategeListToString(), "0000/00100/000000/0000/000000/00000/00000/000000/00000/00000001");
}

TEST_F(UserInfoTest, WalkthroughTextLeavesOutEntriesTheGameDoesNotHave) {
    // Each pair but the last has a map outside 1 to 10 or a level outside its map's count, such as
    // {1, 5} for a map with 4 levels. The valid {1, 4} comes last to show that the entries before
    // it are skipped without ending the conversion.
    user()->ownedStrategies = {{0, 1}, {11, 1}, {-3, 2}, {1, 0}, {1, 5}, {10, 9}, {4, -1}, {1, 4}};
    EXPECT_EQ(user()->convertStrategeListToString(), "0001/00000/000000/0000/000000/00000/00000/000000/00000/00000000");
}

// A slash moves on to the next map and any other character takes up one level position, but only a
// 1 adds an entry. In "01/10" the 1s stand at level 2 of map 1 and level 1 of map 2.
TEST_F(UserInfoTest, WalkthroughTextParsesByGroupAndPosition) {
    struct Case {
        std::string text;
        std::vector<Strategy> expected;
    };
    const Case cases[] = {
        {"", {}},
        {kNothingOwned, {}},
        {"1", {{1, 1}}},
        {"/1", {{2, 1}}},
        {"x2a0", {}},
        {"01/10", {{1, 2}, {2, 1}}},
        {"0000/00100/000000/0000/000000/00000/00000/000000/00000/00000001", {{2, 3}, {10, 8}}},
        // Stored text is taken as it is, even beyond the game's maps and levels.
        {"0/0/0/0/0/0/0/0/0/0/1", {{11, 1}}},
        {"0000001", {{1, 7}}},
    };
    for (const Case& c : cases) {
        const std::vector<Strategy> parsed = user()->analyzeStrategyInfo(c.text);
        EXPECT_EQ(parsed, c.expected) << "text \"" << c.text << "\"";
    }
}

TEST_F(UserInfoTest, WalkthroughTextRoundTripIsSortedWithoutDuplicates) {
    user()->ownedStrategies = {{7, 5}, {1, 1}, {7, 5}, {3, 6}, {1, 4}};
    const std::vector<Strategy> expected = {{1, 1}, {1, 4}, {3, 6}, {7, 5}};
    EXPECT_EQ(user()->analyzeStrategyInfo(user()->convertStrategeListToString()), expected);
}

TEST_F(UserInfoTest, OwnershipQueries) {
    UserInfo* u = user();
    for (int id : {0, 1, 5, 42}) {
        EXPECT_FALSE(u->isCardOwn(id));
        EXPECT_FALSE(u->isPlayerOwn(id));
        EXPECT_FALSE(u->isLightOwn(id));
        EXPECT_FALSE(u->isDiaryOwn(id));
        EXPECT_FALSE(u->isTipOwn(id));
    }
    for (int magic = Global::MAGIC_SEED; magic <= Global::MAGIC_STONE; ++magic) {
        EXPECT_FALSE(u->isMagicMaster(static_cast<Global::MAGIC_TYPE>(magic)));
    }
    EXPECT_FALSE(u->isStrategyOwn(1, 1));

    u->ownedCards = {3, 7};
    u->masteredMagics = {Global::MAGIC_STONE};
    u->ownedTips = {12};
    u->ownedStrategies = {{3, 2}};
    // Owning the pair map 3, level 2 must not count as owning map 2, level 3.
    EXPECT_TRUE(u->isCardOwn(7));
    EXPECT_FALSE(u->isCardOwn(5));
    EXPECT_TRUE(u->isMagicMaster(Global::MAGIC_STONE));
    EXPECT_FALSE(u->isMagicMaster(Global::MAGIC_SEED));
    EXPECT_TRUE(u->isTipOwn(12));
    EXPECT_TRUE(u->isStrategyOwn(3, 2));
    EXPECT_FALSE(u->isStrategyOwn(2, 3));
}

TEST_F(UserInfoTest, ReadUserDataResetsThePlayContextAndLoadsOncePerRun) {
    UserInfo* u = user();
    u->setCatPlayIdToXml(3);
    u->setlightPlayIdToXml(4);
    u->setPlayMapId(5);
    u->setPlayLevelId(2);
    u->setPlayFloor("floor1");
    u->setPlayDoor("door1");
    u->setGameMode(UserInfo::MODE_RISK);

    u->readUserData();
    EXPECT_TRUE(u->isDataRead);
    EXPECT_EQ(u->getPlayCatType(), 3);
    EXPECT_EQ(u->getPlayLightType(), 4);

    // The saved ids now differ from the loaded ones, so a second load would show up as types 5 and
    // 6. The call must leave 3 and 4 as well as the gold in place, while map, level, floor, door
    // and mode go back to their defaults.
    u->setCatPlayIdToXml(5);
    u->setlightPlayIdToXml(6);
    u->setGold(500);
    u->setPlayMapId(7);
    u->setPlayLevelId(3);
    u->setPlayFloor("floor1");
    u->setPlayDoor("door1");
    u->setGameMode(UserInfo::MODE_RUNNING);

    u->readUserData();
    EXPECT_EQ(u->getPlayMapId(), 0);
    EXPECT_EQ(u->getPlayLevelId(), 0);
    EXPECT_EQ(u->getPlayFloor(), "floor");
    EXPECT_EQ(u->getPlayDoor(), "door");
    EXPECT_EQ(u->getGameMode(), UserInfo::MODE_NONE);
    EXPECT_EQ(u->getPlayCatType(), 3);
    EXPECT_EQ(u->getPlayLightType(), 4);
    EXPECT_EQ(u->getGold(), 500);
}

TEST_F(UserInfoTest, NewPlayerLoadCountsAsTheRunsLoad) {
    UserInfo* u = user();
    u->setCatPlayIdToXml(2);
    u->readUserData("Mira");
    EXPECT_TRUE(u->isDataRead);
    EXPECT_EQ(u->getPlayCatType(), 2);
    EXPECT_EQ(u->getPlayFloor(), "floor");

    // Loading with a name also sets isDataRead, so the plain call that follows resets the map id
    // but does not pick up the newly saved 4.
    u->setCatPlayIdToXml(4);
    u->setPlayMapId(2);
    u->readUserData();
    EXPECT_EQ(u->getPlayMapId(), 0);
    EXPECT_EQ(u->getPlayCatType(), 2);
}

TEST_F(UserInfoTest, ConstructionValues) {
    const UserInfo* u = user();
    EXPECT_EQ(u->shareType, 2);
    EXPECT_EQ(u->toastCount, 0);
    EXPECT_FALSE(u->isDataRead);
    EXPECT_EQ(u->guidePhantom, nullptr);
    // The floor's name stays empty until readUserData sets it to "floor".
    EXPECT_TRUE(u->getPlayFloor().empty());
    EXPECT_EQ(u->getGameMode(), UserInfo::MODE_NONE);
}

// Types count from 1 and the table from 0. A type outside 1 to 5 gives an empty string and not a
// null pointer, which EXPECT_STREQ would tell apart.
TEST(CatNameTest, OnlyTheFiveCatTypesHaveNames) {
    for (int type = 1; type <= kCatTypeCount; ++type) {
        EXPECT_STREQ(catName(type), CAT_NAMES[type - 1]);
    }
    for (int type : {0, -1, 6, 1000}) {
        EXPECT_STREQ(catName(type), "") << type;
    }
}
