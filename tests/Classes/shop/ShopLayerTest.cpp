/*
 * Tests the shop that opens over the main menu: its cat, light and gold pages, the choice of an
 * item, purchases, unlocks by balls or cards, and what the save holds afterwards. The fixture
 * creates a player's profile in copied databases and runs the menu; every test then opens the shop
 * itself, some of them once per case. The tests of the save share the kPurchases table and buy(),
 * which opens the right page and presses the price button. A purchase has to change profile,
 * labels, analytics, uploads and save together or not at all, so these are checked side by side.
 */
#include "shop/ShopLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../data/KillAtWrite.h"
#include "../data/SaveFailure.h"
#include "../data/StoredItems.h"
#include "FairyTest.h"
#include "audio/AudioEngine.h"
#include "core/GameConstants.h"
#include "core/MyButton.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hud/NotEnough.h"
#include "menus/RunningOrRisk.h"
#include "menus/StartScene.h"
#include "nodes/Label.h"
#include "platform/analytics/Analytics.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"
#include "testing/AudioCalls.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/SqlFile.h"
#include "testing/TouchInjector.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

using engine::Analytics;
using engine::Vec2;
using engine::testing::playCount;

namespace {

// The tab tests send touches to these points, while most other tests call the shop's methods or
// activate its buttons directly.
const Vec2 kCatTabAt(690, 1290);
const Vec2 kLightTabAt(1060, 1290);
const Vec2 kGoldTabAt(1800, 1290);
// Outside the tabs, the tables and every button.
const Vec2 kOffTabs(300, 300);

// One purchase of each kind, with the writes of its change as triggers see them.
struct Purchase {
    const char* name;
    // 0 a cat, 1 a light, 2 a gold pack.
    int page;
    // The cat, the light or the pack.
    int item;
    // The price button's x within its menu, by which buy() finds it. Gold packs are found by their
    // index instead and leave it at 0.
    float x;
    // The purse before the purchase, followed by the purse expected after it.
    int gold;
    int diamonds;
    int goldAfter;
    int diamondsAfter;
    // The owned-item id stored, 0 for a pack.
    int propId;
    // Both writes of the purchase, each of which the kill test interrupts in turn.
    SaveWrite writes[2];
};

// The prices follow from the purses: light 2 costs 2500 - 501 = 1999 gold, cat 3 costs 650 - 50 =
// 600 diamonds, and pack 1 turns 10 diamonds into 10000 gold. Each purse holds more than the
// price, so the rest shows that the price was subtracted and the other currency left alone. Cats
// are stored under their own number and lights under 10 plus theirs, hence 12 for light 2.
const Purchase kPurchases[] = {
    {"light 2 for gold",
     1,
     2,
     1000,
     2500,
     7,
     501,
     7,
     12,
     {{"gold", DB_NAME, "UPDATE OF goldNum ON t_qx_user"}, {"item", DB_NAME, "INSERT ON t_qx_user_props"}}},
    {"cat 3 for diamonds",
     0,
     3,
     1000,
     40,
     650,
     40,
     50,
     3,
     {{"diamonds", DB_NAME, "UPDATE OF diamondNum ON t_qx_user"}, {"item", DB_NAME, "INSERT ON t_qx_user_props"}}},
    {"gold pack 1",
     2,
     1,
     0,
     40,
     15,
     10040,
     5,
     0,
     {{"diamonds", DB_NAME, "UPDATE OF diamondNum ON t_qx_user"}, {"gold", DB_NAME, "UPDATE OF goldNum ON t_qx_user"}}},
};

}  // namespace

