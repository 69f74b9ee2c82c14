/*
 * Plays one scripted visit to the shop, the collection book and the share panel, and turns the
 * outcome into an exit status. The arguments are checked before anything starts; then come the
 * session, the login, the optional purse and the menu scene, in that order. One SceneFrames is
 * handed through the visits, so the frame numbers in the trace run on. A shop that does not open
 * or close, or a book visit that fails, ends the run with 1, while a purchase or share that does
 * not come about is only traced.
 */
#include "ShopRun.h"

#include <cstdio>

#include "FrameClock.h"
#include "HostJobs.h"
#include "HostSession.h"
#include "LevelRun.h"
#include "MenuButton.h"
#include "MenuVisit.h"
#include "SavedProfile.h"
#include "SceneFrames.h"
#include "ScriptArguments.h"
#include "ShopVisit.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "engine.h"
#include "hud/NotEnough.h"
#include "menus/StartScene.h"
#include "shop/ShopLayer.h"
#include "shop/WeiXinLayer.h"

namespace {

const char* const kShareButtonFrame = "wxBtn.png";
constexpr int kSettleFrames = 30;

// Sets the gold in memory and in the save alike, so that the counters and a later read of the save
// start from the same amount.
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

// Goes through SavedProfile and not UserInfo, so the line shows what reached the save and not what
// memory holds.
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

// Short of gold, the price's tap opens the not-enough popup, which a tap on it closes.
void buyLight(SceneFrames& frames, ShopLayer* shop) {
    ShopVisit visit(frames, shop);
    visit.openLightTab();
    const int light = visit.buyCheapestGoldLight();
    // The popup is sought among the shop's children after the price was tapped, so the outcome is
    // read from what the shop shows.
    NotEnough* popup = SceneFrames::childOf<NotEnough>(shop);
    if (popup) {
        std::printf("%5d  not enough gold: the not-enough popup shows; tap it away\n", frames.frame());
        frames.tap(SceneFrames::worldPosition(popup));
        frames.step(kSettleFrames);
        return;
    }
    const auto& records = engine::Analytics::getInstance()->getRecords();
    // With light 0 no price was tapped, so the last record could not come from this purchase.
    if (light != 0 && !records.empty()) {
        const auto& bought = records.back();
        std::printf("%5d  bought: buy event (\"%s\", %d, %.0f)\n", frames.frame(), bought.key.c_str(), bought.amount,
                    bought.price);
    }
}

// Pressed and released on the moments icon, as a finger shares.
void share(SceneFrames& frames, StartScene* menu) {
    engine::Vec2 button;
    if (!MenuButton::find(menu, kShareButtonFrame, &button)) {
        std::printf("the main menu shows no share button\n");
        return;
    }
    std::printf("%5d  tap the main menu's share button\n", frames.frame());
    frames.tap(button);
    frames.step(kSettleFrames);
    // The panel is looked up only after the settling frames, as a child of the menu; a missing one
    // ends the sharing but not the job.
    WeiXinLayer* panel = SceneFrames::childOf<WeiXinLayer>(menu);
    if (!panel) {
        std::printf("the share panel did not open\n");
        return;
    }
    const engine::Sprite* icon = panel->getIcon(WeiXinLayer::SHARE_MOMENTS);
    std::printf("%5d  share panel opened; main menu %s\n", frames.frame(),
                menu->isMenuEnabled() ? "enabled" : "disabled");
    frames.tap(SceneFrames::worldPosition(icon));
    std::printf("%5d  moments icon tapped: share target %d recorded and asked of the Android side\n", frames.frame(),
                UserInfo::getInstance()->shareType);
}

}  // namespace

int ShopRun::run(const JobStart& start) {
    // Stays at -1 when no amount is given. Since 0 is an accepted amount, the later test is for 0
    // or more, and an argument of 0 empties the purse.
    int purse = -1;
    // The count is tested before the first argument is read, so an empty list is accepted without
    // touching it.
    if (start.arguments.size() > 1 ||
        (start.arguments.size() == 1 && !ScriptArguments::amount(start.arguments[0].c_str(), &purse))) {
        return HostJobs::kBadArguments;
    }
    // Declared before the session, which is given its address, so the clock is destroyed after the
    // session.
    FrameClock clock(start.clockStart);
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
    // One frame lets the director take up the new scene before the shop button is looked for in
    // it.
    frames.step();
    ShopLayer* shop = ShopVisit::open(frames, menu);
    if (!shop) {
        return 1;
    }
    std::printf("%5d  shop opened on the %s page with cat %d chosen; main menu %s\n", frames.frame(),
                ShopVisit::pageName(shop), shop->getChosenCat(), menu->isMenuEnabled() ? "enabled" : "disabled");
    traceCounters("before");
    buyLight(frames, shop);
    traceCounters("after");
    traceSaved();
    // A new visit serves as well as the one in buyLight, since it holds nothing but the frames and
    // the shop. The book is not tried when the shop stays open.
    if (!ShopVisit(frames, shop).close(menu) || !MenuVisit::openBook(frames, menu)) {
        return 1;
    }
    share(frames, menu);
    return 0;
}
