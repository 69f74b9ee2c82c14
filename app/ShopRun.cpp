#include "ShopRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameClock.h"
#include "HostSession.h"
#include "LevelRun.h"
#include "SavedProfile.h"
#include "SceneFrames.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "engine.h"
#include "hud/NotEnough.h"
#include "menus/StartScene.h"
#include "shop/ShopLayer.h"
#include "shop/WeiXinLayer.h"
#include "worldmap/BookLayer.h"
#include "worldmap/CardBookLayer.h"
#include "worldmap/CardLayer.h"

namespace {

const char* const kModeName = "shop";
const char* const kUsage = "usage: %s shop [GOLD >= 0]\n";
constexpr long kLargestPurse = 100000000;
constexpr int kSettleFrames = 30;
// Light 2 is the cheapest item sold for gold.
constexpr int kLightIndex = 1;
constexpr int kLightId = kLightIndex + 1;
constexpr int kLightPrice = 1999;
constexpr int kShopTag = 2;
constexpr int kBookTag = 1;
constexpr int kSharePanelTag = 30;

void fillPurse(int gold) {
    UserInfo::getInstance()->setGold(gold);
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->openStrategySqlite();
    db->setGoldNum(gold);
    db->sendDataToServer();
    db->closeSqlite();
    db->closeStrategySqlite();
    std::printf("demo purse: gold set to %d and saved\n", gold);
}

void traceCounters(const char* when) {
    const UserInfo* user = UserInfo::getInstance();
    std::printf("%s: cards %zu, balls %d, diamonds %d, gold %d; play light %d\n", when, user->ownedCards.size(),
                user->getBall(), user->getDiamond(), user->getGold(), user->getPlayLightType());
}

void traceSaved() {
    MySqlite::UserData record;
    const bool read = SavedProfile::read(&record);
    if (!read) {
        std::printf("saved: (the save could not be read)\n");
        return;
    }
    std::printf("saved: gold %d, diamonds %d, owned items", record.goldNum, record.diamondNum);
    for (int id : record.propsIds) {
        std::printf(" %d", id);
    }
    std::printf("\n");
}

void buyLight(ShopLayer* shop) {
    shop->changeLightDescAndPay(kLightIndex);
    const bool owned = UserInfo::getInstance()->isLightOwn(kLightId);
    std::printf("light %d chosen: %s\n", kLightId, owned ? "already owned, now the play light" : "price 1999 gold");
    if (owned) {
        return;
    }
    shop->costGold(nullptr, kLightPrice, kLightId, 1);
    bool shortOfGold = false;
    for (engine::Node* child : shop->getChildren()) {
        shortOfGold = shortOfGold || dynamic_cast<NotEnough*>(child) != nullptr;
    }
    const auto& records = engine::Analytics::getInstance()->getRecords();
    if (shortOfGold || records.empty()) {
        std::printf("not enough gold: the not-enough popup shows, nothing changes\n");
        return;
    }
    const auto& bought = records.back();
    std::printf("bought: buy event (\"%s\", %d, %.0f)\n", bought.key.c_str(), bought.amount, bought.price);
}

void openBook(engine::Scene* menu, SceneFrames& frames) {
    CardBookLayer* overlay = CardBookLayer::create();
    if (!overlay) {
        std::printf("the book could not be opened\n");
        return;
    }
    menu->addChild(overlay, 0, kBookTag);
    frames.step(kSettleFrames);
    CardLayer* book = nullptr;
    for (engine::Node* child : overlay->getChildren()) {
        book = book ? book : dynamic_cast<CardLayer*>(child);
    }
    if (!book) {
        return;
    }
    const struct {
        const char* name;
        BookLayer* pages;
    } books[] = {{"magic", book->getMagicBook()}, {"card", book->getCardBook()}, {"diary", book->getDiaryBook()}};
    std::printf("book opened on the card book; spreads:");
    for (const auto& entry : books) {
        std::printf(" %s %d%s", entry.name, entry.pages ? entry.pages->getPageCount() : 0,
                    entry.pages && entry.pages->isVisible() ? " (shown)" : "");
    }
    std::printf("\n");
    overlay->removeFromParent();
}

// Pressed and released on the moments icon, as a finger shares.
void share(StartScene* menu, SceneFrames& frames) {
    WeiXinLayer* panel = WeiXinLayer::create();
    if (!panel) {
        std::printf("the share panel could not be opened\n");
        return;
    }
    menu->addChild(panel, 0, kSharePanelTag);
    frames.step(kSettleFrames);
    const engine::Sprite* icon = panel->getIcon(WeiXinLayer::SHARE_MOMENTS);
    std::printf("share panel opened; main menu %s\n", menu->isMenuEnabled() ? "enabled" : "disabled");
    frames.tap(icon->getParent()->convertToWorldSpace(icon->getPosition()));
    std::printf("moments icon tapped: share target %d recorded and asked of the Android side\n",
                UserInfo::getInstance()->shareType);
    panel->removeFromParent();
}

}  // namespace

bool ShopRun::isRequested(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], kModeName) == 0; }

bool ShopRun::parse(int argc, char** argv, int* purse) {
    *purse = -1;
    if (argc == 2) {
        return true;
    }
    char* end = nullptr;
    const long gold = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (argc != 3 || end == argv[2] || *end != '\0' || gold < 0 || gold > kLargestPurse) {
        std::fprintf(stderr, kUsage, argv[0]);
        return false;
    }
    *purse = static_cast<int>(gold);
    return true;
}

int ShopRun::run(int purse) {
    FrameClock clock;
    const HostSession session(&clock);
    if (!session.isStarted()) {
        return 1;
    }
    LevelRun::logIn();
    if (purse >= 0) {
        fillPurse(purse);
    }
    SceneFrames frames(&clock);
    StartScene* menu = StartScene::create();
    engine::Director::getInstance()->replaceScene(menu);
    frames.step();
    ShopLayer* shop = ShopLayer::create();
    if (!shop) {
        std::fprintf(stderr, "the shop could not be built\n");
        return 1;
    }
    menu->addChild(shop, 0, kShopTag);
    frames.step(kSettleFrames);
    std::printf("shop opened on page %d with cat %d chosen; main menu %s\n", shop->getCurrentPage(),
                shop->getChosenCat(), menu->isMenuEnabled() ? "enabled" : "disabled");
    traceCounters("before");
    buyLight(shop);
    traceCounters("after");
    traceSaved();
    shop->removeFromParent();
    openBook(menu, frames);
    share(menu, frames);
    return 0;
}