// A shop over a fresh main menu, for a new player's profile in the real databases.
class ShopLayerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UserInfo::destroyInstance();
        MySqlite::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        registerFrames();
        // The profile has to exist before the menu is created, because a menu for a player without
        // a name opens the nickname dialog and is disabled.
        createProfile();
        // Several tests count the sounds played, so effects have to be on.
        user()->setPlayEffectMusic(true);
        Analytics::getInstance()->clearRecords();
        menu = StartScene::create();
        runScene(menu);
    }

    void TearDown() override {
        // The engine is torn down first, while the profile and the database are still there for
        // whatever its scene does on the way out.
        EngineTest::TearDown();
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
    }

    static UserInfo* user() { return UserInfo::getInstance(); }
    static MySqlite* db() { return MySqlite::getInstance(); }

    // The shop goes on the menu under tag 2, and the menu holds it from then on. After
    // removeFromParent the member must not be used until the next call here sets it again; the
    // tests with several cases rely on that order. A null result is left to the caller to assert.
    ShopLayer* openShop() {
        shop = ShopLayer::create();
        if (shop) {
            menu->addChild(shop, 0, 2);
        }
        return shop;
    }

    // The cast is unchecked, so the tag has to be that of one of the shop's menus.
    engine::Menu* menuOf(int tag) const { return static_cast<engine::Menu*>(shop->getChildByTag(tag)); }

    // Hidden buttons can remain children of their menu, so only the visible ones tell what the
    // price area offers.
    std::vector<engine::MenuItem*> shownItems(int menuTag) const {
        std::vector<engine::MenuItem*> items;
        for (engine::Node* child : menuOf(menuTag)->getChildren()) {
            if (child->isVisible()) {
                items.push_back(static_cast<engine::MenuItem*>(child));
            }
        }
        return items;
    }

    // The item that a price button of the shown price area at that x belongs to.
    engine::MenuItem* buttonAt(int menuTag, float x) const {
        // An exact comparison is enough, because the buttons stand at whole numbers such as 748,
        // 1000 and 1262. Null means that no visible button is there.
        for (engine::MenuItem* item : shownItems(menuTag)) {
            if (item->getPositionX() == x) {
                return item;
            }
        }
        return nullptr;
    }

    std::vector<NotEnough*> popups() const {
        std::vector<NotEnough*> found;
        for (engine::Node* child : shop->getChildren()) {
            if (auto* popup = dynamic_cast<NotEnough*>(child)) {
                found.push_back(popup);
            }
        }
        return found;
    }

    // Looks in the save and not in the profile, so an item granted in memory alone is not found.
    static bool stored(int id) {
        const std::vector<int> items = storedItems();
        return std::find(items.begin(), items.end(), id) != items.end();
    }

    static std::string writableFile(const std::string& name) {
        return engine::FileUtils::getInstance()->getWritablePath() + name;
    }

    // Gold and diamonds in the profile and in the save alike.
    static void setPurse(int gold, int diamonds) {
        // The shop works with the profile, while the checks read the save. Were only one of them
        // set, the save before a purchase would not match the purse that pays for it.
        user()->setGold(gold);
        user()->setDiamond(diamonds);
        db()->openSqlite();
        db()->setGoldNum(gold);
        db()->setDiamondNum(diamonds);
        db()->closeSqlite();
    }

    // Opens the shop on the purchase's page and presses its price button.
    void buy(const Purchase& purchase);

    StartScene* menu = nullptr;
    ShopLayer* shop = nullptr;
    engine::testing::TouchInjector touches;

private:
    static void registerFrames() {
        const struct {
            const char* frame;
            engine::Size size;
        } frames[] = {
            {"u3021.png", {360, 120}},         {"u3022.png", {360, 120}},        {"u3045.png", {360, 120}},
            {"u3046.png", {360, 120}},         {"u3019.png", {360, 120}},        {"u3020.png", {360, 120}},
            {"u3042.png", {300, 110}},         {"u3043.png", {300, 110}},        {"u3040.png", {480, 600}},
            {"u3005.png", {60, 60}},           {"u3006.png", {60, 60}},          {"u3007.png", {60, 60}},
            {"u3008.png", {60, 60}},           {"u3010.png", {120, 120}},        {"u3009.png", {120, 120}},
            {"u3026.png", {100, 900}},         {"u3023_1660x108.png", {64, 64}}, {"u3024_1465x974.png", {64, 64}},
            {"choosecat01.png", {300, 120}},   {"choosecat02.png", {300, 120}},  {"chooselight01.png", {300, 120}},
            {"chooselight02.png", {300, 120}}, {"choosegold01.png", {300, 120}}, {"choosegold02.png", {300, 120}},
            {"leftbtn.png", {80, 120}},        {"rightbtn.png", {80, 120}},      {"u3047.png", {64, 64}},
            {"u3027.png", {460, 600}},         {"u3028.png", {460, 600}},        {"u3029.png", {460, 600}},
            {"u3030.png", {460, 600}},         {"u3031.png", {460, 600}},
        };
        for (const auto& frame : frames) {
            engine::testing::registerSpriteFrame(frame.frame, frame.size);
        }
        engine::testing::registerImage("number/u0000.png", engine::Size(350, 50));
    }

    void createProfile() {
        ASSERT_TRUE(db()->copyData(DB_NAME));
        ASSERT_TRUE(db()->copyData(STRATEGY_DB_NAME));
        db()->openSqlite();
        db()->openStrategySqlite();
        // The order matters: initStrategyDB needs the uid, which the profile gets when it is read
        // back from the first database, and that database must hold the new player by then.
        db()->initDB("Mira");
        db()->initUserInfoFromDB();
        db()->initStrategyDB(user()->uid);
        db()->closeSqlite();
        db()->closeStrategySqlite();
    }
};

