/*
 * Drives the main menu through its nickname dialog, its free-diamond videos and its shop and start
 * buttons, working on copies of the two database files. Each test begins with new UserInfo and
 * MySqlite singletons and with the clock at noon on 2026-03-14. Outcomes are looked for in the
 * profile in memory, in the save on disk and in the layer that the running scene holds under one
 * shared tag. Tests that need a named player confirm a name in the dialog first and then build the
 * menu a second time.
 */
#include "menus/StartScene.h"

#include <gtest/gtest.h>

#include <string>

#include "../data/KillAtWrite.h"
#include "../data/SaveFailure.h"
#include "../data/StoredItems.h"
#include "base/Size.h"
#include "base/Utf8.h"
#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hud/TipLayer.h"
#include "hud/WaitLayer.h"
#include "platform/analytics/Analytics.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "ui/EditBox.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

using engine::Director;

namespace {

// Notices and the wait layer are both looked up under this tag, so noticeKind and waiting tell
// them apart by type.
constexpr int kNoticeTag = 1000;

}  // namespace

class StartSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The singletons go before anything else asks for them, so the getInstance calls below
        // build new ones and no profile is left over from the test before.
        UserInfo::destroyInstance();
        MySqlite::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        for (const char* frame :
             {"u3047.png", "u3023_1660x108.png", "surebtn.png", "bookbtn.png", "freediamond.png", "halo.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(100, 60));
        }
        MySqlite* db = MySqlite::getInstance();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // both database files.
        ASSERT_TRUE(db->copyData(DB_NAME));
        ASSERT_TRUE(db->copyData(STRATEGY_DB_NAME));
        // The literal times in the tests count from this noon, for example the "2026-03-14
        // 12:00:00" stored with a reward.
        clock().setLocal(2026, 3, 14, 12, 0, 0);
    }

    StartScene* openMenu() {
        StartScene* menu = StartScene::create();
        // ASSERT_NE returns without a value and so does not compile in a function that returns
        // one; a missing menu is recorded by EXPECT_NE instead.
        EXPECT_NE(menu, nullptr);
        runScene(menu);
        return menu;
    }

    // Gives 0 when the tag is free and also when it holds another type such as the wait layer, so
    // 0 means "no notice" to the tests.
    int noticeKind() const {
        auto* notice = dynamic_cast<TipLayer*>(Director::getInstance()->getRunningScene()->getChildByTag(kNoticeTag));
        return notice != nullptr ? notice->getKind() : 0;
    }

    bool waiting() const {
        return dynamic_cast<WaitLayer*>(Director::getInstance()->getRunningScene()->getChildByTag(kNoticeTag)) !=
               nullptr;
    }

    // A profile made through the dialog, then the menu built again as on a later start.
    StartScene* openMenuOfKnownPlayer() {
        StartScene* first = openMenu();
        first->getNicknameBox()->setText("Mira");
        first->sureCallBack(nullptr);
        return openMenu();
    }

    UserInfo* user() const { return UserInfo::getInstance(); }

    // The stored diamonds and the day's count and time of free videos.
    struct StoredReward {
        int diamonds;
        int times;
        std::string time;
    };

    // Reads the save and not UserInfo, so a reward credited in memory alone does not show up here.
    static StoredReward storedReward() {
        const MySqlite::UserData record = storedSave();
        return {record.diamondNum, record.watchAdsTimes, record.lastWatchAdsTime};
    }

    // The fields are compared one by one, so a failure names the one that differs and the
    // remaining ones are still checked.
    static void expectSameReward(const StoredReward& actual, const StoredReward& expected) {
        EXPECT_EQ(actual.diamonds, expected.diamonds);
        EXPECT_EQ(actual.times, expected.times);
        EXPECT_EQ(actual.time, expected.time);
    }
};

