/*
 * Opens the ranking list over a main menu and checks its rows, its colours and its effect on the
 * menu. SetUp builds a player profile in the databases and runs the menu, open() adds the list,
 * which sends a ranking request, and answer() feeds a reply through the fake transport. The
 * records end up in the rankList of the shared UserInfo, so several tests read that beside the
 * table itself. A request stays open until it is answered, even when its list is gone, and two
 * tests build on that.
 */
#include "menus/RankingListLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Color3B.h"
#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "menus/StartScene.h"
#include "nodes/Label.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

using engine::Color3B;
using engine::Label;

namespace {

// Must match the tag the menu gives the list it opens itself, since the button test looks that
// list up under this number.
constexpr int kRankingTag = 4;

// A reply of n players named p1 .. pn, each scoring 1000 less than the one before.
std::string replyOf(int n) {
    std::string body = "[";
    // For n = 2 the scores are 99000 and 98000. For n = 0 the loop does not run and the result is
    // an empty array.
    for (int i = 1; i <= n; ++i) {
        // The comma is put before an entry, so the first one has none. The std::string around the
        // literal is needed because two plain literals cannot be added with +.
        body += (i > 1 ? "," : "") + std::string("{\"name\":\"p") + std::to_string(i) +
                "\",\"score\":" + std::to_string(100000 - 1000 * i) + "}";
    }
    return body + "]";
}

}  // namespace