TEST_F(ShopLayerTest, OpensOnTheCatPageWithTheChosenCatReadyToStart) {
    ASSERT_TRUE(openShop());
    EXPECT_FALSE(menu->isMenuEnabled());
    EXPECT_EQ(shop->getCurrentPage(), ShopLayer::kCatTabTag);
    EXPECT_EQ(shop->getChosenCat(), 1);
    EXPECT_TRUE(shop->getChildByTag(ShopLayer::kCatTableTag)->isVisible());
    EXPECT_FALSE(shop->getChildByTag(ShopLayer::kLightTableTag)->isVisible());
    EXPECT_FALSE(shop->getChildByTag(ShopLayer::kGoldPageTag)->isVisible());
    EXPECT_FALSE(shop->getLightDescLabel()->isVisible());
    EXPECT_EQ(shop->getCatDescLabel()->getString(), shop->getDesc(1));
    EXPECT_NE(std::string(shop->getDesc(1)), "");
    // Cat 1 is the first, so there is nothing to the left of it; the arrows of the lights stay
    // hidden as long as the cat page is open.
    EXPECT_FALSE(shop->getCatLeftButton()->isVisible());
    EXPECT_TRUE(shop->getCatRightButton()->isVisible());
    EXPECT_FALSE(shop->getLightLeftButton()->isVisible());
    EXPECT_FALSE(shop->getLightRightButton()->isVisible());
    ASSERT_EQ(shownItems(ShopLayer::kCatMenuTag).size(), 1u);
    // Cat 1 is owned, so the price area shows the start button alone. Its place, (999, 192.5), is
    // how other tests recognise it.
    EXPECT_EQ(shownItems(ShopLayer::kCatMenuTag)[0]->getPosition(), Vec2(999, 192.5f));
    EXPECT_EQ(shop->getChildByTag(ShopLayer::kCatTabTag)->getLocalZOrder(), 5);

    // The shop disables the menu while it is open and must enable it again when it goes, or the
    // player could press nothing afterwards.
    shop->removeFromParent();
    EXPECT_TRUE(menu->isMenuEnabled());
}