TEST_F(StartSceneTest, ANewPlayersNicknameIsTestedInOrder) {
    StartScene* menu = openMenu();
    ASSERT_NE(menu->getChildByTag(StartScene::TAG_NICKNAME_DIALOG), nullptr);
    EXPECT_FALSE(menu->isMenuEnabled());
    // The order shows in " admin": it begins with a space, which earns " Mira" notice 4, yet it
    // gets notice 2, so the test for bad names comes before the one for a leading space.
    const struct {
        const char* nickname;
        int notice;
    } refused[] = {{" admin", 2}, {"", 3}, {" Mira", 4}};
    for (const auto& c : refused) {
        menu->getNicknameBox()->setText(c.nickname);
        menu->sureCallBack(nullptr);
        EXPECT_EQ(noticeKind(), c.notice) << "'" << c.nickname << "'";
        EXPECT_NE(menu->getChildByTag(StartScene::TAG_NICKNAME_DIALOG), nullptr);
        // A notice left in place would still be found under the tag in the next round.
        Director::getInstance()->getRunningScene()->removeChildByTag(kNoticeTag);
    }
    // Only a leading space is refused; a trailing one is accepted and kept untrimmed in the
    // profile.
    menu->getNicknameBox()->setText("Mira ");
    menu->sureCallBack(nullptr);
    EXPECT_EQ(noticeKind(), 0);
    EXPECT_EQ(menu->getChildByTag(StartScene::TAG_NICKNAME_DIALOG), nullptr);
    EXPECT_TRUE(menu->isMenuEnabled());
    EXPECT_EQ(user()->name, "Mira ");
}

