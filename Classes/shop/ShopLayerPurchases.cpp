/*
 * Sells cats, lights and packs of gold. Picking an item rebuilds its menu from a price table, and
 * the button's lambda carries the price and the item's id to a handler such as costGold or
 * unlockByCard. The handler compares the player's balance, saves through storePurchase, and then
 * updates UserInfo, the labels and the menu, in that order. Ids count from 1 while the tables
 * count from 0. Both menus must already hang on the layer under their tags, because the code uses
 * them unchecked.
 */
#include "shop/ShopLayer.h"

#include <cstdio>
#include <functional>
#include <string>

#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hud/NotEnough.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "platform/analytics/Analytics.h"
#include "scene/Director.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

using namespace engine;

namespace {

const char* const kButtonSound = "sound/s024.mp3";
const char* const kBuySound = "sound/s026.mp3";

// Kinds of the not-enough popup.
constexpr int kShortOfGold = 1;
constexpr int kShortOfDiamonds = 2;
constexpr int kShortOfCards = 3;
constexpr int kShortOfBalls = 4;

// 0 means the way is not offered.
struct CatPrice {
    int cards;
    int balls;
    int gold;
    int diamonds;
};
// Row n belongs to cat n + 1. Cat 4 reads {42, 0, 0, 880}: 42 cards or 880 diamonds. Cards and
// balls share one button place, as do gold and a lone diamond price, so a row may fill just one of
// each pair. A row of zeros offers no button.
const CatPrice kCatPrices[ShopLayer::kCatCount] = {
    {0, 0, 0, 0}, {0, 0, 60000, 0}, {0, 0, 0, 600}, {42, 0, 0, 880}, {0, 150, 0, 700}};

struct LightPrice {
    int gold;
    int diamonds;
};
// Row n belongs to light n + 1. Gold and diamond buttons share the same x, so a row may fill one
// of the two but not both.
const LightPrice kLightPrices[ShopLayer::kLightCount] = {{0, 0}, {1999, 0}, {3999, 0}, {0, 360}, {0, 380}, {0, 680}};

// The label shows the price that is charged, so the gold per diamond keeps rising pack by pack.
struct GoldPack {
    int gold;
    int diamonds;
    Vec2 icon;
    Vec2 button;
};
// Gold per diamond runs 1000, 1050, about 1067 and 1100. The price label, the charge and the
// analytics price are read from these rows, so a change here reaches them together.
const GoldPack kGoldPacks[] = {{10000, 10, Vec2(150, 450), Vec2(420, 450)},
                               {21000, 20, Vec2(800, 450), Vec2(1070, 450)},
                               {32000, 30, Vec2(150, 250), Vec2(420, 250)},
                               {55000, 50, Vec2(800, 250), Vec2(1070, 250)}};
// Derived from the table, so the loop that builds the page and the range check in buyGoldCallback
// follow when a row is added.
constexpr int kGoldPackCount = sizeof kGoldPacks / sizeof kGoldPacks[0];

const char* const kPayFrame = "u3021.png";
const char* const kPayPressedFrame = "u3022.png";
const char* const kUnlockFrame = "u3045.png";
const char* const kUnlockPressedFrame = "u3046.png";
const char* const kGoldIcon = "u3008.png";
const char* const kDiamondIcon = "u3007.png";
const char* const kCardIcon = "u3005.png";
const char* const kBallIcon = "u3006.png";
const char* const kNumberFont = "number/u0000.png";
constexpr int kNumberWidth = 35;
constexpr int kNumberHeight = 50;
constexpr int kNumberFirst = '0';
constexpr float kAmountX = 182;
constexpr float kIconX = 280;
constexpr float kCatGoldScale = 0.65f;
constexpr float kLightGoldScale = 0.7f;
constexpr float kPriceY = 192.5f;
constexpr float kSingleX = 1000;
constexpr float kPairLeftX = 748;
constexpr float kPairRightX = 1262;

const char* const kStartFrame = "u3019.png";
const char* const kStartPressedFrame = "u3020.png";
const Vec2 kStartPosition(999, 192.5f);

const Vec2 kGoldPagePosition(572, 480);
constexpr int kGoldPageZOrder = 4;
constexpr float kGoldIconScale = 1.5f;
const char* const kPackGoldFont = "fonts/arial.ttf";
constexpr float kPackGoldFontSize = 50;
const Color4B kPackGoldColor(247, 255, 147, 255);
const Color4B kPackGoldOutline(0, 0, 128, 255);
constexpr int kPackGoldOutlineWidth = 4;
constexpr float kPackGoldScale = 0.67f;
const char* const kPackFrame = "u3042.png";
const char* const kPackPressedFrame = "u3043.png";
const char* const kPackPriceFont = "Arial";
constexpr float kPackPriceFontSize = 45;
constexpr float kPackPriceShift = 50;

const char* const kCatItemFormat = "cat0%d";
const char* const kLightItemFormat = "light0%d";
const char* const kGoldItem = "gold";

std::string itemName(const char* format, int id) {
    // Id 4 gives "cat04". The zero is part of the format, so a two-digit id would come out as
    // "cat010". snprintf cuts a longer name to fit the buffer.
    char name[32];
    std::snprintf(name, sizeof name, format, id);
    return name;
}

// The save is changed first; the profile, the counters and the price area follow only once
// it is stored, so a purchase the save refused leaves everything as it was.
bool storePurchase(const std::function<void(MySqlite*)>& writes) {
    MySqlite* db = MySqlite::getInstance();
    // The inner lambda holds writes by reference, so it may run only while this call lasts.
    if (db->storeChange([db, &writes] { writes(db); })) {
        return true;
    }
    // The player is told here, so a handler that gets false just returns.
    Global::showInfo(Global::readXml(kNotSavedTextId));
    return false;
}

}  // namespace