TEST_F(ShopLayerTest, StoredChoicesOutsideTheTablesAreClampedIntoThem) {
    // Cats run from 1 to 5 and lights from 1 to 6: a stored cat of 9 becomes 5 and -3 becomes 1, a
    // stored light of 0 becomes 1 and 40 becomes 6, and values inside the range stay as they are.
    const struct {
        int cat;
        int light;
        int chosenCat;
        int chosenLight;
    } cases[] = {{9, 0, 5, 1}, {-3, 40, 1, 6}, {3, 4, 3, 4}};
    for (const auto& c : cases) {
        engine::KeyValueStore::getInstance()->setIntegerForKey("catPlayId", c.cat);
        engine::KeyValueStore::getInstance()->setIntegerForKey("lightPlayId", c.light);
        EXPECT_EQ(user()->getCatPlayIdFromXml(), c.chosenCat);
        ASSERT_TRUE(openShop());
        EXPECT_EQ(shop->getChosenCat(), c.chosenCat);
        EXPECT_EQ(shop->getChosenLight(), c.chosenLight);
        EXPECT_EQ(shop->getCatDescLabel()->getString(), shop->getDesc(c.chosenCat));
        // Light descriptions follow those of the cats in one numbering, so light 6 is number 6 + 5
        // = 11.
        EXPECT_EQ(shop->getLightDescLabel()->getString(), shop->getDesc(c.chosenLight + ShopLayer::kCatCount));
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, DescriptionsAreCutBetweenWholeCharacters) {
    // 200 characters of three bytes each cannot fit 499 bytes: the cut falls after 166 of them.
    std::string longText;
    for (int i = 0; i < 200; ++i) {
        longText += "猫";
    }
    ASSERT_EQ(
        engine::testing::runSql(writableFile(DB_NAME), "UPDATE t_qx_props SET prop_desc = ? WHERE id = 2", {longText}),
        "");
    ASSERT_TRUE(openShop());
    // 166 characters take 498 bytes. Filling all 499 would add a single byte of the next character
    // and leave the text invalid as UTF-8.
    EXPECT_EQ(std::string(shop->getDesc(2)), longText.substr(0, 166 * 3));
}

TEST_F(ShopLayerTest, GoldAndDiamondPurchasesCompareThenChargeThenRecord) {
    // A price may be met exactly: 59999 gold is too little for cat 2 and 60000 is enough, leaving
    // 0. Cat 3 fails at 599 diamonds, one short of 600, and cat 4 leaves 900 - 880 = 20. Purchases
    // with gold play a sound of their own, purchases with diamonds do not.
    const struct {
        const char* name;
        int cat;
        int gold;
        int diamonds;
        float x;
        bool bought;
        int goldAfter;
        int diamondsAfter;
        const char* event;
        int price;
        int buySounds;
    } cases[] = {
        {"cat 2 one gold short", 2, 59999, 0, 1000, false, 59999, 0, "", 0, 0},
        {"cat 2 for exactly its gold", 2, 60000, 0, 1000, true, 0, 0, "cat02", 60000, 1},
        {"cat 3 one diamond short", 3, 0, 599, 1000, false, 0, 599, "", 0, 0},
        {"cat 4 for diamonds, silently", 4, 0, 900, 1262, true, 0, 20, "cat04", 880, 0},
    };
    // The profile carries over from case to case, so the failed try for a cat has to come before
    // its purchase, as with cat 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user()->setGold(c.gold);
        user()->setDiamond(c.diamonds);
        Analytics::getInstance()->clearRecords();
        engine::AudioEngine::getInstance()->clearCallLog();
        ASSERT_TRUE(openShop());
        // The argument is the index of the cell, counted from 0, while cats are numbered from 1.
        shop->changeCatDescAndPay(c.cat - 1);
        engine::MenuItem* button = buttonAt(ShopLayer::kCatMenuTag, c.x);
        ASSERT_TRUE(button);
        // Counted after the shop has opened, so only the press itself can add to it: one upload
        // for a purchase and none for a refusal.
        const size_t uploads = httpTransport().requests().size();
        button->activate();

        EXPECT_EQ(httpTransport().requests().size(), uploads + (c.bought ? 1 : 0));
        EXPECT_EQ(user()->getGold(), c.goldAfter);
        EXPECT_EQ(user()->getDiamond(), c.diamondsAfter);
        EXPECT_EQ(shop->getGoldLabel()->getString(), std::to_string(c.goldAfter));
        EXPECT_EQ(shop->getDiamondLabel()->getString(), std::to_string(c.diamondsAfter));
        EXPECT_EQ(user()->isPlayerOwn(c.cat), c.bought);
        EXPECT_EQ(stored(c.cat), c.bought);
        EXPECT_EQ(playCount("sound/s026.mp3"), c.buySounds);
        // The click of the button is heard once whether or not the purchase succeeds.
        EXPECT_EQ(playCount("sound/s024.mp3"), 1);
        const auto& records = Analytics::getInstance()->getRecords();
        if (c.bought) {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].key, c.event);
            EXPECT_EQ(records[0].amount, 1);
            EXPECT_EQ(records[0].price, c.price);
            EXPECT_EQ(user()->getPlayCatType(), c.cat);
            // The bought cat's price buttons give way to the start button at once, without the
            // shop being opened again.
            const auto shown = shownItems(ShopLayer::kCatMenuTag);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->getPosition(), Vec2(999, 192.5f));
            EXPECT_TRUE(popups().empty());
        } else {
            EXPECT_TRUE(records.empty());
            const auto found = popups();
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0]->getPosition(), Vec2(1024, 768));
            EXPECT_EQ(found[0]->getLocalZOrder(), ShopLayer::kNotEnoughZOrder);
            EXPECT_TRUE(button->isVisible());
        }
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, ALightBoughtWithDiamondsBecomesThePlayLightAtOnce) {
    // Exactly the price of light 4, so nothing is left afterwards.
    user()->setDiamond(360);
    engine::AudioEngine::getInstance()->clearCallLog();
    ASSERT_TRUE(openShop());
    shop->changeLightDescAndPay(3);
    // Light 4 comes after the five cats in the descriptions, as number 9, but is stored below
    // under item id 14.
    EXPECT_EQ(shop->getLightDescLabel()->getString(), shop->getDesc(9));
    ASSERT_EQ(shownItems(ShopLayer::kLightMenuTag).size(), 1u);
    shownItems(ShopLayer::kLightMenuTag)[0]->activate();

    EXPECT_EQ(user()->getDiamond(), 0);
    EXPECT_TRUE(user()->isLightOwn(4));
    EXPECT_TRUE(stored(14));
    EXPECT_EQ(user()->getPlayLightType(), 4);
    EXPECT_EQ(user()->getlightPlayIdFromXml(), 4);
    EXPECT_EQ(playCount("sound/s026.mp3"), 0);
    // Lights have no start button, so the price area is empty once the light is owned.
    EXPECT_TRUE(shownItems(ShopLayer::kLightMenuTag).empty());
    EXPECT_EQ(Analytics::getInstance()->getRecords().back().key, "light04");

    // An owned light is chosen the moment its cell is.
    shop->changeLightDescAndPay(0);
    // Another light is written into the setting by hand, so the 4 expected below can only come
    // from choosing the cell again.
    user()->setlightPlayIdToXml(2);
    shop->changeLightDescAndPay(3);
    EXPECT_EQ(user()->getlightPlayIdFromXml(), 4);
    EXPECT_TRUE(menuOf(ShopLayer::kLightMenuTag)->getChildren().empty());
}

