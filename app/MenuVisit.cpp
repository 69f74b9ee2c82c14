/*
 * Plays a visit to the main menu by tapping what the player would tap, and traces the result. A
 * run earns diamonds from videos, opens the shop, buys a gold pack and then a light, prints what
 * was saved, closes the shop and looks through the collection book; the first of these steps to
 * report failure ends it with false. The helpers share one SceneFrames, which taps, steps and
 * numbers the trace lines, and they judge a purchase by UserInfo's state afterwards rather than by
 * the tap.
 */
#include "MenuVisit.h"

#include <cstdio>
#include <iterator>

#include "LevelRun.h"
#include "MenuButton.h"
#include "SavedProfile.h"
#include "SceneFrames.h"
#include "ShopVisit.h"
#include "VideoSide.h"
#include "core/MyButton.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "engine.h"
#include "menus/StartScene.h"
#include "shop/ShopLayer.h"
#include "worldmap/BookLayer.h"
#include "worldmap/CardBookLayer.h"
#include "worldmap/CardLayer.h"

namespace {

// What the main menu's buttons show.
const char* const kFreeDiamondButtonFrame = "freediamond.png";
const char* const kCardButtonFrame = "cardBtn.png";
// The menu gives a free-diamond video only when more than 600 s have passed since the last.
constexpr int kVideoSpacingSeconds = 601;
constexpr int kFramesPerSecond = 60;
constexpr int kVideos = 2;
// Frames for a popup to settle after it opens, and for a reward handler's 0.3 s delay.
constexpr int kSettleFrames = 30;
// The smallest gold pack, whose gold buys the cheapest light sold for gold.
constexpr int kGoldPack = 1;
const char* const kLightSetting = "lightPlayId";

// A bounding box is given in the parent's space, so the parent converts it; the node therefore has
// to have one. A 40 by 20 box at (100, 200) yields the parent's point (120, 210), turned into
// world space.
engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
}

// By the game mode's number.
const char* const kGameModeNames[] = {"none", "shop to play", "running", "risk"};

// The range check keeps a mode outside 0 to 3 from indexing past the names.
const char* gameModeName(int mode) {
    return mode >= 0 && mode < static_cast<int>(std::size(kGameModeNames)) ? kGameModeNames[mode] : "unknown";
}

void traceCounters(const SceneFrames& frames, const char* when) {
    const UserInfo* user = UserInfo::getInstance();
    std::printf("%5d  %s: cards %zu, balls %d, diamonds %d, gold %d, play light %d\n", frames.frame(), when,
                user->ownedCards.size(), user->getBall(), user->getDiamond(), user->getGold(),
                user->getPlayLightType());
}

bool watchFreeDiamondVideo(SceneFrames& frames, StartScene* menu, int video) {
    engine::Vec2 button;
    if (!MenuButton::find(menu, kFreeDiamondButtonFrame, &button)) {
        std::fprintf(stderr, "the main menu shows no free-diamond button\n");
        return false;
    }
    const int diamonds = UserInfo::getInstance()->getDiamond();
    std::printf("%5d  tap the main menu's free-diamond button (video %d of today)\n", frames.frame(), video);
    frames.tap(button);
    LevelRun::awaitReplies();
    // Thirty frames are half a second at 60 per second, which outlasts the reward's 0.3 s (18
    // frames). Requests sent meanwhile are waited for by the second awaitReplies, so the diamonds
    // are read after both.
    frames.step(kSettleFrames);
    LevelRun::awaitReplies();
    const UserInfo* user = UserInfo::getInstance();
    std::printf("%5d  free diamonds: %d -> %d, videos today %d, last at %s\n", frames.frame(), diamonds,
                user->getDiamond(), user->watchAdsTimes, user->lastWatchAdsTime.c_str());
    return user->getDiamond() > diamonds;
}

bool earnDiamonds(SceneFrames& frames, StartScene* menu) {
    VideoSide::install();
    for (int video = 1; video <= kVideos; ++video) {
        if (video > 1) {
            std::printf("%5d  the player waits on the main menu for %d s\n", frames.frame(), kVideoSpacingSeconds);
            // 601 s at 60 frames per second make 36060 frames, stepped only between videos, so the
            // first starts at once.
            frames.step(kVideoSpacingSeconds * kFramesPerSecond);
        }
        if (!watchFreeDiamondVideo(frames, menu, video)) {
            std::fprintf(stderr, "the free-diamond video paid nothing\n");
            return false;
        }
    }
    return true;
}

bool buyGoldPack(SceneFrames& frames, ShopLayer* shop) {
    ShopVisit(frames, shop).openGoldTab();
    engine::Node* page = shop->getChildByTag(ShopLayer::kGoldPageTag);
    engine::Menu* packs = page ? SceneFrames::childOf<engine::Menu>(page) : nullptr;
    // Packs count from 1 and children from 0, so pack 1 is child 0, and the count check keeps that
    // lookup in range.
    if (!packs || packs->getChildrenCount() < kGoldPack) {
        std::fprintf(stderr, "the shop's gold page has no packs\n");
        return false;
    }
    const int gold = UserInfo::getInstance()->getGold();
    std::printf("%5d  tap gold pack %d\n", frames.frame(), kGoldPack);
    frames.tap(SceneFrames::worldPosition(packs->getChildren().at(kGoldPack - 1)));
    frames.step(kSettleFrames);
    LevelRun::awaitReplies();
    traceCounters(frames, "gold pack bought");
    return UserInfo::getInstance()->getGold() > gold;
}