// The ranking list over a known player's main menu, its reply given by the fake transport.
class RankingListLayerTest : public engine::testing::EngineTest {
protected:
    // A failed ASSERT in here makes the test framework skip the test body, so no test runs with a
    // null menu.
    void SetUp() override {
        EngineTest::SetUp();
        // Both singletons outlive a test, so they are dropped first and made anew on the next
        // getInstance().
        UserInfo::destroyInstance();
        MySqlite::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        for (const char* frame : {"u3047.png", "u3010.png", "u3009.png", "ranklistBtn.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(100, 100));
        }
        MySqlite* db = MySqlite::getInstance();
        ASSERT_TRUE(db->copyData(DB_NAME));
        ASSERT_TRUE(db->copyData(STRATEGY_DB_NAME));
        db->openSqlite();
        db->openStrategySqlite();
        // The order counts: both databases are open before the init calls, and
        // initUserInfoFromDB() comes before the strategy database is set up for the uid read from
        // UserInfo.
        db->initDB("Mira");
        db->initUserInfoFromDB();
        db->initStrategyDB(UserInfo::getInstance()->uid);
        db->closeSqlite();
        db->closeStrategySqlite();
        menu = StartScene::create();
        runScene(menu);
    }

    // The base fixture goes first, so whatever it runs on the way down still finds the profile
    // instead of a new, empty singleton.
    void TearDown() override {
        EngineTest::TearDown();
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
    }

    // The pointer is meant for use while the list hangs on the menu. After removeFromParent() and
    // drainPool() the tests no longer touch it.
    RankingListLayer* open() {
        RankingListLayer* layer = RankingListLayer::createLayer("1");
        menu->addChild(layer, 0, kRankingTag);
        return layer;
    }

    // Answers the oldest ranking request still waiting.
    void answer(const std::string& body) {
        const auto& sent = httpTransport().requests();
        // Searching from the front gives the replies in the order of sending: with two requests
        // waiting, the first call answers the earlier one and the second call the later one.
        for (size_t i = 0; i < sent.size(); ++i) {
            if (sent[i].tag == "userTop" && !sent[i].answered) {
                ASSERT_TRUE(httpTransport().reply(i, 200, body));
                // Gives the layer two frames to receive the reply and build its table before the
                // caller looks.
                stepFrames(2);
                return;
            }
        }
        // Reached when the loop found no open request. FAIL() returns from a void function, which
        // is why this helper returns nothing.
        FAIL() << "no ranking request waits";
    }

    StartScene* menu = nullptr;
};

TEST_F(RankingListLayerTest, AsksForTheRankingAndDisablesTheMenuUntilClosed) {
    RankingListLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(httpTransport().requests().empty());
    // The newest request is the last one, so back() is the one open() has just caused.
    EXPECT_EQ(httpTransport().requests().back().tag, "userTop");
    EXPECT_NE(httpTransport().requests().back().body.find("method=userTop&data=1"), std::string::npos);
    EXPECT_FALSE(menu->isMenuEnabled());
    // Removal alone has to enable the menu again; no close button is pressed here.
    layer->removeFromParent();
    EXPECT_TRUE(menu->isMenuEnabled());
}

TEST_F(RankingListLayerTest, AnEmptyReplyNeverBuildsTheList) {
    RankingListLayer* layer = open();
    answer("[]");
    // Five frames on top of the two in answer(), so a table built late would be noticed as well.
    stepFrames(5);
    EXPECT_EQ(layer->getTable(), nullptr);
    EXPECT_EQ(layer->getChildByTag(RankingListLayer::kTableTag), nullptr);
}

TEST_F(RankingListLayerTest, RowsShowTheFirstRecordsFromTheTopWithTheirColours) {
    const Color3B yellow(255, 255, 0), orange(255, 127, 0), green(0, 255, 0), white(255, 255, 255);
    // One case below the limit of 20 rows, one exactly on it and one above it, where 25 records
    // still give 20 cells.
    const struct {
        int records;
        int cells;
    } cases[] = {{3, 3}, {20, 20}, {25, 20}};
    for (const auto& c : cases) {
        RankingListLayer* layer = open();
        answer(replyOf(c.records));
        engine::TableView* table = layer->getTable();
        ASSERT_NE(table, nullptr) << c.records;
        EXPECT_EQ(layer->numberOfCellsInTableView(table), c.cells) << c.records;
        for (int rank = 1; rank <= c.cells; ++rank) {
            // Cell 0 is the lowest: the top cell holds rank 1.
            const ssize_t idx = c.cells - rank;
            // The row is asked for directly, so rows outside the visible part are checked too.
            // With 25 records, index 19 must hold rank 1 with 99000 and index 0 rank 20 with
            // 80000, which shows that the surplus is cut from the end.
            engine::TableViewCell* cell = layer->tableCellAtIndex(table, idx);
            auto* rankLabel = static_cast<Label*>(cell->getChildByTag(RankingListLayer::kRankTag));
            auto* nameLabel = static_cast<Label*>(cell->getChildByTag(RankingListLayer::kNameTag));
            auto* scoreLabel = static_cast<Label*>(cell->getChildByTag(RankingListLayer::kScoreTag));
            EXPECT_EQ(rankLabel->getString(), std::to_string(rank)) << c.records;
            EXPECT_EQ(nameLabel->getString(), "p" + std::to_string(rank)) << c.records;
            EXPECT_EQ(scoreLabel->getString(), std::to_string(100000 - 1000 * rank)) << c.records;
            // From rank 4 on the colour is white.
            const Color3B expected = rank == 1 ? yellow : rank == 2 ? orange : rank == 3 ? green : white;
            EXPECT_EQ(rankLabel->getColor(), expected) << c.records << " rank " << rank;
            EXPECT_EQ(scoreLabel->getColor(), expected) << c.records << " rank " << rank;
        }
        // Closing the list must also empty the shared records, or the next case would start with
        // those of this one.
        layer->removeFromParent();
        drainPool();
        EXPECT_TRUE(UserInfo::getInstance()->rankList.empty());
    }
}

TEST_F(RankingListLayerTest, TheListIsBuiltOnceAndEachRequestStartsFromNoRecords) {
    RankingListLayer* first = open();
    // Closed before its reply, so its request stays open and two requests wait once the second
    // list is up.
    first->removeFromParent();
    drainPool();
    RankingListLayer* second = open();
    // The first opening's reply arrives after the second request went out.
    answer(replyOf(2));
    ASSERT_NE(second->getTable(), nullptr);
    engine::TableView* table = second->getTable();
    answer(replyOf(3));
    EXPECT_EQ(second->getTable(), table);
    // The second reply is appended to the records, 2 + 3 = 5, while the table stays the same
    // object.
    EXPECT_EQ(UserInfo::getInstance()->rankList.size(), 5u);
    second->removeFromParent();
    drainPool();
    // A planted record shows that opening clears the records at once, before a reply comes.
    UserInfo::getInstance()->rankList.push_back(MySqlite::UserData());
    open();
    EXPECT_TRUE(UserInfo::getInstance()->rankList.empty());
}

// A reply that arrives after the table is built adds no row and moves none, also when rows are
// made again as the list scrolls.
TEST_F(RankingListLayerTest, ALateReplyChangesNoRowOfTheBuiltList) {
    // Leaves one request unanswered, so that the list opened next can be given two replies.
    open()->removeFromParent();
    drainPool();
    RankingListLayer* layer = open();
    answer(replyOf(12));
    engine::TableView* table = layer->getTable();
    ASSERT_NE(table, nullptr);
    answer(replyOf(5));
    ASSERT_EQ(UserInfo::getInstance()->rankList.size(), 17u);

    EXPECT_EQ(layer->numberOfCellsInTableView(table), 12);
    // Scrolls to the end where index 0 lies, so that rows are made after the late reply has come.
    table->setContentOffset(engine::Vec2::ZERO);
    stepFrames(1);
    int shown = 0;
    for (ssize_t idx = 0; idx < 12; ++idx) {
        engine::TableViewCell* cell = table->cellAtIndex(idx);
        // Rows out of view have no cell and are skipped. The count of shown rows keeps the test
        // from passing with nothing compared.
        if (!cell) {
            continue;
        }
        ++shown;
        // Index 0 is rank 12 and index 11 rank 1. Counting from all 17 records would put 17 at
        // index 0.
        const int rank = 12 - static_cast<int>(idx);
        EXPECT_EQ(static_cast<Label*>(cell->getChildByTag(RankingListLayer::kRankTag))->getString(),
                  std::to_string(rank));
        EXPECT_EQ(static_cast<Label*>(cell->getChildByTag(RankingListLayer::kNameTag))->getString(),
                  "p" + std::to_string(rank));
    }
    EXPECT_GT(shown, 0);
    EXPECT_NE(table->cellAtIndex(0), nullptr);
}

TEST_F(RankingListLayerTest, TheMenusRankingButtonOpensTheList) {
    engine::MenuItem* button = nullptr;
    for (engine::Node* child : menu->getChildren()) {
        if (auto* buttons = dynamic_cast<engine::Menu*>(child)) {
            for (engine::Node* item : buttons->getChildren()) {
                // The button is known by its exact place within its menu, so moving it in the menu
                // means changing this point too.
                if (item->getPosition() == engine::Vec2(275, 580)) {
                    button = dynamic_cast<engine::MenuItem*>(item);
                }
            }
        }
    }
    ASSERT_NE(button, nullptr);
    button->activate();
    // The cast gives null both for a missing child and for one of another type, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<RankingListLayer*>(menu->getChildByTag(kRankingTag)), nullptr);
    EXPECT_EQ(httpTransport().requests().back().tag, "userTop");
}