Menu* ShopLayer::catMenu() const { return static_cast<Menu*>(getChildByTag(kCatMenuTag)); }

Menu* ShopLayer::lightMenu() const { return static_cast<Menu*>(getChildByTag(kLightMenuTag)); }

void ShopLayer::changeCatDescAndPay(int index) {
    // A bad index leaves the page shown so far untouched, and keeps the table lookup below within
    // bounds.
    if (index < 0 || index >= kCatCount) {
        return;
    }
    const int cat = index + 1;
    setPropDesc(catDescLabel, cat);
    // Clears the buttons of the cat shown before, including those changeMenuToStart merely hid.
    // Without this the new buttons would pile up on the old ones.
    catMenu()->removeAllChildren();
    if (UserInfo::getInstance()->isPlayerOwn(cat)) {
        addStartButton(cat);
        return;
    }
    const CatPrice& price = kCatPrices[index];
    // Tells whether the diamond button has a partner on its left. Cats 4 and 5 have one, so their
    // diamond button goes to x 1262, while cat 3 sells for diamonds alone and gets x 1000.
    const bool pair = price.cards != 0 || price.balls != 0;
    if (price.gold != 0) {
        // The lambda's capture copies the whole price row, although price is a reference here, so
        // the button does not depend on this function's locals.
        addPriceButton(catMenu(), false, price.gold, kCatGoldScale, kGoldIcon, kSingleX)
            ->setCallback([this, price, cat](Ref* sender) { costGold(sender, price.gold, cat, kKindCat); });
    }
    if (price.cards != 0) {
        addPriceButton(catMenu(), true, price.cards, 1, kCardIcon, kPairLeftX)
            ->setCallback([this, price, cat](Ref* sender) { unlockByCard(sender, price.cards, cat); });
    }
    if (price.balls != 0) {
        addPriceButton(catMenu(), true, price.balls, 1, kBallIcon, kPairLeftX)
            ->setCallback([this, price, cat](Ref* sender) { unlockByBall(sender, price.balls, cat); });
    }
    if (price.diamonds != 0) {
        addPriceButton(catMenu(), false, price.diamonds, 1, kDiamondIcon, pair ? kPairRightX : kSingleX)
            ->setCallback([this, price, cat](Ref* sender) { costDiamond(sender, price.diamonds, cat, kKindCat); });
    }
}