bool buyLight(SceneFrames& frames, ShopLayer* shop) {
    ShopVisit visit(frames, shop);
    visit.openLightTab();
    // A light of 0 stands for no purchase. The counters are printed before the verdict, so a
    // failed purchase shows in the trace too.
    const int light = visit.buyCheapestGoldLight();
    traceCounters(frames, "after");
    return light != 0 && UserInfo::getInstance()->isLightOwn(light);
}

void traceSaved(const SceneFrames& frames) {
    MySqlite::UserData record;
    // An unreadable save is only noted in the trace; it does not fail the visit.
    const bool read = SavedProfile::read(&record);
    if (!read) {
        std::printf("%5d  saved: (the save could not be read)\n", frames.frame());
        return;
    }
    std::printf("%5d  saved: gold %d, diamonds %d, owned items", frames.frame(), record.goldNum, record.diamondNum);
    for (int id : record.propsIds) {
        std::printf(" %d", id);
    }
    std::printf(", setting %s %d\n", kLightSetting, UserInfo::getInstance()->getlightPlayIdFromXml());
}

void closePopup(SceneFrames& frames, const char* name) {
    std::printf("%5d  tap the %s's close button\n", frames.frame(), name);
    frames.tap(MenuButton::kPopupClose);
    frames.step(kSettleFrames);
}

void traceBooks(const SceneFrames& frames, const CardLayer* book) {
    const struct {
        const char* name;
        const BookLayer* pages;
    } books[] = {{"magic", book->getMagicBook()}, {"card", book->getCardBook()}, {"diary", book->getDiaryBook()}};
    std::printf("%5d  spreads:", frames.frame());
    for (const auto& entry : books) {
        std::printf(" %s %d%s", entry.name, entry.pages->getPageCount(), entry.pages->isVisible() ? " (shown)" : "");
    }
    std::printf("\n");
}

void traceCards(const SceneFrames& frames, const BookLayer* cards) {
    std::printf("%5d  card book spread %d:", frames.frame(), cards->getCurrentPage());
    for (const engine::Sprite* card : cards->getCardSprites()) {
        // The frame name comes from the card's first child; a card with no child, or whose first
        // is no sprite, prints "?".
        const auto* picture =
            card->getChildrenCount() > 0 ? dynamic_cast<engine::Sprite*>(card->getChildren().front()) : nullptr;
        std::printf(" %s", picture ? picture->getSpriteFrameName().c_str() : "?");
    }
    std::printf("\n");
}

}  // namespace

bool MenuVisit::openBook(SceneFrames& frames, StartScene* menu) {
    engine::Vec2 cardButton;
    if (!MenuButton::find(menu, kCardButtonFrame, &cardButton)) {
        std::fprintf(stderr, "the main menu shows no card button\n");
        return false;
    }
    std::printf("%5d  tap the main menu's card button\n", frames.frame());
    frames.tap(cardButton);
    frames.step(kSettleFrames);
    CardBookLayer* overlay = SceneFrames::childOf<CardBookLayer>(menu);
    CardLayer* book = overlay ? SceneFrames::childOf<CardLayer>(overlay) : nullptr;
    if (!book) {
        std::fprintf(stderr, "the collection book did not open from the main menu\n");
        return false;
    }
    std::printf("%5d  collection book opened\n", frames.frame());
    traceBooks(frames, book);
    traceCards(frames, book->getCardBook());
    std::printf("%5d  tap the magic tab\n", frames.frame());
    // Tracing the books before and after this tap shows whether the tab changed which one is
    // visible.
    frames.tap(worldCentre(book->getMagicTab()));
    frames.step(kSettleFrames);
    traceBooks(frames, book);
    closePopup(frames, "book");
    // Success means the overlay has left the menu within the settling frames, not only that the
    // close button was tapped.
    return SceneFrames::childOf<CardBookLayer>(menu) == nullptr;
}

bool MenuVisit::run(SceneFrames& frames, StartScene* menu) {
    if (!earnDiamonds(frames, menu)) {
        return false;
    }
    ShopLayer* shop = ShopVisit::open(frames, menu);
    if (!shop) {
        return false;
    }
    std::printf("%5d  shop opened, game mode %s\n", frames.frame(),
                gameModeName(UserInfo::getInstance()->getGameMode()));
    traceCounters(frames, "before");
    // The pack has to come first, as its gold pays for the light; the || stops at the first
    // purchase that fails.
    if (!buyGoldPack(frames, shop) || !buyLight(frames, shop)) {
        return false;
    }
    traceSaved(frames);
    // The book is opened only once the shop has closed, since its button is tapped on the main
    // menu itself.
    return ShopVisit(frames, shop).close(menu) && openBook(frames, menu);
}