// Typed into the dialog's box as a player would, then confirmed: each hostile name is refused
// with the notice of a bad name and nothing is stored, or stored exactly as the box holds it.
TEST_F(StartSceneTest, HostileNicknamesAreRefusedOrStoredExactly) {
    using namespace std::string_literals;
    // One character of three bytes. Alternating it with "a" makes characters and bytes differ: the
    // 200 characters the box keeps take 100 * 3 + 100 = 400 bytes, while a cut at 200 bytes would
    // keep only 100 characters.
    const std::string cat = "\xe7\x8c\xab";
    std::string longName;
    for (int i = 0; i < 1000; ++i) {
        longName += i % 2 == 0 ? cat : "a";
    }
    const struct {
        const char* name;
        // A std::string, so that bytes after a NUL count: "Mira\0admin"s holds 10 bytes, where the
        // same literal without the suffix would convert to "Mira".
        std::string typed;
        bool refused;
    } kCases[] = {
        {"a stray continuation byte", "Mi\x80ra", true},
        {"a byte that never starts UTF-8", "Mira\xff", true},
        {"an overlong slash", "Mi\xc0\xafra", true},
        {"a surrogate half", "Mi\xed\xa0\x80ra", true},
        {"a sequence cut at the end", "Mira\xe7\x8c", true},
        {"a NUL before a listed word", "Mira\0admin"s, true},
        {"a NUL at the end", "Mira\0"s, true},
        {"a tab", "Mi\tra", true},
        {"a line feed", "Mira\n", true},
        {"an escape sequence", "\x1b[31mMira", true},
        {"a DEL", "Mi\x7fra", true},
        {"a C1 control", "Mi\xc2\x85ra", true},
        {"1,000 characters, cut by the box to 200", longName, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Only the profile in memory is reset between cases, not the database. The accepted name
        // therefore has to stay the last case, or later ones would run with a name already in the
        // save.
        UserInfo::destroyInstance();
        StartScene* menu = openMenu();
        engine::EditBox* box = menu->getNicknameBox();
        ASSERT_NE(box, nullptr);
        box->typeText(c.typed);
        box->endEditing();
        // Read before confirming, because an accepted name closes the dialog that the box belongs
        // to. The box may also have shortened what was typed, so this text is the one to compare
        // with.
        const std::string held = box->getText();
        menu->sureCallBack(nullptr);
        if (c.refused) {
            EXPECT_EQ(noticeKind(), 2);
            EXPECT_NE(menu->getChildByTag(StartScene::TAG_NICKNAME_DIALOG), nullptr);
            EXPECT_TRUE(user()->name.empty());
            Director::getInstance()->getRunningScene()->removeChildByTag(kNoticeTag);
            continue;
        }
        EXPECT_EQ(noticeKind(), 0);
        EXPECT_EQ(engine::Utf8::decode(held).size(), 200u);
        EXPECT_EQ(user()->name, held);
        // Dropping the profile and reading it back from the open database makes the second
        // comparison one with the disk, not with the name still in memory.
        UserInfo::destroyInstance();
        MySqlite::getInstance()->openSqlite();
        UserInfo::getInstance()->readUserData();
        MySqlite::getInstance()->closeSqlite();
        EXPECT_EQ(user()->name, held);
    }
}

TEST_F(StartSceneTest, FreeDiamondsFiveADayMoreThan600SecondsApart) {
    StartScene* menu = openMenuOfKnownPlayer();
    const int diamonds = user()->getDiamond();
    // The fifth video of the day, an hour after the fourth, is the last one that may be rewarded.
    user()->watchAdsTimes = 4;
    user()->lastWatchAdsTime = "2026-03-14 11:00:00";
    menu->watchAdsSuccess(0);
    EXPECT_EQ(user()->watchAdsTimes, 5);
    EXPECT_EQ(user()->lastWatchAdsTime, "2026-03-14 12:00:00");
    EXPECT_EQ(user()->getDiamond(), diamonds + 5);

    menu->watchAdsCallback(nullptr);
    EXPECT_FALSE(waiting());

    // With the count back at 1 only the waiting time decides. The last video was at 12:00:00, so
    // 12:10:00 is exactly 600 seconds later and still refused, while 12:10:01 is allowed.
    user()->watchAdsTimes = 1;
    clock().setLocal(2026, 3, 14, 12, 10, 0);
    menu->watchAdsCallback(nullptr);
    EXPECT_FALSE(waiting());
    clock().setLocal(2026, 3, 14, 12, 10, 1);
    menu->watchAdsCallback(nullptr);
    EXPECT_TRUE(waiting());
}

TEST_F(StartSceneTest, AWatchedFreeVideoReachesTheSave) {
    StartScene* menu = openMenuOfKnownPlayer();
    menu->watchAdsSuccess(0);
    const StoredReward stored = storedReward();
    // A new player's save starts with no diamonds and no videos, so a single reward leaves exactly
    // 5 and 1.
    EXPECT_EQ(stored.diamonds, 5);
    EXPECT_EQ(stored.times, 1);
    EXPECT_EQ(stored.time, "2026-03-14 12:00:00");
}

// The diamonds and the day's count lie in two files: a kill after either write stores neither,
// so the five-a-day limit cannot be passed and no reward is half stored.
TEST_F(StartSceneTest, AKillAtEitherWriteOfTheFreeDiamondsStoresNeither) {
    // Each entry gives the file and the write, in the form of an SQL trigger event, at which the
    // reward is cut off.
    const SaveWrite writes[] = {
        {"diamonds", DB_NAME, "UPDATE OF diamondNum ON t_qx_user"},
        {"day's count", STRATEGY_DB_NAME, "UPDATE OF watchAdsTimes ON t_qx_user_strategy"},
    };
    StartScene* menu = openMenuOfKnownPlayer();
    const StoredReward before = storedReward();
    for (const SaveWrite& write : writes) {
        SCOPED_TRACE(write.name);
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + write.file;
        // The result has to be checked as well: a reward that never got as far as this write would
        // leave the save unchanged too.
        EXPECT_TRUE(killedAtWrite(path, write.event, [menu] { menu->watchAdsSuccess(0); }));
        expectSameReward(storedReward(), before);
    }
}

// A refused save credits nothing, tells the player, and neither reports nor uploads anything.
TEST_F(StartSceneTest, FreeDiamondsTheSaveRefusesAreUndoneAndTold) {
    saveFailure::writeNotSavedText();
    StartScene* menu = openMenuOfKnownPlayer();
    const StoredReward before = storedReward();
    // Records and requests are counted from here, so whatever making the profile reported or sent
    // does not matter.
    engine::Analytics::getInstance()->clearRecords();
    const size_t requests = httpTransport().requests().size();
    {
        // Only the reward runs while writes are refused; the scope ends before the save is read
        // for comparison.
        RefusedWrites refused;
        menu->watchAdsSuccess(0);
    }
    EXPECT_TRUE(saveFailure::notSavedShown());
    EXPECT_TRUE(menu->isMenuEnabled());
    EXPECT_EQ(user()->getDiamond(), 0);
    EXPECT_EQ(user()->watchAdsTimes, 0);
    EXPECT_EQ(user()->lastWatchAdsTime, before.time);
    EXPECT_TRUE(engine::Analytics::getInstance()->getRecords().empty());
    EXPECT_EQ(httpTransport().requests().size(), requests);
    expectSameReward(storedReward(), before);
}

TEST_F(StartSceneTest, AMenuBuiltOnTheNextDayStartsANewCount) {
    openMenuOfKnownPlayer();
    // The full count is put both in the profile and in the strategy database, so the new menu
    // finds yesterday's 5 wherever it looks.
    user()->watchAdsTimes = 5;
    user()->lastWatchAdsTime = "2026-03-14 23:59:00";
    MySqlite* db = MySqlite::getInstance();
    db->openStrategySqlite();
    db->setWatchAdsTimes(5, user()->lastWatchAdsTime);
    db->closeStrategySqlite();
    clock().setLocal(2026, 3, 15, 0, 1, 0);
    StartScene* menu = openMenu();
    EXPECT_EQ(user()->watchAdsTimes, 0);
    // Only the count starts anew; the time of the last video stays.
    EXPECT_EQ(user()->lastWatchAdsTime, "2026-03-14 23:59:00");
    // Just two minutes have passed since 23:59, less than the 600 seconds asked for within a day,
    // yet the first video of the new day may start.
    menu->watchAdsCallback(nullptr);
    EXPECT_TRUE(waiting());
}

// The main menu's shop button opens the shop with nothing to play; its start button opens it on
// the way to a level.
TEST_F(StartSceneTest, ShopAndStartButtonsSetTheGameModeBeforeTheShopOpens) {
    for (const char* frame : {"shopBtn.png", "startBtn.png"}) {
        engine::testing::registerSpriteFrame(frame, engine::Size(100, 60));
    }
    StartScene* menu = openMenuOfKnownPlayer();
    // Finds a button by its position inside its menu, with less than one unit of tolerance for
    // rounding. Children that are not menus give an empty list and are passed over; null means
    // that no button lies there.
    auto itemAt = [menu](const engine::Vec2& position) -> engine::MenuItem* {
        for (engine::Node* child : menu->getChildren()) {
            auto* items = dynamic_cast<engine::Menu*>(child);
            for (engine::Node* item : items ? items->getChildren() : engine::Vector<engine::Node*>()) {
                if (item->getPosition().distance(position) < 1) {
                    return dynamic_cast<engine::MenuItem*>(item);
                }
            }
        }
        return nullptr;
    };
    const struct {
        engine::Vec2 position;
        UserInfo::GAME_MODE mode;
    } cases[] = {
        {engine::Vec2(275, 810), UserInfo::MODE_NONE},
        {engine::Vec2(1024, 230), UserInfo::MODE_SHOP_TO_PLAY},
    };
    for (const auto& c : cases) {
        engine::MenuItem* button = itemAt(c.position);
        ASSERT_NE(button, nullptr);
        // Neither case expects this mode, so a button that leaves the mode untouched fails.
        user()->setGameMode(UserInfo::MODE_RISK);
        button->activate();
        EXPECT_EQ(user()->getGameMode(), c.mode);
        // Takes away the shop that the press opened under tag 2, so the next button is pressed on
        // the bare menu.
        menu->removeChildByTag(2);
    }
}