void ShopLayer::changeLightDescAndPay(int index) {
    if (index < 0 || index >= kLightCount) {
        return;
    }
    const int light = index + 1;
    setPropDesc(lightDescLabel, light + kLightPropOffset);
    lightMenu()->removeAllChildren();
    UserInfo* user = UserInfo::getInstance();
    // An owned light needs no button: picking it makes it the current light at once, in the
    // profile and through setlightPlayIdToXml. An owned cat instead gets a start button.
    if (user->isLightOwn(light)) {
        user->setPlayLightType(light);
        user->setlightPlayIdToXml(light);
        return;
    }
    const LightPrice& price = kLightPrices[index];
    if (price.gold != 0) {
        addPriceButton(lightMenu(), false, price.gold, kLightGoldScale, kGoldIcon, kSingleX)
            ->setCallback([this, price, light](Ref* sender) { costGold(sender, price.gold, light, kKindLight); });
    }
    if (price.diamonds != 0) {
        addPriceButton(lightMenu(), false, price.diamonds, 1, kDiamondIcon, kSingleX)
            ->setCallback(
                [this, price, light](Ref* sender) { costDiamond(sender, price.diamonds, light, kKindLight); });
    }
}

// The button looks the same whether or not the player can pay: the press compares.
MenuItem* ShopLayer::addPriceButton(Menu* menu, bool unlock, int amount, float amountScale, const char* icon, float x) {
    MenuItemImage* button = MenuItemImage::createWithSpriteFrameNames(unlock ? kUnlockFrame : kPayFrame,
                                                                      unlock ? kUnlockPressedFrame : kPayPressedFrame);
    if (!button) {
        // A plain item stands in when the frames are missing, so the callers can chain setCallback
        // onto the result. The amount is still put on it.
        button = MenuItemImage::create();
    }
    const float middle = button->getContentSize().height / 2;
    Label* number =
        Label::createWithCharMap(std::to_string(amount), kNumberFont, kNumberWidth, kNumberHeight, kNumberFirst);
    number->setAnchorPoint(Vec2(0.5f, 0.5f));
    number->setPosition(kAmountX, middle);
    number->setScale(amountScale);
    button->addChild(number);
    if (Sprite* currency = Sprite::createWithSpriteFrameName(icon)) {
        currency->setPosition(kIconX, middle);
        button->addChild(currency);
    }
    button->setPosition(x, kPriceY);
    menu->addChild(button);
    return button;
}

// Returns null and leaves the menu without a start button when the frames are missing. The callers
// here ignore the result, so a missing picture does not undo a purchase.
MenuItem* ShopLayer::addStartButton(int cat) {
    MenuItemImage* start = MenuItemImage::createWithSpriteFrameNames(
        kStartFrame, kStartPressedFrame, [this, cat](Ref* sender) { startGameCallback(sender, cat); });
    if (!start) {
        return nullptr;
    }
    start->setPosition(kStartPosition);
    catMenu()->addChild(start);
    return start;
}