TEST_F(ShopLayerTest, BallsAndCardsUnlockCatsWithoutBeingSpent) {
    // The thresholds are 150 balls for cat 5 and 42 cards for cat 4, and reaching them is enough.
    // Each cat is tried one short first, because the unlock stays in the profile for the following
    // cases.
    const struct {
        const char* name;
        int cat;
        int balls;
        int cards;
        bool unlocked;
    } cases[] = {
        {"149 balls", 5, 149, 0, false},
        {"150 balls", 5, 150, 0, true},
        {"41 cards", 4, 0, 41, false},
        {"42 cards", 4, 0, 42, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user()->setBall(c.balls);
        user()->setCardNum(c.cards);
        Analytics::getInstance()->clearRecords();
        ASSERT_TRUE(openShop());
        shop->changeCatDescAndPay(c.cat - 1);
        // These two cats offer two ways, the unlock by balls or cards at x 748 and a purchase
        // beside it.
        ASSERT_EQ(shownItems(ShopLayer::kCatMenuTag).size(), 2u);
        buttonAt(ShopLayer::kCatMenuTag, 748)->activate();

        EXPECT_EQ(user()->getBall(), c.balls);
        EXPECT_EQ(user()->getCardNum(), c.cards);
        EXPECT_EQ(user()->isPlayerOwn(c.cat), c.unlocked);
        EXPECT_EQ(stored(c.cat), c.unlocked);
        EXPECT_EQ(popups().size(), c.unlocked ? 0u : 1u);
        EXPECT_EQ(Analytics::getInstance()->getRecords().size(), c.unlocked ? 1u : 0u);
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, GoldPacksTradeDiamondsForGoldAtTheLabelledPrice) {
    const struct {
        int pack;
        int diamonds;
        int gold;
    } cases[] = {{1, 10, 10000}, {2, 20, 21000}, {3, 30, 32000}, {4, 50, 55000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        user()->setDiamond(c.diamonds);
        // A start of 5 gold shows that a pack adds to the purse and does not replace it: pack 1
        // ends at 10005.
        user()->setGold(5);
        ASSERT_TRUE(openShop());
        auto* page = shop->getChildByTag(ShopLayer::kGoldPageTag);
        // The packs have no tags, so they are reached by position: the first child of the page
        // holds the buttons in pack order, and the price label is the last child but one of its
        // button.
        auto* packs = page->getChildren().at(0);
        auto* button = static_cast<engine::MenuItem*>(packs->getChildren().at(c.pack - 1));
        auto* label = dynamic_cast<engine::Label*>(button->getChildren().at(button->getChildrenCount() - 2));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), std::to_string(c.diamonds));
        button->activate();

        EXPECT_EQ(user()->getDiamond(), 0);
        EXPECT_EQ(user()->getGold(), 5 + c.gold);
        EXPECT_EQ(shop->getGoldLabel()->getString(), std::to_string(5 + c.gold));
        const auto& record = Analytics::getInstance()->getRecords().back();
        EXPECT_EQ(record.key, "gold");
        EXPECT_EQ(record.amount, c.gold);
        // The recorded price is diamonds per piece of gold, 10 / 10000 = 0.001 for pack 1. It is
        // divided as a float and then widened, and the expected value has to take the same steps
        // to be exactly equal.
        EXPECT_EQ(record.price, static_cast<double>(static_cast<float>(c.diamonds) / c.gold));

        // One diamond short, the same button brings the popup and the gold stays as it was.
        user()->setDiamond(c.diamonds - 1);
        button->activate();
        EXPECT_EQ(user()->getGold(), 5 + c.gold);
        EXPECT_EQ(popups().size(), 1u);
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, TabsSwitchPagesAndHoldOneFingerAtATime) {
    // Light 6 is the last one, so on the light page only the left arrow is to be seen.
    user()->setlightPlayIdToXml(6);
    ASSERT_TRUE(openShop());
    touches.began(1, kLightTabAt);
    // The first finger changes the page as soon as it touches. The second lands on another tab
    // while the first is still down and has to be ignored.
    touches.began(2, kGoldTabAt);
    EXPECT_EQ(shop->getCurrentPage(), ShopLayer::kLightTabTag);
    touches.ended(2, kGoldTabAt);
    touches.ended(1, kLightTabAt);
    EXPECT_TRUE(shop->getChildByTag(ShopLayer::kLightTableTag)->isVisible());
    EXPECT_FALSE(shop->getChildByTag(ShopLayer::kCatTableTag)->isVisible());
    EXPECT_TRUE(shop->getLightDescLabel()->isVisible());
    EXPECT_FALSE(shop->getCatDescLabel()->isVisible());
    EXPECT_TRUE(shop->getLightLeftButton()->isVisible());
    EXPECT_FALSE(shop->getLightRightButton()->isVisible());
    EXPECT_FALSE(shop->getCatRightButton()->isVisible());
    EXPECT_EQ(shop->getChildByTag(ShopLayer::kLightTabTag)->getLocalZOrder(), 5);

    touches.tap(kGoldTabAt);
    EXPECT_TRUE(shop->getChildByTag(ShopLayer::kGoldPageTag)->isVisible());
    for (MyButton* button : {shop->getCatLeftButton(), shop->getCatRightButton(), shop->getLightLeftButton(),
                             shop->getLightRightButton()}) {
        EXPECT_FALSE(button->isVisible());
    }
    EXPECT_FALSE(shop->getLightDescLabel()->isVisible());

    // Cat 1 is still the chosen one, so coming back shows the right arrow alone.
    touches.tap(kCatTabAt);
    EXPECT_EQ(shop->getCurrentPage(), ShopLayer::kCatTabTag);
    EXPECT_TRUE(shop->getCatRightButton()->isVisible());
    EXPECT_FALSE(shop->getCatLeftButton()->isVisible());

    engine::AudioEngine::getInstance()->clearCallLog();
    // A tap beside the tabs is not taken for a press, so it makes no click.
    touches.tap(kOffTabs);
    EXPECT_EQ(playCount("sound/s024.mp3"), 0);
}

TEST_F(ShopLayerTest, ACancelledTabTouchLeavesTheTabsAnsweringTheNextTap) {
    ASSERT_TRUE(openShop());
    touches.began(1, kLightTabAt);
    // A cancelled touch has to let go of the tabs just as an ended one does. If it still counted
    // as the finger holding them, the next tap would be ignored like the second finger in the test
    // above.
    touches.cancelled(1);
    touches.tap(kGoldTabAt);
    EXPECT_EQ(shop->getCurrentPage(), ShopLayer::kGoldTabTag);
    EXPECT_TRUE(shop->getChildByTag(ShopLayer::kGoldPageTag)->isVisible());
}

TEST_F(ShopLayerTest, TurningThePageMovesTheFrameAndBringsTheCellIntoView) {
    ASSERT_TRUE(openShop());
    auto* table = static_cast<engine::TableView*>(shop->getChildByTag(ShopLayer::kCatTableTag));
    for (int cat = 2; cat <= 5; ++cat) {
        shop->aheadPageCallback(nullptr);
        // Gives the table time to finish scrolling before its offset is read.
        stepSeconds(1);
        EXPECT_EQ(shop->getChosenCat(), cat);
        EXPECT_EQ(shop->getCatDescLabel()->getString(), shop->getDesc(cat));
        engine::TableViewCell* cell = table->cellAtIndex(cat - 1);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->getChildByTag(ShopLayer::kCellFrameTag));
        // Cells are 512 wide and the table shows 1387, so the right edge of the chosen cell has to
        // lie within that. For cat 3 it is at 1536, which needs an offset of -149 or less.
        EXPECT_LE(table->getContentOffset().x + cat * 512, 1387);
    }
    EXPECT_FALSE(shop->getCatRightButton()->isVisible());
    // The frame moves from cell to cell, so after four turns just one cell in the whole table may
    // carry it.
    int frames = 0;
    for (engine::Node* cell : table->getContainer()->getChildren()) {
        frames += cell->getChildByTag(ShopLayer::kCellFrameTag) ? 1 : 0;
    }
    EXPECT_EQ(frames, 1);

    for (int cat = 4; cat >= 1; --cat) {
        shop->backPageCallback(nullptr);
        stepSeconds(1);
        // On the way back the left edge counts: cell cat - 1 begins at (cat - 1) * 512, which
        // together with the offset must not fall below 0.
        EXPECT_GE(table->getContentOffset().x + (cat - 1) * 512, 0);
    }
    EXPECT_FALSE(shop->getCatLeftButton()->isVisible());
}

TEST_F(ShopLayerTest, TheStartButtonKeepsTheCatAndOpensTheChooserOverTheShop) {
    // Owning cat 3 from the start leaves the start button as the only one shown for it.
    user()->ownedPlayers.push_back(3);
    ASSERT_TRUE(openShop());
    shop->changeCatDescAndPay(2);
    ASSERT_EQ(shownItems(ShopLayer::kCatMenuTag).size(), 1u);
    shownItems(ShopLayer::kCatMenuTag)[0]->activate();
    // The choice is kept twice, in the stored setting and in the profile of the running game.
    EXPECT_EQ(user()->getCatPlayIdFromXml(), 3);
    EXPECT_EQ(user()->getPlayCatType(), 3);
    bool chooser = false;
    for (engine::Node* child : shop->getChildren()) {
        chooser = chooser || (dynamic_cast<RunningOrRisk*>(child) && child->getLocalZOrder() == 7);
    }
    EXPECT_TRUE(chooser);
}

TEST_F(ShopLayerTest, SixFairiesInTwoLayersRelayTheirFlightsOverTheBackdrop) {
    // The skeleton has to be in place before the shop is opened, because the fairies are created
    // together with it.
    fairy_test::writeFairySkeleton();
    ASSERT_TRUE(openShop());
    const std::vector<SmallFairy*> fairies = fairy_test::fairiesOn(shop);
    ASSERT_EQ(fairies.size(), 6u);
    // The first three under the tables and the price area, the last three over them.
    for (size_t i = 0; i < fairies.size(); ++i) {
        const bool late = i >= 3;
        EXPECT_EQ(fairies[i]->getTag(), late ? ShopLayer::kFairyLateTag : ShopLayer::kFairyTag) << i;
        EXPECT_EQ(fairies[i]->getLocalZOrder(), late ? 5 : 0) << i;
        fairy_test::expectPlacedAndStanding(fairies[i]);
    }
    EXPECT_TRUE(fairy_test::everyFairyRelays(fairies, [this] { stepFrames(1); }));
}

// Leaves the shop open, so the caller can look at it and removes it before the next purchase if
// need be. Items count from 1 and cells and packs from 0, hence the - 1 in each branch.
void ShopLayerTest::buy(const Purchase& purchase) {
    ASSERT_TRUE(openShop());
    engine::MenuItem* button = nullptr;
    if (purchase.page == 2) {
        engine::Node* packs = shop->getChildByTag(ShopLayer::kGoldPageTag)->getChildren().at(0);
        button = static_cast<engine::MenuItem*>(packs->getChildren().at(purchase.item - 1));
    } else if (purchase.page == 1) {
        shop->changeLightDescAndPay(purchase.item - 1);
        button = buttonAt(ShopLayer::kLightMenuTag, purchase.x);
    } else {
        shop->changeCatDescAndPay(purchase.item - 1);
        button = buttonAt(ShopLayer::kCatMenuTag, purchase.x);
    }
    ASSERT_TRUE(button);
    button->activate();
}

TEST_F(ShopLayerTest, PurchasesReachTheSave) {
    for (const Purchase& purchase : kPurchases) {
        SCOPED_TRACE(purchase.name);
        // Each purchase gets its own purse, so the table's amounts do not depend on the purchases
        // before it.
        setPurse(purchase.gold, purchase.diamonds);
        buy(purchase);
        const MySqlite::UserData after = storedSave();
        EXPECT_EQ(after.goldNum, purchase.goldAfter);
        EXPECT_EQ(after.diamondNum, purchase.diamondsAfter);
        if (purchase.propId != 0) {
            // Exactly one: an item stored twice would be as wrong as one not stored.
            EXPECT_EQ(countOf(after.propsIds, purchase.propId), 1);
        }
        shop->removeFromParent();
    }
}

// A kill right after any write of a purchase, before it is whole, leaves the save as it was:
// neither the price is charged without the item nor the item given without the price.
TEST_F(ShopLayerTest, AKillAtAnyWriteOfAPurchaseLeavesTheSaveAsItWas) {
    for (const Purchase& purchase : kPurchases) {
        for (const SaveWrite& write : purchase.writes) {
            SCOPED_TRACE(std::string(purchase.name) + ", " + write.name);
            setPurse(purchase.gold, purchase.diamonds);
            const MySqlite::UserData before = storedSave();
            // The same item is bought again for its second write, which works because the first
            // kill left neither the item nor the charge behind. The result is checked because a
            // purchase that never reached the write would also leave the save unchanged.
            EXPECT_TRUE(killedAtWrite(writableFile(write.file), write.event, [&] { buy(purchase); }));
            const MySqlite::UserData after = storedSave();
            EXPECT_EQ(after.goldNum, before.goldNum);
            EXPECT_EQ(after.diamondNum, before.diamondNum);
            EXPECT_EQ(after.propsIds, before.propsIds);
        }
    }
}

// A save that refuses the purchase leaves the profile, the counters and the price area as
// they were, tells the player, and neither reports nor uploads anything.
TEST_F(ShopLayerTest, APurchaseTheSaveRefusesIsUndoneAndTold) {
    saveFailure::writeNotSavedText();
    // Enough for the unlock of cat 5 at the end of the test; the purchases in the loop do not use
    // balls.
    user()->setBall(150);
    for (const Purchase& purchase : kPurchases) {
        SCOPED_TRACE(purchase.name);
        setPurse(purchase.gold, purchase.diamonds);
        // Everything a purchase may touch is noted before the press, so the checks below compare
        // with the state of this round and not with fixed values.
        const MySqlite::UserData before = storedSave();
        const std::vector<int> cats = user()->ownedPlayers;
        const std::vector<int> lights = user()->ownedLights;
        const int playCat = user()->getPlayCatType();
        const int playLight = user()->getPlayLightType();
        const int lightSetting = user()->getlightPlayIdFromXml();
        Analytics::getInstance()->clearRecords();
        engine::AudioEngine::getInstance()->clearCallLog();
        const size_t requests = httpTransport().requests().size();
        {
            // Writes are refused during the purchase alone; setting the purse before it and
            // reading the save after it work as usual.
            RefusedWrites refused;
            buy(purchase);
        }
        EXPECT_TRUE(saveFailure::notSavedShown());
        EXPECT_EQ(user()->getGold(), purchase.gold);
        EXPECT_EQ(user()->getDiamond(), purchase.diamonds);
        EXPECT_EQ(shop->getGoldLabel()->getString(), std::to_string(purchase.gold));
        EXPECT_EQ(shop->getDiamondLabel()->getString(), std::to_string(purchase.diamonds));
        EXPECT_EQ(user()->ownedPlayers, cats);
        EXPECT_EQ(user()->ownedLights, lights);
        EXPECT_EQ(user()->getPlayCatType(), playCat);
        EXPECT_EQ(user()->getPlayLightType(), playLight);
        EXPECT_EQ(user()->getlightPlayIdFromXml(), lightSetting);
        // The price button must still be there. Its exact x matters: cat 3's stands at 1000 and
        // the start button at 999, so a cat wrongly taken as owned would show. The gold page has
        // no such area.
        if (purchase.page != 2) {
            const int menuTag = purchase.page == 0 ? ShopLayer::kCatMenuTag : ShopLayer::kLightMenuTag;
            ASSERT_EQ(shownItems(menuTag).size(), 1u);
            EXPECT_EQ(shownItems(menuTag)[0]->getPositionX(), purchase.x);
        }
        EXPECT_EQ(playCount("sound/s026.mp3"), 0);
        EXPECT_TRUE(Analytics::getInstance()->getRecords().empty());
        EXPECT_EQ(httpTransport().requests().size(), requests);
        const MySqlite::UserData after = storedSave();
        EXPECT_EQ(after.goldNum, before.goldNum);
        EXPECT_EQ(after.diamondNum, before.diamondNum);
        EXPECT_EQ(after.propsIds, before.propsIds);
        shop->removeFromParent();
    }

    // An unlock charges nothing, so there is only the item to take back. Both buttons of cat 5
    // have to remain, and neither profile nor save may list the cat.
    ASSERT_TRUE(openShop());
    shop->changeCatDescAndPay(4);
    {
        RefusedWrites refused;
        buttonAt(ShopLayer::kCatMenuTag, 748)->activate();
    }
    EXPECT_FALSE(user()->isPlayerOwn(5));
    EXPECT_EQ(shownItems(ShopLayer::kCatMenuTag).size(), 2u);
    EXPECT_TRUE(Analytics::getInstance()->getRecords().empty());
    EXPECT_FALSE(stored(5));
}