void ShopLayer::showNotEnough(int kind) {
    NotEnough* popup = NotEnough::create(kind);
    if (!popup) {
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    popup->setPosition(window.width / 2, window.height / 2);
    addChild(popup, kNotEnoughZOrder);
}

void ShopLayer::costGold(Ref*, int price, int id, int kind) {
    Global::playEffect(kButtonSound);
    UserInfo* user = UserInfo::getInstance();
    // Having exactly the price is enough: 60000 gold buys the 60000 cat and leaves 0.
    if (user->getGold() < price) {
        showNotEnough(kShortOfGold);
        return;
    }
    // The save takes the new total, not the difference. The same number then goes to the profile
    // and the label, so the three agree.
    const int gold = user->getGold() - price;
    // The new balance and the ownership go into one storeChange, so the payment and the item
    // belong to the same change.
    if (!storePurchase([gold, id, kind](MySqlite* db) {
            db->setGoldNum(gold);
            db->insertToProp(ownedPropId(id, kind));
        })) {
        return;
    }
    user->setGold(gold);
    recordPurchase(id, kind, price);
    goldLabel->setString(std::to_string(gold));
    Global::playEffect(kBuySound);
    // A cat's price buttons give way to its start button; a light's are just hidden, since
    // recordPurchase has already made it current.
    kind == kKindCat ? changeMenuToStart(id) : changeMenu();
}

// Diamond purchases make no purchase sound.
void ShopLayer::costDiamond(Ref*, int price, int id, int kind) {
    // Takes the same steps as costGold with diamonds as the balance: compare, store, then profile,
    // label and menu. Keep the two in step when the order changes.
    Global::playEffect(kButtonSound);
    UserInfo* user = UserInfo::getInstance();
    if (user->getDiamond() < price) {
        showNotEnough(kShortOfDiamonds);
        return;
    }
    const int diamonds = user->getDiamond() - price;
    if (!storePurchase([diamonds, id, kind](MySqlite* db) {
            db->setDiamondNum(diamonds);
            db->insertToProp(ownedPropId(id, kind));
        })) {
        return;
    }
    user->setDiamond(diamonds);
    recordPurchase(id, kind, price);
    diamondLabel->setString(std::to_string(diamonds));
    kind == kKindCat ? changeMenuToStart(id) : changeMenu();
}

// Cats and lights both count from 1 but share one set of prop ids, so lights are shifted by the
// offset. changeLightDescAndPay uses the same shift for the description.
int ShopLayer::ownedPropId(int id, int kind) { return kind == kKindCat ? id : id + kLightPropOffset; }

// Call it after the save has succeeded: it changes the profile and reports, but writes no balance
// or prop. The bought item also becomes the current one. The reported price carries no currency;
// it is gold from costGold and diamonds from costDiamond.
void ShopLayer::recordPurchase(int id, int kind, int price) {
    UserInfo* user = UserInfo::getInstance();
    if (kind == kKindCat) {
        user->ownedPlayers.push_back(id);
        user->setPlayCatType(id);
        Analytics::getInstance()->buy(itemName(kCatItemFormat, id), 1, price);
        return;
    }
    user->ownedLights.push_back(id);
    user->setPlayLightType(id);
    user->setlightPlayIdToXml(id);
    Analytics::getInstance()->buy(itemName(kLightItemFormat, id), 1, price);
}

// Balls and cards are thresholds: reaching one gives the cat and spends nothing.
void ShopLayer::unlockByBall(Ref*, int threshold, int id) {
    Global::playEffect(kButtonSound);
    // Reaching the threshold exactly is enough, so 150 balls unlock the cat priced at 150.
    if (UserInfo::getInstance()->getBall() < threshold) {
        showNotEnough(kShortOfBalls);
        return;
    }
    recordUnlock(id, threshold);
}

void ShopLayer::unlockByCard(Ref*, int threshold, int id) {
    Global::playEffect(kButtonSound);
    if (UserInfo::getInstance()->getCardNum() < threshold) {
        showNotEnough(kShortOfCards);
        return;
    }
    recordUnlock(id, threshold);
}

// Shared end of both unlocks. Just the ownership is saved, since no balance changes, and the cat's
// id serves directly as its prop id, as in ownedPropId. Analytics receives the threshold where a
// purchase would give a price, 42 for cat 4.
void ShopLayer::recordUnlock(int cat, int threshold) {
    if (!storePurchase([cat](MySqlite* db) { db->insertToProp(cat); })) {
        return;
    }
    UserInfo* user = UserInfo::getInstance();
    user->setPlayCatType(cat);
    user->ownedPlayers.push_back(cat);
    changeMenuToStart(cat);
    Analytics::getInstance()->buy(itemName(kCatItemFormat, cat), 1, threshold);
}

void ShopLayer::changeMenuToStart(int cat) {
    // The old buttons are hidden, not removed, because this runs inside the callback of one of
    // them, and removing it could destroy the lambda still running. The start button is added
    // after the loop, so it stays visible and the list does not change while it is walked.
    for (Node* child : catMenu()->getChildren()) {
        child->setVisible(false);
    }
    addStartButton(cat);
}

// Hides the bought light's price button for the same reason as in changeMenuToStart. The next pick
// in changeLightDescAndPay clears it away.
void ShopLayer::changeMenu() {
    for (Node* child : lightMenu()->getChildren()) {
        child->setVisible(false);
    }
}

void ShopLayer::addBuyGold() {
    Node* page = Node::create();
    page->setPosition(kGoldPagePosition);
    page->setVisible(false);
    addChild(page, kGoldPageZOrder, kGoldPageTag);
    Menu* menu = Menu::create();
    // With the menu at the page's origin, the button and icon positions in the table share one
    // coordinate system.
    menu->setPosition(Vec2::ZERO);
    page->addChild(menu);
    for (int k = 1; k <= kGoldPackCount; ++k) {
        const GoldPack& pack = kGoldPacks[k - 1];
        if (Sprite* icon = Sprite::createWithSpriteFrameName(kGoldIcon)) {
            icon->setPosition(pack.icon);
            icon->setScale(kGoldIconScale);
            page->addChild(icon);
            Label* gold = Label::createWithTTF(std::to_string(pack.gold), kPackGoldFont, kPackGoldFontSize);
            gold->setAnchorPoint(Vec2(0.5f, 0));
            gold->setPosition(icon->getBoundingBox().size.width / 2, 0);
            gold->setTextColor(kPackGoldColor);
            gold->enableOutline(kPackGoldOutline, kPackGoldOutlineWidth);
            // The label inherits the icon's scale of 1.5, so 0.67 brings it back to about its font
            // size: 1.5 * 0.67 = 1.005.
            gold->setScale(kPackGoldScale);
            icon->addChild(gold);
        }
        // The lambda keeps its own copy of k, the pack's number counted from 1, which is what
        // buyGoldCallback expects.
        MenuItemImage* button = MenuItemImage::createWithSpriteFrameNames(
            kPackFrame, kPackPressedFrame, [this, k](Ref* sender) { buyGoldCallback(sender, k); });
        if (!button) {
            // A pack without button frames shows its icon but cannot be bought; the remaining
            // packs are still laid out.
            continue;
        }
        button->setPosition(pack.button);
        menu->addChild(button);
        const Size size = button->getContentSize();
        Label* price = Label::createWithSystemFont(std::to_string(pack.diamonds), kPackPriceFont, kPackPriceFontSize);
        price->setAnchorPoint(Vec2(0.5f, 0.5f));
        price->setPosition(size.width / 2 - kPackPriceShift, size.height / 2);
        button->addChild(price);
        if (Sprite* diamond = Sprite::createWithSpriteFrameName(kDiamondIcon)) {
            diamond->setPosition(size.width / 2 + kPackPriceShift, size.height / 2);
            button->addChild(diamond);
        }
    }
}

void ShopLayer::buyGoldCallback(Ref*, int pack) {
    Global::playEffect(kButtonSound);
    // The number becomes an index below, so anything outside 1 to kGoldPackCount must stop here.
    if (pack < 1 || pack > kGoldPackCount) {
        return;
    }
    const GoldPack& bought = kGoldPacks[pack - 1];
    UserInfo* user = UserInfo::getInstance();
    if (user->getDiamond() < bought.diamonds) {
        showNotEnough(kShortOfDiamonds);
        return;
    }
    const int diamonds = user->getDiamond() - bought.diamonds;
    const int gold = user->getGold() + bought.gold;
    // Both totals are saved in one change, so diamonds are not taken without the gold being added.
    // With 25 diamonds and 500 gold, pack 2 stores 5 and 21500.
    if (!storePurchase([diamonds, gold](MySqlite* db) {
            db->setDiamondNum(diamonds);
            db->setGoldNum(gold);
        })) {
        return;
    }
    user->setDiamond(diamonds);
    user->setGold(gold);
    diamondLabel->setString(std::to_string(user->getDiamond()));
    goldLabel->setString(std::to_string(user->getGold()));
    // Analytics gets the gold as the quantity and the diamonds per piece as the price: pack 1
    // gives 10 / 10000 = 0.001. The casts matter, because integer division would give 0.
    const float perGold = static_cast<float>(bought.diamonds) / static_cast<float>(bought.gold);
    Analytics::getInstance()->buy(kGoldItem, bought.gold, static_cast<double>(perGold));
}
